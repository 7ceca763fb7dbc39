#pragma once
// Statements of the workstation peripheral routines.

#include "platform/db/statement_catalog.h"

namespace rastro::peripherals {

// Every statement of the peripherals folder.
const db::StatementList &peripheralsStatements();

} // namespace rastro::peripherals

namespace rastro::peripherals::sql {

// The workstation's whole peripheral row; the loader picks its columns by name.
inline constexpr const char SQL_CarregaParametrizacaoPeriferico[] =
    "select /*RotinasBalanca*/ p.* from korva_pcp.parametro_balanca p "
    "where estacao = :nomeEstacao and codigo_empresa = :codigoEmpresa";

} // namespace rastro::peripherals::sql
