/*
 * Describes the lot search statement by name, unit and parameter types, matching what the dialog's
 * abre binds by name.
 */
#include "station/U_PontoControlePesquisaLote_Sql.h"

namespace rastro::station {

using db::ParamType;

const db::StatementList &pontoControlePesquisaLoteStatements()
{
    static const db::StatementList list{
        {"Q_PesquisaLote", "station/U_PontoControlePesquisaLote", sql::Q_PesquisaLote,
         {{"DATA_ABATE", ParamType::Date}, {"EMPRESA", ParamType::Float}}},
    };
    return list;
}

} // namespace rastro::station
