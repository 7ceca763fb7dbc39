/*
 * Lists the statements of the common routines for the statement catalog, each with a name, its
 * owner, its text and the names and types of its parameters. The texts come from the constants
 * that the routines send or that are joined from the same pieces, so a change to a piece reaches
 * both. Parameters are written out by hand here and must follow the placeholders in the text.
 */
#include "data/RotinasComuns_Sql.h"

namespace rastro::data {

using db::ParamType;

namespace {
constexpr const char *kOwner = "data/RotinasComuns";
}

const db::StatementList &rotinasComunsStatements()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid. Entries that call data() point into arrays joined at compile time, which end in a
    // null character and live as long. Empty braces mark a statement without parameters.
    static const db::StatementList list{
        {"SQL_EmpresaAtual", kOwner, sql::SQL_EmpresaAtual, {}},
        {"SQL_DataHoraServidor", kOwner, sql::SQL_DataHoraServidor, {}},
        {"SQL_LimpaClausulaIn", kOwner, sql::SQL_LimpaClausulaIn, {{"Chave", ParamType::Integer}}},
        {"SQL_RegistraUsoLayout", kOwner, sql::SQL_RegistraUsoLayout, {{"id_layout_exp", ParamType::Float}}},
        {"SQL_InsereClausulaIn_Numero", kOwner, sql::SQL_InsereClausulaIn_Numero.data(),
         {{"CHAVE", ParamType::Integer}, {"DADOS", ParamType::Float}}},
        {"SQL_InsereClausulaIn_Data", kOwner, sql::SQL_InsereClausulaIn_Data.data(),
         {{"CHAVE", ParamType::Integer}, {"DADOS", ParamType::Date}}},
        {"SQL_InsereClausulaIn_Caracter", kOwner, sql::SQL_InsereClausulaIn_Caracter.data(),
         {{"CHAVE", ParamType::Integer}, {"DADOS", ParamType::String}}},
        {"SQL_ValorConfiguracao_BuscarSeqRastreabilidade", kOwner,
         sql::SQL_ValorConfiguracao_BuscarSeqRastreabilidade.data(), {}},
        {"SQL_ValorConfiguracao_TipoSequenciaAbate", kOwner, sql::SQL_ValorConfiguracao_TipoSequenciaAbate.data(), {}},
        {"SQL_ValorConfiguracao_CodigoPaisEmpresa", kOwner, sql::SQL_ValorConfiguracao_CodigoPaisEmpresa.data(), {}},
        {"SQL_ProximoValorSequence_RegistroAbate", kOwner, sql::SQL_ProximoValorSequence_RegistroAbate.data(), {}},
        {"SQL_ProximoValorSequence_HistoricoAnomalia", kOwner, sql::SQL_ProximoValorSequence_HistoricoAnomalia.data(), {}},
        {"SQL_ProximoValorSequence_ArquivosGrfImpressao", kOwner,
         sql::SQL_ProximoValorSequence_ArquivosGrfImpressao.data(), {}},
        {"SQL_BuscaValorCampo_SqlLayoutExp", kOwner, sql::SQL_BuscaValorCampo_SqlLayoutExp.data(),
         {{"1", ParamType::String}}},
    };
    return list;
}

} // namespace rastro::data
