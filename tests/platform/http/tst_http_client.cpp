// The blocking HTTP client against a real server on loopback: what goes on
// the wire, statuses, transport failures, timeouts, TLS and the proxy
// variables.

#include "platform/http/http_client.h"
#include "tools/fake_ecotrace.h"

#include <QTemporaryDir>
#include <QtTest>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

using namespace rastro;
using tools::FakeEcoTrace;
using tools::Reply;

namespace {
// Drives the blocking client against servers inside the test process and checks both ends: what
// send() returns or throws, and what the server recorded. Most tests share one plain HTTP server,
// started once and reset before every test function or data row, so request counts start from
// zero. Tests needing TLS, a second destination or a peer that stays mute create their own server
// or socket. An answer with any status tested here comes back as a Response, while transport
// failures arrive as a TransportError whose kind is compared.
QString url(const FakeEcoTrace &s, const char *path)
{
    return QString::fromStdString(s.baseUrl()) + QLatin1String(path);
}

// A loopback socket that listens and never accepts: the kernel completes
// the TCP handshake, nobody ever reads or writes.
class DeafListener {
public:
    // The port is left at zero, so the kernel picks a free one and getsockname reads it back. The
    // calls are chained in the order they depend on each other, and the first failure aborts the
    // run, since no test could use a half-built listener.
    DeafListener()
    {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof a;
        if (fd_ < 0 || ::bind(fd_, reinterpret_cast<sockaddr *>(&a), sizeof a) != 0 || ::listen(fd_, 16) != 0
            || ::getsockname(fd_, reinterpret_cast<sockaddr *>(&a), &len) != 0)
            qFatal("cannot listen on loopback");
        port_ = ntohs(a.sin_port);
    }
    ~DeafListener() { ::close(fd_); }
    int port() const { return port_; }

private:
    int fd_ = -1;
    int port_ = 0;
};

// Removes the variable when the scope ends, including when a failed QCOMPARE returns early, so a
// proxy setting cannot reach later tests. It unsets instead of restoring, which fits because
// initTestCase has already cleared these variables.
struct EnvGuard {
    QByteArray name;
    ~EnvGuard() { qunsetenv(name.constData()); }
};
} // namespace

class TestHttpClient : public QObject {
    Q_OBJECT

private:
    // Shared by the tests below; anything a test changes on it has to be undone in init().
    FakeEcoTrace server_;

private slots:
    // Runs once, before the first test. Both spellings of each variable are cleared, as a proxy
    // inherited from the shell would divert requests meant for loopback.
    void initTestCase()
    {
        // The proxy test sets these itself; none may leak in from outside.
        for (const char *v : {"http_proxy", "HTTP_PROXY", "https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY",
                              "no_proxy", "NO_PROXY"})
            qunsetenv(v);
        server_.start();
    }

    // Qt Test calls this before each test function and again before each data row. Without it, the
    // checks for exactly one request would count those of earlier rows, and a test that failed
    // midway could leave the server silent.
    void init()
    {
        server_.setSilent(false);
        server_.resetReplies();
        server_.clearRequests();
    }

    void requestGoesOutAsGiven_data()
    {
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("GET with a query") << QByteArray("GET") << QByteArray();
        QTest::newRow("POST with a UTF-8 body") << QByteArray("POST") << QByteArray("{\"cidade\":\"São Paulo\"}");
        QTest::newRow("PUT") << QByteArray("PUT") << QByteArray("{\"a\":1}");
        QTest::newRow("POST without body") << QByteArray("POST") << QByteArray();
        // Some HTTP stacks announce larger bodies with an Expect header and wait for a go-ahead
        // before sending. 4096 bytes is enough to bring that out at a 1 KiB threshold, and the
        // test below requires that no such header is sent.
        QTest::newRow("POST larger than 1 KiB") << QByteArray("POST") << QByteArray(4096, 'x');
    }
    void requestGoesOutAsGiven()
    {
        QFETCH(QByteArray, method);
        QFETCH(QByteArray, body);
        http::Client c;
        http::Request r;
        r.method = method;
        r.url = url(server_, "/Ecotrace/Recurso?a=1&b=2024-03-15");
        r.headers = {{"x-access-token", "tok 1"}, {"Content-type", "application/json"}};
        r.body = body;
        const http::Response resp = c.send(r);
        QCOMPARE(resp.status, 200);
        QCOMPARE(resp.body, QByteArray("{\"msg\":\"OK\",\"success\":true}"));
        const auto got = server_.requests();
        // One call must mean one request; a silent retry of a POST could repeat its effect.
        QCOMPARE(got.size(), std::size_t(1));
        QCOMPARE(QByteArray::fromStdString(got[0].method), method);
        // The server splits the target at the question mark, so path and query are checked apart
        // and the query must arrive unaltered.
        QCOMPARE(got[0].path, std::string("/Ecotrace/Recurso"));
        QCOMPARE(got[0].query, std::string("a=1&b=2024-03-15"));
        // Looked up in another case than it was sent, as header names do not depend on case; the
        // space inside the value must survive.
        QCOMPARE(got[0].header("X-Access-Token"), std::string("tok 1"));
        QCOMPARE(got[0].header("content-type"), std::string("application/json"));
        QVERIFY(!got[0].hasHeader("Expect"));
        QCOMPARE(QByteArray::fromStdString(got[0].body), method == "GET" ? QByteArray() : body);
    }

    void errorStatusIsAnAnswer()
    {
        // A 401 is a complete answer, so send() returns it with status line, headers and body
        // instead of throwing. Callers have to check isSuccess() themselves.
        server_.setReply("/x", Reply{401, "{\"error\":\"negado\"}", "application/json"});
        http::Client c;
        http::Request r;
        r.url = url(server_, "/x");
        const http::Response resp = c.send(r);
        QCOMPARE(resp.status, 401);
        QVERIFY(!resp.isSuccess());
        QCOMPARE(resp.statusLine, QByteArray("HTTP/1.1 401 Unauthorized"));
        QCOMPARE(resp.body, QByteArray("{\"error\":\"negado\"}"));
        QCOMPARE(resp.header("CONTENT-TYPE"), QByteArray("application/json"));
    }

    // Header values are often credentials: the message names the header only.
    void headerWithLineBreakIsRefused_data()
    {
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<QString>("message");
        const QString inToken = QStringLiteral("HTTP header x-access-token has a line break in its value");
        QTest::newRow("injected header") << QByteArray("x-access-token") << QByteArray("segredo-1\r\nX-Injected: 1")
                                         << inToken;
        QTest::newRow("trailing line feed") << QByteArray("x-access-token") << QByteArray("segredo-1\n") << inToken;
        QTest::newRow("carriage return") << QByteArray("x-access-token") << QByteArray("segredo-1\rx") << inToken;
        // The explicit length of 11 counts nine characters, the NUL and the x. Without it the
        // array would end at the NUL and hold an ordinary value.
        QTest::newRow("NUL") << QByteArray("x-access-token") << QByteArray("segredo-1\0x", 11) << inToken;
        QTest::newRow("bearer") << QByteArray("Authorization") << QByteArray("Bearer segredo-1\n")
                                << QStringLiteral("HTTP header Authorization has a line break in its value");
        // The name itself is broken here, so the message is a fixed text that does not quote it.
        QTest::newRow("in the name") << QByteArray("x-access\n-token") << QByteArray("segredo-1")
                                     << QStringLiteral("HTTP header name with a line break");
    }
    void headerWithLineBreakIsRefused()
    {
        QFETCH(QByteArray, name);
        QFETCH(QByteArray, value);
        QFETCH(QString, message);
        http::Client c;
        http::Request r;
        r.url = url(server_, "/x");
        // A valid header comes first, so the check must look past the start of the list.
        r.headers = {{"Cache-Control", "no-cache"}, {name, value}};
        try {
            c.send(r);
            QFAIL("a header with a line break must be refused");
        } catch (const std::invalid_argument &e) {
            // The whole text is compared, which also proves that no part of the value gets into
            // the message. The type is std::invalid_argument because the request is at fault, not
            // the connection.
            QCOMPARE(QString::fromUtf8(e.what()), message);
        }
        // Refusal comes before anything is sent: not even the valid header reached the server.
        QVERIFY(server_.requests().empty());
    }

    void closedPortIsASocketError()
    {
        http::Client c;
        c.setConnectTimeout(1000);
        http::Request r;
        // Nothing listens on this port, so the connection is refused at once. That must be
        // reported as Socket and not as ConnectTimeout, although a connect timeout is set.
        r.url = QStringLiteral("http://127.0.0.1:%1/x").arg(FakeEcoTrace::closedPort());
        try {
            c.send(r);
            QFAIL("a closed port must fail");
        } catch (const http::TransportError &e) {
            QCOMPARE(e.kind(), http::TransportError::Kind::Socket);
            QVERIFY2(QString::fromUtf8(e.what()).contains(QLatin1String("Socket Error")), e.what());
        }
    }

    void silentServerTimesOutReading()
    {
        // The server still accepts and records the request but withholds its answer, so the read
        // timeout is what ends the call. The two limits differ, and the kind shows which one
        // expired.
        server_.setSilent(true);
        http::Client c;
        c.setConnectTimeout(1000);
        c.setReadTimeout(300);
        http::Request r;
        r.method = "POST";
        r.url = url(server_, "/Ecotrace/Autenticacao");
        r.body = "{}";
        try {
            c.send(r);
            QFAIL("a silent server must time out");
        } catch (const http::TransportError &e) {
            QCOMPARE(e.kind(), http::TransportError::Kind::ReadTimeout);
            QCOMPARE(QString::fromUtf8(e.what()), QStringLiteral("Read timed out."));
        }
        server_.setSilent(false);
        // The request did arrive: the silence was the server's.
        QCOMPARE(server_.requestsTo("/Ecotrace/Autenticacao").size(), std::size_t(1));
    }

    // Bytes that keep coming, a little at a time, never let the read timeout
    // expire: the call as a whole has a limit of its own, above the read
    // timeout, so a slow but finite answer still arrives and an endless one
    // is cut.
    void tricklingAnswerMeetsTheDeadline_data()
    {
        QTest::addColumn<int>("timeoutMs");   // both connect and read
        QTest::addColumn<int>("bytes");       // sent 300 ms apart
        QTest::addColumn<bool>("completes");
        // 400 bytes at 300 ms make about 120 s, though no gap comes near the 3 s read timeout.
        // Only the limit on the whole call can end it.
        QTest::newRow("two minutes of trickle is cut") << 3000 << 400 << false;
        // Twelve bytes take roughly 3.6 s, longer than the 3 s read timeout, and must still
        // arrive. The overall limit for these settings therefore has to lie above that.
        QTest::newRow("a trickle longer than the read timeout arrives") << 3000 << 12 << true;
    }
    void tricklingAnswerMeetsTheDeadline()
    {
        QFETCH(int, timeoutMs);
        QFETCH(int, bytes);
        QFETCH(bool, completes);
        const std::string body(std::size_t(bytes), 'x');
        server_.setReply("/lento", Reply{200, body, "text/plain", 300});
        http::Client c;
        c.setConnectTimeout(timeoutMs);
        c.setReadTimeout(timeoutMs);
        http::Request r;
        r.url = url(server_, "/lento");
        // The successful case runs outside the try block, so an exception there fails the test
        // instead of being compared with an expected error.
        if (completes) {
            QCOMPARE(c.send(r).body, QByteArray::fromStdString(body));
            return;
        }
        try {
            c.send(r);
            QFAIL("a trickling answer must not hold the call to its end");
        } catch (const http::TransportError &e) {
            QCOMPARE(e.kind(), http::TransportError::Kind::Deadline);
            // The expected number is asked of the client, so the test holds whatever way the limit
            // is derived from the two timeouts.
            QCOMPARE(QString::fromUtf8(e.what()),
                     QStringLiteral("Response not complete within %1 ms.").arg(c.deadline()));
        }
    }

    void oversizedAnswerIsRefused_data()
    {
        QTest::addColumn<qint64>("bodyBytes");
        QTest::addColumn<bool>("accepted");
        const qint64 limit = 8 * 1024 * 1024;
        // A declared length beyond the limit is refused before the body.
        QTest::newRow("body above 8 MiB") << limit + 1 << false;
        // Headers count too: this one only passes the limit while arriving.
        QTest::newRow("body of exactly 8 MiB") << limit << false;
        // 4096 bytes below the limit, 8384512 in all, leaves room for the status line and headers,
        // which count towards the same total.
        QTest::newRow("body just under") << limit - 4096 << true;
    }
    void oversizedAnswerIsRefused()
    {
        QFETCH(qint64, bodyBytes);
        QFETCH(bool, accepted);
        // The reply is held in memory and sent without a pause, so size is the condition under
        // test; the 5 s timeouts leave ample time for 8 MiB on loopback.
        server_.setReply("/grande", Reply{200, std::string(std::size_t(bodyBytes), 'x'), "text/plain"});
        http::Client c;
        c.setConnectTimeout(5000);
        c.setReadTimeout(5000);
        http::Request r;
        r.url = url(server_, "/grande");
        if (accepted) {
            QCOMPARE(c.send(r).body.size(), bodyBytes);
            return;
        }
        try {
            c.send(r);
            QFAIL("an answer above the limit must be refused");
        } catch (const http::TransportError &e) {
            QCOMPARE(e.kind(), http::TransportError::Kind::TooLarge);
            // 8388608 is 8 MiB written out; changing the client's limit means changing this text
            // and the rows above.
            QCOMPARE(QString::fromUtf8(e.what()), QStringLiteral("Response larger than 8388608 bytes."));
        }
    }

    void tlsHandshakeCountsAsConnecting()
    {
        // TCP connects at once because the kernel completes it, but the TLS greeting gets no
        // reply. The connect timeout must therefore cover the handshake as well.
        DeafListener deaf;
        http::Client c;
        // Far below the read timeout, so a handshake counted as reading would last 5 s and report
        // another kind.
        c.setConnectTimeout(300);
        c.setReadTimeout(5000);
        http::Request r;
        r.url = QStringLiteral("https://127.0.0.1:%1/x").arg(deaf.port());
        try {
            c.send(r);
            QFAIL("a peer that never shakes hands must time out");
        } catch (const http::TransportError &e) {
            QCOMPARE(e.kind(), http::TransportError::Kind::ConnectTimeout);
        }
    }

    void httpsVerifiesThePeer_data()
    {
        QTest::addColumn<QString>("ca");      // "test", "other" or "" (system store)
        QTest::addColumn<bool>("accepted");
        QTest::newRow("the test CA") << QStringLiteral("test") << true;
        QTest::newRow("the system store") << QString() << false;
        QTest::newRow("another CA") << QStringLiteral("other") << false;
    }
    void httpsVerifiesThePeer()
    {
        QFETCH(QString, ca);
        QFETCH(bool, accepted);
        // Declared before the server and the client, so both are destroyed before the directories
        // with their certificate files are removed.
        QTemporaryDir dir, otherDir;
        QVERIFY(dir.isValid() && otherDir.isValid());
        // Two separate sets are made. The server uses the first, so the CA of the second is a
        // well-formed one that did not sign its certificate.
        const tools::TestCertificates certs = tools::makeTestCertificates(dir.path().toStdString());
        const tools::TestCertificates other = tools::makeTestCertificates(otherDir.path().toStdString());
        FakeEcoTrace tls(certs.certFile, certs.keyFile);
        tls.start();
        http::Client c;
        c.setConnectTimeout(2000);
        c.setReadTimeout(2000);
        // With an empty value neither line applies, and the client keeps its default trust store,
        // which does not know the test CA.
        if (ca == QLatin1String("test")) c.setCaFile(QString::fromStdString(certs.caFile));
        if (ca == QLatin1String("other")) c.setCaFile(QString::fromStdString(other.caFile));
        http::Request r;
        r.url = url(tls, "/Ecotrace/Autenticacao");
        // Makes sure TLS is really in play; over plain HTTP the accepted row would pass without
        // checking any certificate.
        QCOMPARE(r.url.left(8), QStringLiteral("https://"));
        if (accepted) {
            QCOMPARE(c.send(r).status, 200);
            QCOMPARE(tls.requests().size(), std::size_t(1));
        } else {
            try {
                c.send(r);
                QFAIL("the certificate must be refused");
            } catch (const http::TransportError &e) {
                QCOMPARE(e.kind(), http::TransportError::Kind::Tls);
                QVERIFY2(QString::fromUtf8(e.what()).startsWith(QLatin1String("Error connecting with SSL.")), e.what());
            }
            // The refusal happens during the handshake, before the request and its headers are
            // sent.
            QVERIFY(tls.requests().empty());
        }
    }

    void proxyVariablesApply()
    {
        // The fake service plays the proxy: a proxied request names the
        // whole address in its request line.
        EnvGuard g1{"http_proxy"}, g2{"no_proxy"};
        // http_proxy points at the shared server, which records what it receives like any other
        // request.
        qputenv("http_proxy", QByteArray::fromStdString(server_.baseUrl()));
        http::Client c;
        http::Request r;
        // The .invalid domain is reserved and does not resolve, so a 200 can only have come
        // through the proxy.
        r.url = QStringLiteral("http://ecotrace.invalid/Ecotrace/Autenticacao");
        QCOMPARE(c.send(r).status, 200);
        auto got = server_.requests();
        QCOMPARE(got.size(), std::size_t(1));
        QCOMPARE(got[0].path, std::string("http://ecotrace.invalid/Ecotrace/Autenticacao"));

        // no_proxy exempts a host: the request then goes straight to it.
        server_.clearRequests();
        // http_proxy stays set, so the exemption alone changes the route. The client was built
        // before this variable existed, so it has to be honoured at the time of sending.
        qputenv("no_proxy", "127.0.0.1");
        // A second server tells the two routes apart: the proxy must see nothing, and this one
        // must get a bare path instead of a whole address.
        FakeEcoTrace direct;
        direct.start();
        r.url = url(direct, "/direto");
        QCOMPARE(c.send(r).status, 200);
        QVERIFY(server_.requests().empty());
        QCOMPARE(direct.requests().size(), std::size_t(1));
        QCOMPARE(direct.requests()[0].path, std::string("/direto"));
    }
};

// Creates a QCoreApplication without any GUI, so the test also runs on a machine with no display.
QTEST_GUILESS_MAIN(TestHttpClient)
#include "tst_http_client.moc"
