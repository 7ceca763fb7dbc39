#pragma once
// Statements that load the EcoTrace credentials.

#include "platform/db/statement_catalog.h"

namespace rastro::ecotrace {

const db::StatementList &fmxAutenticacaoStatements();

} // namespace rastro::ecotrace

namespace rastro::ecotrace::sql {

inline constexpr const char SQL_CnpjEmpresa[] =
    "SELECT CGC FROM KORVA_FIS.EMPRESA WHERE CODIGO_EMPRESA = :CODIGO_EMPRESA";

// Id 0 picks the API by its name (which must come in capitals); any other id
// picks it by id and ignores the name.
inline constexpr const char SQL_CredenciaisAPI[] =
    "SELECT USUARIO, SENHA, URL FROM KORVA_MAT.INTEGRACAO_API WHERE Upper(NOME) = :NOME "
    "AND :ID_INTEGRACAO_API = 0 UNION ALL SELECT USUARIO, SENHA, URL FROM KORVA_MAT.INTEGRACAO_API "
    "WHERE ID_INTEGRACAO_API = :ID_INTEGRACAO_API";

} // namespace rastro::ecotrace::sql
