/*
 * Sends slaughter data to the EcoTrace service and records attempts in an integration log in the
 * database. An operation sets FIntegracao, turns dataset rows into JSON or a query text, then
 * authenticates and sends, usually inside Tentativas. The first HTTP client is steered by FMetodo,
 * FCabecalhos and FServico; the REST client serves the IA query and is reset before its login and
 * its request. Answers pass from the sending methods to the operations in FMSGRetorno. A
 * connection or a database name must be set first, because credentials, resource addresses and the
 * log depend on it.
 */
#include "ecotrace/UMetodosECOTRACE.h"

#include "data/U_Global_Library.h"
#include "ecotrace/FMXUtils.h"
#include "ecotrace/UMapeamentoDadosParaJSON.h"
#include "platform/db/query.h"
#include "platform/host/settings.h"
#include "platform/json/json_reader.h"

#include <QUrl>

#include <stdexcept>

namespace rastro::ecotrace {

namespace {
// The total number of tries, the first one included, so a request that keeps failing is sent three
// times and not four.
constexpr int kTentativas = 3;
// Used for connecting and for reading alike, so the first client gives up on a silent server after
// one second per phase.
constexpr int kTimeoutPrimeiroClienteMs = 1000;
// The REST client's own defaults, restored at every reset.
constexpr int kTimeoutConexaoRESTMs = 30000;
constexpr int kTimeoutLeituraRESTMs = 30000;

// The key under which both the credentials and the resource addresses are looked up; the two
// lookups must use the same name.
const QString kNomeAPI = QStringLiteral("ECOTRACE");
const QString kSentencaEscala = QStringLiteral(
    "Não foi possível fechar a Escala de Abate porque houve falha na comunicação! Por favor, contacte o Setor de TI!");

// Reads the text as UTF-8, the encoding in which falha stores it, so accented messages survive the
// trip through std::exception.
QString mensagemDe(const std::exception &e)
{
    return QString::fromUtf8(e.what());
}

[[noreturn]] void falha(const QString &mensagem)
{
    throw std::runtime_error(mensagem.toStdString());
}

// A query value goes out percent-encoded, so a "&" or "#" in it cannot
// change the query; dates, numbers and lot texts stay as they are.
QString valorQuery(const QString &valor)
{
    // The encoded form is pure ASCII, so the Latin-1 conversion loses nothing. Example: a lot
    // "7&8" goes out as "7%268".
    return QString::fromLatin1(QUrl::toPercentEncoding(valor));
}

// Joins the two parts with exactly one slash between them, whichever side brings it: "a/" with
// "/b", "a" with "b" and "a/" with "b" all give "a/b". An empty resource returns the base
// untouched, its trailing slash included.
QString juntaURL(const QString &base, const QString &recurso)
{
    if (recurso.isEmpty()) return base;
    const bool barraBase = base.endsWith(QLatin1Char('/'));
    const bool barraRecurso = recurso.startsWith(QLatin1Char('/'));
    if (barraBase && barraRecurso) return base + recurso.mid(1);
    if (!barraBase && !barraRecurso) return base + QLatin1Char('/') + recurso;
    return base + recurso;
}

// The message of an HTTP error body: the first of these members it has,
// else nothing.
std::optional<QString> mensagemDoCorpo(const QString &corpo, std::initializer_list<const char *> membros)
{
    try {
        // The order of the names is the priority, not their order in the body. With "error",
        // "message", "code", a body holding both "code" and "message" yields the message. A body
        // that is not a JSON object ends in nothing, so callers can fall back to the raw text.
        const json::Parsed o = json::parseObject(corpo);
        for (const char *nome : membros)
            if (const json::Parsed *m = json::findMember(o, nome)) return json::asText(*m);
    } catch (const json::ParseError &) {
    }
    return std::nullopt;
}

// The login answer as an object. A parse error's text quotes the characters
// read last, the token's when its string is broken, and the text reaches the
// integration log and the station's screen: it is replaced, the kind kept.
json::Parsed respostaDeAutenticacao(const QString &texto)
{
    try {
        return json::parseObject(texto);
    } catch (const json::ParseError &) {
        throw json::ParseError("Resposta de autenticação inválida (JSON malformado)");
    }
}

// A value to store: as read as text, except that a number is its own
// digits (the quoted two-decimal form of a real would not convert).
QString textoParaGravar(const json::Parsed &v)
{
    if (v.is_number_float()) return QString::fromStdString(v.dump());
    return json::asText(v);
}
} // namespace

QString MensagemErroComunicacao(const QString &AErro)
{
    // The match ignores case and replaces the whole text, so the details around "socket error" are
    // dropped. Other messages pass through unchanged.
    if (AErro.toUpper().contains(QLatin1String("SOCKET ERROR"))) return QStringLiteral("Socket Error - Servidor não Localizado");
    return AErro;
}

QString DataHoraLog(const QDateTime &AMomento)
{
    return AMomento.toString(QStringLiteral("dd/MM/yyyy  HH:mm:ss"));
}

// Turns an answer into the columns of a log row, or into nothing when there is no entry to write:
// a blank answer, an object without "success", or, with a named database, an object that has
// neither "msg" nor "error". Text that is not a JSON object is still logged, as a failure with the
// text as its message.
std::optional<EntradaLog> MontaEntradaLog(const QString &AResposta, bool ABindingNomeado, TIntegracao AIntegracao)
{
    if (AResposta.trimmed().isEmpty()) return std::nullopt;
    EntradaLog e;
    std::optional<json::Parsed> objeto;
    try {
        objeto = json::parseObject(AResposta);
    } catch (const json::ParseError &) {
    }
    QString sucesso;
    if (objeto) {
        const json::Parsed *s = json::findMember(*objeto, "success");
        if (!s) return std::nullopt;
        sucesso = json::asText(*s);
        // A "success" without text counts as a failure: it becomes "false" here and "Falha na
        // Execução" below.
        if (sucesso.isEmpty()) sucesso = QStringLiteral("false");
        if (const json::Parsed *m = json::findMember(*objeto, "msg")) {
            e.mensagemRetorno = json::asText(*m);
        } else if (ABindingNomeado) {
            // The two kinds of connection differ when "msg" is absent: a named database needs
            // "error" in its place, while a direct connection takes the whole answer as the
            // message.
            const json::Parsed *erro = json::findMember(*objeto, "error");
            if (!erro) return std::nullopt;
            e.mensagemRetorno = json::asText(*erro);
        } else {
            e.mensagemRetorno = AResposta;
        }
        // Set only for answers that parsed, so jsonRetorno stays unset for plain text, which is
        // kept in mensagemRetorno alone.
        e.jsonRetorno = AResposta;
    } else {
        sucesso = QStringLiteral("false");
        e.mensagemRetorno = AResposta;
    }
    // Only the exact text "false" is a failure; other values of "success" count as executed.
    e.situacao = sucesso == QLatin1String("false") ? QStringLiteral("Falha na Execução") : QStringLiteral("Executada");
    // On success the "msg" of a bar code answer carries the carcass data as JSON text, which
    // GravaCarcacaPesagem parses. A short sentence takes its place as the message, and the full
    // answer remains in jsonRetorno.
    if (AIntegracao == TIntegracao::tiCodigoDeBarra && e.situacao == QLatin1String("Executada"))
        e.mensagemRetorno = QStringLiteral("Código Solicitado com Sucesso");
    return e;
}

QString FormataDataAbate(const QString &AData)
{
    // Picks the pieces by position and ignores the separators, so the year must come first with
    // four digits. Example: "2024/03/15" gives "15/03/2024".
    return AData.mid(8, 2) + QLatin1Char('/') + AData.mid(5, 2) + QLatin1Char('/') + AData.mid(0, 4);
}

QString ArquivoCAEcoTrace()
{
    // Prefers the settings already held by the global library and loads the module's settings only
    // when that object does not exist.
    if (data::Global_Library) return data::Global_Library->settings().ecotraceCaFile();
    return host::ModuleSettings::load().ecotraceCaFile();
}

// What the next REST call will send. A default-constructed one is a GET without headers or body,
// which is the state ResetREST goes back to.
struct TFMXEcoTrace::TRESTRequisicao {
    QByteArray Method = "GET";
    QString Resource;
    // Despite the name these go out as HTTP headers, not in the query; ExecutaREST copies them
    // into the request's header list.
    QList<http::Header> Params;
    QByteArray Body;
    QByteArray ContentType;
};

struct TFMXEcoTrace::TRESTResposta {
    // Zero means that no answer has been stored since the last reset.
    int StatusCode = 0;
    QString Content;
};

// Holds the bearer token apart from the ordinary headers. The token is sent only while Ligado is
// true, so filling AccessToken alone has no effect.
struct TFMXEcoTrace::TAutenticadorBearer {
    QString AccessToken;
    bool Ligado = false;   // attached to the client
};

// Both parameters are unnamed and unused. The object starts without a database, so operations
// raise until setSQLConexao or setDataBaseNameLog is called.
TFMXEcoTrace::TFMXEcoTrace(const QString &, int)
    : FRestClient(std::make_unique<http::Client>()),
      RESTClient(std::make_unique<http::Client>()),
      RESTRequest(std::make_unique<TRESTRequisicao>()),
      RESTResponse(std::make_unique<TRESTResposta>()),
      OAuth2Authenticator(std::make_unique<TAutenticadorBearer>()),
      FCAFile(ArquivoCAEcoTrace())
{
    FRestClient->setConnectTimeout(kTimeoutPrimeiroClienteMs);
    FRestClient->setReadTimeout(kTimeoutPrimeiroClienteMs);
    FRestClient->setCaFile(FCAFile);
    // Gives the REST client its timeouts and CA file, so it must run after FCAFile is filled and
    // the REST objects exist.
    ResetREST();
}

TFMXEcoTrace::~TFMXEcoTrace() = default;

// Switches to a direct connection and forgets the database name, since only one of the two may be
// the source. The connection is kept as a plain pointer and is not freed in this class's shown
// methods, so it has to outlive its use here.
void TFMXEcoTrace::setSQLConexao(db::Connection *AConexao)
{
    // FIsDBX is part of the test so that passing null still does its work: with a named database
    // FSQLConnection is already null, and without the flag the call would return before clearing
    // the name.
    if (AConexao == FSQLConnection && FIsDBX) return;
    FDataBaseNameLog.clear();
    FSQLConnection = AConexao;
    FIsDBX = AConexao != nullptr;
    FRecursoAPI.reset();
    if (AConexao) FRecursoAPI = std::make_unique<TFMXRecursosAPI>(AConexao, kNomeAPI, FIdApiIntegracao);
}

// The counterpart of setSQLConexao: a name takes over and the direct connection is dropped. An
// empty name after a set one leaves the client with no database at all; an empty name when none
// was set returns early and keeps the direct connection.
void TFMXEcoTrace::setDataBaseNameLog(const QString &ANome)
{
    if (ANome == FDataBaseNameLog) return;
    FDataBaseNameLog = ANome;
    FRecursoAPI.reset();
    if (!ANome.isEmpty()) FRecursoAPI = std::make_unique<TFMXRecursosAPI>(ANome, kNomeAPI, FIdApiIntegracao);
    FSQLConnection = nullptr;
    FIsDBX = false;
}

TFMXAutenticacao TFMXEcoTrace::Credenciais(int AIDAPI) const
{
    // Credentials already read answer only for id 0, the first client's login. Another id is
    // looked up in the database, through the direct connection if there is one and by name
    // otherwise.
    if (FCredenciaisLidas && AIDAPI == 0) return *FCredenciaisLidas;
    if (FIsDBX && FSQLConnection)
        return TFMXAutenticacao(FSQLConnection, FCodigoEmpresaAutenticacao, kNomeAPI, AIDAPI);
    if (!FDataBaseNameLog.isEmpty())
        return TFMXAutenticacao(FDataBaseNameLog, FCodigoEmpresaAutenticacao, kNomeAPI, AIDAPI);
    falha(QStringLiteral("Cliente EcoTrace sem conexão com o banco de dados"));
}

TFMXRecursosAPI &TFMXEcoTrace::Recursos()
{
    // Operations call this once before their first attempt, mostly outside a try, so a missing
    // database reaches the caller at once instead of being retried three times by Tentativas.
    if (!FRecursoAPI) falha(QStringLiteral("Cliente EcoTrace sem conexão com o banco de dados"));
    FRecursoAPI->setMemoria(FRecursosLidos);
    return *FRecursoAPI;
}

// ---- first HTTP client ----

void TFMXEcoTrace::CabecalhosPadrao(const char *ANomeContentType)
{
    // Starts the list afresh, which also removes the token header of the previous request. A token
    // must therefore be appended after this call, never before it.
    FCabecalhos.clear();
    FCabecalhos.append(http::Header{"Cache-Control", "no-cache"});
    FCabecalhos.append(http::Header{ANomeContentType, "application/json"});
}

// Sends with whatever FMetodo and FCabecalhos hold at that moment, so both have to be set
// beforehand. AURL is the complete address; no base is added here.
http::Response TFMXEcoTrace::EnviaPrimeiroCliente(const QString &AURL, const QByteArray &ACorpo)
{
    http::Request r;
    r.method = FMetodo;
    r.url = AURL;
    r.headers = FCabecalhos;
    // A GET goes without a body: its content has already been put in the address by
    // ExecutaRequisicaoHTTP.
    if (FMetodo != "GET") r.body = ACorpo;
    return FRestClient->send(r);
}

// Logs in through the first client and returns the token, raising on failure so that the
// surrounding attempt fails and is logged. It leaves FMetodo at "POST" and the headers without a
// token; a caller that needs another method has to set it after this call.
QString TFMXEcoTrace::AutenticacaoExceptionEcoTraceMETODO()
{
    const TFMXAutenticacao aut = Credenciais(0);
    CabecalhosPadrao("Content-Type");
    json::Object corpo;
    corpo.add(QStringLiteral("cnpj"), json::Value::string(aut.CNPJ()));
    corpo.add(QStringLiteral("email"), json::Value::string(aut.EMAIL()));
    corpo.add(QStringLiteral("password"), json::Value::string(aut.SENHA()));
    FMetodo = "POST";
    http::Response resposta;
    try {
        resposta = EnviaPrimeiroCliente(aut.BASEURL() + QStringLiteral("/Ecotrace/Autenticacao"), corpo.text().toUtf8());
    } catch (const std::exception &e) {
        falha(QStringLiteral("Autenticação falhou: ") + MensagemErroComunicacao(mensagemDe(e)));
    }
    const QString texto = QString::fromUtf8(resposta.body);
    if (!resposta.isSuccess()) {
        const std::optional<QString> m = mensagemDoCorpo(texto, {"error", "message"});
        // The prefix belongs to the fallback alone: a message found in the body is raised as it
        // stands, while a raw body gets "Autenticação falhou: " in front.
        falha(m ? *m : QStringLiteral("Autenticação falhou: ") + texto);
    }
    if (texto.isEmpty()) return QString();
    return json::asText(json::member(respostaDeAutenticacao(texto), "token"));
}

// A login with its own three tries, for the operation that does not use Tentativas. Refusals and
// transport errors are logged and end in an empty token instead of an exception, but a malformed
// success answer still raises.
QString TFMXEcoTrace::AutenticacaoEcoTraceMETODO()
{
    const TFMXAutenticacao aut = Credenciais(0);
    CabecalhosPadrao("Content-Type");
    json::Object corpo;
    corpo.add(QStringLiteral("cnpj"), json::Value::string(aut.CNPJ()));
    corpo.add(QStringLiteral("email"), json::Value::string(aut.EMAIL()));
    corpo.add(QStringLiteral("password"), json::Value::string(aut.SENHA()));
    FMetodo = "POST";
    const QString url = aut.BASEURL() + QStringLiteral("/Ecotrace/Autenticacao");
    const QByteArray corpoUtf8 = corpo.text().toUtf8();
    QString texto;
    for (int tentativa = 0; tentativa < kTentativas; ++tentativa) {
        QString erro;
        try {
            const http::Response r = EnviaPrimeiroCliente(url, corpoUtf8);
            if (r.isSuccess()) {
                texto = QString::fromUtf8(r.body);
                // The first success ends the loop even when its body is empty; the result is then
                // the empty token, which the caller treats as no login.
                break;
            }
            erro = QString::fromUtf8(r.statusLine);
        } catch (const std::exception &e) {
            erro = mensagemDe(e);
        }
        GravaLogIntegracao(
            QStringLiteral("Não foi possível autenticar o serviço. Verifique as credenciais cadastradas. "),
            QStringLiteral(R"({"msg": "%1", "success": false})").arg(MensagemErroComunicacao(erro)));
    }
    if (texto.isEmpty()) return QString();
    return json::asText(json::member(respostaDeAutenticacao(texto), "token"));
}

// Sends FServico with the method in FMetodo and either fills AResposta and returns true, or
// raises; it does not return false. On failure AResposta keeps its earlier text, so FMSGRetorno is
// only meaningful after a call that returned.
bool TFMXEcoTrace::ExecutaRequisicaoHTTP(int ATipoToken, const QString &AToken, QString &AResposta,
                                         const QString &AConteudo)
{
    CabecalhosPadrao("Content-type");
    if (ATipoToken == 0)
        FCabecalhos.append(http::Header{"x-access-token", AToken.toUtf8()});
    else
        FCabecalhos.append(http::Header{"Authorization", "Bearer " + AToken.toUtf8()});
    // For a GET, AConteudo is a ready query text such as "a=1&b=2" and goes after the "?"; for
    // other methods it is the body.
    const bool get = FMetodo == "GET";
    QString mensagem;
    try {
        const http::Response r = EnviaPrimeiroCliente(get ? FServico + QLatin1Char('?') + AConteudo : FServico,
                                                      AConteudo.toUtf8());
        if (r.isSuccess()) {
            AResposta = QString::fromUtf8(r.body);
            return true;
        }
        const QString corpo = QString::fromUtf8(r.body);
        // Without a known member the whole body serves as the message, so plain text or HTML from
        // the server is shown unshortened.
        mensagem = mensagemDoCorpo(corpo, {"error", "message", "code"}).value_or(corpo);
        // A proxy's refusal may come without a body: the status is all there is to show.
        if (mensagem.trimmed().isEmpty()) mensagem = QStringLiteral("Resposta HTTP %1 sem conteúdo").arg(r.status);
    } catch (const std::exception &e) {
        mensagem = MensagemErroComunicacao(mensagemDe(e));
    }
    // Only the slaughter scale puts its own sentence first, followed by a carriage return and the
    // technical detail. This relies on FIntegracao having been set before the request.
    if (FIntegracao == TIntegracao::tiEscalaAbate) mensagem = kSentencaEscala + QChar(13) + mensagem;
    falha(mensagem);
}

void TFMXEcoTrace::EnviaRequisicao(const QString &AToken, const QString &AEndereco, const QString &AConteudo)
{
    // AEndereco is a complete address here, unlike in EnviaRequisicaoREST. Token type 0 sends the
    // token as "x-access-token", and the answer lands in FMSGRetorno.
    FServico = AEndereco;
    ExecutaRequisicaoHTTP(0, AToken, FMSGRetorno, AConteudo);
}

// ---- REST client ----

void TFMXEcoTrace::ResetREST()
{
    // Puts the REST side back to a blank state: no base address, headers, body, answer or attached
    // token. Without it the body of a login would remain for the request that follows.
    RESTClient->setConnectTimeout(kTimeoutConexaoRESTMs);
    RESTClient->setReadTimeout(kTimeoutLeituraRESTMs);
    RESTClient->setCaFile(FCAFile);
    FRESTBaseURL.clear();
    *RESTRequest = TRESTRequisicao();
    *RESTResponse = TRESTResposta();
    *OAuth2Authenticator = TAutenticadorBearer();
}

void TFMXEcoTrace::ExecutaREST()
{
    http::Request r;
    r.method = RESTRequest->Method;
    r.url = juntaURL(FRESTBaseURL, RESTRequest->Resource);
    r.headers = RESTRequest->Params;
    // The token is added at sending time and not stored in Params, so repeated calls do not pile
    // up Authorization headers.
    if (OAuth2Authenticator->Ligado)
        r.headers.append(http::Header{"Authorization", "Bearer " + OAuth2Authenticator->AccessToken.toUtf8()});
    if (r.method != "GET") {
        r.body = RESTRequest->Body;
        if (!RESTRequest->ContentType.isEmpty()) r.headers.append(http::Header{"Content-Type", RESTRequest->ContentType});
    }
    // A transport error leaves as an exception before the answer is stored; after a ResetREST the
    // status then still reads 0.
    const http::Response resposta = RESTClient->send(r);
    RESTResponse->StatusCode = resposta.status;
    RESTResponse->Content = QString::fromUtf8(resposta.body);
}

// The login for the IA service: it uses the credentials of FIdApiIntegracao and sends only email
// and password, without the "cnpj" of the first client's login.
QString TFMXEcoTrace::AutenticacaoExceptionEcoTraceMETODO_IA()
{
    ResetREST();
    const TFMXAutenticacao aut = Credenciais(FIdApiIntegracao);
    json::Object corpo;
    corpo.add(QStringLiteral("email"), json::Value::string(aut.EMAIL()));
    corpo.add(QStringLiteral("password"), json::Value::string(aut.SENHA()));
    RESTRequest->Body = corpo.text().toUtf8();
    RESTRequest->ContentType = "application/json";
    FRESTBaseURL = aut.BASEURL();
    RESTRequest->Resource = QStringLiteral("/auth/get-token");
    RESTRequest->Method = "POST";
    ExecutaREST();
    const int status = RESTResponse->StatusCode;
    // A reference into the stored answer, valid only while that answer is in place; the next
    // ResetREST empties the text it refers to.
    const QString &texto = RESTResponse->Content;
    // Only 200 is accepted here, so a 201 or 204 counts as a failure. The first client accepts
    // whatever isSuccess() does.
    if (status != 200) {
        if (texto.isEmpty())
            falha(QStringLiteral("Autenticação falhou. Código: %1 Mensagem:  Erro desconhecido").arg(status));
        falha(QStringLiteral("Autenticação falhou. Código: %1 Mensagem: ").arg(status)
              + json::asText(json::member(respostaDeAutenticacao(texto), "message")));
    }
    return json::asText(json::member(respostaDeAutenticacao(texto), "token"));
}

bool TFMXEcoTrace::ExecutaRequisicaoREST(int ATipoToken, const QByteArray &AMetodo, QString &AResposta,
                                         const QString &AConteudo, const QString &AToken)
{
    // The reset wipes what the login left behind, including its POST body and JSON content type.
    // The token survives because it comes in as an argument.
    ResetREST();
    const TFMXAutenticacao aut = Credenciais(FIdApiIntegracao);
    FRESTBaseURL = aut.BASEURL();
    // FServico is a path below the base address of the credentials, and juntaURL settles the slash
    // between them.
    RESTRequest->Resource = FServico;
    if (ATipoToken == 0) {
        RESTRequest->Params.append(http::Header{"x-access-token", AToken.toUtf8()});
    } else {
        OAuth2Authenticator->AccessToken = AToken;
        OAuth2Authenticator->Ligado = true;
    }
    RESTRequest->Method = AMetodo;
    // POST and PUT carry the content as a JSON body and GET carries it as the query; with another
    // method AConteudo is not sent.
    if (AMetodo == "POST" || AMetodo == "PUT") {
        RESTRequest->Body = AConteudo.toUtf8();
        RESTRequest->ContentType = "application/json";
    } else if (AMetodo == "GET") {
        RESTRequest->Resource = FServico + QLatin1Char('?') + AConteudo;
    }
    ExecutaREST();
    const int status = RESTResponse->StatusCode;
    const QString &texto = RESTResponse->Content;
    if (status != 200) {
        const QString inicio = QStringLiteral("O Serviço (%1) falhou. Código: %2 Mensagem: ").arg(FServico).arg(status);
        if (texto.isEmpty()) falha(inicio + QStringLiteral("Erro desconhecido"));
        falha(inicio + json::asText(json::member(json::parseObject(texto), "message")));
    }
    AResposta = texto;
    return true;
}

void TFMXEcoTrace::EnviaRequisicaoREST(const QString &AToken, const QString &AEndereco, const QString &AQuery)
{
    // Token type 1 selects the bearer header. The answer goes to FMSGRetorno, the same field the
    // first client fills, so Tentativas can log either.
    FServico = AEndereco;
    ExecutaRequisicaoREST(1, "GET", FMSGRetorno, AQuery, AToken);
}

// ---- failure JSON and log ----

QString TFMXEcoTrace::MontaJSONFalha(const QString &AMensagem)
{
    // The message goes in as it is: one with a double quote makes a text
    // that is not JSON, and the log then keeps it whole.
    return QStringLiteral(R"({"msg":")") + AMensagem + QStringLiteral(R"(","success":false})");
}

// Writes one row to the integration log, doing nothing when the answer is blank, no database is
// set or MontaEntradaLog finds no entry. Standard exceptions raised while writing are swallowed,
// so callers may log at any point without risking the operation.
void TFMXEcoTrace::GravaLogIntegracao(const QString &AJSONEnvio, const QString &AJSONRetorno)
{
    if (AJSONRetorno.trimmed().isEmpty()) return;
    try {
        db::Connection *conexao = nullptr;
        if (!FDataBaseNameLog.isEmpty())
            conexao = &ConexaoNomeada(FDataBaseNameLog);
        else if (FIsDBX)
            conexao = FSQLConnection;
        if (!conexao) return;
        // The second argument tells which kind of connection is in use, because the rule for an
        // answer without "msg" depends on it.
        const std::optional<EntradaLog> e = MontaEntradaLog(AJSONRetorno, !FDataBaseNameLog.isEmpty(), FIntegracao);
        if (!e) return;
        const int recurso = FRecursoAPI ? FRecursoAPI->ULTIMOIDINTEGRACAO() : 0;
        // Bar code entries are identified by the row's labelled parts, for example "Sequência: 12
        // Banda: 1 Lote: 7"; the spaces come from the labels themselves. Other operations use
        // FIdentificador.
        const QString identificador = FIntegracao == TIntegracao::tiCodigoDeBarra
                                          ? FSeqCodBarras + FBandaCodBarras + FLoteCodBarras
                                          : FIdentificador;
        db::Query q(*conexao, QString::fromUtf8(sql::SQL_InserirLogEcotrace));
        q.bind(QStringLiteral("id_integracao_recurso"), recurso, db::ParamType::Integer);
        q.bind(QStringLiteral("datahora"), DataHoraLog(QDateTime::currentDateTime()), db::ParamType::String);
        q.bind(QStringLiteral("identificador"), identificador, db::ParamType::String);
        q.bind(QStringLiteral("chave"), recurso, db::ParamType::Integer);
        q.bind(QStringLiteral("situacao"), e->situacao, db::ParamType::String);
        q.bind(QStringLiteral("json_envio"), AJSONEnvio, db::ParamType::String);
        q.bind(QStringLiteral("json_retorno"), e->jsonRetorno, db::ParamType::String);
        q.bind(QStringLiteral("mensagem_retorno"), e->mensagemRetorno, db::ParamType::String);
        q.execute();
    } catch (const std::exception &) {
        // The log never stops an operation.
    }
}

// ---- operations ----

bool TFMXEcoTrace::Tentativas(const QString &AConteudo, const std::function<QString()> &AAutentica,
                              const std::function<void(const QString &)> &ARequisita, QString *AUltimoErro)
{
    // Tries follow each other without a pause and each writes its own log entry where one can be
    // written, so three failures can leave three rows.
    for (int tentativa = 0; tentativa < kTentativas; ++tentativa) {
        try {
            // Each try logs in again, so a token refused in one try is not reused in the next.
            const QString token = AAutentica();
            ARequisita(token);
            // Logging cannot turn a delivered request into a failed try, because
            // GravaLogIntegracao swallows its exceptions; otherwise the same content would be sent
            // again.
            GravaLogIntegracao(AConteudo, FMSGRetorno);
            return true;
        } catch (const std::exception &e) {
            const QString mensagem = mensagemDe(e);
            // Overwritten by each failure, so the caller receives the reason of the last try.
            if (AUltimoErro) *AUltimoErro = mensagem;
            GravaLogIntegracao(AConteudo, MontaJSONFalha(mensagem));
        }
    }
    return false;
}

// Logs that there was no content to send and returns false, which lets an operation end with a
// single return. ASucessoTexto chooses whether "success" is written as the text "false" or as the
// JSON value false.
bool TFMXEcoTrace::ConteudoNaoGerado(const QString &AOperacao, bool ASucessoTexto)
{
    GravaLogIntegracao(QStringLiteral("Problema com a geração do JSON em ") + AOperacao,
                       QStringLiteral(R"({"msg":"Não foi possível gerar o JSON em %1.","success":%2})")
                           .arg(AOperacao, ASucessoTexto ? QStringLiteral(R"("false")") : QStringLiteral("false")));
    return false;
}

// Failures leave as exceptions and the result is otherwise true, so the callers in Tentativas
// ignore the return value. The other Requisita methods work the same way.
bool TFMXEcoTrace::RequisitaCorrelacionamentoAbate(const QString &AToken, const QString &AConteudo)
{
    try {
        FIntegracao = TIntegracao::tiCorrelacionamento;
        EnviaRequisicao(AToken, Recursos().EnviaCorrelacionamentoAbate(), AConteudo);
        return true;
    } catch (const std::exception &e) {
        // Whatever standard exception arrives leaves as a runtime_error with the same text; its
        // original type is not kept.
        throw std::runtime_error(e.what());
    }
}

bool TFMXEcoTrace::RequisitaClassificacaoAbate(const QString &AToken, const QString &AConteudo)
{
    FIntegracao = TIntegracao::tiClassificacaoAbate;
    EnviaRequisicao(AToken, Recursos().EnviaClassificacaoAbate(), AConteudo);
    return true;
}

// AConteudo is the query text from MontaParametrosCodigoBarras, so FMetodo must be "GET" at this
// point.
bool TFMXEcoTrace::RequisitaSolicitaCodigoBarras(const QString &AToken, const QString &AConteudo)
{
    FIntegracao = TIntegracao::tiCodigoDeBarra;
    EnviaRequisicao(AToken, Recursos().SolicitaCodigoBarras(), AConteudo);
    return true;
}

bool TFMXEcoTrace::RequisitaEscalaAbate(const QString &AToken, const QString &AConteudo)
{
    FIntegracao = TIntegracao::tiEscalaAbate;
    EnviaRequisicao(AToken, Recursos().EscalaAbate(), AConteudo);
    return true;
}

bool TFMXEcoTrace::RequisitaCancelaPeso(const QString &AToken, const QString &AConteudo)
{
    FIntegracao = TIntegracao::tiCancelaPeso;
    EnviaRequisicao(AToken, Recursos().CancelaPeso(), AConteudo);
    return true;
}

bool TFMXEcoTrace::RequisitaCancelaPesoMorto(const QString &AToken)
{
    FIntegracao = TIntegracao::tiCancelaPesoMorto;
    // The request carries no data of its own: the body is empty and only the address and the token
    // tell the service what to do.
    EnviaRequisicao(AToken, Recursos().CancelaPesoMorto(), QString());
    return true;
}

bool TFMXEcoTrace::RequisitaAtualizaPesoResgate(const QString &AToken, const QString &AConteudo)
{
    FIntegracao = TIntegracao::tiPesoResgate;
    EnviaRequisicao(AToken, Recursos().AtualizaPesoResgate(), AConteudo);
    return true;
}

bool TFMXEcoTrace::RequisitaAtualizaPeso(const QString &AToken, const QString &AConteudo)
{
    FIntegracao = TIntegracao::tiAtualizaPeso;
    EnviaRequisicao(AToken, Recursos().AtualizaPeso(), AConteudo);
    return true;
}

bool TFMXEcoTrace::RequisitaConsultaSequencialIA(const QString &AToken, const QString &AQuery)
{
    FIntegracao = TIntegracao::tiConsultaSequencialIA;
    EnviaRequisicaoREST(AToken, Recursos().ConsultaSequencialIA(), AQuery);
    return true;
}

// Sends the current row. A problem while building the JSON is logged and gives false, whereas
// three failed deliveries raise the last error, so a caller has to handle both outcomes.
bool TFMXEcoTrace::EnviaCorrelacionamentoAbateEcotraceMETODO(db::Query *ADataSet)
{
    FIntegracao = TIntegracao::tiCorrelacionamento;
    QString conteudo;
    try {
        Recursos().EnviaCorrelacionamentoAbate();
        FMetodo = "POST";
        conteudo = DataSetParaJSONObjeto(ADataSet, MapeamentoCorrelacionamento);
    } catch (const std::exception &e) {
        GravaLogIntegracao(QStringLiteral("Problema com a geração do JSON em EnviaCorrelacionamentoAbateMETODO"),
                           QStringLiteral(R"({"msg":")") + mensagemDe(e) + QStringLiteral(R"(","success":"false"})"));
        return false;
    }
    // Reached with empty content when the dataset is absent, the one case in which the converter
    // gives the empty text.
    if (conteudo.isEmpty()) return ConteudoNaoGerado(QStringLiteral("EnviaCorrelacionamentoAbateMETODO"), true);
    QString ultimoErro;
    const bool enviado = Tentativas(
        conteudo, [this] { return AutenticacaoExceptionEcoTraceMETODO(); },
        [&](const QString &token) { RequisitaCorrelacionamentoAbate(token, conteudo); }, &ultimoErro);
    // The station undoes the slaughter record when the report was not delivered.
    if (!enviado) falha(ultimoErro);
    return true;
}

// Sends one request per row, starting at the row the dataset is on. Each row has its own three
// tries, and a row that fails does not stop the ones after it; the result is true as soon as one
// row was delivered.
bool TFMXEcoTrace::EnviaClassificaoAbateEcotraceMETODO(db::Query *ADataSet)
{
    FIntegracao = TIntegracao::tiClassificacaoAbate;
    Recursos().EnviaClassificacaoAbate();
    FMetodo = "POST";
    if (!ADataSet) return false;
    bool enviado = false;
    while (!ADataSet->eof()) {
        const QString conteudo = DataSetParaJSONObjeto(ADataSet, MapeamentoClassificacaoAbate);
        if (Tentativas(
                conteudo, [this] { return AutenticacaoExceptionEcoTraceMETODO(); },
                [&](const QString &token) { RequisitaClassificacaoAbate(token, conteudo); }))
            enviado = true;
        ADataSet->next();
    }
    return enviado;
}

// Fills the three parts that GravaLogIntegracao joins into the identifier of a bar code entry. It
// reads them from the row's JSON, so it must run before the first entry of that row is logged, or
// the entry would name the previous row.
void TFMXEcoTrace::PartesIdentificadorCodigoBarras(const QString &AConteudo)
{
    const json::Parsed o = json::parseObject(AConteudo);
    FSeqCodBarras = QStringLiteral("Sequência: ") + json::asText(json::member(o, "in_nr_sequencial"));
    FLoteCodBarras = QStringLiteral(" Lote: ") + json::asText(json::member(o, "in_nr_lote_abate"));
    FBandaCodBarras = QStringLiteral(" Banda: ") + json::asText(json::member(o, "in_nr_lado"));
}

QString TFMXEcoTrace::MontaParametrosCodigoBarras(const QString &AConteudo)
{
    Recursos().SolicitaCodigoBarras();
    const json::Parsed o = json::parseObject(AConteudo);
    const QString data = json::asText(json::member(o, "in_dt_abate"));
    const QString sequencia = json::asText(json::member(o, "in_nr_sequencial"));
    const QString lote = json::asText(json::member(o, "in_nr_lote_abate"));
    const QString lado = json::asText(json::member(o, "in_nr_lado"));
    PartesIdentificadorCodigoBarras(AConteudo);
    // Example: date 2024-03-15, sequence 12, lot 7 and side 1 give
    // "in_dt_abate=2024-03-15&in_nr_sequencial=12&in_nr_lote_abate=7&in_nr_lado=1".
    return QStringLiteral("in_dt_abate=") + valorQuery(data) + QStringLiteral("&in_nr_sequencial=")
           + valorQuery(sequencia) + QStringLiteral("&in_nr_lote_abate=") + valorQuery(lote)
           + QStringLiteral("&in_nr_lado=") + valorQuery(lado);
}

void TFMXEcoTrace::GravaCarcacaPesagem(const QString &AResposta, qint64 AIdCarcacaPesagem)
{
    // The carcass is stored only when working with a named database; with a direct connection the
    // answer is just logged.
    if (FDataBaseNameLog.isEmpty()) return;
    const json::Parsed resposta = json::parseObject(AResposta);
    // The carcass arrives as JSON text inside the string "msg", so the answer needs two parses. An
    // error in either one makes the caller's try fail.
    const json::Parsed carcaca = json::parseObject(json::asText(json::member(resposta, "msg")));
    QString data = json::asText(json::member(carcaca, "dt_abate"));
    // Example: "2024-03-15T00:00:00" is cut to "2024-03-15", becomes "2024/03/15" and is stored as
    // "15/03/2024" by FormataDataAbate. A date without a "T" is used whole.
    if (const qsizetype t = data.indexOf(QLatin1Char('T')); t >= 0) data.truncate(t);
    data.replace(QLatin1Char('-'), QLatin1Char('/'));
    const json::Parsed *pesoCarcaca = json::findMember(carcaca, "pesoCarcaca");

    db::Query q(ConexaoNomeada(FDataBaseNameLog), QString::fromUtf8(sql::SQL_GravaCarcacaPesagem));
    const auto texto = [&](const char *nome) { return textoParaGravar(json::member(carcaca, nome)); };
    q.bind(QStringLiteral("ID_CARCACA_PESAGEM"), AIdCarcacaPesagem, db::ParamType::Integer);
    q.bind(QStringLiteral("CODIGO_BARRA"), texto("cod_barra"), db::ParamType::String);
    q.bind(QStringLiteral("DATA_ABATE"), FormataDataAbate(data), db::ParamType::String);
    q.bind(QStringLiteral("SEQUENCIAL"), texto("nr_sequencial"), db::ParamType::String);
    q.bind(QStringLiteral("NUMERO_LOTE_ABATE"), texto("nr_lote_abate"), db::ParamType::String);
    q.bind(QStringLiteral("TIPO_SELO"), texto("tipo_selo"), db::ParamType::String);
    q.bind(QStringLiteral("PESO_VIVO"), texto("pesoVivo"), db::ParamType::String);
    // This weight is treated as optional and is stored as "0" when absent; the other columns are
    // read with json::member instead of a lookup that may find nothing.
    q.bind(QStringLiteral("PESO_CARCACA"), pesoCarcaca ? textoParaGravar(*pesoCarcaca) : QStringLiteral("0"),
           db::ParamType::String);
    q.bind(QStringLiteral("PESO_PAGADORIA"), texto("pesoPagadoria"), db::ParamType::String);
    q.bind(QStringLiteral("NUMERO_LADO"), texto("nr_lado"), db::ParamType::String);
    q.execute();
}

// Requests a bar code for each row from the first and stores the carcass that comes back. True
// means that at least one row was both answered and stored.
bool TFMXEcoTrace::SolicitaCodigoBarrasEcotraceMETODO(db::Query *ADataSet)
{
    FIntegracao = TIntegracao::tiCodigoDeBarra;
    if (!ADataSet) return false;
    bool algum = false;
    ADataSet->first();
    while (!ADataSet->eof()) {
        QString conteudo;
        try {
            conteudo = DataSetParaJSONObjeto(ADataSet, MapeamentoCodigoBarras);
            // Every entry of this row, a failed authentication's too, names the row.
            PartesIdentificadorCodigoBarras(conteudo);
        } catch (const std::exception &e) {
            GravaLogIntegracao(
                QStringLiteral(R"(Ocorreu uma exceção na rotina de "SolicitaCodigoBarrasEcotraceMETODO". )"),
                MontaJSONFalha(mensagemDe(e)));
            // A row that cannot be converted ends the whole run, not just that row; the result
            // still reflects the rows done before it.
            break;
        }
        // A loop of its own instead of Tentativas, because storing the carcass belongs to the try:
        // if the database write fails, the bar code is requested again.
        for (int tentativa = 0; tentativa < kTentativas; ++tentativa) {
            // Declared outside the try so that the handler can log how far the try got; both are
            // still empty when the login fails.
            QString query;
            QString resposta;
            try {
                const QString token = AutenticacaoExceptionEcoTraceMETODO();
                // Has to follow the login in every try, since the login sets FMetodo to "POST".
                FMetodo = "GET";
                query = MontaParametrosCodigoBarras(conteudo);
                RequisitaSolicitaCodigoBarras(token, query);
                resposta = FMSGRetorno;
                // Storing comes before the success entry and the flag, so a carcass that could not
                // be saved is logged as a failure and does not count.
                GravaCarcacaPesagem(resposta, ADataSet->value(QStringLiteral("ID_CARCACA_PESAGEM")).toLongLong());
                GravaLogIntegracao(query, resposta);
                algum = true;
                break;
            } catch (const std::exception &e) {
                // Once an answer has arrived, it is logged in place of the query, which keeps the
                // data the service returned when storing it failed.
                GravaLogIntegracao(resposta.isEmpty() ? query : resposta, MontaJSONFalha(mensagemDe(e)));
            }
        }
        ADataSet->next();
    }
    return algum;
}

bool TFMXEcoTrace::EscalaAbateEcotraceMETODO(db::Query *ADataSet, db::Query *ANotaFiscalDS)
{
    FIntegracao = TIntegracao::tiEscalaAbate;
    Recursos().EscalaAbate();
    QString conteudo;
    int linhas = 0;
    if (ADataSet) {
        for (ADataSet->first(); !ADataSet->eof(); ADataSet->next()) {
            if (!conteudo.isEmpty()) conteudo += QLatin1Char(',');
            // The invoices are converted again for each row, so every scale object carries the
            // full list under "notas_fiscais". An invoice dataset without rows gives "[]", which
            // is a valid list.
            const QString notas = DataSetParaJSONArray(ANotaFiscalDS, MapeamentoNotaFiscal);
            conteudo += DataSetParaJSONObjeto(ADataSet, MapeamentoEscalaAbate, notas, true);
            ++linhas;
        }
    }
    conteudo = conteudo.trimmed();
    if (conteudo.endsWith(QLatin1Char(','))) conteudo.chop(1);
    // Brackets are added only when there were rows. An absent or empty dataset therefore leaves
    // the text empty and takes the branch below instead of sending "[]".
    if (linhas > 0) conteudo = QLatin1Char('[') + TFMXUtils::ReplaceHexToString(conteudo) + QLatin1Char(']');
    if (conteudo.isEmpty()) return ConteudoNaoGerado(QStringLiteral("EscalaAbateEcotraceMETODO"), false);
    // FMetodo is not set in this operation: the login at the start of each try leaves it at
    // "POST", which the request then uses.
    return Tentativas(
        conteudo, [this] { return AutenticacaoExceptionEcoTraceMETODO(); },
        [&](const QString &token) { RequisitaEscalaAbate(token, conteudo); });
}

bool TFMXEcoTrace::CancelaPesoEcotraceMETODO(db::Query *ADataSet)
{
    FIntegracao = TIntegracao::tiCancelaPeso;
    Recursos().CancelaPeso();
    FMetodo = "POST";
    if (!ADataSet) return ConteudoNaoGerado(QStringLiteral("CancelaPesoMETODO"), false);
    // Only the last row is cancelled, whatever row the dataset was on, and the dataset is left
    // there.
    ADataSet->last();
    const QString conteudo = DataSetParaJSONObjeto(ADataSet, MapeamentoCancelaPeso);
    return Tentativas(
        conteudo, [this] { return AutenticacaoExceptionEcoTraceMETODO(); },
        [&](const QString &token) { RequisitaCancelaPeso(token, conteudo); });
}

// The login has its own three tries and the request is then sent once, outside Tentativas. A
// refused login gives false, while a failed request leaves as an exception.
bool TFMXEcoTrace::CancelaPesoMortoEcotraceMETODO()
{
    FIntegracao = TIntegracao::tiCancelaPesoMorto;
    Recursos().CancelaPesoMorto();
    FMetodo = "POST";
    const QString token = AutenticacaoEcoTraceMETODO();
    if (!token.isEmpty()) {
        RequisitaCancelaPesoMorto(token);
        return true;
    }
    GravaLogIntegracao(QStringLiteral("Problema com a geração do Token"), FMSGRetorno);
    return false;
}

bool TFMXEcoTrace::AtualizaPesoResgateEcotraceMETODO(db::Query *ADataSet)
{
    FIntegracao = TIntegracao::tiPesoResgate;
    Recursos().AtualizaPesoResgate();
    const QString conteudo = DataSetParaJSONObjeto(ADataSet, MapeamentoAtualizaPesoResgate);
    if (conteudo.isEmpty()) return ConteudoNaoGerado(QStringLiteral("AtualizaPesoResgateMETODO"), false);
    // As in the scale operation, the "POST" for this request comes from the login that precedes it
    // in the same try.
    return Tentativas(
        conteudo, [this] { return AutenticacaoExceptionEcoTraceMETODO(); },
        [&](const QString &token) { RequisitaAtualizaPesoResgate(token, conteudo); });
}

// Sends the dataset's current row without moving it. An absent dataset is logged and gives false,
// and so do three failed tries, whose errors are found only in the log.
bool TFMXEcoTrace::AtualizaPesoEcotraceMETODO(db::Query *ADataSet)
{
    FIntegracao = TIntegracao::tiAtualizaPeso;
    Recursos().AtualizaPeso();
    const QString conteudo = DataSetParaJSONObjeto(ADataSet, MapeamentoAtualizaPeso);
    if (conteudo.isEmpty()) return ConteudoNaoGerado(QStringLiteral("AtualizaPesoMETODO"), false);
    return Tentativas(
        conteudo, [this] { return AutenticacaoExceptionEcoTraceMETODO(); },
        [&](const QString &token) { RequisitaAtualizaPeso(token, conteudo); });
}

bool TFMXEcoTrace::ConsultaSequencialMETODO_IA(const QDateTime &ADataAbate, const QString &ASequencia, int ABanda,
                                              QString &ARetorno)
{
    FIntegracao = TIntegracao::tiConsultaSequencialIA;
    Recursos().ConsultaSequencialIA();
    // Cleared before the first try, so after a failure the caller sees an empty text and not the
    // result of an earlier query.
    ARetorno.clear();
    // Only the sequence is free text and needs encoding; the side and the date consist of digits
    // and signs that are plain in a query. Example: sequence "12", side 2 and 15 March 2024 give
    // "sequenceNr=12&sideNr=2&slaughterDt=2024-03-15".
    const QString query = QStringLiteral("sequenceNr=") + valorQuery(ASequencia) + QStringLiteral("&sideNr=")
                          + QString::number(ABanda) + QStringLiteral("&slaughterDt=")
                          + ADataAbate.toString(QStringLiteral("yyyy-MM-dd"));
    const bool ok = Tentativas(
        query, [this] { return AutenticacaoExceptionEcoTraceMETODO_IA(); },
        [&](const QString &token) { RequisitaConsultaSequencialIA(token, query); });
    // FMSGRetorno is shared by all operations, so it is copied only when a try has succeeded;
    // otherwise it could still hold an older answer.
    if (ok) ARetorno = FMSGRetorno;
    return ok;
}

} // namespace rastro::ecotrace
