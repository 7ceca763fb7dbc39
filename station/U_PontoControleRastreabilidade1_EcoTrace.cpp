// The slaughter record reported to EcoTrace, inside the confirmation's
// transaction: the client's integration log rows go with the record.
#include "station/U_PontoControleRastreabilidade1.h"

#include "data/U_Global_Library.h"
#include "ecotrace/UFMXAutenticacao.h"
#include "ecotrace/UMetodosECOTRACE.h"
#include "station/U_PontoControleRastreabilidade1_Regras.h"
#include "station/U_PontoControleRastreabilidade1_Sql.h"

namespace rastro::station {

// Builds a new client for each use, while the credentials and resource addresses are cached in the
// form. The client is handed pointers to the connection and to recursosLidos_ and does not own
// them, so it must not outlive the form.
std::unique_ptr<ecotrace::TFMXEcoTrace> TF_PontoControleRastreabilidade1::clienteEcoTrace()
{
    db::Connection &conexao = data::DBXConnection();
    const int empresa = int(Parametros.defaultCompany.inteiro());
    // The company's and the API's credentials and the resources' addresses
    // are the lot's, read at its first report.
    const quint64 geracao = doLote().geracao();
    // The generation number tells whether the cache belongs to the current lot. Credentials and
    // addresses are dropped together, and the generation is noted only after the reading succeeds,
    // so a failed reading is repeated at the next call.
    if (!credenciais_ || credenciaisGeracao_ != geracao) {
        credenciais_.reset();
        recursosLidos_.clear();
        credenciais_.emplace(&conexao, empresa, QStringLiteral("ECOTRACE"), 0);
        credenciaisGeracao_ = geracao;
    }
    auto cliente = std::make_unique<ecotrace::TFMXEcoTrace>(credenciais_->HOST(), portaEcoTrace(credenciais_->PORTA()));
    cliente->setCodigoEmpresaAutenticacao(empresa);
    cliente->setSQLConexao(&conexao);
    cliente->setCredenciaisLidas(*credenciais_);
    cliente->setRecursosLidos(&recursosLidos_);
    return cliente;
}

// Only authenticates and sends no animal. Failure shows as an exception, which gravaRegistro
// catches before it opens a transaction.
void TF_PontoControleRastreabilidade1::sondaEcoTrace()
{
    clienteEcoTrace()->AutenticacaoExceptionEcoTraceMETODO();
}

// Returns an empty text when the record was sent and the reason when it was not; in both cases the
// animal is still committed. An exception is the outcome that makes gravaRegistro roll back.
QString TF_PontoControleRastreabilidade1::EnviaCorrelacionamentoEcoTrace()
{
    const std::unique_ptr<ecotrace::TFMXEcoTrace> clienteProprio = clienteEcoTrace();
    ecotrace::TFMXEcoTrace &cliente = *clienteProprio;

    db::Query &q = consulta(Q_Correlacionamento, sql::Q_Correlacionamento);
    // The query object is kept between animals, so the previous result is closed before new values
    // are bound. The record it looks for is not committed yet and can be seen only from within the
    // same transaction.
    q.close();
    q.bind(QStringLiteral("id_lote_abate_1"), RegistroAbate.idLoteAbate.numero(), db::ParamType::Float);
    q.bind(QStringLiteral("id_lote_abate_2"), RegistroAbate.idLoteAbate.numero(), db::ParamType::Float);
    q.bind(QStringLiteral("id_registro_abate"), RegistroAbate.idRegistroAbate.numero(), db::ParamType::Float);
    q.open();
    q.first();
    const QString lote = q.isEmpty() ? QString() : q.value(QStringLiteral("NR_LOTE_ABATE")).toString();
    const qint64 sequencia =
        q.isEmpty() ? 0 : TVariante::deVariant(q.value(QStringLiteral("NR_SEQUENCIAL"))).inteiro();
    // Set ahead of both branches, because the unsent case also writes its log row through this
    // client. Without a row the identifier is built from an empty lot and sequence 0.
    cliente.setIdentificador(identificadorCorrelacionamento(lote, sequencia));

    if (q.isEmpty()) {
        // A body of nulls would reach the service as a record: nothing is sent.
        const QString motivo =
            QStringLiteral("registro sem espécie, ou ordem de compra sem propriedade e proprietário");
        // This log row is part of the confirmation's transaction and is committed along with the
        // record.
        cliente.GravaLogIntegracao(QStringLiteral("Correlacionamento não enviado: ") + motivo,
                                   QStringLiteral(R"({"msg":"Correlacionamento não enviado: %1","success":"false"})")
                                       .arg(motivo));
        return motivo;
    }
    if (!cliente.EnviaCorrelacionamentoAbateEcotraceMETODO(&q)) {
        return QStringLiteral("o recurso do EcoTrace não está configurado ou o JSON não pôde ser gerado "
                              "(ver o log de integração)");
    }
    return {};
}

} // namespace rastro::station
