#include "station/U_PontoControleRastreabilidade1_Sql.h"

#include "station/U_PontoControlePesquisaLote_Sql.h"

namespace rastro::station {

using db::ParamType;

namespace {
constexpr const char *kOwner = "station/U_PontoControleRastreabilidade1";
}

const db::StatementList &stationStatements()
{
    static const db::StatementList list = [] {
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
            {"Q_14Digitos", kOwner, sql::Q_14Digitos, {{"SISBOV", ParamType::String}}},
            {"Q_SISBOV", kOwner, sql::Q_SISBOV,
             {{"DATA_ABATE", ParamType::Date}, {"EMPRESA", ParamType::Float}, {"SISBOV", ParamType::String}}},
            {"Q_SISBOVLote", kOwner, sql::Q_SISBOVLote,
             {{"LOTE", ParamType::Float}, {"SISBOV", ParamType::String}}},
            {"Q_VerificaCracha", kOwner, sql::Q_VerificaCracha,
             {{"BRINCO", ParamType::String}, {"DATA", ParamType::Date}}},
            {"Q_TestaMetodo", kOwner, sql::Q_TestaMetodo, {}},
        };
        l += pontoControlePesquisaLoteStatements();
        return l;
    }();
    return list;
}

} // namespace rastro::station
