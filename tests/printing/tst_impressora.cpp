// Printer port output: named ports as files, devices and FIFOs (through
// tools/printer-capture), and "TSPRN" as a job on a real CUPS queue whose
// printer is a listener of this test (run under tests/printing/with-cups,
// whose print server the test may stop and resume).

#include "data/U_Global_Library.h"
#include "platform/printer/port_output.h"
#include "printing/U_Impressora.h"

#include "tests/support/module_session.h"

#include "tests/support/files.h"
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QtTest>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace rastro;
using namespace rastro::printing;
using namespace std::chrono_literals;

namespace {
const QString kCapture = QStringLiteral(RASTRO_SOURCE_DIR "/tools/printer-capture");

using test::readAll;

QString run(const QString &program, const QStringList &args)
{
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(30000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        qFatal("%s failed: %s", qPrintable(program + u' ' + args.join(u' ')), p.readAllStandardError().constData());
    return QString::fromUtf8(p.readAllStandardOutput());
}

QString falha(const QString &texto, const QString &porta)
{
    try {
        EnviaTextoImpressora(texto, porta);
    } catch (const EImpressora &e) {
        return QString::fromUtf8(e.what());
    }
    return QStringLiteral("(no error)");
}

// The reading end of a FIFO, held open and never read.
class IdleReader {
public:
    explicit IdleReader(const QString &fifo)
    {
        QFile::remove(fifo);
        if (::mkfifo(QFile::encodeName(fifo).constData(), 0600) != 0) qFatal("mkfifo: %s", std::strerror(errno));
        fd_ = ::open(QFile::encodeName(fifo).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd_ < 0) qFatal("open: %s", std::strerror(errno));
    }
    ~IdleReader() { leave(); }
    void leave()
    {
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
    }

private:
    int fd_ = -1;
};

// The reading end of a FIFO that takes a page (4 KiB) every 100 ms: a
// printer that keeps taking bytes, slowly. The pipe holds one page, and a
// pipe frees room for its writer a whole page at a time, so a reader of
// single bytes would not let the writer on at all.
class SlowReader {
public:
    explicit SlowReader(const QString &fifo)
    {
        QFile::remove(fifo);
        if (::mkfifo(QFile::encodeName(fifo).constData(), 0600) != 0) qFatal("mkfifo: %s", std::strerror(errno));
        fd_ = ::open(QFile::encodeName(fifo).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd_ < 0) qFatal("open: %s", std::strerror(errno));
        if (::fcntl(fd_, F_SETPIPE_SZ, 4096) < 0) qFatal("F_SETPIPE_SZ: %s", std::strerror(errno));
        pacer_ = std::thread([this] {
            while (!stop_) {
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
                take();
            }
        });
    }
    ~SlowReader()
    {
        finish();
        ::close(fd_);
    }
    // Every byte the writer got into the FIFO, the pipe drained.
    QByteArray finish()
    {
        stop_ = true;
        if (pacer_.joinable()) pacer_.join();
        while (take() > 0) {
        }
        return got_;
    }

private:
    ssize_t take()
    {
        char page[4096];
        const ssize_t n = ::read(fd_, page, sizeof page);
        if (n > 0) got_.append(page, n);
        return n;
    }

    int fd_ = -1;
    std::atomic<bool> stop_{false};
    std::thread pacer_;
    QByteArray got_;
};

// A network label printer on loopback, the device of a raw queue: the bytes
// of the jobs it received.
class RawPrinter {
public:
    RawPrinter()
    {
        if (!server_.listen(QHostAddress::LocalHost, 0)) qFatal("listen: %s", qPrintable(server_.errorString()));
        QObject::connect(&server_, &QTcpServer::newConnection, &server_, [this] {
            QTcpSocket *s = server_.nextPendingConnection();
            QObject::connect(s, &QTcpSocket::readyRead, s, [this, s] { job += s->readAll(); });
            QObject::connect(s, &QTcpSocket::disconnected, s, [this, s] {
                job += s->readAll();
                jobEnded = true;
                s->deleteLater();
            });
        });
    }
    QString uri() const { return QStringLiteral("socket://127.0.0.1:%1").arg(server_.serverPort()); }

    QByteArray job;
    bool jobEnded = false;

private:
    QTcpServer server_;
};

// Entries of the current folder: an unmapped device name must not leave a
// file of its name there.
QStringList entries()
{
    return QDir::current().entryList(QDir::Files | QDir::System | QDir::NoDotAndDotDot);
}

// Makes a raw queue for the device and the print server's default.
void defaultQueue(const QString &name, const QString &device)
{
    run(QStringLiteral("lpadmin"), {QStringLiteral("-p"), name, QStringLiteral("-E"), QStringLiteral("-v"), device,
                                    QStringLiteral("-m"), QStringLiteral("raw")});
    run(QStringLiteral("lpadmin"), {QStringLiteral("-d"), name});
}

// The jobs of a queue that lpstat lists as not completed or as completed
// (which includes the cancelled ones).
int jobs(const QString &queue, const char *which)
{
    return int(run(QStringLiteral("lpstat"), {QStringLiteral("-W"), QString::fromLatin1(which), QStringLiteral("-o"),
                                              queue})
                   .split(u'\n', Qt::SkipEmptyParts)
                   .size());
}
} // namespace

class TestImpressora : public QObject {
    Q_OBJECT

private:
    static constexpr int kWriteTimeoutMs = 400;
    // A label of 64 KiB: at a page every 100 ms it needs more than 1.5 s.
    static constexpr int kSlowLabelBytes = 64 * 1024;
    QTemporaryDir dir_;
    std::unique_ptr<test::ModuleSession> session_;
    bool ownTimes_ = false;

    QString path(const QString &name) const { return dir_.filePath(name); }

    // The module's settings with these printer times (a deadline of 0 is
    // left unset).
    void loadSettings(int writeTimeoutMs, int labelDeadlineMs)
    {
        QByteArray ini = QStringLiteral("[printer_ports]\nLPT1=%1\nLPT2=%2\nCOM1=%3\nCOM2=%4\nCOM3=%5\nLPT5=%6\n")
                             .arg(path(QStringLiteral("lpt1.out")), path(QStringLiteral("missing/lpt2")),
                                  path(QStringLiteral("com1.fifo")), path(QStringLiteral("com2.tty")),
                                  path(QStringLiteral("stalled.fifo")), path(QStringLiteral("slow.fifo")))
                             .toUtf8();
        ini += "[printer]\nwrite_timeout_ms=" + QByteArray::number(writeTimeoutMs) + '\n';
        if (labelDeadlineMs > 0) ini += "label_deadline_ms=" + QByteArray::number(labelDeadlineMs) + '\n';
        const QString file = path(QStringLiteral("rastro.ini"));
        QVERIFY(test::writeFile(file, ini));
        session_.reset();
        session_ = std::make_unique<test::ModuleSession>(host::ModuleSettings::loadFrom(file));
        ownTimes_ = writeTimeoutMs != kWriteTimeoutMs || labelDeadlineMs > 0;
    }

    static qint64 cupsd()
    {
        return qEnvironmentVariableIntValue("RASTRO_CUPSD_PID");
    }

private slots:
    void initTestCase()
    {
        QVERIFY(!qEnvironmentVariable("CUPS_SERVER").isEmpty());   // run by with-cups
        QVERIFY(cupsd() > 0);
        loadSettings(kWriteTimeoutMs, 0);
        // Unmapped names are files of the current folder.
        QVERIFY(QDir::setCurrent(path(QStringLiteral("."))));
    }

    void cleanup()
    {
        if (ownTimes_) loadSettings(kWriteTimeoutMs, 0);
    }

    void cleanupTestCase()
    {
        session_.reset();
    }

    void blankTextOpensNothing_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("porta");
        QTest::newRow("empty, mapped port") << "" << "LPT1";
        QTest::newRow("blanks, mapped port") << "   " << "LPT1";
        QTest::newRow("line breaks, file") << "\r\n\t " << "blank.out";
        QTest::newRow("blank, port that cannot open") << " " << "LPT2";
        QTest::newRow("blank, system printer without one") << " " << "TSPRN";
    }
    void blankTextOpensNothing()
    {
        QFETCH(QString, texto);
        QFETCH(QString, porta);
        QFile::remove(path(QStringLiteral("lpt1.out")));
        EnviaTextoImpressora(texto, porta);
        QVERIFY(!QFile::exists(path(QStringLiteral("lpt1.out"))));
        QVERIFY(!QFile::exists(path(QStringLiteral("blank.out"))));
    }

    void namedPortGetsUtf8AndOneLineBreak_data()
    {
        QTest::addColumn<QString>("porta");
        QTest::addColumn<QString>("arquivo");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("ã is two bytes") << "LPT1" << "lpt1.out" << QStringLiteral("ã") << QByteArray("\xC3\xA3\r\n");
        QTest::newRow("several lines, one break added")
            << "LPT1" << "lpt1.out" << QStringLiteral("^XA\r\n^FDOlá^FS\n^XZ")
            << QByteArray("^XA\r\n^FDOl\xC3\xA1^FS\n^XZ\r\n");
        QTest::newRow("not trimmed") << "LPT1" << "lpt1.out" << QStringLiteral("  x  ") << QByteArray("  x  \r\n");
        QTest::newRow("a typed file name") << "etiqueta.prn" << "etiqueta.prn" << QStringLiteral("^XA^XZ")
                                           << QByteArray("^XA^XZ\r\n");
        QTest::newRow("a name like a device's, but longer") << "COM10" << "COM10" << QStringLiteral("^XA^XZ")
                                                            << QByteArray("^XA^XZ\r\n");
        QTest::newRow("tsprn in small letters is a file") << "tsprn" << "tsprn" << QStringLiteral("etiqueta")
                                                          << QByteArray("etiqueta\r\n");
    }
    void namedPortGetsUtf8AndOneLineBreak()
    {
        QFETCH(QString, porta);
        QFETCH(QString, arquivo);
        QFETCH(QString, texto);
        QFETCH(QByteArray, bytes);
        // A file port is replaced, not appended to.
        QFile old(path(arquivo));
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("an earlier, longer label that must not survive\r\n");
        old.close();
        EnviaTextoImpressora(texto, porta);
        QCOMPARE(readAll(path(arquivo)), bytes);
    }

    void eachCallOpensAndClosesThePort()
    {
        // A FIFO keeps what every opening wrote, in order.
        const QString out = path(QStringLiteral("com1.capture"));
        run(kCapture, {QStringLiteral("fifo"), path(QStringLiteral("com1.fifo")), out, QString::number(QCoreApplication::applicationPid())});
        auto stop = qScopeGuard([&] { run(kCapture, {QStringLiteral("stop"), out}); });
        EnviaTextoImpressora(QStringLiteral("^XA^FDum^FS^XZ"), QStringLiteral("COM1"));
        EnviaTextoImpressora(QStringLiteral("^XA^FDdois^FS^XZ"), QStringLiteral("COM1"));
        const QByteArray expected("^XA^FDum^FS^XZ\r\n^XA^FDdois^FS^XZ\r\n");
        QTRY_COMPARE_WITH_TIMEOUT(readAll(out), expected, 5000);
    }

    void failuresByStage_data()
    {
        QTest::addColumn<QString>("porta");
        QTest::addColumn<QString>("mensagem");
        QTest::newRow("no such folder") << "/no/such/folder/lpt" << "Problemas ao abrir a porta /no/such/folder/lpt da impressora !";
        QTest::newRow("mapped name, inserted unchanged") << "LPT2" << "Problemas ao abrir a porta LPT2 da impressora !";
        QTest::newRow("a printer FIFO nobody reads") << "<fifo>" << "Problemas ao abrir a porta <fifo> da impressora !";
        QTest::newRow("a device that takes no bytes") << "/dev/full" << "Problemas ao enviar dados para a impressora !";
        QTest::newRow("no name") << "" << "Problemas ao abrir conexão com a porta  da impressora !";
        QTest::newRow("unmapped PRN") << "PRN" << "Problemas ao abrir conexão com a porta PRN da impressora !";
        QTest::newRow("unmapped LPT3") << "LPT3" << "Problemas ao abrir conexão com a porta LPT3 da impressora !";
        QTest::newRow("unmapped LPT4") << "LPT4" << "Problemas ao abrir conexão com a porta LPT4 da impressora !";
        QTest::newRow("unmapped COM4") << "COM4" << "Problemas ao abrir conexão com a porta COM4 da impressora !";
        QTest::newRow("unmapped lpt3 in small letters")
            << "lpt3" << "Problemas ao abrir conexão com a porta lpt3 da impressora !";
        QTest::newRow("a printer that takes nothing for the write timeout")
            << "COM3" << "Problemas ao enviar dados para a impressora !";
        QTest::newRow("no system printer") << "TSPRN" << "Problemas ao abrir a porta TSPRN da impressora !";
    }
    void failuresByStage()
    {
        QFETCH(QString, porta);
        QFETCH(QString, mensagem);
        if (porta == u"<fifo>") {
            porta = path(QStringLiteral("idle.fifo"));
            QFile::remove(porta);
            QCOMPARE(::mkfifo(QFile::encodeName(porta).constData(), 0600), 0);
            mensagem.replace(QStringLiteral("<fifo>"), porta);
        }
        // COM3 is a FIFO whose reader never reads: 100 KiB do not fit in it.
        std::unique_ptr<IdleReader> reader;
        QString texto = QStringLiteral("^XA^XZ");
        if (porta == u"COM3") {
            reader = std::make_unique<IdleReader>(path(QStringLiteral("stalled.fifo")));
            texto = QString(100 * 1024, u'x');
        }
        const QStringList before = entries();
        QElapsedTimer took;
        took.start();
        QCOMPARE(falha(texto, porta), mensagem);
        if (reader) QVERIFY2(took.elapsed() >= kWriteTimeoutMs, qPrintable(QString::number(took.elapsed())));
        QCOMPARE(entries(), before);
    }

    // The GRF loading opens its port the same way, in the ANSI code page.
    void grfRouteRefusesUnmappedDeviceNames_data()
    {
        QTest::addColumn<QString>("porta");
        QTest::addColumn<bool>("recusada");
        QTest::newRow("PRN") << "PRN" << true;
        QTest::newRow("COM2 mapped") << "COM2" << false;
        QTest::newRow("COM3 mapped") << "COM3" << false;
        QTest::newRow("COM4") << "COM4" << true;
        QTest::newRow("a typed file name") << "grf.txt" << false;
    }
    void grfRouteRefusesUnmappedDeviceNames()
    {
        QFETCH(QString, porta);
        QFETCH(bool, recusada);
        bool refused = false;
        try {
            printer::preparePort(porta, printer::Encoding::Ansi, &dispositivoImpressora);
        } catch (const printer::PrinterError &) {
            refused = true;
        }
        QCOMPARE(refused, recusada);
    }

    void timeSettings_data()
    {
        QTest::addColumn<QByteArray>("ini");
        QTest::addColumn<qint64>("ms");          // write timeout
        QTest::addColumn<qint64>("prazoMs");     // label deadline
        QTest::newRow("not set: 5 s and 10 s") << QByteArray("[printer_ports]\nLPT1=/dev/usb/lp0\n") << qint64(5000)
                                               << qint64(10000);
        QTest::newRow("set") << QByteArray("[printer]\nwrite_timeout_ms=1500\nlabel_deadline_ms=2500\n") << qint64(1500)
                             << qint64(2500);
        QTest::newRow("with a comment, as the README shows it")
            << QByteArray("[printer]\nwrite_timeout_ms=1500   ; a comment\nlabel_deadline_ms=2500 ; another\n")
            << qint64(1500) << qint64(2500);
        QTest::newRow("not a number")
            << QByteArray("[printer]\nwrite_timeout_ms=cinco\nlabel_deadline_ms=dez\n") << qint64(5000) << qint64(10000);
        QTest::newRow("zero") << QByteArray("[printer]\nwrite_timeout_ms=0\nlabel_deadline_ms=0\n") << qint64(5000)
                              << qint64(10000);
        QTest::newRow("negative deadline") << QByteArray("[printer]\nlabel_deadline_ms=-600\n") << qint64(5000)
                                           << qint64(10000);
    }
    void timeSettings()
    {
        QFETCH(QByteArray, ini);
        QFETCH(qint64, ms);
        QFETCH(qint64, prazoMs);
        const QString file = path(QStringLiteral("timeout.ini"));
        QVERIFY(test::writeFile(file, ini));
        const host::ModuleSettings settings = host::ModuleSettings::loadFrom(file);
        QCOMPARE(settings.printerWriteTimeout().count(), ms);
        QCOMPARE(settings.printerLabelDeadline().count(), prazoMs);
        // The module's own: the one the ports of this test get.
        QCOMPARE(dispositivoImpressora(QStringLiteral("COM1")).writeTimeout.count(), qint64(kWriteTimeoutMs));
        QCOMPARE(dispositivoImpressora(QStringLiteral("COM1")).device, path(QStringLiteral("com1.fifo")));
    }

    // A printer that keeps taking bytes, too slowly for the label: the write
    // timeout (a minute here) never ends it, the label deadline does. The
    // GRF loading has no such deadline.
    void slowPrinter_data()
    {
        QTest::addColumn<int>("via");        // 0 the label text, 1 the label port's output, 2 the GRF port's output
        QTest::addColumn<int>("prazoMs");    // the label deadline
        QTest::addColumn<QString>("erro");   // empty: the whole label arrives
        QTest::newRow("label, deadline below what it needs")
            << 0 << 600 << QStringLiteral("Problemas ao enviar dados para a impressora !");
        QTest::newRow("label output, deadline below: the reason")
            << 1 << 600 << QStringLiteral("<fifo>: a impressora não recebeu a etiqueta em 0.6 s");
        QTest::newRow("label, deadline above what it needs") << 0 << 60000 << QString();
        QTest::newRow("GRF past the label deadline") << 2 << 600 << QString();
    }
    void slowPrinter()
    {
        QFETCH(int, via);
        QFETCH(int, prazoMs);
        QFETCH(QString, erro);
        loadSettings(60000, prazoMs);
        const QString fifo = path(QStringLiteral("slow.fifo"));
        erro.replace(QStringLiteral("<fifo>"), fifo);
        const QString label = QStringLiteral("^XA^FD") + QString(kSlowLabelBytes, u'x') + QStringLiteral("^FS^XZ");
        SlowReader printer(fifo);
        QString error;
        QElapsedTimer took;
        took.start();
        try {
            if (via == 0) {
                EnviaTextoImpressora(label, QStringLiteral("LPT5"));
            } else {
                auto out = printer::preparePort(QStringLiteral("LPT5"), printer::Encoding::Utf8,
                                                via == 1 ? &dispositivoImpressora : &dispositivoCargaGRF);
                out->open();
                try {
                    out->writeLine(label);
                } catch (const printer::PrinterError &e) {
                    error = QString::fromUtf8(e.what());
                }
                out->close();
            }
        } catch (const std::exception &e) {
            error = QString::fromUtf8(e.what());
        }
        const qint64 ms = took.elapsed();
        const QByteArray got = printer.finish();
        QCOMPARE(error, erro);
        if (erro.isEmpty()) {
            QCOMPARE(got, label.toUtf8() + "\r\n");
            // It needed more than the short deadline, and got it.
            if (prazoMs < 1000) QVERIFY2(ms > prazoMs, qPrintable(QString::number(ms)));
        } else {
            QVERIFY2(got.size() < label.size(), qPrintable(QString::number(got.size())));
            // Not before the deadline, and well before the write timeout.
            QVERIFY2(ms >= prazoMs && ms < 5000, qPrintable(QString::number(ms)));
        }
    }

    // A reader that goes away while the label is written: an error, not the
    // signal that would end the process (and the host's station with it).
    void readerThatLeavesFailsTheWrite()
    {
        // As in a host that has not printed through CUPS yet (libcups
        // ignores SIGPIPE for the whole process once it starts).
        struct sigaction byDefault {}, before {};
        byDefault.sa_handler = SIG_DFL;
        QCOMPARE(::sigaction(SIGPIPE, &byDefault, &before), 0);
        auto restore = qScopeGuard([&] { ::sigaction(SIGPIPE, &before, nullptr); });
        const QString fifo = path(QStringLiteral("leaving.fifo"));
        IdleReader reader(fifo);
        auto out = printer::preparePort(fifo, printer::Encoding::Utf8,
                                        [&](const QString &) { return printer::PortTarget{fifo, 60s}; });
        out->open();
        reader.leave();
        try {
            out->writeLine(QStringLiteral("^XA^XZ"));
            QFAIL("the write did not fail");
        } catch (const printer::PrinterError &e) {
            QVERIFY2(QString::fromUtf8(e.what()).contains(QString::fromLocal8Bit(std::strerror(EPIPE))), e.what());
        }
        out->close();
    }

    // A serial printer port is a terminal: the bytes reach it unchanged, an
    // LF inside the label not turned into CR LF.
    void terminalGetsTheBytesUnchanged()
    {
        const QString out = path(QStringLiteral("com2.capture"));
        run(kCapture, {QStringLiteral("pty"), path(QStringLiteral("com2.tty")), out,
                       QString::number(QCoreApplication::applicationPid())});
        auto stop = qScopeGuard([&] { run(kCapture, {QStringLiteral("stop"), out}); });
        EnviaTextoImpressora(QStringLiteral("^XA\n^FDOlá^FS\n^XZ"), QStringLiteral("COM2"));
        EnviaTextoImpressora(QStringLiteral("^XA^XZ"), QStringLiteral("COM2"));
        const QByteArray expected("^XA\n^FDOl\xC3\xA1^FS\n^XZ\r\n^XA^XZ\r\n");
        QTRY_COMPARE_WITH_TIMEOUT(readAll(out), expected, 5000);
    }

    void systemPrinterJobReachesTheQueue()
    {
        // The printer: what a network label printer is to a raw queue.
        RawPrinter printer;
        defaultQueue(QStringLiteral("rastro_etiquetas"), printer.uri());

        EnviaTextoImpressora(QStringLiteral("^XA^FDOlá ação^FS^XZ\fSegunda página"), QStringLiteral("TSPRN"));
        QTRY_VERIFY_WITH_TIMEOUT(printer.jobEnded, 30000);
        // A label printer on a raw queue gets the text itself, in UTF-8, with
        // the line break the other ports get too.
        QCOMPARE(printer.job, QStringLiteral("^XA^FDOlá ação^FS^XZ\fSegunda página\r\n").toUtf8());
    }

    // The print server stopped (it takes connections and never answers): the
    // label fails at its deadline, by either path, and once the server is
    // back the next label prints.
    void systemPrinterServerThatDoesNotAnswer()
    {
        RawPrinter printer;
        defaultQueue(QStringLiteral("rastro_parada"), printer.uri());
        loadSettings(60000, 600);
        const QString label = QStringLiteral("^XA^FDparada^FS^XZ");
        QCOMPARE(::kill(pid_t(cupsd()), SIGSTOP), 0);
        auto resume = qScopeGuard([] { ::kill(pid_t(cupsd()), SIGCONT); });
        QElapsedTimer took;
        took.start();
        QCOMPARE(falha(label, QStringLiteral("TSPRN")), QStringLiteral("Problemas ao abrir a porta TSPRN da impressora !"));
        QVERIFY2(took.elapsed() >= 600 && took.elapsed() < 5000, qPrintable(QString::number(took.elapsed())));
        took.restart();
        auto out = printer::preparePort(QStringLiteral("TSPRN"), printer::Encoding::Utf8, &dispositivoImpressora);
        try {
            out->open();
            QFAIL("the job was opened");
        } catch (const printer::PrinterError &e) {
            QCOMPARE(QString::fromUtf8(e.what()), QStringLiteral("TSPRN: a impressora não recebeu a etiqueta em 0.6 s"));
        }
        QVERIFY2(took.elapsed() >= 600 && took.elapsed() < 5000, qPrintable(QString::number(took.elapsed())));
        QCOMPARE(::kill(pid_t(cupsd()), SIGCONT), 0);
        resume.dismiss();

        EnviaTextoImpressora(label, QStringLiteral("TSPRN"));
        QTRY_VERIFY_WITH_TIMEOUT(printer.jobEnded, 30000);
        QCOMPARE(printer.job, label.toUtf8() + "\r\n");
    }

    // A job begun and not finished within the deadline is cancelled: it
    // neither waits in the queue for the rest nor prints later.
    void systemPrinterJobPastTheDeadlineIsCancelled()
    {
        RawPrinter printer;
        const QString queue = QStringLiteral("rastro_lenta");
        defaultQueue(queue, printer.uri());
        loadSettings(60000, 600);
        auto out = printer::preparePort(QStringLiteral("TSPRN"), printer::Encoding::Utf8, &dispositivoImpressora);
        QElapsedTimer opened;
        opened.start();
        out->open();
        QCOMPARE(jobs(queue, "not-completed"), 1);
        // The caller is slow: the deadline passes between two lines.
        QVERIFY(QTest::qWaitFor([&] { return opened.elapsed() > 600; }, 5000));
        try {
            out->writeLine(QStringLiteral("^XA^XZ"));
            QFAIL("the write did not fail");
        } catch (const printer::PrinterError &e) {
            QCOMPARE(QString::fromUtf8(e.what()), queue + QStringLiteral(": a impressora não recebeu a etiqueta em 0.6 s"));
        }
        out->close();
        QCOMPARE(jobs(queue, "not-completed"), 0);
        QCOMPARE(jobs(queue, "completed"), 1);
    }
};

QTEST_MAIN(TestImpressora)
#include "tst_impressora.moc"
