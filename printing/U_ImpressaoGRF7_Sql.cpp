/*
 * Lists the five statements of the GRF dialog with their owner and parameters, for
 * printingStatements to append.
 */
#include "printing/U_ImpressaoGRF7_Sql.h"

namespace rastro::printing {

using db::ParamType;

namespace {
constexpr const char *kOwner = "printing/U_ImpressaoGRF7";
}

const db::StatementList &impressaoGRF7Statements()
{
    // Only the log insert has parameters; their names must match the placeholders in its SQL and
    // the bind calls in enviaArquivos.
    static const db::StatementList list{
        {"Q_Grf", kOwner, sql::Q_Grf, {}},
        {"Q_Layout", kOwner, sql::Q_Layout, {}},
        {"Q_ExpGRF", kOwner, sql::Q_ExpGRF, {}},
        {"Q_GrfItem", kOwner, sql::Q_GrfItem, {}},
        {"Q_InsereLogGrf", kOwner, sql::Q_InsereLogGrf,
         {{"id_arquivos_grf", ParamType::Float},
          {"descricao_pacote", ParamType::String},
          {"nome_arquivo", ParamType::String},
          {"usuario_impressao", ParamType::String},
          {"estacao_trabalho", ParamType::String},
          {"porta_impressao", ParamType::String}}},
    };
    return list;
}

} // namespace rastro::printing
