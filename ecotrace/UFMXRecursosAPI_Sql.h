#pragma once
// The resource look-up of the EcoTrace client.

#include "platform/db/statement_catalog.h"

namespace rastro::ecotrace {

const db::StatementList &fmxRecursosAPIStatements();

} // namespace rastro::ecotrace

namespace rastro::ecotrace::sql {

// Built once per API with its name (a quoted literal) and id (decimal)
// written into the text; with id 0 only the first half can match, by name,
// otherwise only the second, by id. This is the text for the API the module
// uses, "ECOTRACE" with id 0: a builder must produce exactly it.
inline constexpr const char SQL_BuscaRecurso_ECOTRACE[] = R"SQL(
SELECT R.ID_INTEGRACAO_RECURSO, A.ID_INTEGRACAO_API, R.NOME_RECURSO, R.STORED_PROCEDURE
  FROM KORVA_MAT.INTEGRACAO_RECURSO R
 INNER JOIN KORVA_MAT.INTEGRACAO_API A ON R.ID_INTEGRACAO_API = A.ID_INTEGRACAO_API
 WHERE Upper(A.NOME) = Upper('ECOTRACE')
   AND R.NOME_RECURSO = :NOME_RECURSO
   AND 0 = 0
UNION ALL
SELECT R.ID_INTEGRACAO_RECURSO, A.ID_INTEGRACAO_API, R.NOME_RECURSO, R.STORED_PROCEDURE
  FROM KORVA_MAT.INTEGRACAO_RECURSO R
 INNER JOIN KORVA_MAT.INTEGRACAO_API A ON R.ID_INTEGRACAO_API = A.ID_INTEGRACAO_API
 WHERE A.ID_INTEGRACAO_API = 0
   AND R.NOME_RECURSO = :NOME_RECURSO
)SQL";

} // namespace rastro::ecotrace::sql
