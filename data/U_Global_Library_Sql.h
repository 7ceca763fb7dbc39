#pragma once
// Statements of the global data module: the session set-up after connecting
// and the company switch.

#include "platform/db/statement_catalog.h"

namespace rastro::data {

// Every statement of the data folder (this module and the common routines).
const db::StatementList &dataStatements();

const db::StatementList &globalLibraryStatements();

} // namespace rastro::data

namespace rastro::data::sql {

// The role password is configuration and is appended at run time; it never
// lives in the source.
inline constexpr const char SQL_SetRolePrefixo[] = "SET ROLE KORVA_USER IDENTIFIED BY ";

inline constexpr const char SQL_SetNlsParameters[] = "BEGIN KORVA.SET_NLS_PARAMETERS; END;";

// Also the statement behind the SetEmpresa export.
inline constexpr const char SQL_SetEmpresa[] = "BEGIN KORVA.PKG_KORVA.SET_EMPRESA(:empresa); END;";

} // namespace rastro::data::sql
