/*
 * Builds the statement catalogue of the printing folder: the two label layout statements with
 * their parameter types, followed by the list of the GRF dialog. The list is made on the first
 * call and shared by later callers.
 */
#include "printing/U_EtiquetaZPLD7_Sql.h"

#include "printing/U_ImpressaoGRF7_Sql.h"

namespace rastro::printing {

using db::ParamType;

namespace {
constexpr const char *kOwner = "printing/U_EtiquetaZPLD7";
}

const db::StatementList &printingStatements()
{
    static const db::StatementList list = [] {
        db::StatementList l{
            {"SQL_ResolucaoImpressora", kOwner, sql::SQL_ResolucaoImpressora, {{"estacao", ParamType::String}}},
            {"SQL_LayoutEtiqueta", kOwner, sql::SQL_LayoutEtiqueta, {{"ID_LAYOUT_EXP", ParamType::Float}}},
        };
        l += impressaoGRF7Statements();
        return l;
    }();
    return list;
}

} // namespace rastro::printing
