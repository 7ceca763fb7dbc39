/*
 * Concatenates the statement lists of the data, station, printing, peripherals and ecotrace
 * folders, in that order, into a new list built on every call.
 */
#include "library/statement_catalog.h"

#include "data/U_Global_Library_Sql.h"
#include "ecotrace/UMetodosECOTRACE_Sql.h"
#include "peripherals/U_Rotinas7_Sql.h"
#include "printing/U_EtiquetaZPLD7_Sql.h"
#include "station/U_PontoControleRastreabilidade1_Sql.h"

namespace rastro {

db::StatementList allStatements()
{
    db::StatementList all;
    all += data::dataStatements();
    all += station::stationStatements();
    all += printing::printingStatements();
    all += peripherals::peripheralsStatements();
    all += ecotrace::ecotraceStatements();
    return all;
}

} // namespace rastro
