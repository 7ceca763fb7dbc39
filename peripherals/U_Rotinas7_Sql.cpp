/*
 * Builds the catalog of one statement, the peripheral settings query with its string and integer
 * parameters, once on first call and shares it.
 */
#include "peripherals/U_Rotinas7_Sql.h"

namespace rastro::peripherals {

using db::ParamType;

const db::StatementList &peripheralsStatements()
{
    static const db::StatementList list{
        {"SQL_CarregaParametrizacaoPeriferico", "peripherals/U_Rotinas7", sql::SQL_CarregaParametrizacaoPeriferico,
         {{"nomeEstacao", ParamType::String}, {"codigoEmpresa", ParamType::Integer}}},
    };
    return list;
}

} // namespace rastro::peripherals
