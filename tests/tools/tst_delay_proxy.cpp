// The delaying proxy between real loopback sockets and servers of the
// test's own: bytes unchanged and in order both ways, the bytes it holds,
// turns counted, the delay as a lower bound on a reply, half-closes passed
// on; and the delay-proxy program's arguments and printed counters.

#include "tools/delay_proxy.h"

#include <QProcess>
#include <QRegularExpression>
#include <QtTest>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <functional>
#include <future>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

using namespace rastro::tools;
using namespace std::chrono_literals;

namespace {

using Clock = std::chrono::steady_clock;

// send() may take only part of the data, so the loop advances until nothing is left. MSG_NOSIGNAL
// turns a closed peer into a false return; without it SIGPIPE would end the test process.
bool sendAll(int fd, const char *data, std::size_t n)
{
    while (n > 0) {
        const ssize_t k = ::send(fd, data, n, MSG_NOSIGNAL);
        if (k < 0 && errno == EINTR) continue;
        if (k <= 0) return false;
        data += k;
        n -= std::size_t(k);
    }
    return true;
}

bool sendAll(int fd, const std::string &s)
{
    return sendAll(fd, s.data(), s.size());
}

// Everything up to the peer's half-close; a failure or 20 s of silence
// (a half-close that never came) ends it with a mark no sender writes.
std::string readToEnd(int fd)
{
    std::string all;
    char buf[65536];
    for (;;) {
        const ssize_t n = ::recv(fd, buf, sizeof buf, 0);
        if (n < 0 && errno == EINTR) continue;
        if (n == 0) return all;
        // When the receive timeout expires, recv() fails with EAGAIN. The error text is appended
        // to what had arrived, so the caller's comparison fails and shows both.
        if (n < 0) return all + "<" + std::strerror(errno) + ">";
        all.append(buf, std::size_t(n));
    }
}

// Reads until `text` ends what was read; false on the end, a failure or a timeout.
bool readUntil(int fd, const std::string &text, std::string *got = nullptr)
{
    std::string all;
    char c = 0;
    // The size test comes first because the subtraction would wrap around while less than `text`
    // has been read. Reading one byte at a time leaves whatever follows in the socket: with two
    // "ok\n" waiting, one call takes three bytes and the next call finds the other three.
    while (all.size() < text.size() || all.compare(all.size() - text.size(), text.size(), text) != 0) {
        const ssize_t n = ::recv(fd, &c, 1, 0);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        all += c;
    }
    if (got) *got = all;
    return true;
}

// A client socket connected to a loopback port. Reads give up after 20 s,
// so a proxy that loses bytes fails the test instead of hanging it.
class Client {
public:
    explicit Client(int port)
    {
        fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        a.sin_port = htons(std::uint16_t(port));
        const timeval limit{20, 0};
        // TCP_NODELAY sends small writes at once. Without it the kernel could hold a piece back
        // until earlier data is acknowledged, which would disturb the tests on pieces and timing.
        const int one = 1;
        ::setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
        ::setsockopt(fd_, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
        if (fd_ < 0 || ::connect(fd_, reinterpret_cast<sockaddr *>(&a), sizeof a) != 0)
            qFatal("cannot connect to 127.0.0.1:%d", port);
    }
    ~Client() { ::close(fd_); }
    Client(const Client &) = delete;
    Client &operator=(const Client &) = delete;
    int fd() const { return fd_; }

private:
    int fd_ = -1;
};

// A loopback server that runs `handler` on a thread of its own for each
// connection it accepts, then closes the connection.
class Server {
public:
    // The port in the zeroed address is 0, so the kernel picks a free one and getsockname() reads
    // it back. The socket is already listening when the constructor returns, so a client may
    // connect before the accepting thread has run.
    explicit Server(std::function<void(int)> handler) : handler_(std::move(handler))
    {
        fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof a;
        if (fd_ < 0 || ::bind(fd_, reinterpret_cast<sockaddr *>(&a), sizeof a) != 0 || ::listen(fd_, 64) != 0 ||
            ::getsockname(fd_, reinterpret_cast<sockaddr *>(&a), &len) != 0)
            qFatal("cannot listen on loopback");
        port_ = ntohs(a.sin_port);
        acceptor_ = std::thread([this] {
            for (;;) {
                const int c = ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
                if (c < 0 && errno == EINTR) continue;
                if (c < 0) return;   // shut down
                const timeval limit{20, 0};
                ::setsockopt(c, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
                std::lock_guard lock(mutex_);
                // Each connection has its own thread, so a handler that blocks on one client
                // doesn't hold up the others. The handler must not close the descriptor, because
                // the worker does so after it returns.
                workers_.emplace_back([this, c] {
                    handler_(c);
                    ::close(c);
                });
            }
        });
    }
    // The order matters. Shutting the socket down makes accept4() fail and ends the accepting
    // thread; once that is joined, workers_ can't grow and is walked without the lock. Joining the
    // workers waits for every handler to return, so the clients' side has to end first. The
    // descriptor is closed last, when no thread uses it.
    ~Server()
    {
        ::shutdown(fd_, SHUT_RDWR);
        acceptor_.join();
        for (std::thread &w : workers_) w.join();
        ::close(fd_);
    }
    int port() const { return port_; }

private:
    std::function<void(int)> handler_;
    int fd_ = -1;
    int port_ = 0;
    std::thread acceptor_;
    std::mutex mutex_;
    std::vector<std::thread> workers_;
};

// Sends back whatever it reads; closes its side after the client's.
void echo(int fd)
{
    char buf[65536];
    for (;;) {
        const ssize_t n = ::recv(fd, buf, sizeof buf, 0);
        if (n < 0 && errno == EINTR) continue;
        // The end of input, a failure and 20 s of silence all end the loop. The shutdown after it
        // lets the peer read every echoed byte and then the end.
        if (n <= 0 || !sendAll(fd, buf, std::size_t(n))) break;
    }
    ::shutdown(fd, SHUT_WR);
}

// Answers each line with "ok\n", after "hello\n" when it speaks first.
void answerLines(int fd, bool greets)
{
    if (greets && !sendAll(fd, "hello\n")) return;
    char c = 0;
    // Answers depend on newlines and not on how the bytes were grouped: a line arriving in three
    // pieces gets one answer, and three lines arriving together get three.
    while (::recv(fd, &c, 1, 0) == 1)
        if (c == '\n' && !sendAll(fd, "ok\n")) return;
}

// Options not set here, maxHeldBytes among them, keep the defaults of DelayProxyOptions.
DelayProxyOptions to(const Server &server, std::chrono::milliseconds delay,
                     std::chrono::milliseconds jitter = 0ms)
{
    DelayProxyOptions o;
    o.targetPort = server.port();
    o.delay = delay;
    o.jitter = jitter;
    return o;
}

// The same seed gives the same bytes on every run, so a failure can be repeated. Each byte is the
// low eight bits of one generator output, so zeros and newlines occur too.
std::string pattern(std::size_t n, unsigned seed)
{
    std::mt19937 random(seed);
    std::string s(n, '\0');
    for (char &c : s) c = char(random());
    return s;
}

// Polls `done` for up to 20 s.
bool within20s(const std::function<bool()> &done)
{
    for (const auto end = Clock::now() + 20s; Clock::now() < end; std::this_thread::sleep_for(2ms))
        if (done()) return true;
    // One last look after the deadline, since the condition may have become true during the final
    // sleep.
    return done();
}

} // namespace

// Each test has its own server and proxy on ports of their own, so no counter carries over from
// one row to the next. The server is declared before the proxy and the client, so it is destroyed
// after them and its handlers have seen their connections end by the time it joins them.
class TestDelayProxy : public QObject {
    Q_OBJECT

private slots:
    void bytesArriveUnchangedAndInOrder_data()
    {
        QTest::addColumn<int>("connections");
        QTest::addColumn<int>("bytes");   // each way, per connection
        QTest::addColumn<int>("delayMs");
        QTest::addColumn<int>("jitterMs");
        QTest::addColumn<int>("maxHeld");
        // The sizes are written as shifts: 4 << 20 is 4194304 bytes and 1 << 20 is 1048576.
        QTest::addRow("4 MB on one connection") << 1 << (4 << 20) << 1 << 0 << (1 << 20);
        QTest::addRow("eight connections at once") << 8 << (256 << 10) << 3 << 0 << (1 << 20);
        // Jitter as large as the delay would let a later chunk overtake an earlier one.
        QTest::addRow("jitter beyond the delay") << 4 << (256 << 10) << 2 << 5 << (1 << 20);
        // Held 5 ms each, the bytes in flight would exceed the hold if the
        // proxy read its sides regardless.
        QTest::addRow("4 MB through a 64 KB hold") << 1 << (4 << 20) << 5 << 0 << (64 << 10);
    }
    void bytesArriveUnchangedAndInOrder()
    {
        QFETCH(int, connections);
        QFETCH(int, bytes);
        QFETCH(int, delayMs);
        QFETCH(int, jitterMs);
        QFETCH(int, maxHeld);
        Server server(echo);
        DelayProxyOptions options = to(server, std::chrono::milliseconds(delayMs), std::chrono::milliseconds(jitterMs));
        options.maxHeldBytes = std::size_t(maxHeld);
        DelayProxy proxy(options);
        const int port = proxy.start();

        const auto n = std::size_t(connections);
        // received has its full size before any thread starts, so each reader assigns to its own
        // element and nothing is reallocated under it.
        std::vector<std::string> sent, received(n);
        // Every connection gets a different seed, so bytes delivered to the wrong connection show
        // up as a mismatch.
        for (int i = 0; i < connections; ++i) sent.push_back(pattern(std::size_t(bytes), unsigned(i + 1)));
        std::vector<int> wrote(n);   // not vector<bool>: one writer thread each
        {
            // The clients are declared before the threads. At the end of the block the jthreads
            // are destroyed first, which joins them, and only then are the sockets closed. After
            // the block the results can be read without a lock.
            std::vector<std::unique_ptr<Client>> clients;
            for (int i = 0; i < connections; ++i) clients.push_back(std::make_unique<Client>(port));
            std::vector<std::jthread> threads;
            for (std::size_t i = 0; i < clients.size(); ++i) {
                const int fd = clients[i]->fd();
                // Pieces of uneven sizes, then the client's half-close.
                threads.emplace_back([&, i, fd] {
                    std::mt19937 random(static_cast<unsigned>(i));
                    bool ok = true;
                    for (std::size_t at = 0; ok && at < sent[i].size();) {
                        // A piece has 1 to 70000 bytes, cut to what is left at the end, so the
                        // writes don't line up with the proxy's reads.
                        const std::size_t piece = std::min<std::size_t>(1 + random() % 70000, sent[i].size() - at);
                        ok = sendAll(fd, sent[i].data() + at, piece);
                        at += piece;
                    }
                    // The half-close is what ends the exchange: echo() sees the end, closes its
                    // own side, and readToEnd() returns.
                    wrote[i] = ok && ::shutdown(fd, SHUT_WR) == 0;
                });
                // Reading needs its own thread. If 4 MB were sent before anything was read, the
                // echoed bytes would fill the buffers and the 64 KB hold, and both sides would
                // block.
                threads.emplace_back([&, i, fd] { received[i] = readToEnd(fd); });
            }
        }
        for (int i = 0; i < connections; ++i) {
            const auto k = std::size_t(i);
            QVERIFY2(wrote[k] != 0, qPrintable(QStringLiteral("connection %1").arg(i)));
            // The sizes are compared first, so lost or extra bytes are reported as two numbers;
            // the next check then finds changed or reordered bytes.
            QCOMPARE(received[k].size(), sent[k].size());
            QVERIFY2(received[k] == sent[k], qPrintable(QStringLiteral("connection %1").arg(i)));
        }
        const DelayProxyCounters c = proxy.counters();
        QCOMPARE(c.connections, std::uint64_t(connections));
        // For eight connections of 262144 bytes this is 2097152. The server echoes everything, so
        // the count down must be the same.
        QCOMPARE(c.up, std::uint64_t(connections) * std::uint64_t(bytes));
        QCOMPARE(c.down, c.up);
        // The bound leaves room for one read above the limit, because a read begun just below the
        // limit may bring in up to kReadBytes more.
        QVERIFY2(c.peakHeld <= std::size_t(maxHeld) + DelayProxy::kReadBytes, std::to_string(c.peakHeld).c_str());
    }

    // A turn is counted when the client sends after the server has had its say, however many lines
    // or pieces it sends. Batches of 3 and 2 lines therefore make two turns, not five.
    void countsTurns_data()
    {
        QTest::addColumn<bool>("serverGreets");
        QTest::addColumn<QList<int>>("batches");   // lines sent together before their answers are read
        QTest::addColumn<int>("pieces");           // each batch sent in this many pieces, one read by the proxy each
        QTest::addColumn<int>("turns");
        QTest::addRow("one request") << false << QList<int>{1} << 1 << 1;
        QTest::addRow("five requests, each after the last answer") << false << QList<int>{1, 1, 1, 1, 1} << 1 << 5;
        QTest::addRow("a request in three pieces") << false << QList<int>{1} << 3 << 1;
        QTest::addRow("three requests pipelined, then two more") << false << QList<int>{3, 2} << 1 << 2;
        // Its greeting is waited for, but it is the client's first bytes that make the turn.
        QTest::addRow("the server speaks first") << true << QList<int>{1, 1} << 1 << 2;
    }
    void countsTurns()
    {
        QFETCH(bool, serverGreets);
        QFETCH(QList<int>, batches);
        QFETCH(int, pieces);
        QFETCH(int, turns);
        Server server([serverGreets](int fd) { answerLines(fd, serverGreets); });
        DelayProxy proxy(to(server, 2ms));
        Client client(proxy.start());
        // The greeting is read before anything is sent, so the server's bytes are sure to come
        // first through the proxy.
        if (serverGreets) QVERIFY(readUntil(client.fd(), "hello\n"));
        for (int lines : batches) {
            std::string batch;
            for (int i = 0; i < lines; ++i) batch += "request " + std::to_string(i) + "\n";
            // Rounded up so that the batch never splits into more than `pieces`. "request 0\n" has
            // 10 bytes, and in three pieces (10 + 2) / 3 = 4 gives 4, 4 and 2.
            const std::size_t piece = (batch.size() + std::size_t(pieces) - 1) / std::size_t(pieces);
            for (std::size_t at = 0; at < batch.size(); at += piece) {
                const std::uint64_t before = proxy.counters().up;
                QVERIFY(sendAll(client.fd(), batch.substr(at, piece)));
                // Waits until the proxy has counted this piece before sending the next. Otherwise
                // several pieces could reach it in a single read and the row would no longer test
                // what it names.
                QVERIFY(within20s([&] { return proxy.counters().up > before; }));
            }
            // Every answer is read before the next batch goes out, so the next bytes begin a new
            // turn.
            for (int i = 0; i < lines; ++i) QVERIFY(readUntil(client.fd(), "ok\n"));
        }
        QCOMPARE(proxy.counters().turns, std::uint64_t(turns));
    }

    void replyNoEarlierThanTwiceTheDelay_data()
    {
        QTest::addColumn<int>("delayMs");
        QTest::addColumn<int>("jitterMs");
        QTest::addRow("20 ms each way") << 20 << 0;
        QTest::addRow("30 ms each way, jitter 10 ms") << 30 << 10;
    }
    void replyNoEarlierThanTwiceTheDelay()
    {
        QFETCH(int, delayMs);
        QFETCH(int, jitterMs);
        Server server(echo);
        DelayProxy proxy(to(server, std::chrono::milliseconds(delayMs), std::chrono::milliseconds(jitterMs)));
        Client client(proxy.start());
        // Jitter may shorten each crossing, and a reply crosses twice: 30 ms with 10 ms of jitter
        // gives 2 * (30 - 10) = 40 ms. Only a lower bound is checked, because a busy machine can
        // make an exchange longer but not shorter.
        const auto least = std::chrono::milliseconds(2 * (delayMs - jitterMs));
        for (int i = 0; i < 5; ++i) {
            // The clock is read before the send, so the measured time covers the whole exchange.
            const Clock::time_point sent = Clock::now();
            QVERIFY(sendAll(client.fd(), "ping\n"));
            QVERIFY(readUntil(client.fd(), "ping\n"));
            const auto took = Clock::now() - sent;
            QVERIFY2(took >= least, qPrintable(QStringLiteral("exchange %1 took %2 us").arg(i).arg(
                                        std::chrono::duration_cast<std::chrono::microseconds>(took).count())));
        }
    }

    void halfCloseIsPassedOn_data()
    {
        QTest::addColumn<bool>("clientClosesFirst");
        QTest::addRow("the client closes its side first") << true;
        QTest::addRow("the server closes its side first") << false;
    }
    void halfCloseIsPassedOn()
    {
        QFETCH(bool, clientClosesFirst);
        // Whoever closes first sends "first" and closes its sending side;
        // the other reads to the end, then answers "after the end" on the
        // side still open and closes.
        const auto firstCloser = [](int fd) {
            // SHUT_WR closes only the sending side. The answer can still be read afterwards, which
            // fails if the proxy turns a half-close into a full close.
            if (!sendAll(fd, "first") || ::shutdown(fd, SHUT_WR) != 0) return std::string("(could not send)");
            return readToEnd(fd);
        };
        const auto secondCloser = [](int fd) {
            std::string got = readToEnd(fd);
            if (!sendAll(fd, "after the end")) got += "(could not answer)";
            ::shutdown(fd, SHUT_WR);
            return got;
        };
        // Carries the result from the server's worker thread to the test. It is declared before
        // the server so that it outlives the worker, and it can be set only once, so the test
        // makes a single connection.
        std::promise<std::string> serverGot;
        Server server([&](int fd) { serverGot.set_value(clientClosesFirst ? secondCloser(fd) : firstCloser(fd)); });
        DelayProxy proxy(to(server, 3ms));
        std::string clientGot;
        {
            Client client(proxy.start());
            clientGot = clientClosesFirst ? firstCloser(client.fd()) : secondCloser(client.fd());
        }
        // get() waits for the handler to finish, so no other synchronisation is needed. Each side
        // must have received exactly what the other sent, with no error mark appended.
        QCOMPARE(serverGot.get_future().get(), std::string(clientClosesFirst ? "first" : "after the end"));
        QCOMPARE(clientGot, std::string(clientClosesFirst ? "after the end" : "first"));
    }

    // Runs the real program: port 0 lets it choose a free port, and its first line of output tells
    // the test which one to connect to.
    void programPrintsItsCounters()
    {
        Server server([](int fd) { answerLines(fd, false); });
        QProcess program;
        program.start(QStringLiteral(DELAY_PROXY), {QStringLiteral("--listen"), QStringLiteral("0"),
                                                    QStringLiteral("--target"),
                                                    QStringLiteral("127.0.0.1:%1").arg(server.port()),
                                                    QStringLiteral("--delay"), QStringLiteral("1.5")});
        QVERIFY(program.waitForReadyRead(20000));
        const QRegularExpressionMatch ready =
            QRegularExpression(QStringLiteral("^listening on (\\d+)\n$")).match(QString::fromUtf8(program.readLine()));
        QVERIFY(ready.hasMatch());
        {
            Client client(ready.captured(1).toInt());
            for (int i = 0; i < 3; ++i) {
                QVERIFY(sendAll(client.fd(), "request\n"));
                QVERIFY(readUntil(client.fd(), "ok\n"));
            }
        }
        // Three exchanges of "request\n" (8 bytes) and "ok\n" (3 bytes) give 24 bytes up and 9
        // down.
        const QString counters = QStringLiteral("turns=3 up=24 down=9 connections=1\n");
        ::kill(pid_t(program.processId()), SIGUSR1);
        // SIGUSR1 makes the program print its counters and keep running.
        QVERIFY(program.waitForReadyRead(20000));
        QCOMPARE(QString::fromUtf8(program.readLine()), counters);
        // On Unix terminate() sends SIGTERM. The program must catch it, print the counters once
        // more and return 0; if the signal killed it, the exit status would be CrashExit.
        program.terminate();
        QVERIFY(program.waitForFinished(20000));
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 0);
        // readAll() takes everything after the line already read, so the program must print the
        // counters exactly once on its way out.
        QCOMPARE(QString::fromUtf8(program.readAll()), counters);
    }

    void programRefusesBadArguments_data()
    {
        QTest::addColumn<QStringList>("arguments");
        const QStringList listen{"--listen", "0"};
        QTest::addRow("no target") << listen + QStringList{"--delay", "5"};
        QTest::addRow("a target without its port") << listen + QStringList{"--target", "127.0.0.1", "--delay", "5"};
        QTest::addRow("a negative delay") << listen + QStringList{"--target", "127.0.0.1:5432", "--delay", "-5"};
        // --jitter stands last, so nothing follows it that could be taken as its value.
        QTest::addRow("an option without its value")
            << listen + QStringList{"--target", "127.0.0.1:5432", "--delay", "5", "--jitter"};
    }
    void programRefusesBadArguments()
    {
        QFETCH(QStringList, arguments);
        QProcess program;
        program.start(QStringLiteral(DELAY_PROXY), arguments);
        // With arguments it accepts, the program keeps running until a signal, so accepting a bad
        // set shows up here as a timeout.
        QVERIFY(program.waitForFinished(20000));
        QCOMPARE(program.exitCode(), 2);
        QVERIFY(program.readAllStandardError().startsWith("usage: delay-proxy"));
    }
};

// QProcess needs an application object; this main creates a QCoreApplication, so no display is
// required.
QTEST_GUILESS_MAIN(TestDelayProxy)
#include "tst_delay_proxy.moc"
