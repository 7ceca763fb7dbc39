/*
 * Builds the table that ties each SQL text of the station screen to a name, an owner label and the
 * names and types of its bind parameters. Nothing is run here: the SQL constants come from the
 * header, and a caller gets one shared read-only list, built on the first request, with the lot
 * search dialog's statements at the end. The entries follow the screen's work, from parameters and
 * lot lookup through classification and confirmation to labels. Their order in the list is not an
 * execution order; the sequence locks, for instance, hold only until their transaction ends, so
 * reading the highest number and inserting the record belong in that same transaction.
 */
#include "station/U_PontoControleRastreabilidade1_Sql.h"

#include "station/U_PontoControlePesquisaLote_Sql.h"

namespace rastro::station {

using db::ParamType;

namespace {
// Owner label shared by the entries written out in this unit. The statements appended from the lot
// search dialog are built elsewhere and do not get their label from this constant.
constexpr const char *kOwner = "station/U_PontoControleRastreabilidade1";
}

// Returns the same list object on each call, so callers share one copy and can't alter it through
// this reference. The first call pays for building it; later calls only pass the initialisation
// check.
const db::StatementList &stationStatements()
{
    // A function-local static is initialised once, when control first reaches it, and concurrent
    // first callers wait for that to finish. If building throws, the static stays uninitialised
    // and the next call tries again. The lambda is invoked on the spot because the list needs two
    // steps, filling and appending, yet must be const afterwards.
    static const db::StatementList list = [] {
        // Each entry holds name, owner, SQL text and parameters, with {} where the text has no
        // placeholder. A parameter is spelled as in the SQL without the colon and listed once
        // however often the text uses it: Q_SequenciaGerada names data_abate in both halves of its
        // UNION but declares it once. Types belong to the statement, not to the name: DIA is a
        // String in SQL_LeituraDoBrinco, where it is compared with the tag number, and a Float in
        // Q_Desclassificacao, where it is compared with ID_DIA. Renaming a placeholder or adding
        // one means changing both the header and this entry.
        db::StatementList l{
            {"SQL_LegendaIdade", kOwner, sql::SQL_LegendaIdade, {}},
            {"SQL_CarregaParametros", kOwner, sql::SQL_CarregaParametros, {{"EMPRESA", ParamType::Float}}},
            {"SQL_TipoLeitor", kOwner, sql::SQL_TipoLeitor,
             {{"estacao", ParamType::String}, {"codigo_empresa", ParamType::Float}}},
            {"Q_LoteAbate", kOwner, sql::Q_LoteAbate, {{"ID_LOTE_ABATE", ParamType::Float}}},
            {"Q_LoteAbateAutomaticoEscala", kOwner, sql::Q_LoteAbateAutomaticoEscala,
             {{"DATA_ABATE", ParamType::Date},
              {"EMPRESA", ParamType::Float},
              {"EMPRESA_SEQUENCIA", ParamType::Float}}},
            {"Q_SeqLote", kOwner, sql::Q_SeqLote,
             {{"CODIGO_EMPRESA", ParamType::Float}, {"DATA", ParamType::Date}, {"ID_LOTE_ABATE", ParamType::Float}}},
            {"Q_SeqGlobal", kOwner, sql::Q_SeqGlobal,
             {{"DATA", ParamType::Date}, {"CODIGO_EMPRESA", ParamType::Float}}},
            {"Q_SiglaRastreabilidade", kOwner, sql::Q_SiglaRastreabilidade, {{"ID_LOTE_ABATE", ParamType::Float}}},
            {"Q_SequenciaGerada", kOwner, sql::Q_SequenciaGerada,
             {{"data_abate", ParamType::Date}, {"codigo_empresa", ParamType::Float}}},
            {"Q_SequenciaGeradaJanela", kOwner, sql::Q_SequenciaGeradaJanela,
             {{"ate", ParamType::Float},
              {"novo", ParamType::Float},
              {"data_abate", ParamType::Date},
              {"codigo_empresa", ParamType::Float},
              {"desde", ParamType::Float}}},
            {"Q_14Digitos", kOwner, sql::Q_14Digitos, {{"SISBOV", ParamType::String}}},
            {"Q_14DigitosAteData", kOwner, sql::Q_14DigitosAteData,
             {{"SISBOV", ParamType::String}, {"DATA_ABATE", ParamType::Date}}},
            {"Q_SISBOV", kOwner, sql::Q_SISBOV,
             {{"DATA_ABATE", ParamType::Date}, {"EMPRESA", ParamType::Float}, {"SISBOV", ParamType::String}}},
            {"Q_SISBOVLote", kOwner, sql::Q_SISBOVLote,
             {{"LOTE", ParamType::Float}, {"SISBOV", ParamType::String}}},
            {"Q_VerificaCracha", kOwner, sql::Q_VerificaCracha,
             {{"BRINCO", ParamType::String}, {"DATA", ParamType::Date}}},
            {"Q_TestaMetodo", kOwner, sql::Q_TestaMetodo, {}},
            // Lists.
            {"Q_Raca", kOwner, sql::Q_Raca, {}},
            {"Q_MotivoDesclassificacao", kOwner, sql::Q_MotivoDesclassificacao, {}},
            {"Q_Genero", kOwner, sql::Q_Genero, {{"SEXO", ParamType::String}, {"ID_LOTE_ABATE", ParamType::Float}}},
            {"Q_ValidaIdadeGenero", kOwner, sql::Q_ValidaIdadeGenero,
             {{"ID_ESPECIE_GADO", ParamType::Float}, {"ID_IDADE", ParamType::Float}}},
            {"Q_Tipificacao", kOwner, sql::Q_Tipificacao, {}},
            {"Q_Qualidade", kOwner, sql::Q_Qualidade, {}},
            {"Q_Carimbo", kOwner, sql::Q_Carimbo, {{"ID_LOTE_ABATE", ParamType::Float}}},
            {"SQL_ExisteClassificacaoPesagem", kOwner, sql::SQL_ExisteClassificacaoPesagem,
             {{"CODIGO_EMPRESA", ParamType::Integer}, {"ID_ESPECIE_GADO", ParamType::Integer}}},
            {"SQL_SexoGenero", kOwner, sql::SQL_SexoGenero, {{"ID_ESPECIE_GADO", ParamType::Integer}}},
            {"Q_VerificaIdentificadorRFIDLote", kOwner, sql::Q_VerificaIdentificadorRFIDLote,
             {{"LOTE", ParamType::Float}, {"TAG_RFID", ParamType::String}}},
            // Classification.
            {"Q_MotivoDesclassifica", kOwner, sql::Q_MotivoDesclassifica,
             {{"SIGLA_DESTINO", ParamType::String}, {"SIGLA_MOTIVO", ParamType::String}}},
            {"Q_Gta", kOwner, sql::Q_Gta, {{"ID_LOTE_ABATE", ParamType::Float}}},
            {"Q_FaixaAnimaisAbatidos", kOwner, sql::Q_FaixaAnimaisAbatidos, {{"ID_LOTE_ABATE", ParamType::Float}}},
            {"SQL_Idades", kOwner, sql::SQL_Idades, {}},
            {"Q_LinhaAbate", kOwner, sql::Q_LinhaAbate, {{"ID_RACA", ParamType::Float}}},
            {"SQL_LeituraDoBrinco", kOwner, sql::SQL_LeituraDoBrinco,
             {{"DATA_ABATE", ParamType::Date}, {"DIA", ParamType::String}, {"LOTE", ParamType::Float}}},
            {"Q_Desclassificacao", kOwner, sql::Q_Desclassificacao,
             {{"DIA", ParamType::Float}, {"SIGLA_DESTINO", ParamType::String}, {"ID_LOTE_ABATE", ParamType::Float}}},
            // Confirmation.
            {"Q_InsereRegistro", kOwner, sql::Q_InsereRegistro,
             {{"ID_REGISTRO_ABATE", ParamType::Float},
              {"DATA_ABATE", ParamType::Date},
              {"CODIGO_EMPRESA", ParamType::Float},
              {"CRACHA", ParamType::String},
              {"NUMERO_BRINCO", ParamType::String},
              {"ID_DIA", ParamType::Integer},
              {"ID_LOTE_ABATE", ParamType::Float},
              {"SEQUENCIA_ABATE", ParamType::Float},
              {"SEXO", ParamType::String},
              {"ID_IDADE", ParamType::Float},
              {"IDADE_MESES", ParamType::Integer},
              {"ID_RACA", ParamType::Integer},
              {"RESULTADO_CLASSIFICACAO", ParamType::String},
              {"MANUAL", ParamType::Integer},
              {"ID_LINHA_ABATE", ParamType::Float},
              {"ID_ESPECIE", ParamType::Float},
              {"ID_RECEBIMENTO_GADO", ParamType::Float},
              {"TAG_RFID", ParamType::String},
              {"ID_TIPIFICACAO", ParamType::Float},
              {"ID_QUALIDADE", ParamType::Float}}},
            {"Q_AuxiliarUpd", kOwner, sql::Q_AuxiliarUpd,
             {{"ID_REGISTRO_ABATE", ParamType::Float},
              {"RESULTADO_CLASSIFICACAO", ParamType::String},
              {"MOTIVO_DESCLASSIFICACAO", ParamType::String},
              {"PONTO_CONTROLE", ParamType::String}}},
            {"SQL_TravaSequenciaLote", kOwner, sql::SQL_TravaSequenciaLote, {{"ID_LOTE_ABATE", ParamType::Float}}},
            {"SQL_TravaSequenciaEmpresa", kOwner, sql::SQL_TravaSequenciaEmpresa,
             {{"CODIGO_EMPRESA", ParamType::Float}}},
            {"SQL_TravaSequenciaGlobal", kOwner, sql::SQL_TravaSequenciaGlobal, {}},
            // Labels.
            {"Q_UltimaEtiqueta", kOwner, sql::Q_UltimaEtiqueta,
             {{"DATA_ABATE", ParamType::Date}, {"CODIGO_EMPRESA", ParamType::Float}}},
            {"Q_SegundaVia", kOwner, sql::Q_SegundaVia,
             {{"DATA_ABATE", ParamType::Date},
              {"SEQUENCIA_ABATE", ParamType::Float},
              {"CODIGO_EMPRESA", ParamType::Float}}},
            {"Q_Campos", kOwner, sql::Q_Campos, {{"ID_LAYOUT_EXP", ParamType::Float}}},
            {"Q_Grf", kOwner, sql::Q_Grf, {{"ID_LAYOUT_EXP", ParamType::Float}}},
            // EcoTrace.
            {"Q_Correlacionamento", kOwner, sql::Q_Correlacionamento,
             {{"id_lote_abate_2", ParamType::Float},
              {"id_lote_abate_1", ParamType::Float},
              {"id_registro_abate", ParamType::Float}}},
        };
        // Appends the dialog's statements after the screen's own, while the list is still a
        // modifiable local. This runs inside the static's initialisation, so the called function
        // must not call stationStatements() in turn: re-entering an initialisation in progress is
        // undefined behaviour.
        l += pontoControlePesquisaLoteStatements();
        return l;
    }();
    // The reference is to an object with static storage, so it stays valid after the return and
    // until static objects are destroyed at program exit.
    return list;
}

} // namespace rastro::station
