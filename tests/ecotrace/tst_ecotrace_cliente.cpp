// The EcoTrace client against the fake service on loopback, with the
// credentials, resources and integration log of the demo database.

#include "ecotrace/FMXUtils.h"
#include "ecotrace/UFMXAutenticacao.h"
#include "ecotrace/UFMXRecursosAPI.h"
#include "ecotrace/UMetodosECOTRACE.h"
#include "platform/db/query.h"
#include "platform/host/formats.h"
#include "platform/json/json_reader.h"
#include "tests/support/test_database.h"
#include "tools/fake_ecotrace.h"

#include <QTemporaryDir>
#include <QtTest>

#include <optional>

using namespace rastro;
using namespace rastro::ecotrace;
using tools::FakeEcoTrace;
using tools::RecordedRequest;
using tools::Reply;

namespace {
// Plain literals only in this file: moc misreads raw strings that hold quotes.
QString S(const char *utf8)
{
    // The literals in this file are UTF-8 with Portuguese accents. Decoding them as Latin-1 would
    // turn "Execução" into other characters, and every comparison with text from the database or
    // the service would then fail.
    return QString::fromUtf8(utf8);
}

// The fake service hands out its URLs, bodies and queries as std::string. fromStdString decodes
// them as UTF-8, so accented request bodies compare equal to text built with S.
QString Q(const std::string &s)
{
    return QString::fromStdString(s);
}

// The same name is given to the connection named_ and to the clients and lookups that bind by
// name. The two uses must stay equal, since the name is all that the named binding passes on.
const char *const kNomeada = "ECOTRACE_NOMEADA";
// cliente() sets this text and correlationSent expects it back in the log entry. The barcode
// operation replaces it with a text of its own for each row, which barcodeRows checks.
const QString kIdentificador = QStringLiteral("Lote 4321-2 - Sequêncial 12");
// This and the next constant are the two values the tests expect in the log's SITUACAO column: one
// for a failed attempt, the other for an accepted one.
const QString kFalha = QStringLiteral("Falha na Execução");
const QString kExecutada = QStringLiteral("Executada");
// What the client reports when nothing listens at the address. The raising login puts
// "Autenticação falhou: " in front of it, while the login with retries logs it bare.
const QString kSocket = QStringLiteral("Socket Error - Servidor não Localizado");
// Every parse failure of a login answer reads so: the parser's own text may
// quote the token.
const QString kLoginMalformado = QStringLiteral("Resposta de autenticação inválida (JSON malformado)");

// One entry of the integration log as logRows() reads it. The fields follow the order of the
// columns in that SELECT.
struct LogRow {
    int recurso = 0;
    int chave = 0;
    QDateTime datahora;
    QString identificador;
    QString situacao;
    QString envio;
    // Kept as a QVariant so that a test can tell a NULL column from an empty text. An answer that
    // is not valid JSON is expected to leave NULL here and to go to mensagem instead.
    QVariant retorno;
    QString mensagem;
};
} // namespace

// Runs the client end to end: database rows supply credentials and addresses, the fake service on
// loopback records the requests and plays the replies, and the integration log shows what the
// client wrote about each attempt. A typical test sets a reply, opens a dataset, calls one
// operation, then compares the requests and the log rows. The connections and the service are
// shared by the whole run, so init() must bring them back to a known state before each test row.
class TestEcoTraceCliente : public QObject {
    Q_OBJECT

private:
    // Bound by pointer, and also the connection through which the tests write their setup and read
    // the log. Clients receive its address, so it has to outlive them, which it does as a member
    // of the fixture.
    db::Connection conn_;
    // Reached by name instead of by pointer. It must see the same data as conn_, because
    // configura() writes the addresses through conn_ and the named binding reads them through this
    // one.
    db::Connection named_{QString::fromLatin1(kNomeada)};
    // Records requests and answers with a default reply unless a test sets or queues another. A
    // reply from setReply stays in force until it is reset, while one from queueReply serves a
    // single request.
    FakeEcoTrace fake_;

    // Takes a whole batch of statements separated by semicolons, which the setup below relies on.
    void exec(const QString &sql) { test::execNative(conn_, sql); }

    // The API and its nine resources, pointed at base.
    void configura(const QString &base)
    {
        // The delete comes first because a test may call this a second time after init(), and the
        // fixed ids 11 to 19 would otherwise collide. Those ids are what the tests expect in the
        // log, for example 15 for CancelaPeso. One arg() call fills every %1. The last resource
        // has a path without a host, so the client has to join it to the API's URL.
        exec(QStringLiteral(
                 "DELETE FROM korva_mat.integracao_recurso;"
                 "UPDATE korva_mat.integracao_api SET nome = 'ECOTRACE', url = '%1';"
                 "INSERT INTO korva_mat.integracao_recurso (id_integracao_recurso, id_integracao_api, nome_recurso,"
                 " stored_procedure) VALUES"
                 " (11, 1, 'EnviaCorrelacionamentoAbate', '%1/Ecotrace/CorrelacionamentoAbate'),"
                 " (12, 1, 'EnviaClassificacaoAbate', '%1/Ecotrace/ClassificacaoAbate'),"
                 " (13, 1, 'SolicitaCodigoBarras', '%1/Ecotrace/CodigoBarras'),"
                 " (14, 1, 'EscalaAbate', '%1/Ecotrace/EscalaAbate'),"
                 " (15, 1, 'CancelaPeso', '%1/Ecotrace/CancelaPeso'),"
                 " (16, 1, 'CancelaPesoMorto', '%1/Ecotrace/CancelaPesoMorto'),"
                 " (17, 1, 'AtualizaPesoResgate', '%1/Ecotrace/AtualizaPesoResgate'),"
                 " (18, 1, 'AtualizaPeso', '%1/Ecotrace/AtualizaPeso'),"
                 " (19, 1, 'ConsultaSequencial', '/ia/consulta-sequencial')")
                 .arg(base));
    }

    QString base() const { return Q(fake_.baseUrl()); }
    // A loopback port with no listener makes the connection fail at once, unlike a silent service,
    // which costs a full read timeout on each attempt.
    QString closedBase() const { return QStringLiteral("http://127.0.0.1:%1").arg(FakeEcoTrace::closedPort()); }

    // Builds a client for company 1 that is bound in one of two ways: by the name of a registered
    // connection or by a pointer to conn_. The choice matters beyond the lookup, because the
    // barcode operation is expected to store its result under the named binding and not under the
    // other.
    std::unique_ptr<TFMXEcoTrace> cliente(bool nomeada = false)
    {
        // The address given here is ignored: it is never reached.
        auto c = std::make_unique<TFMXEcoTrace>(closedBase(), 1);
        c->setCodigoEmpresaAutenticacao(1);
        if (nomeada)
            c->setDataBaseNameLog(QString::fromLatin1(kNomeada));
        else
            c->setSQLConexao(&conn_);
        c->setIdentificador(kIdentificador);
        return c;
    }

    // Returns a query that is already open and stands on its first row, so two calls to next()
    // lead to the third. The operations take a raw pointer: the caller has to keep the returned
    // object alive until the operation ends.
    std::unique_ptr<db::Query> abre(const QString &sql)
    {
        auto q = std::make_unique<db::Query>(conn_, sql);
        q->open();
        return q;
    }

    QList<LogRow> logRows()
    {
        // Ordered by the entry's id, so that the index in the list is the order of writing and
        // rows[0] is the first attempt. The positions in this SELECT are the ones used in the loop
        // below.
        db::Query q(conn_, QStringLiteral(
            "SELECT ID_INTEGRACAO_RECURSO, CHAVE, DATAHORA, IDENTIFICADOR, SITUACAO, JSON_ENVIO, JSON_RETORNO,"
            " MENSAGEM_RETORNO FROM KORVA_MAT.INTEGRACAO_LOG ORDER BY ID_INTEGRACAO_LOG"));
        q.open();
        QList<LogRow> rows;
        // On an empty log eof() holds right after first(), and the caller gets an empty list.
        for (q.first(); !q.eof(); q.next()) {
            LogRow r;
            r.recurso = q.value(0).toInt();
            r.chave = q.value(1).toInt();
            r.datahora = q.value(2).toDateTime();
            r.identificador = q.value(3).toString();
            r.situacao = q.value(4).toString();
            r.envio = q.value(5).toString();
            r.retorno = q.value(6);
            r.mensagem = q.value(7).toString();
            rows << r;
        }
        return rows;
    }

    // Turns a number from the data table into a call, since the data rows cannot carry the method
    // itself. The order of cases 0 to 7 must match both the path list in resources_data() and the
    // ids 11 to 18; any other number means the sequence lookup.
    static QString chama(TFMXRecursosAPI &r, int funcao)
    {
        switch (funcao) {
        case 0: return r.EnviaCorrelacionamentoAbate();
        case 1: return r.EnviaClassificacaoAbate();
        case 2: return r.SolicitaCodigoBarras();
        case 3: return r.EscalaAbate();
        case 4: return r.CancelaPeso();
        case 5: return r.CancelaPesoMorto();
        case 6: return r.AtualizaPesoResgate();
        case 7: return r.AtualizaPeso();
        default: return r.ConsultaSequencialIA();
        }
    }

    // The requests recorded for one path, in order of arrival. They are returned by value, so a
    // later clearRequests() does not disturb a list already taken.
    std::vector<RecordedRequest> to(const char *path) const { return fake_.requestsTo(path); }

private slots:
    // Runs once, before any data function or init(). The databases must be open and the service
    // started by the time it ends, since init() writes the service's address into the database.
    void initTestCase()
    {
        // Fixes the short date format, so that date conversions do not depend on the regional
        // settings of the machine running the tests.
        host::setShortDateFormat(QStringLiteral("dd/MM/yyyy"));
        // HTTP libraries commonly take a proxy from these variables. One set on the developer's
        // machine could draw the loopback requests away from the fake service.
        for (const char *v : {"http_proxy", "HTTP_PROXY", "https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"})
            qunsetenv(v);
        // Points the settings at a file that does not exist, so that a CA file configured on the
        // machine cannot influence the tests.
        qputenv("RASTRO_SETTINGS", "/nonexistent/rastro.ini");
        test::openTestDatabase(conn_);
        test::openTestDatabase(named_);
        // Has to come before the first use of base(), whose address is taken from the running
        // service.
        fake_.start();
        // Source tables for the datasets, created once and afterwards only read by the tests.
        // Their values are chosen for the expectations: the weights in classificacao are 240 + g /
        // 4.0, so row 3 weighs 240.75, and codigo_barras has two rows, so that one can fail while
        // the other succeeds.
        exec(QStringLiteral(
            "CREATE TABLE public.correlacao (data_abate timestamp(0), st_forn_cpf_cnpj varchar(18),"
            " st_forn_ie varchar(20), forn_nfs varchar(100), nr_lote_abate varchar(30), nr_sequencial numeric(6),"
            " nr_sequencial_final numeric(6), id_escala_abate numeric(4));"
            "INSERT INTO public.correlacao VALUES ('2024-03-15', '12345678000195', '123456', '1234, 5678',"
            " '4321-2', 12, 40, 2);"
            "CREATE TABLE public.classificacao (nr_sequencial numeric(6), data_abate timestamp(0), peso numeric(8,2));"
            "INSERT INTO public.classificacao SELECT g, '2024-03-15', 240 + g / 4.0 FROM generate_series(1, 5) g;"
            "CREATE TABLE public.codigo_barras (dt_abate timestamp(0), nr_sequencial numeric(6),"
            " nr_lote_abate varchar(30), nr_lado numeric(1), id_carcaca_pesagem numeric(12));"
            "INSERT INTO public.codigo_barras VALUES ('2024-03-15', 11, '4321-2', 2, 76),"
            " ('2024-03-15', 12, '4321-2', 1, 77);"
            "CREATE TABLE public.escala (numero_ordem_producao varchar(20), data_abate timestamp(0),"
            " propriedade_rural varchar(60), propriedade_cidade varchar(40), id_lote_ecotrace varchar(20),"
            " quantidade numeric(4), nome_produtor varchar(60));"
            "INSERT INTO public.escala VALUES ('OP 1', '2024-03-15', 'Fazenda São João', 'Três Lagoas', '4321-2',"
            " 30, 'José \"Zé\" da Conceição'),"
            " ('OP 2', '2024-03-15', 'Sítio Boa Vista', 'Campo Grande', '4322-1', 12, 'Ana Luíza');"
            "CREATE TABLE public.notas (chave_acesso varchar(44), numero_nota_fiscal_produtor varchar(10),"
            " serie varchar(3));"
            "INSERT INTO public.notas VALUES ('3524 0001', 'NF 10', '1'), ('3524 0002', '11', 'ú');"
            "CREATE TABLE public.peso (data_abate timestamp(0), sequencia numeric(6), carcaca numeric(1),"
            " peso numeric(8,2), id_lote_ecotrace varchar(20));"
            "INSERT INTO public.peso VALUES ('2024-03-15', 21, 1, 250.5, '4321-2'), ('2024-03-15', 22, 2, 248, '4321-2'),"
            " ('2024-03-15', 23, 1, 0.756, '4321-3')"));
    }

    void cleanupTestCase() { fake_.stop(); }

    // Qt Test calls this before each test function and each of its data rows. One test also calls
    // it directly, to start over halfway through.
    void init()
    {
        // A failed check returns from the test function at once and skips the lines that would
        // restore the service. Resetting here keeps a silent service from failing the tests that
        // follow.
        fake_.setSilent(false);
        fake_.resetReplies();
        // Tests count requests from zero, so what the previous one recorded must be dropped. After
        // these resets the first login is expected to hand out "token-1" again.
        fake_.clearRequests();
        // Undoes a test's switch to a closed port as well as its edits to the resources, such as
        // deleted rows, blanked addresses or the HTTPS address.
        configura(base());
        // Empties the log, because tests check its exact number of rows, empties the table of
        // stored barcodes, and puts the database clock back after the test that shifts it by five
        // hours.
        exec(QStringLiteral("DELETE FROM korva_mat.integracao_log; DELETE FROM korva_pec.carcaca_pesagem_ecotrace;"
                            "UPDATE standin.settings SET clock_shift = interval '0'"));
        // The HTTPS test points this variable at a file in its own temporary directory, which is
        // gone by the time the next test runs.
        qputenv("RASTRO_SETTINGS", "/nonexistent/rastro.ini");
    }

    // ---- credentials and resources ----

    void credentials_data()
    {
        // The CNPJ comes from the company code and the remaining credentials from the API row, so
        // either can be found without the other. This is why found and cnpj are separate columns.
        QTest::addColumn<bool>("nomeada");
        QTest::addColumn<int>("empresa");
        QTest::addColumn<QString>("nomeApi");
        QTest::addColumn<int>("idApi");
        QTest::addColumn<bool>("found");
        QTest::addColumn<QString>("cnpj");
        QTest::newRow("by name") << false << 1 << QStringLiteral("ECOTRACE") << 0 << true << QStringLiteral("12345678000195");
        QTest::newRow("by name, named database") << true << 1 << QStringLiteral("ECOTRACE") << 0 << true << QStringLiteral("12345678000195");
        // The API name is matched exactly here, and the CNPJ is still loaded. The resource lookup
        // differs: resources() finds the same API under "ecotrace" in lower case.
        QTest::newRow("name in lower case finds nothing") << false << 1 << QStringLiteral("ecotrace") << 0 << false << QStringLiteral("12345678000195");
        // An id other than 0 decides the lookup and the name no longer counts. With id 0, as in
        // the other rows, the name is used.
        QTest::newRow("by id, name ignored") << false << 2 << QStringLiteral("qualquer") << 1 << true << QStringLiteral("12345678000276");
        // Company 99 has no CNPJ, which is reported as an empty text and not as an error, while
        // the API's credentials still load.
        QTest::newRow("no company") << false << 99 << QStringLiteral("ECOTRACE") << 0 << true << QString();
    }
    // Reads the credentials through either binding and checks each property. When the API is not
    // found they are empty, and the constructor raises nothing.
    void credentials()
    {
        QFETCH(bool, nomeada);
        QFETCH(int, empresa);
        QFETCH(QString, nomeApi);
        QFETCH(int, idApi);
        QFETCH(bool, found);
        QFETCH(QString, cnpj);
        const TFMXAutenticacao a = nomeada ? TFMXAutenticacao(QString::fromLatin1(kNomeada), empresa, nomeApi, idApi)
                                           : TFMXAutenticacao(&conn_, empresa, nomeApi, idApi);
        QCOMPARE(a.CNPJ(), cnpj);
        QCOMPARE(a.EMAIL(), found ? QStringLiteral("integracao@serraazul.com.br") : QString());
        QCOMPARE(a.SENHA(), found ? QStringLiteral("demo-ecotrace") : QString());
        QCOMPARE(a.BASEURL(), found ? base() : QString());
        QCOMPARE(a.HOST(), found ? QStringLiteral("127.0.0.1") : QString());
        QCOMPARE(a.PORTA(), found ? QString::number(fake_.port()) : QString());
        // The binding properties mirror the constructor used: a pointer gives IsDBX true and an
        // empty DBNAME, a name gives IsDBX false and a null connection.
        QCOMPARE(a.IsDBX(), !nomeada);
        QCOMPARE(a.DBNAME(), nomeada ? QString::fromLatin1(kNomeada) : QString());
        QCOMPARE(a.SQLCONNECTION(), nomeada ? nullptr : &conn_);
    }

    // The two constructors treat a blank address differently: the named one raises and the one
    // with a pointer accepts it.
    void namedBindingRequiresAnUrl()
    {
        // Two spaces, not an empty text, so the check in the named constructor has to ignore
        // surrounding blanks.
        exec(QStringLiteral("UPDATE korva_mat.integracao_api SET url = '  '"));
        try {
            TFMXAutenticacao(QString::fromLatin1(kNomeada), 1, QStringLiteral("ECOTRACE"), 0);
            QFAIL("the named binding must refuse an API without URL");
        } catch (const std::exception &e) {
            QCOMPARE(S(e.what()), QStringLiteral("Atenção! URL não informada na API ECOTRACE"));
        }
        // The connection binding checks nothing.
        const TFMXAutenticacao a(&conn_, 1, QStringLiteral("ECOTRACE"), 0);
        // The spaces come back unchanged: this binding neither checks nor trims the address.
        QCOMPARE(a.BASEURL(), QStringLiteral("  "));
    }

    void credentialBindingProperties()
    {
        TFMXAutenticacao a(&conn_, 1, QStringLiteral("ECOTRACE"), 0);
        // Setting one kind of binding clears the other, so the object is never bound both ways in
        // this sequence. Setting a name drops the pointer, and setting a pointer further down
        // empties the name.
        a.setDBNAME(QStringLiteral("OUTRO"));
        QCOMPARE(a.SQLCONNECTION(), nullptr);
        QVERIFY(!a.IsDBX());
        QCOMPARE(a.EMAIL(), QStringLiteral("integracao@serraazul.com.br"));   // nothing reloaded
        a.setSQLCONNECTION(&named_);
        QVERIFY(a.IsDBX());
        QCOMPARE(a.DBNAME(), QString());
    }

    void resources_data()
    {
        QTest::addColumn<int>("funcao");
        QTest::addColumn<QString>("endereco");
        QTest::addColumn<int>("id");
        // Listed in the order of the cases in chama(). The index i selects the call and also gives
        // the expected id as 11 + i: CancelaPeso is index 4, so id 15.
        const char *paths[] = {"/Ecotrace/CorrelacionamentoAbate", "/Ecotrace/ClassificacaoAbate",
                               "/Ecotrace/CodigoBarras", "/Ecotrace/EscalaAbate", "/Ecotrace/CancelaPeso",
                               "/Ecotrace/CancelaPesoMorto", "/Ecotrace/AtualizaPesoResgate", "/Ecotrace/AtualizaPeso"};
        // base() is evaluated while the data table is being built. That works because
        // initTestCase() has already started the service, and its port stays the same for the run.
        for (int i = 0; i < 8; ++i) QTest::addRow("%s", paths[i]) << i << base() + QLatin1String(paths[i]) << 11 + i;
        // The method's name ends in IA but the resource is registered without it. The stored
        // address has no host and is returned as it stands; joining it to the API's URL is left to
        // the operation that uses it.
        QTest::newRow("ConsultaSequencialIA looks up ConsultaSequencial") << 8 << QStringLiteral("/ia/consulta-sequencial") << 19;
    }
    void resources()
    {
        QFETCH(int, funcao);
        QFETCH(QString, endereco);
        QFETCH(int, id);
        // Both bindings must give the same address and id. The API name is passed in lower case on
        // purpose, although the table holds 'ECOTRACE'.
        for (bool nomeada : {false, true}) {
            auto r = nomeada ? std::make_unique<TFMXRecursosAPI>(QString::fromLatin1(kNomeada), QStringLiteral("ecotrace"), 0)
                             : std::make_unique<TFMXRecursosAPI>(&conn_, QStringLiteral("ecotrace"), 0);
            QCOMPARE(chama(*r, funcao), endereco);
            QCOMPARE(r->ULTIMOIDINTEGRACAO(), id);
        }
        // With API id 1 the lookup succeeds although no API is called "outra".
        TFMXRecursosAPI porId(&conn_, QStringLiteral("outra"), 1);
        QCOMPARE(chama(porId, funcao), endereco);
    }

    // A missing resource and a blank address raise the same message but leave different ids
    // behind, which a log entry written afterwards would carry.
    void missingOrBlankResource()
    {
        exec(QStringLiteral("DELETE FROM korva_mat.integracao_recurso WHERE id_integracao_recurso = 15;"
                            "UPDATE korva_mat.integracao_recurso SET stored_procedure = '   ' WHERE id_integracao_recurso = 18"));
        TFMXRecursosAPI r(&conn_, QStringLiteral("ECOTRACE"), 0);
        // A successful lookup comes first, so that the id holds 17. Only then does the 0 expected
        // after the failed lookup show that the old id was cleared and not merely left unset.
        r.AtualizaPesoResgate();
        QCOMPARE(r.ULTIMOIDINTEGRACAO(), 17);
        try {
            r.CancelaPeso();
            QFAIL("a missing resource must raise");
        } catch (const std::exception &e) {
            QCOMPARE(S(e.what()), QStringLiteral("CancelaPeso , Recurso não encontrado/não cadastrado"));
        }
        // No row was found, so no id remains from the lookup before it.
        QCOMPARE(r.ULTIMOIDINTEGRACAO(), 0);
        try {
            r.AtualizaPeso();
            QFAIL("a blank address must raise");
        } catch (const std::exception &e) {
            QCOMPARE(S(e.what()), QStringLiteral("AtualizaPeso , Recurso não encontrado/não cadastrado"));
        }
        // The row exists and its id is recorded before the blank address is refused, so 18 stays
        // even though the call raised.
        QCOMPARE(r.ULTIMOIDINTEGRACAO(), 18);
    }

    // ---- authentication ----

    void authentication_data()
    {
        // Both token and error are empty in the row where the login succeeds without a token.
        // Status 0 leaves the service's default reply in place.
        QTest::addColumn<int>("mode");        // 0 answers, 1 absent, 2 silent
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("token");   // when it succeeds
        QTest::addColumn<QString>("error");   // when it raises
        QTest::newRow("token") << 0 << 0 << QString() << QStringLiteral("token-1") << QString();
        // When the answer has an error or message member, its text is raised alone. The prefix
        // "Autenticação falhou: " appears when neither can be read, and the raw body then follows
        // it.
        QTest::newRow("error member") << 0 << 401 << S("{\"error\":\"Usuário ou senha inválidos\"}") << QString()
                                      << S("Usuário ou senha inválidos");
        QTest::newRow("message member") << 0 << 401 << S("{\"message\":\"Senha expirada\"}") << QString() << S("Senha expirada");
        // The member order in the body is reversed on purpose: error wins because of its name, not
        // because it comes first.
        QTest::newRow("error before message") << 0 << 400 << S("{\"message\":\"m\",\"error\":\"e\"}") << QString() << S("e");
        QTest::newRow("body that is not JSON") << 0 << 500 << S("Falha geral") << QString()
                                               << S("Autenticação falhou: Falha geral");
        QTest::newRow("neither member") << 0 << 403 << S("{\"detail\":\"x\"}") << QString()
                                        << S("Autenticação falhou: {\"detail\":\"x\"}");
        QTest::newRow("service absent") << 1 << 0 << QString() << QString() << QStringLiteral("Autenticação falhou: ") + kSocket;
        QTest::newRow("service silent") << 2 << 0 << QString() << QString() << S("Autenticação falhou: Read timed out.");
        // A 200 with an empty body gives an empty token and no exception, so a caller has to check
        // for an empty result as well as for errors.
        QTest::newRow("empty answer gives no token") << 0 << 200 << QString() << QString() << QString();
        // The error text "token" is a marker here: the test then asks only that the message
        // mention the word, since the exact wording belongs to the JSON reader.
        QTest::newRow("answer without token") << 0 << 200 << S("{\"tok\":\"x\"}") << QString() << S("token");
    }
    // Covers the raising login, which makes a single attempt and writes nothing to the log.
    // Retries and log entries belong to the operations and to the other login.
    void authentication()
    {
        QFETCH(int, mode);
        QFETCH(int, status);
        QFETCH(QString, body);
        QFETCH(QString, token);
        QFETCH(QString, error);
        if (mode == 1) configura(closedBase());
        if (mode == 2) fake_.setSilent(true);
        if (status) fake_.setReply("/Ecotrace/Autenticacao", Reply{status, body.toStdString(), "application/json"});
        auto c = cliente();
        try {
            const QString t = c->AutenticacaoExceptionEcoTraceMETODO();
            // Reaching this line means that no exception came, which is right only for rows with
            // an empty error. The handler below makes the opposite check.
            QVERIFY2(error.isEmpty(), "it must raise");
            QCOMPARE(t, token);
        } catch (const std::exception &e) {
            QVERIFY2(!error.isEmpty(), e.what());
            if (error == QLatin1String("token"))
                QVERIFY(S(e.what()).contains(error));
            else
                QCOMPARE(S(e.what()), error);
        }
        fake_.setSilent(false);
        QCOMPARE(c->MetodoHTTP(), QByteArray("POST"));
        QVERIFY(logRows().isEmpty());
        // Nothing reached the fake service in this mode. A silent service, by contrast, still
        // records the request it leaves unanswered, so mode 2 goes on to the checks below.
        if (mode == 1) return;
        const auto got = to("/Ecotrace/Autenticacao");
        QCOMPARE(got.size(), std::size_t(1));
        QCOMPARE(got[0].method, std::string("POST"));
        // Compared as text, so the order of the members counts as well as their values.
        QCOMPARE(Q(got[0].body), S("{\"cnpj\":\"12345678000195\",\"email\":\"integracao@serraazul.com.br\","
                                   "\"password\":\"demo-ecotrace\"}"));
        QCOMPARE(got[0].header("Cache-Control"), std::string("no-cache"));
        QCOMPARE(got[0].header("Content-Type"), std::string("application/json"));
    }

    // The login with retries makes up to three attempts, logs each failed one and returns an empty
    // text instead of raising when all of them fail.
    void authenticationWithRetries()
    {
        // Two queued refusals use up the first two attempts. The third gets the default reply,
        // hence three requests, two log entries and "token-1".
        fake_.queueReply("/Ecotrace/Autenticacao", Reply{500, "", "text/plain"});
        fake_.queueReply("/Ecotrace/Autenticacao", Reply{401, "{\"error\":\"x\"}", "application/json"});
        auto c = cliente();
        QCOMPARE(c->AutenticacaoEcoTraceMETODO(), QStringLiteral("token-1"));
        QCOMPARE(to("/Ecotrace/Autenticacao").size(), std::size_t(3));
        const auto rows = logRows();
        QCOMPARE(rows.size(), 2);
        const QString enviado = QStringLiteral("Não foi possível autenticar o serviço. Verifique as credenciais cadastradas. ");
        QCOMPARE(rows[0].envio, enviado);
        // This login logs the HTTP status line. The body's error member, "x" in the second reply,
        // does not appear, whereas the raising login would report it.
        QCOMPARE(rows[0].mensagem, QStringLiteral("HTTP/1.1 500 Internal Server Error"));
        QCOMPARE(rows[0].retorno.toString(), S("{\"msg\": \"HTTP/1.1 500 Internal Server Error\", \"success\": false}"));
        QCOMPARE(rows[0].situacao, kFalha);
        QCOMPARE(rows[1].mensagem, QStringLiteral("HTTP/1.1 401 Unauthorized"));

        // A service that never answers: three entries, no token, no error.
        init();
        configura(closedBase());
        auto d = cliente();
        QCOMPARE(d->AutenticacaoEcoTraceMETODO(), QString());
        const auto failed = logRows();
        QCOMPARE(failed.size(), 3);
        for (const LogRow &r : failed) {
            QCOMPARE(r.envio, enviado);
            QCOMPARE(r.mensagem, kSocket);
        }
    }

    // The second login, used by the sequence query. Its failure text carries the status code and
    // the body's message, for example "Código: 401 Mensagem: Credenciais inválidas".
    void restAuthentication_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("result");
        QTest::addColumn<bool>("raises");
        QTest::newRow("token") << 0 << QString() << QStringLiteral("token-1") << false;
        QTest::newRow("refused with a message") << 401 << S("{\"message\":\"Credenciais inválidas\"}")
                                                << S("Autenticação falhou. Código: 401 Mensagem: Credenciais inválidas") << true;
        // The two spaces before "Erro desconhecido" are part of the expected text, which is
        // compared exactly.
        QTest::newRow("refused without body") << 500 << QString()
                                              << S("Autenticação falhou. Código: 500 Mensagem:  Erro desconhecido") << true;
        // Only 200 counts as success among the statuses tried: this 201 is refused although its
        // body holds a token.
        QTest::newRow("201 is a failure") << 201 << S("{\"token\":\"t\",\"message\":\"criado\"}")
                                          << S("Autenticação falhou. Código: 201 Mensagem: criado") << true;
    }
    void restAuthentication()
    {
        QFETCH(int, status);
        QFETCH(QString, body);
        QFETCH(QString, result);
        QFETCH(bool, raises);
        if (status) fake_.setReply("/auth/get-token", Reply{status, body.toStdString(), "application/json"});
        auto c = cliente();
        try {
            const QString t = c->AutenticacaoExceptionEcoTraceMETODO_IA();
            QVERIFY(!raises);
            QCOMPARE(t, result);
        } catch (const std::exception &e) {
            QVERIFY2(raises, e.what());
            QCOMPARE(S(e.what()), result);
        }
        const auto got = to("/auth/get-token");
        QCOMPARE(got.size(), std::size_t(1));
        QCOMPARE(got[0].method, std::string("POST"));
        // This login identifies itself by e-mail and password alone; the CNPJ sent by the other
        // login is absent.
        QCOMPARE(Q(got[0].body), S("{\"email\":\"integracao@serraazul.com.br\",\"password\":\"demo-ecotrace\"}"));
        QCOMPARE(got[0].header("Content-Type"), std::string("application/json"));
    }

    // ---- correlation ----

    void correlationSent()
    {
        // The successful path in full: the dataset row becomes the JSON body, a login supplies the
        // token, the resource receives both, and one log entry holds the body sent and the answer.
        auto dados = abre(QStringLiteral("SELECT * FROM public.correlacao"));
        auto c = cliente();
        QVERIFY(c->EnviaCorrelacionamentoAbateEcotraceMETODO(dados.get()));
        const QString conteudo = S("{\"v_dt_abate\":\"2024-03-15\",\"v_forn_cpf_cnpj\":\"12345678000195\","
                                   "\"v_forn_ie\":\"123456\",\"v_forn_nfes\":\"1234\\u002C\\u00205678\","
                                   "\"v_nr_lote_abate\":\"4321-2\",\"v_nr_sequencial\":12,"
                                   "\"v_nr_sequencial_final\":40,\"v_nr_escala_abate\":2}");
        const auto got = to("/Ecotrace/CorrelacionamentoAbate");
        QCOMPARE(got.size(), std::size_t(1));
        QCOMPARE(got[0].method, std::string("POST"));
        QCOMPARE(Q(got[0].body), conteudo);
        // This family of operations sends its token in x-access-token. The sequence query uses an
        // Authorization header instead, so its absence is checked too.
        QCOMPARE(got[0].header("x-access-token"), std::string("token-1"));
        QCOMPARE(got[0].header("Cache-Control"), std::string("no-cache"));
        QCOMPARE(got[0].header("Content-type"), std::string("application/json"));
        QVERIFY(!got[0].hasHeader("Authorization"));
        QCOMPARE(c->MSGRetorno(), S("{\"msg\":\"OK\",\"success\":true}"));
        const auto rows = logRows();
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows[0].recurso, 11);
        // CHAVE repeats the resource's id, so both columns hold 11 here.
        QCOMPARE(rows[0].chave, 11);
        QCOMPARE(rows[0].identificador, kIdentificador);
        QCOMPARE(rows[0].situacao, kExecutada);
        QCOMPARE(rows[0].envio, conteudo);
        QCOMPARE(rows[0].retorno.toString(), c->MSGRetorno());
        QCOMPARE(rows[0].mensagem, QStringLiteral("OK"));
    }

    void correlationFailsThreeTimes_data()
    {
        // Each mode is one way to fail, and each is tried three times. What differs is how far an
        // attempt gets: when the login fails, no request reaches the resource.
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("error");
        QTest::addColumn<int>("reached");     // requests that got to the resource
        // A limit on the whole response, apart from the 1000 ms read timeout. It catches a service
        // that keeps sending but too slowly to finish.
        const QString deadline = S("Response not complete within 2500 ms.");
        QTest::newRow("resource refuses") << 0 << S("Lote inexistente") << 3;
        QTest::newRow("service absent") << 1 << QStringLiteral("Autenticação falhou: ") + kSocket << 0;
        QTest::newRow("service silent") << 2 << S("Autenticação falhou: Read timed out.") << 0;
        QTest::newRow("resource silent") << 3 << S("Read timed out.") << 3;
        QTest::newRow("resource trickles") << 4 << deadline << 3;
        QTest::newRow("authentication trickles") << 5 << S("Autenticação falhou: ") + deadline << 0;
        // 8 MiB is 8388608 bytes. The reply built for this row carries 9 << 20, or 9437184, bytes
        // in its message, which puts it over the limit.
        QTest::newRow("resource answer above 8 MiB") << 6 << S("Response larger than 8388608 bytes.") << 3;
        // Brackets nested 20000 deep are well-formed JSON, yet the client has to turn them down
        // with the same message as a malformed login answer, instead of recursing through them.
        QTest::newRow("token nested 20000 deep") << 7 << kLoginMalformado << 0;
        // Neither the caller's message nor the log may carry the token.
        QTest::newRow("token ending in a line break")
            << 8 << S("HTTP header x-access-token has a line break in its value") << 0;
    }
    // Whatever the cause, the outcome has one shape: the last error reaches the caller, and the
    // log holds three failed entries with that same text.
    void correlationFailsThreeTimes()
    {
        QFETCH(int, mode);
        QFETCH(QString, error);
        QFETCH(int, reached);
        const char *const recurso = "/Ecotrace/CorrelacionamentoAbate";
        const char *const autenticacao = "/Ecotrace/Autenticacao";
        const std::string ok = "{\"msg\":\"OK\",\"success\":true}";
        // setReply, not queueReply: the refusal has to last through all three attempts.
        if (mode == 0) fake_.setReply(recurso, Reply{500, "{\"error\":\"Lote inexistente\"}", "application/json"});
        if (mode == 1) configura(closedBase());
        if (mode == 2) fake_.setSilent(true);
        if (mode == 3) fake_.setSilentOn(recurso, true);
        // A byte every 0.6 s: never silent for the 1000 ms read timeout.
        if (mode == 4) fake_.setReply(recurso, Reply{200, ok, "application/json", 600});
        // The 13 bytes of this body at 600 ms each would take almost 8 seconds, well past the 2500
        // ms limit, so the login itself is cut off.
        if (mode == 5) fake_.setReply(autenticacao, Reply{200, "{\"token\":\"t\"}", "application/json", 600});
        if (mode == 6)
            fake_.setReply(recurso, Reply{200, "{\"msg\":\"" + std::string(9 << 20, 'x') + "\",\"success\":true}",
                                          "application/json"});
        if (mode == 7) {
            // The nested arrays stand where the token should be, so it is the login answer that
            // fails to parse and the resource is not called.
            const std::string fundo = std::string(20000, '[') + std::string(20000, ']');
            fake_.setReply(autenticacao, Reply{200, "{\"token\":" + fundo + "}", "application/json"});
        }
        // The JSON escape \n is valid, so the answer parses and the token ends in a real line
        // break. It is refused when the header is set, since a line break there would end the
        // header early. The error names the header but not its value.
        if (mode == 8) fake_.setReply(autenticacao, Reply{200, "{\"token\":\"segredo-7f3a\\n\"}", "application/json"});
        auto dados = abre(QStringLiteral("SELECT * FROM public.correlacao"));
        auto c = cliente();
        try {
            c->EnviaCorrelacionamentoAbateEcotraceMETODO(dados.get());
            QFAIL("the last error must reach the caller");
        } catch (const std::exception &e) {
            QCOMPARE(S(e.what()), error);
        }
        // Lets the service answer again before the checks, which may return early on a failure.
        fake_.setSilent(false);
        fake_.setSilentOn("/Ecotrace/CorrelacionamentoAbate", false);
        const auto rows = logRows();
        QCOMPARE(rows.size(), 3);
        for (const LogRow &r : rows) {
            QCOMPARE(r.recurso, 11);
            QCOMPARE(r.situacao, kFalha);
            QCOMPARE(r.mensagem, error);
            // The logged answer is a JSON object that the client builds around the error text, not
            // what the service sent.
            QCOMPARE(r.retorno.toString(), QStringLiteral("{\"msg\":\"") + error + QStringLiteral("\",\"success\":false}"));
            // The body is logged even in the modes where the login failed, so it is built before
            // the token is asked for.
            QVERIFY(r.envio.startsWith(QLatin1String("{\"v_dt_abate\":\"2024-03-15\"")));
            for (const QString &text : {r.envio, r.retorno.toString(), r.mensagem, r.identificador})
                QVERIFY(!text.contains(QLatin1String("segredo")));
        }
        // With the address on a closed port, the service has recorded nothing to compare.
        if (mode == 1) return;
        QCOMPARE(to(autenticacao).size(), std::size_t(3));
        const auto sent = to(recurso);
        QCOMPARE(sent.size(), std::size_t(reached));
        // A fresh token at every attempt.
        for (std::size_t i = 0; i < sent.size(); ++i)
            QCOMPARE(sent[i].header("x-access-token"), FakeEcoTrace::tokenFor(int(i) + 1));
    }

    // A failed login inside an operation costs one attempt and does not end it: the second attempt
    // logs in again and succeeds. The log keeps both, the failure first.
    void correlationRetrySucceeds()
    {
        // Queued, so that just the first login is refused. Its message member is logged without a
        // prefix.
        fake_.queueReply("/Ecotrace/Autenticacao", Reply{503, "{\"message\":\"Manutenção\"}", "application/json"});
        auto dados = abre(QStringLiteral("SELECT * FROM public.correlacao"));
        auto c = cliente();
        QVERIFY(c->EnviaCorrelacionamentoAbateEcotraceMETODO(dados.get()));
        const auto rows = logRows();
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows[0].situacao, kFalha);
        QCOMPARE(rows[0].mensagem, S("Manutenção"));
        QCOMPARE(rows[1].situacao, kExecutada);
    }

    // A missing resource is found before any network traffic, so there is no login and no retry.
    // The operation returns false with a single entry, where a failing request would raise after
    // three.
    void correlationWithoutResourceSendsNothing()
    {
        exec(QStringLiteral("DELETE FROM korva_mat.integracao_recurso WHERE nome_recurso = 'EnviaCorrelacionamentoAbate'"));
        auto dados = abre(QStringLiteral("SELECT * FROM public.correlacao"));
        auto c = cliente();
        QVERIFY(!c->EnviaCorrelacionamentoAbateEcotraceMETODO(dados.get()));
        QVERIFY(fake_.requests().empty());
        const auto rows = logRows();
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows[0].envio, S("Problema com a geração do JSON em EnviaCorrelacionamentoAbateMETODO"));
        // In this entry success is the text "false" in quotes, not a JSON boolean, and the entry
        // must still be recorded as a failure.
        QCOMPARE(rows[0].retorno.toString(),
                 S("{\"msg\":\"EnviaCorrelacionamentoAbate , Recurso não encontrado/não cadastrado\",\"success\":\"false\"}"));
        QCOMPARE(rows[0].situacao, kFalha);
        // The failed lookup cleared the last resource id, which is what the entry carries.
        QCOMPARE(rows[0].recurso, 0);
    }

    // A null dataset is accepted and reported: the result is false, one entry says the JSON could
    // not be generated, and neither the login nor the resource is called.
    void correlationWithoutDataset()
    {
        auto c = cliente();
        QVERIFY(!c->EnviaCorrelacionamentoAbateEcotraceMETODO(nullptr));
        QVERIFY(fake_.requests().empty());
        const auto rows = logRows();
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows[0].envio, S("Problema com a geração do JSON em EnviaCorrelacionamentoAbateMETODO"));
        QCOMPARE(rows[0].mensagem, S("Não foi possível gerar o JSON em EnviaCorrelacionamentoAbateMETODO."));
        QCOMPARE(rows[0].situacao, kFalha);
    }

    // The service's error holds quotes, and the client puts it into its own JSON text without
    // escaping them. The result, {"msg":"Lote "4321-2" encerrado","success":false}, no longer
    // parses, so the log keeps the whole text as the message and leaves the answer column NULL.
    void failureWithAQuoteIsLoggedWhole()
    {
        fake_.setReply("/Ecotrace/CorrelacionamentoAbate",
                       Reply{409, "{\"error\":\"Lote \\\"4321-2\\\" encerrado\"}", "application/json"});
        auto dados = abre(QStringLiteral("SELECT * FROM public.correlacao"));
        auto c = cliente();
        QVERIFY_THROWS_EXCEPTION(std::exception, c->EnviaCorrelacionamentoAbateEcotraceMETODO(dados.get()));
        const auto rows = logRows();
        QCOMPARE(rows.size(), 3);
        QCOMPARE(rows[0].situacao, kFalha);
        QCOMPARE(rows[0].mensagem, S("{\"msg\":\"Lote \"4321-2\" encerrado\",\"success\":false}"));
        QVERIFY(rows[0].retorno.isNull());
    }

    void logTimeIsTheWorkstations()
    {
        // The server's clock five hours away: the entry keeps the client's time.
        exec(QStringLiteral("UPDATE standin.settings SET clock_shift = interval '5 hours'"));
        auto dados = abre(QStringLiteral("SELECT * FROM public.correlacao"));
        auto c = cliente();
        QVERIFY(c->EnviaCorrelacionamentoAbateEcotraceMETODO(dados.get()));
        const auto rows = logRows();
        QCOMPARE(rows.size(), 1);
        // Read from the text: a fallback to the server's time would be 5 h off.
        const qint64 apart = rows[0].datahora.secsTo(QDateTime::currentDateTime());
        QVERIFY2(apart >= 0 && apart <= 5, qPrintable(rows[0].datahora.toString(Qt::ISODate)));
    }

    // ---- the other operations ----

    void classificationFromTheCurrentRow()
    {
        // The operation sends one request per row from the cursor's position to the end. After two
        // calls to next() the cursor stands on row 3 of 5, so rows 1 and 2 must not go out.
        auto dados = abre(QStringLiteral("SELECT * FROM public.classificacao ORDER BY nr_sequencial"));
        dados->next();
        dados->next();
        const Reply ok{200, "{\"msg\":\"ok\",\"success\":true}", "application/json"};
        const Reply refused{500, "{\"error\":\"Recusado\"}", "application/json"};
        // One reply is queued for row 3 and three refusals for row 4, which uses up all its
        // attempts. Row 5 then gets the default reply. That makes 1 + 3 + 1 = 5 requests.
        for (const Reply &r : {ok, refused, refused, refused}) fake_.queueReply("/Ecotrace/ClassificacaoAbate", r);
        auto c = cliente();
        // True even though row 4 was refused three times: a failed row does not stop the ones
        // after it or turn the result to false here.
        QVERIFY(c->EnviaClassificaoAbateEcotraceMETODO(dados.get()));
        QVERIFY(dados->eof());
        const auto got = to("/Ecotrace/ClassificacaoAbate");
        QCOMPARE(got.size(), std::size_t(5));
        const int expected[] = {3, 4, 4, 4, 5};
        for (int i = 0; i < 5; ++i) {
            const json::Parsed o = json::parseObject(Q(got[std::size_t(i)].body));
            QCOMPARE(json::member(o, "in_nr_sequencial"), json::Parsed(expected[i]));
            QCOMPARE(json::member(o, "in_dt_abate"), json::Parsed("2024-03-15"));
        }
        // The weight is sent as text, not as a number: 240 + 3 / 4.0 gives "240.75".
        QCOMPARE(json::member(json::parseObject(Q(got[0].body)), "in_peso"), json::Parsed("240.75"));
        QCOMPARE(logRows().size(), 5);

        auto c2 = cliente();
        // Unlike the correlation, this operation writes no log entry for a null dataset, so the
        // count stays at 5.
        QVERIFY(!c2->EnviaClassificaoAbateEcotraceMETODO(nullptr));
        QCOMPARE(logRows().size(), 5);
    }

    // Runs the same two rows under both bindings. Requests and log entries must be equal; the
    // difference is whether the answer is stored in the database.
    void barcodeRows_data()
    {
        QTest::addColumn<bool>("nomeada");
        QTest::newRow("connection binding") << false;
        QTest::newRow("named binding") << true;
    }
    void barcodeRows()
    {
        QFETCH(bool, nomeada);
        const Reply refused{404, "{\"error\":\"Sequência inexistente\"}", "application/json"};
        // Uses up the three attempts of sequence 11, so the answer with the carcass data goes to
        // sequence 12.
        for (int i = 0; i < 3; ++i) fake_.queueReply("/Ecotrace/CodigoBarras", refused);
        // The carcass data is a JSON object carried as text inside msg, so its quotes are escaped
        // once for C++ and once more for the outer JSON. pesoPagadoria is quoted, unlike the other
        // weights, to show that a weight given as text is stored too.
        const std::string carcaca =
            "{\\\"cod_barra\\\":\\\"7891234567890\\\",\\\"dt_abate\\\":\\\"2024-03-15T00:00:00\\\","
            "\\\"nr_sequencial\\\":12,\\\"nr_lote_abate\\\":\\\"4321-2\\\",\\\"tipo_selo\\\":\\\"SIF\\\","
            "\\\"pesoVivo\\\":452.5,\\\"pesoCarcaca\\\":250.25,\\\"pesoPagadoria\\\":\\\"248.1\\\",\\\"nr_lado\\\":1}";
        fake_.queueReply("/Ecotrace/CodigoBarras", Reply{200, "{\"msg\":\"" + carcaca + "\",\"success\":true}", "application/json"});
        auto dados = abre(QStringLiteral("SELECT * FROM public.codigo_barras ORDER BY nr_sequencial"));
        // The cursor is left on the last row on purpose. Sequence 11 still goes out first, so this
        // operation starts from the beginning whatever the cursor's position, unlike the
        // classification.
        dados->last();
        auto c = cliente(nomeada);
        QVERIFY(c->SolicitaCodigoBarrasEcotraceMETODO(dados.get()));
        QVERIFY(dados->eof());

        const auto got = to("/Ecotrace/CodigoBarras");
        QCOMPARE(got.size(), std::size_t(4));
        // A GET carries its content in the query string and has no body. The log keeps the same
        // query text as what was sent.
        QCOMPARE(got[0].query, std::string("in_dt_abate=2024-03-15&in_nr_sequencial=11&in_nr_lote_abate=4321-2&in_nr_lado=2"));
        QCOMPARE(got[3].query, std::string("in_dt_abate=2024-03-15&in_nr_sequencial=12&in_nr_lote_abate=4321-2&in_nr_lado=1"));
        for (const auto &r : got) {
            QCOMPARE(r.method, std::string("GET"));
            QVERIFY(r.body.empty());
            QVERIFY(!r.header("x-access-token").empty());
        }
        const auto rows = logRows();
        QCOMPARE(rows.size(), 4);
        for (int i = 0; i < 3; ++i) {
            // The operation replaces the identifier set in cliente() with one made from the row,
            // so each entry says which side of which carcass it concerns.
            QCOMPARE(rows[i].identificador, S("Sequência: 11 Banda: 2 Lote: 4321-2"));
            QCOMPARE(rows[i].situacao, kFalha);
            QCOMPARE(rows[i].mensagem, S("Sequência inexistente"));
            QCOMPARE(rows[i].envio, Q(got[0].query));
            QCOMPARE(rows[i].recurso, 13);
        }
        QCOMPARE(rows[3].identificador, S("Sequência: 12 Banda: 1 Lote: 4321-2"));
        QCOMPARE(rows[3].situacao, kExecutada);
        QCOMPARE(rows[3].mensagem, S("Código Solicitado com Sucesso"));
        QCOMPARE(rows[3].envio, Q(got[3].query));

        db::Query stored(conn_, QStringLiteral(
            "SELECT ID_CARCACA_PESAGEM, CODIGO_BARRA, DATA_ABATE, SEQUENCIAL, NUMERO_LOTE_ABATE, TIPO_SELO, PESO_VIVO,"
            " PESO_CARCACA, PESO_PAGADORIA, NUMERO_LADO FROM KORVA_PEC.CARCACA_PESAGEM_ECOTRACE"));
        stored.open();
        // One row for two carcasses: sequence 11 failed and has nothing to store. With the pointer
        // binding nothing is stored at all, although the request succeeded.
        QCOMPARE(stored.recordCount(), nomeada ? 1 : 0);
        if (!nomeada) return;
        // The answer holds no such id. 77 comes from the dataset's id_carcaca_pesagem, while the
        // barcode and the weights come from the answer.
        QCOMPARE(stored.value(0).toInt(), 77);
        QCOMPARE(stored.value(1).toString(), QStringLiteral("7891234567890"));
        QCOMPARE(stored.value(2).toDateTime(), QDateTime(QDate(2024, 3, 15), QTime(0, 0)));
        QCOMPARE(stored.value(3).toInt(), 12);
        QCOMPARE(stored.value(4).toString(), QStringLiteral("4321-2"));
        QCOMPARE(stored.value(5).toString(), QStringLiteral("SIF"));
        QCOMPARE(stored.value(6).toDouble(), 452.5);
        QCOMPARE(stored.value(7).toDouble(), 250.25);
        QCOMPARE(stored.value(8).toDouble(), 248.1);
        QCOMPARE(stored.value(9).toInt(), 1);
    }

    void barcodeStorageFailure()
    {
        // Named binding: an answer whose carcass data lacks the barcode
        // cannot be stored, and the attempt fails with the answer logged.
        fake_.setReply("/Ecotrace/CodigoBarras",
                       Reply{200, "{\"msg\":\"{\\\"dt_abate\\\":\\\"2024-03-15\\\"}\",\"success\":true}", "application/json"});
        auto dados = abre(QStringLiteral("SELECT * FROM public.codigo_barras WHERE nr_sequencial = 12"));
        auto c = cliente(true);
        QVERIFY(!c->SolicitaCodigoBarrasEcotraceMETODO(dados.get()));
        const auto rows = logRows();
        QCOMPARE(rows.size(), 3);
        for (const LogRow &r : rows) {
            // The entry holds the service's answer in the column that usually holds what was sent,
            // so the data that could not be stored can still be read.
            QCOMPARE(r.envio, S("{\"msg\":\"{\\\"dt_abate\\\":\\\"2024-03-15\\\"}\",\"success\":true}"));
            QCOMPARE(r.situacao, kFalha);
            QVERIFY2(r.mensagem.contains(QLatin1String("cod_barra")), qPrintable(r.mensagem));
        }
    }

    // The schedule goes out as one request for the whole dataset: an array with one object per
    // lot, each holding the complete list of invoices.
    void scheduleBody()
    {
        auto lotes = abre(QStringLiteral("SELECT * FROM public.escala ORDER BY 1"));
        auto notas = abre(QStringLiteral("SELECT * FROM public.notas ORDER BY 1"));
        auto c = cliente();
        QVERIFY(c->EscalaAbateEcotraceMETODO(lotes.get(), notas.get()));
        const auto got = to("/Ecotrace/EscalaAbate");
        QCOMPARE(got.size(), std::size_t(1));
        QCOMPARE(got[0].method, std::string("POST"));
        const QString body = Q(got[0].body);
        QVERIFY(body.startsWith(QLatin1String("[{\"nr_op\":\"OP 1\"")));
        // Accents must arrive as plain characters. The escaped quotes around Zé are the exception,
        // since JSON needs them.
        for (const char *text : {"Fazenda São João", "Três Lagoas", "Sítio Boa Vista", "Ana Luíza", "NF 10",
                                 "\"3524 0002\"", "\"serie\":\"ú\"", "José \\\"Zé\\\" da Conceição"})
            QVERIFY2(body.contains(S(text)), text);
        QVERIFY(!body.contains(QLatin1String("\\u")));
        const json::Parsed array = json::parseArray(body);
        QCOMPARE(array.size(), std::size_t(2));
        for (const auto &lote : array) {
            // The same two invoices appear under both lots: the invoice dataset is not filtered by
            // lot.
            QCOMPARE(json::member(lote, "notas_fiscais").size(), std::size_t(2));
            QVERIFY(json::member(lote, "dt_alteracao_escala").is_null());
        }
        QCOMPARE(json::member(array[1], "nr_lote_abate"), json::Parsed("4322-1"));
        QCOMPARE(json::member(array[0], "prod_nome_razaosocial"), json::Parsed("José \"Zé\" da Conceição"));
        QVERIFY(lotes->eof());
        const auto rows = logRows();
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows[0].envio, body);
        QCOMPARE(rows[0].recurso, 14);
    }

    // A refused schedule is tried three times like the others, but the operation returns false
    // instead of raising.
    void scheduleFailures()
    {
        fake_.setReply("/Ecotrace/EscalaAbate", Reply{500, "{\"error\":\"Escala fechada\"}", "application/json"});
        auto lotes = abre(QStringLiteral("SELECT * FROM public.escala ORDER BY 1"));
        auto notas = abre(QStringLiteral("SELECT * FROM public.notas ORDER BY 1"));
        auto c = cliente();
        QVERIFY(!c->EscalaAbateEcotraceMETODO(lotes.get(), notas.get()));
        const auto rows = logRows();
        QCOMPARE(rows.size(), 3);
        // The client joins its own sentence and the service's error with a carriage return. JSON
        // does not allow a raw control character inside a string, so the text cannot be read back
        // as an object.
        const QString esperado = QStringLiteral(
            "{\"msg\":\"Não foi possível fechar a Escala de Abate porque houve falha na comunicação! Por favor, contacte o "
            "Setor de TI!\rEscala fechada\",\"success\":false}");
        for (const LogRow &r : rows) {
            QCOMPARE(r.mensagem, esperado);   // a bare carriage return is no JSON: logged whole
            QCOMPARE(r.situacao, kFalha);
        }
    }

    // Three kinds of unusable input, handled in two ways: missing lots are logged and give false,
    // while missing invoices and text that cannot be converted raise. None of them reaches the
    // service.
    void scheduleContentErrors()
    {
        auto c = cliente();
        // No lots: the generation entry, nothing sent.
        QVERIFY(!c->EscalaAbateEcotraceMETODO(nullptr, nullptr));
        auto rows = logRows();
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows[0].envio, S("Problema com a geração do JSON em EscalaAbateEcotraceMETODO"));
        QCOMPARE(rows[0].mensagem, S("Não foi possível gerar o JSON em EscalaAbateEcotraceMETODO."));

        // No invoice dataset: its empty text is no array.
        auto lotes = abre(QStringLiteral("SELECT * FROM public.escala ORDER BY 1"));
        QVERIFY_THROWS_EXCEPTION(json::ParseError, c->EscalaAbateEcotraceMETODO(lotes.get(), nullptr));

        // A backslash and a u in the data cannot be un-escaped.
        auto ruim = abre(QStringLiteral("SELECT 'C:\\users' PROPRIEDADE_RURAL FROM DUAL"));
        auto notas = abre(QStringLiteral("SELECT * FROM public.notas ORDER BY 1"));
        QVERIFY_THROWS_EXCEPTION(EConvertError, c->EscalaAbateEcotraceMETODO(ruim.get(), notas.get()));
        QVERIFY(fake_.requests().empty());
    }

    // The cursor opens on sequence 21 and the table holds 21, 22 and 23, yet the single request
    // carries 23. The cursor is left on that row as well.
    void weightCancellationSendsTheLastRow()
    {
        auto dados = abre(QStringLiteral("SELECT * FROM public.peso ORDER BY sequencia"));
        auto c = cliente();
        QVERIFY(c->CancelaPesoEcotraceMETODO(dados.get()));
        const auto got = to("/Ecotrace/CancelaPeso");
        QCOMPARE(got.size(), std::size_t(1));
        QCOMPARE(Q(got[0].body), S("{\"in_dt_abate\":\"2024-03-15\",\"in_nr_sequencial\":23,\"in_nr_banda\":1,"
                                   "\"in_nr_lote_abate\":\"4321-3\"}"));
        QCOMPARE(dados->value(QStringLiteral("SEQUENCIA")).toInt(), 23);
    }

    void weightUpdatesSendTheCurrentRow()
    {
        auto dados = abre(QStringLiteral("SELECT * FROM public.peso ORDER BY sequencia"));
        // Moves to sequence 22, neither the first nor the last row, so that sending the current
        // one can be told apart from both.
        dados->next();
        auto c = cliente();
        QVERIFY(c->AtualizaPesoResgateEcotraceMETODO(dados.get()));
        QVERIFY(c->AtualizaPesoEcotraceMETODO(dados.get()));
        QCOMPARE(Q(to("/Ecotrace/AtualizaPesoResgate").at(0).body),
                 S("{\"in_dt_abate\":\"2024-03-15\",\"in_nr_sequencial\":22,\"in_nr_banda\":2,\"in_peso\":\"248.00\","
                   "\"in_nr_lote_abate\":\"4321-2\"}"));
        QCOMPARE(Q(to("/Ecotrace/AtualizaPeso").at(0).body),
                 S("{\"in_dt_abate\":\"2024-03-15\",\"in_nr_sequencial\":22,\"in_nr_banda\":2,\"in_peso\":\"248.00\"}"));
        // Both updates leave the cursor where it was, and the second call above depends on that to
        // send the same row.
        QCOMPARE(dados->value(QStringLiteral("SEQUENCIA")).toInt(), 22);
        const auto rows = logRows();
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows[0].recurso, 17);
        QCOMPARE(rows[1].recurso, 18);
    }

    void operationsWithoutDataset_data()
    {
        // The expected names end in METODO without the "Ecotrace" of the method called: they are
        // the texts the operations write into the log.
        QTest::addColumn<int>("operacao");
        QTest::addColumn<QString>("nome");
        QTest::newRow("weight cancellation") << 0 << QStringLiteral("CancelaPesoMETODO");
        QTest::newRow("rescue weight update") << 1 << QStringLiteral("AtualizaPesoResgateMETODO");
        QTest::newRow("weight update") << 2 << QStringLiteral("AtualizaPesoMETODO");
    }
    void operationsWithoutDataset()
    {
        QFETCH(int, operacao);
        QFETCH(QString, nome);
        auto c = cliente();
        // Any operation number other than 0 or 1 selects the plain weight update.
        const bool r = operacao == 0   ? c->CancelaPesoEcotraceMETODO(nullptr)
                       : operacao == 1 ? c->AtualizaPesoResgateEcotraceMETODO(nullptr)
                                       : c->AtualizaPesoEcotraceMETODO(nullptr);
        QVERIFY(!r);
        QVERIFY(fake_.requests().empty());
        const auto rows = logRows();
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows[0].envio, QStringLiteral("Problema com a geração do JSON em ") + nome);
        QCOMPARE(rows[0].retorno.toString(),
                 QStringLiteral("{\"msg\":\"Não foi possível gerar o JSON em %1.\",\"success\":false}").arg(nome));
        QCOMPARE(rows[0].situacao, kFalha);
    }

    // This operation takes no dataset and sends an empty body. Its success is not logged, so the
    // answer can be read from MSGRetorno() alone.
    void deadCarcassCancellation()
    {
        auto c = cliente();
        QVERIFY(c->CancelaPesoMortoEcotraceMETODO());
        const auto got = to("/Ecotrace/CancelaPesoMorto");
        QCOMPARE(got.size(), std::size_t(1));
        QCOMPARE(got[0].method, std::string("POST"));
        QVERIFY(got[0].body.empty());
        QCOMPARE(got[0].header("x-access-token"), std::string("token-1"));
        QCOMPARE(c->MSGRetorno(), S("{\"msg\":\"OK\",\"success\":true}"));
        QVERIFY(logRows().isEmpty());

        // A request error with a token reaches the caller.
        fake_.setReply("/Ecotrace/CancelaPesoMorto", Reply{500, "{\"code\":\"E42\"}", "application/json"});
        try {
            c->CancelaPesoMortoEcotraceMETODO();
            QFAIL("the request error must reach the caller");
        } catch (const std::exception &e) {
            QCOMPARE(S(e.what()), QStringLiteral("E42"));
        }
    }

    void deadCarcassCancellationWithoutToken_data()
    {
        QTest::addColumn<QString>("anterior");
        QTest::addColumn<int>("entries");
        // The login's three failures are logged in both rows. A fourth entry about the missing
        // token carries the previous answer, and with no previous answer there is nothing to log,
        // in line with logRules().
        QTest::newRow("no earlier answer") << QString() << 3;
        QTest::newRow("an earlier answer") << S("{\"msg\":\"anterior\",\"success\":true}") << 4;
    }
    void deadCarcassCancellationWithoutToken()
    {
        QFETCH(QString, anterior);
        QFETCH(int, entries);
        configura(closedBase());
        auto c = cliente();
        // Stands in for an answer left by an earlier operation on the same client, which the
        // fourth entry is expected to repeat.
        c->setMSGRetorno(anterior);
        QVERIFY(!c->CancelaPesoMortoEcotraceMETODO());
        const auto rows = logRows();
        QCOMPARE(rows.size(), entries);
        for (int i = 0; i < 3; ++i) QCOMPARE(rows[i].mensagem, kSocket);
        if (entries == 4) {
            QCOMPARE(rows[3].envio, QStringLiteral("Problema com a geração do Token"));
            QCOMPARE(rows[3].retorno.toString(), anterior);
            QCOMPARE(rows[3].recurso, 16);
        }
    }

    // The query uses its own login and a bearer token. Its registered address is just a path, so
    // the request arriving at the fake service shows that the API's URL was put in front.
    void sequenceQuery()
    {
        fake_.setReply("/ia/consulta-sequencial", Reply{200, "{\"sequence\":15,\"msg\":\"ok\",\"success\":true}", "application/json"});
        auto c = cliente();
        // A previous value is placed in the output argument to show that the call overwrites it.
        QString retorno = QStringLiteral("antigo");
        // The time of day, 10:00, is dropped: the query carries slaughterDt=2024-03-15.
        QVERIFY(c->ConsultaSequencialMETODO_IA(QDateTime(QDate(2024, 3, 15), QTime(10, 0)), QStringLiteral("15"), 2, retorno));
        QCOMPARE(retorno, S("{\"sequence\":15,\"msg\":\"ok\",\"success\":true}"));
        const auto got = to("/ia/consulta-sequencial");
        QCOMPARE(got.size(), std::size_t(1));
        QCOMPARE(got[0].method, std::string("GET"));
        QCOMPARE(got[0].query, std::string("sequenceNr=15&sideNr=2&slaughterDt=2024-03-15"));
        QCOMPARE(got[0].header("Authorization"), std::string("Bearer token-1"));
        QVERIFY(!got[0].hasHeader("x-access-token"));
        QCOMPARE(to("/auth/get-token").size(), std::size_t(1));
        const auto rows = logRows();
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows[0].envio, QStringLiteral("sequenceNr=15&sideNr=2&slaughterDt=2024-03-15"));
        QCOMPARE(rows[0].recurso, 19);
        QCOMPARE(rows[0].situacao, kExecutada);
    }

    void sequenceQueryTreats201AsFailure()
    {
        fake_.setReply("/ia/consulta-sequencial", Reply{201, "{\"message\":\"criado\"}", "application/json"});
        auto c = cliente();
        QString retorno = QStringLiteral("antigo");
        QVERIFY(!c->ConsultaSequencialMETODO_IA(QDateTime(QDate(2024, 3, 15), QTime()), QStringLiteral("15"), 2, retorno));
        // After three failures the output argument is emptied, so a caller cannot mistake the old
        // text for an answer.
        QCOMPARE(retorno, QString());
        const auto rows = logRows();
        QCOMPARE(rows.size(), 3);
        for (const LogRow &r : rows)
            QCOMPARE(r.mensagem, S("O Serviço (/ia/consulta-sequencial) falhou. Código: 201 Mensagem: criado"));
    }

    void sequenceQueryTokenWithALineBreak()
    {
        // The escapes \r\n decode to a line break at the end of the token. The login succeeds, and
        // it is the Authorization header that refuses the value, so the query is not sent.
        fake_.setReply("/auth/get-token", Reply{200, "{\"token\":\"segredo-7f3a\\r\\n\"}", "application/json"});
        auto c = cliente();
        QString retorno;
        const QDateTime dia(QDate(2024, 3, 15), QTime());
        // The same fault makes the correlation raise, but this operation reports it as false and
        // leaves the reason in the log.
        QVERIFY(!c->ConsultaSequencialMETODO_IA(dia, QStringLiteral("15"), 2, retorno));
        QVERIFY(to("/ia/consulta-sequencial").empty());
        const auto rows = logRows();
        QCOMPARE(rows.size(), 3);
        for (const LogRow &r : rows) {
            QCOMPARE(r.mensagem, S("HTTP header Authorization has a line break in its value"));
            QVERIFY(!r.retorno.toString().contains(QLatin1String("segredo")));
        }
    }

    // A login answer broken inside the token's string: the parser's message
    // would quote the token; neither the caller nor the log may see it.
    void brokenLoginAnswerKeepsTheTokenOut_data()
    {
        // The three routes handle a broken login answer differently: the correlation and the
        // sequence query try three times and log each failure, while the login with retries gives
        // up after one request and logs nothing.
        QTest::addColumn<int>("via");           // 0 correlation, 1 login with retries, 2 REST login
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("logins");        // login requests made
        QTest::addColumn<int>("linhasLog");
        const QByteArray unterminated("{\"token\":\"segredo-4b9d-e1f0");
        // The \n is a raw line break byte in the body, not a JSON escape, so the string is invalid
        // and parsing fails. In the tests with a line break at the token's end the JSON itself was
        // valid.
        const QByteArray lineBreak("{\"token\":\"segredo-4b9d\ne1f0\"}");
        QTest::newRow("correlation, unterminated token") << 0 << 200 << unterminated << 3 << 3;
        QTest::newRow("correlation, line break in the token") << 0 << 200 << lineBreak << 3 << 3;
        QTest::newRow("login with retries, unterminated token") << 1 << 200 << unterminated << 1 << 0;
        QTest::newRow("login with retries, line break in the token") << 1 << 200 << lineBreak << 1 << 0;
        QTest::newRow("REST login, unterminated token") << 2 << 200 << unterminated << 3 << 3;
        QTest::newRow("REST login, line break in the token") << 2 << 200 << lineBreak << 3 << 3;
        // A refusal is parsed too, for its message. If that fails, the same fixed text is expected
        // instead of the usual one with the status code.
        QTest::newRow("REST login refused, broken message")
            << 2 << 401 << QByteArray("{\"message\":\"segredo-4b9d\ne1f0\"}") << 3 << 3;
    }
    void brokenLoginAnswerKeepsTheTokenOut()
    {
        QFETCH(int, via);
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(int, logins);
        QFETCH(int, linhasLog);
        // The part of the token that stands before the break in each body, so finding it anywhere
        // shows a leak.
        const QLatin1String segredo("segredo-4b9d");
        const char *const login = via == 2 ? "/auth/get-token" : "/Ecotrace/Autenticacao";
        const char *const recurso = via == 2 ? "/ia/consulta-sequencial" : "/Ecotrace/CorrelacionamentoAbate";
        fake_.setReply(login, Reply{status, body.toStdString(), "application/json"});
        auto c = cliente();
        // Empty means that nothing was raised, which an empty QString could not tell apart from an
        // exception without text.
        std::optional<QString> erro;
        bool parseError = false;
        try {
            if (via == 0) {
                auto dados = abre(QStringLiteral("SELECT * FROM public.correlacao"));
                c->EnviaCorrelacionamentoAbateEcotraceMETODO(dados.get());
            } else if (via == 1) {
                c->AutenticacaoEcoTraceMETODO();
            } else {
                QString retorno;
                QVERIFY(!c->ConsultaSequencialMETODO_IA(QDateTime(QDate(2024, 3, 15), QTime()), QStringLiteral("15"),
                                                        2, retorno));
                QCOMPARE(retorno, QString());
            }
        } catch (const json::ParseError &e) {
            // This handler must stay ahead of the one for std::exception, which would otherwise
            // catch the parser's error first and leave parseError false.
            erro = S(e.what());
            parseError = true;
        } catch (const std::exception &e) {
            erro = S(e.what());
        }
        // The REST operation reports by its result; the others raise, the
        // login itself with the parser's kind of error.
        QCOMPARE(erro.has_value(), via != 2);
        if (erro) QCOMPARE(*erro, kLoginMalformado);
        // The login passes the parser's exception type on. Through the correlation's retries the
        // text stays the same, but the exception that arrives is of another type.
        QCOMPARE(parseError, via == 1);
        QCOMPARE(to(login).size(), std::size_t(logins));
        QVERIFY(to(recurso).empty());
        const auto rows = logRows();
        QCOMPARE(rows.size(), linhasLog);
        for (const LogRow &r : rows) {
            QCOMPARE(r.situacao, kFalha);
            QCOMPARE(r.mensagem, kLoginMalformado);
            // Checks each text column of the entry, since the token could slip in through the
            // logged answer or request as easily as through the message.
            for (const QString &text : {r.envio, r.retorno.toString(), r.mensagem, r.identificador})
                QVERIFY2(!text.contains(segredo), qPrintable(text));
        }
    }

    // Calls the request methods directly, without a login or an operation around them, to fix
    // which header carries the token and where the content goes.
    void firstClientKeepsItsMethodAndTakesABearer()
    {
        auto c = cliente();
        c->setMetodoHTTP("POST");
        c->EnviaRequisicao(QStringLiteral("abc"), base() + QStringLiteral("/Ecotrace/Teste"), QStringLiteral("{}"));
        QString resposta;
        // The method set earlier is still POST, so the content travels as the body, and the token
        // goes out as a bearer with no x-access-token beside it.
        QVERIFY(c->ExecutaRequisicaoHTTP(1, QStringLiteral("xyz"), resposta, S("{\"b\":2}")));
        c->setMetodoHTTP("GET");
        // With GET the same argument becomes the query string and the body stays empty.
        QVERIFY(c->ExecutaRequisicaoHTTP(0, QStringLiteral("abc"), resposta, QStringLiteral("a=1&b=2")));
        QCOMPARE(resposta, S("{\"msg\":\"OK\",\"success\":true}"));
        const auto got = to("/Ecotrace/Teste");
        QCOMPARE(got.size(), std::size_t(3));
        QCOMPARE(got[0].header("x-access-token"), std::string("abc"));
        QCOMPARE(got[1].method, std::string("POST"));
        QCOMPARE(got[1].body, std::string("{\"b\":2}"));
        QCOMPARE(got[1].header("Authorization"), std::string("Bearer xyz"));
        QVERIFY(!got[1].hasHeader("x-access-token"));
        QCOMPARE(got[2].method, std::string("GET"));
        QCOMPARE(got[2].query, std::string("a=1&b=2"));
        QVERIFY(got[2].body.empty());
    }

    // ---- the log ----

    void logRules()
    {
        // An entry is written when the answer is either an object with success or a text that is
        // not JSON. Empty text, blanks and an object without success leave the log untouched.
        auto c = cliente();
        c->GravaLogIntegracao(QStringLiteral("enviado"), QString());
        c->GravaLogIntegracao(QStringLiteral("enviado"), QStringLiteral("   "));
        c->GravaLogIntegracao(QStringLiteral("enviado"), S("{\"msg\":\"sem success\"}"));
        QVERIFY(logRows().isEmpty());
        // Text that is not JSON counts as a failure. It is kept as the message, and the answer
        // column stays NULL.
        c->GravaLogIntegracao(QStringLiteral("enviado"), QStringLiteral("Erro interno"));
        const auto rows = logRows();
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows[0].situacao, kFalha);
        QCOMPARE(rows[0].mensagem, QStringLiteral("Erro interno"));
        QVERIFY(rows[0].retorno.isNull());
        QCOMPARE(rows[0].envio, QStringLiteral("enviado"));

        // Nowhere to write: nothing, and no error either.
        TFMXEcoTrace solto(QString(), 0);
        solto.GravaLogIntegracao(QStringLiteral("x"), S("{\"msg\":\"m\",\"success\":true}"));
        TFMXEcoTrace semBanco(QString(), 0);
        semBanco.setDataBaseNameLog(QStringLiteral("NAO_REGISTRADO"));
        semBanco.GravaLogIntegracao(QStringLiteral("x"), S("{\"msg\":\"m\",\"success\":true}"));
        QCOMPARE(logRows().size(), 1);
    }

    // Without a database there are no credentials or addresses. The weight update and the login
    // raise, while the correlation turns the same problem into false; in none of the cases does a
    // request go out.
    void unboundClientRaisesBeforeAnyRequest()
    {
        TFMXEcoTrace c(QString(), 0);
        auto dados = abre(QStringLiteral("SELECT * FROM public.peso"));
        QVERIFY_THROWS_EXCEPTION(std::exception, c.AtualizaPesoEcotraceMETODO(dados.get()));
        QVERIFY_THROWS_EXCEPTION(std::exception, c.AutenticacaoExceptionEcoTraceMETODO());
        QVERIFY(!c.EnviaCorrelacionamentoAbateEcotraceMETODO(dados.get()));
        QVERIFY(fake_.requests().empty());
    }

    // ---- HTTPS ----

    void httpsThroughTheCaSetting_data()
    {
        // The CA file is the one difference between the rows: with it the client accepts the test
        // certificate, without it the connection must be refused.
        QTest::addColumn<bool>("withCa");
        QTest::newRow("CA file set") << true;
        QTest::newRow("no CA file") << false;
    }
    void httpsThroughTheCaSetting()
    {
        QFETCH(bool, withCa);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        // The certificates are made anew in the temporary directory, so both the server and the
        // client's CA setting depend on dir staying alive until the test ends.
        const tools::TestCertificates certs = tools::makeTestCertificates(dir.path().toStdString());
        FakeEcoTrace tls(certs.certFile, certs.keyFile);
        tls.start();
        // Points the API and its resources at the TLS server. The shared fake service keeps
        // running but gets no requests in this test.
        configura(Q(tls.baseUrl()));
        const QString ini = dir.filePath(QStringLiteral("rastro.ini"));
        QFile f(ini);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(withCa ? QByteArray("[ecotrace]\nca_file=") + QByteArray::fromStdString(certs.caFile) + '\n'
                       : QByteArray("[ecotrace]\n"));
        // Closing flushes the text to disk, which has to happen before the client reads the
        // settings below.
        f.close();
        // Takes effect within the running process: the next line already expects the new value.
        // init() sets the variable back before the next test.
        qputenv("RASTRO_SETTINGS", ini.toLocal8Bit());
        QCOMPARE(ArquivoCAEcoTrace(), withCa ? Q(certs.caFile) : QString());

        auto dados = abre(QStringLiteral("SELECT * FROM public.correlacao"));
        auto c = cliente();
        if (withCa) {
            QVERIFY(c->EnviaCorrelacionamentoAbateEcotraceMETODO(dados.get()));
            QCOMPARE(tls.requestsTo("/Ecotrace/CorrelacionamentoAbate").size(), std::size_t(1));
        } else {
            try {
                c->EnviaCorrelacionamentoAbateEcotraceMETODO(dados.get());
                QFAIL("an unknown authority must be refused");
            } catch (const std::exception &e) {
                // Only the start is compared, since the rest of the text is the TLS library's own
                // explanation. The login is the first connection made, hence its prefix.
                QVERIFY2(S(e.what()).startsWith(QStringLiteral("Autenticação falhou: Error connecting with SSL.")), e.what());
            }
            // The handshake failed before any HTTP was exchanged, so the server has nothing
            // recorded, although the log shows all three attempts.
            QVERIFY(tls.requests().empty());
            QCOMPARE(logRows().size(), 3);
        }
    }
};

// Supplies a main() with a QCoreApplication, so the tests run without a display. The .moc include
// below is needed because a class with Q_OBJECT is defined in this source file and not in a
// header.
QTEST_GUILESS_MAIN(TestEcoTraceCliente)
#include "tst_ecotrace_cliente.moc"
