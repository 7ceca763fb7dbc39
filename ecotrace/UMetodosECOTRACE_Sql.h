#pragma once
// Statements of the EcoTrace client: its integration log and the carcass
// data it stores from a barcode answer.

#include "platform/db/statement_catalog.h"

namespace rastro::ecotrace {

// Every statement of the ecotrace folder (credentials, resources, client).
const db::StatementList &ecotraceStatements();

const db::StatementList &metodosECOTRACEStatements();

} // namespace rastro::ecotrace

namespace rastro::ecotrace::sql {

inline constexpr const char SQL_InserirLogEcotrace[] =
    "begin korva_mat.pkg_integracao_log.inserir_log_ecotrace(:id_integracao_recurso, :datahora, "
    ":identificador, :chave, :situacao, :json_envio, :json_retorno, :mensagem_retorno); end;";

// Every value but the id arrives as text from the answer's JSON; the date as
// dd/mm/yyyy.
inline constexpr const char SQL_GravaCarcacaPesagem[] =
    "BEGIN INSERT INTO KORVA_PEC.CARCACA_PESAGEM_ECOTRACE(ID_CARCACA_PESAGEM, CODIGO_BARRA, DATA_ABATE, "
    "SEQUENCIAL, NUMERO_LOTE_ABATE, TIPO_SELO,PESO_VIVO, PESO_CARCACA, PESO_PAGADORIA, NUMERO_LADO) "
    "VALUES (:ID_CARCACA_PESAGEM, :CODIGO_BARRA, :DATA_ABATE, :SEQUENCIAL, :NUMERO_LOTE_ABATE, "
    ":TIPO_SELO,:PESO_VIVO, :PESO_CARCACA, :PESO_PAGADORIA, :NUMERO_LADO); END;";

} // namespace rastro::ecotrace::sql
