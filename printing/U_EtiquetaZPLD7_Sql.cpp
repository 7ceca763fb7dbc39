#include "printing/U_EtiquetaZPLD7_Sql.h"

namespace rastro::printing {

using db::ParamType;

namespace {
constexpr const char *kOwner = "printing/U_EtiquetaZPLD7";
}

const db::StatementList &printingStatements()
{
    static const db::StatementList list{
        {"SQL_ResolucaoImpressora", kOwner, sql::SQL_ResolucaoImpressora, {{"estacao", ParamType::String}}},
        {"SQL_LayoutEtiqueta", kOwner, sql::SQL_LayoutEtiqueta, {{"ID_LAYOUT_EXP", ParamType::Float}}},
    };
    return list;
}

} // namespace rastro::printing
