#pragma once
// The EcoTrace client: authentication, the two request paths, the
// integration log and the operations that report slaughter data.
//
// Every request blocks the caller's thread. The first HTTP client gives up
// after 1000 ms without a connection or without an answer; an operation
// makes up to three attempts (each an authentication and a request), so a
// dead service costs a caller six such timeouts at most. Tokens are never
// kept beyond the attempt that obtained them, and never logged.

#include "ecotrace/UFMXAutenticacao.h"
#include "ecotrace/UFMXRecursosAPI.h"
#include "ecotrace/UMetodosECOTRACE_Sql.h"
#include "platform/http/http_client.h"

#include <QDateTime>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

namespace rastro::db {
class Connection;
class Query;
} // namespace rastro::db

namespace rastro::ecotrace {

enum class TIntegracao : std::uint8_t {
    tiCorrelacionamento,
    tiClassificacaoAbate,
    tiCodigoDeBarra,
    tiPesoResgate,
    tiEscalaAbate,
    tiCancelaPeso,
    tiCancelaPesoMorto,
    tiAtualizaPeso,
    tiConsultaSequencialIA,
};

// "Socket Error - Servidor não Localizado" for a text that holds "socket
// error" in any letter case, else the text itself.
QString MensagemErroComunicacao(const QString &AErro);

// The local time as the integration log receives it: "dd/mm/yyyy  hh:mm:ss"
// (two blanks), 24-hour clock.
QString DataHoraLog(const QDateTime &AMomento);

// What one log entry says about a response; nothing when the response
// writes no entry (empty, or an object without "success", or under the
// named binding an object with neither "msg" nor "error").
struct EntradaLog {
    QString situacao;
    QString jsonRetorno;       // the response when it is a JSON object, else empty
    QString mensagemRetorno;
};
std::optional<EntradaLog> MontaEntradaLog(const QString &AResposta, bool ABindingNomeado, TIntegracao AIntegracao);

// yyyy/mm/dd -> dd/mm/yyyy.
QString FormataDataAbate(const QString &AData);

// The CA file for EcoTrace from the module's settings (those of the loaded
// module, else the settings file).
QString ArquivoCAEcoTrace();

class TFMXEcoTrace {
public:
    // Both arguments are ignored: addresses always come from the database.
    TFMXEcoTrace(const QString &ABaseURL, int APorta);
    ~TFMXEcoTrace();
    TFMXEcoTrace(const TFMXEcoTrace &) = delete;
    TFMXEcoTrace &operator=(const TFMXEcoTrace &) = delete;

    QString SeqCodBarras() const { return FSeqCodBarras; }
    void setSeqCodBarras(const QString &v) { FSeqCodBarras = v; }
    QString LoteCodBarras() const { return FLoteCodBarras; }
    void setLoteCodBarras(const QString &v) { FLoteCodBarras = v; }
    QString BandaCodBarras() const { return FBandaCodBarras; }
    void setBandaCodBarras(const QString &v) { FBandaCodBarras = v; }
    QString Identificador() const { return FIdentificador; }
    void setIdentificador(const QString &v) { FIdentificador = v; }
    bool verificaAPIECOTRace() const { return FverificaAPIECOTRace; }
    void setverificaAPIECOTRace(bool v) { FverificaAPIECOTRace = v; }
    QString JSONEnvio() const { return FJSONEnvio; }
    void setJSONEnvio(const QString &v) { FJSONEnvio = v; }
    QString MSGRetorno() const { return FMSGRetorno; }
    void setMSGRetorno(const QString &v) { FMSGRetorno = v; }
    int CodigoEmpresaAutenticacao() const { return FCodigoEmpresaAutenticacao; }
    void setCodigoEmpresaAutenticacao(int v) { FCodigoEmpresaAutenticacao = v; }
    // Credentials already read for this company (by name, id 0): the logins
    // use them instead of reading them again. None: read at each login.
    void setCredenciaisLidas(std::optional<TFMXAutenticacao> ACredenciais) { FCredenciaisLidas = std::move(ACredenciais); }
    // Resources found before, kept by the caller (see TFMXRecursosAPI).
    void setRecursosLidos(TFMXRecursosAPI::TMemoria *ARecursos) { FRecursosLidos = ARecursos; }

    // Set it before binding for the resource lookup to use it.
    int IdApiIntegracao() const { return FIdApiIntegracao; }
    void setIdApiIntegracao(int v) { FIdApiIntegracao = v; }

    // Binding: a connection, or a database registered under a name. A new
    // binding replaces the old one and its resource lookup.
    db::Connection *SQLConexao() const { return FSQLConnection; }
    void setSQLConexao(db::Connection *AConexao);
    QString DataBaseNameLog() const { return FDataBaseNameLog; }
    void setDataBaseNameLog(const QString &ANome);
    bool IsDBX() const { return FIsDBX; }

    // The resource lookup of the current binding (none before binding).
    TFMXRecursosAPI *RecursoAPI() const { return FRecursoAPI.get(); }

    // Authentication flows; each returns the token or the empty text.
    QString AutenticacaoExceptionEcoTraceMETODO();   // raises on any failure
    QString AutenticacaoEcoTraceMETODO();            // three attempts, logs failures, never raises for them
    QString AutenticacaoExceptionEcoTraceMETODO_IA(); // on the REST client; raises on any status but 200

    // Operations.
    bool EnviaCorrelacionamentoAbateEcotraceMETODO(db::Query *ADataSet);
    bool EnviaClassificaoAbateEcotraceMETODO(db::Query *ADataSet);
    bool SolicitaCodigoBarrasEcotraceMETODO(db::Query *ADataSet);
    bool EscalaAbateEcotraceMETODO(db::Query *ADataSet, db::Query *ANotaFiscalDS);
    bool CancelaPesoEcotraceMETODO(db::Query *ADataSet);
    bool CancelaPesoMortoEcotraceMETODO();
    bool AtualizaPesoResgateEcotraceMETODO(db::Query *ADataSet);
    bool AtualizaPesoEcotraceMETODO(db::Query *ADataSet);
    bool ConsultaSequencialMETODO_IA(const QDateTime &ADataAbate, const QString &ASequencia, int ABanda,
                                     QString &ARetorno);

    // What the operations are made of.
    bool ExecutaRequisicaoHTTP(int ATipoToken, const QString &AToken, QString &AResposta, const QString &AConteudo);
    bool ExecutaRequisicaoREST(int ATipoToken, const QByteArray &AMetodo, QString &AResposta,
                               const QString &AConteudo, const QString &AToken);
    void EnviaRequisicao(const QString &AToken, const QString &AEndereco, const QString &AConteudo);
    void EnviaRequisicaoREST(const QString &AToken, const QString &AEndereco, const QString &AQuery);
    static QString MontaJSONFalha(const QString &AMensagem);
    // Never raises: an entry that cannot be written is dropped.
    void GravaLogIntegracao(const QString &AJSONEnvio, const QString &AJSONRetorno);

    // The first client's request method, kept from one request to the next.
    QByteArray MetodoHTTP() const { return FMetodo; }
    void setMetodoHTTP(const QByteArray &AMetodo) { FMetodo = AMetodo; }

private:
    struct TRESTRequisicao;
    struct TRESTResposta;
    struct TAutenticadorBearer;

    TFMXAutenticacao Credenciais(int AIDAPI) const;
    TFMXRecursosAPI &Recursos();
    http::Response EnviaPrimeiroCliente(const QString &AURL, const QByteArray &ACorpo);
    void CabecalhosPadrao(const char *ANomeContentType);
    void ResetREST();
    void ExecutaREST();

    bool Tentativas(const QString &AConteudo, const std::function<QString()> &AAutentica,
                    const std::function<void(const QString &)> &ARequisita, QString *AUltimoErro = nullptr);

    bool RequisitaCorrelacionamentoAbate(const QString &AToken, const QString &AConteudo);
    bool RequisitaClassificacaoAbate(const QString &AToken, const QString &AConteudo);
    bool RequisitaSolicitaCodigoBarras(const QString &AToken, const QString &AConteudo);
    bool RequisitaEscalaAbate(const QString &AToken, const QString &AConteudo);
    bool RequisitaCancelaPeso(const QString &AToken, const QString &AConteudo);
    bool RequisitaCancelaPesoMorto(const QString &AToken);
    bool RequisitaAtualizaPesoResgate(const QString &AToken, const QString &AConteudo);
    bool RequisitaAtualizaPeso(const QString &AToken, const QString &AConteudo);
    bool RequisitaConsultaSequencialIA(const QString &AToken, const QString &AQuery);

    QString MontaParametrosCodigoBarras(const QString &AConteudo);
    void PartesIdentificadorCodigoBarras(const QString &AConteudo);
    void GravaCarcacaPesagem(const QString &AResposta, qint64 AIdCarcacaPesagem);
    bool ConteudoNaoGerado(const QString &AOperacao, bool ASucessoTexto);

    QString FSeqCodBarras;
    QString FLoteCodBarras;
    QString FBandaCodBarras;
    QString FIdentificador;
    bool FverificaAPIECOTRace = false;
    std::unique_ptr<http::Client> FRestClient;
    QString FJSONEnvio;
    QString FMSGRetorno;
    QString FServico;
    QString FDataBaseNameLog;
    std::unique_ptr<TFMXRecursosAPI> FRecursoAPI;
    int FCodigoEmpresaAutenticacao = 0;
    int FIdApiIntegracao = 0;
    db::Connection *FSQLConnection = nullptr;
    std::optional<TFMXAutenticacao> FCredenciaisLidas;
    TFMXRecursosAPI::TMemoria *FRecursosLidos = nullptr;
    bool FIsDBX = false;
    TIntegracao FIntegracao = TIntegracao::tiCorrelacionamento;
    std::unique_ptr<http::Client> RESTClient;
    std::unique_ptr<TRESTRequisicao> RESTRequest;
    std::unique_ptr<TRESTResposta> RESTResponse;
    std::unique_ptr<TAutenticadorBearer> OAuth2Authenticator;

    QByteArray FMetodo = "GET";
    QList<http::Header> FCabecalhos;       // the first client's extra request headers
    QString FRESTBaseURL;
    QString FCAFile;
};

} // namespace rastro::ecotrace
