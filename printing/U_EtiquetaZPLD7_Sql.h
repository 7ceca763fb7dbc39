#pragma once
// Statements of the ZPL label layout printing.

#include "platform/db/statement_catalog.h"

namespace rastro::printing {

// Every statement of the printing folder.
const db::StatementList &printingStatements();

} // namespace rastro::printing

namespace rastro::printing::sql {

// Zebra printer resolution of this workstation for the session's company.
inline constexpr const char SQL_ResolucaoImpressora[] =
    " select B.RESOLUCAO_IMPRESSORA_ZEBRA \n"
    "   from korva_pcp.parametro_balanca b \n"
    "  where b.codigo_empresa = KORVA.PKG_KORVA.Get_Empresa \n"
    "    and b.estacao = :estacao ";

// The layout's data SQL and its three ZPL templates; new-style layouts only.
inline constexpr const char SQL_LayoutEtiqueta[] =
    "SELECT L.SQL, L.LAYOUT_ETIQUETA, L.LAYOUT_ETIQUETA_300dpi, L.LAYOUT_ETIQUETA_600dpi \n"
    "  FROM KORVA_VEN.LAYOUT_EXP L \n"
    " WHERE L.ID_LAYOUT_EXP = :ID_LAYOUT_EXP \n"
    "   AND L.NOVO_LAYOUT = 1 ";

} // namespace rastro::printing::sql
