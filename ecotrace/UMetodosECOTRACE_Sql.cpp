/*
 * Pairs the SQL texts of the integration log and the carcass insert with the names and types of
 * their parameters, then joins them with the credential and resource statements into one list for
 * the folder. Each list is built on the first call and returned by reference, so callers share a
 * single copy.
 */
#include "ecotrace/UMetodosECOTRACE_Sql.h"

#include "ecotrace/UFMXAutenticacao_Sql.h"
#include "ecotrace/UFMXRecursosAPI_Sql.h"

namespace rastro::ecotrace {

using db::ParamType;

namespace {
constexpr const char *kOwner = "ecotrace/UMetodosECOTRACE";
}

const db::StatementList &metodosECOTRACEStatements()
{
    // Each name repeats a placeholder of its SQL text without the colon, so one renamed or added
    // there needs the same change here.
    static const db::StatementList list{
        {"SQL_InserirLogEcotrace", kOwner, sql::SQL_InserirLogEcotrace,
         {{"id_integracao_recurso", ParamType::Integer},
          {"datahora", ParamType::String},
          {"identificador", ParamType::String},
          {"chave", ParamType::Integer},
          {"situacao", ParamType::String},
          {"json_envio", ParamType::String},
          {"json_retorno", ParamType::String},
          {"mensagem_retorno", ParamType::String}}},
        {"SQL_GravaCarcacaPesagem", kOwner, sql::SQL_GravaCarcacaPesagem,
         {{"ID_CARCACA_PESAGEM", ParamType::Integer},
          {"CODIGO_BARRA", ParamType::String},
          {"DATA_ABATE", ParamType::String},
          {"SEQUENCIAL", ParamType::String},
          {"NUMERO_LOTE_ABATE", ParamType::String},
          {"TIPO_SELO", ParamType::String},
          {"PESO_VIVO", ParamType::String},
          {"PESO_CARCACA", ParamType::String},
          {"PESO_PAGADORIA", ParamType::String},
          {"NUMERO_LADO", ParamType::String}}},
    };
    return list;
}

const db::StatementList &ecotraceStatements()
{
    static const db::StatementList list =
        fmxAutenticacaoStatements() + fmxRecursosAPIStatements() + metodosECOTRACEStatements();
    return list;
}

} // namespace rastro::ecotrace
