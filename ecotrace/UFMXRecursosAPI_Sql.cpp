/*
 * Publishes the resource lookup as a statement list with one entry and its single bind parameter,
 * built on first use.
 */
#include "ecotrace/UFMXRecursosAPI_Sql.h"

namespace rastro::ecotrace {

using db::ParamType;

const db::StatementList &fmxRecursosAPIStatements()
{
    static const db::StatementList list{
        {"SQL_BuscaRecurso_ECOTRACE", "ecotrace/UFMXRecursosAPI", sql::SQL_BuscaRecurso_ECOTRACE,
         {{"NOME_RECURSO", ParamType::String}}},
    };
    return list;
}

} // namespace rastro::ecotrace
