// Printer port output: named ports as files, devices and FIFOs (through
// tools/printer-capture), and "TSPRN" as a job on a real CUPS queue whose
// printer is a listener of this test (run under tests/printing/with-cups).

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

#include <cerrno>
#include <csignal>
#include <cstring>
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

// Entries of the current folder: an unmapped device name must not leave a
// file of its name there.
QStringList entries()
{
    return QDir::current().entryList(QDir::Files | QDir::System | QDir::NoDotAndDotDot);
}
} // namespace

class TestImpressora : public QObject {
    Q_OBJECT

private:
    static constexpr int kWriteTimeoutMs = 400;
    QTemporaryDir dir_;
    std::unique_ptr<test::ModuleSession> session_;
    QString savedCwd_;

    QString path(const QString &name) const { return dir_.filePath(name); }

private slots:
    void initTestCase()
    {
        QVERIFY(!qEnvironmentVariable("CUPS_SERVER").isEmpty());   // run by with-cups
        const QString ini = path(QStringLiteral("rastro.ini"));
        QFile f(ini);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(QStringLiteral("[printer_ports]\nLPT1=%1\nLPT2=%2\nCOM1=%3\nCOM2=%4\nCOM3=%5\n"
                               "[printer]\nwrite_timeout_ms=%6\n")
                    .arg(path(QStringLiteral("lpt1.out")), path(QStringLiteral("missing/lpt2")),
                         path(QStringLiteral("com1.fifo")), path(QStringLiteral("com2.tty")),
                         path(QStringLiteral("stalled.fifo")))
                    .arg(kWriteTimeoutMs)
                    .toUtf8());
        f.close();
        session_ = std::make_unique<test::ModuleSession>(host::ModuleSettings::loadFrom(ini));
        // Unmapped names are files of the current folder.
        QVERIFY(QDir::setCurrent(path(QStringLiteral("."))));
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

    void writeTimeoutSetting_data()
    {
        QTest::addColumn<QByteArray>("ini");
        QTest::addColumn<qint64>("ms");
        QTest::newRow("not set: 5 s") << QByteArray("[printer_ports]\nLPT1=/dev/usb/lp0\n") << qint64(5000);
        QTest::newRow("set") << QByteArray("[printer]\nwrite_timeout_ms=1500\n") << qint64(1500);
        QTest::newRow("with a comment, as the README shows it")
            << QByteArray("[printer]\nwrite_timeout_ms=1500   ; a comment\n") << qint64(1500);
        QTest::newRow("not a number") << QByteArray("[printer]\nwrite_timeout_ms=cinco\n") << qint64(5000);
        QTest::newRow("zero") << QByteArray("[printer]\nwrite_timeout_ms=0\n") << qint64(5000);
    }
    void writeTimeoutSetting()
    {
        QFETCH(QByteArray, ini);
        QFETCH(qint64, ms);
        const QString file = path(QStringLiteral("timeout.ini"));
        QVERIFY(test::writeFile(file, ini));
        QCOMPARE(host::ModuleSettings::loadFrom(file).printerWriteTimeout().count(), ms);
        // The module's own: the one the ports of this test get.
        QCOMPARE(dispositivoImpressora(QStringLiteral("COM1")).writeTimeout.count(), qint64(kWriteTimeoutMs));
        QCOMPARE(dispositivoImpressora(QStringLiteral("COM1")).device, path(QStringLiteral("com1.fifo")));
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
        QTcpServer printer;
        QVERIFY(printer.listen(QHostAddress::LocalHost, 0));
        QByteArray job;
        bool jobEnded = false;
        connect(&printer, &QTcpServer::newConnection, this, [&] {
            QTcpSocket *s = printer.nextPendingConnection();
            connect(s, &QTcpSocket::readyRead, s, [&job, s] { job += s->readAll(); });
            connect(s, &QTcpSocket::disconnected, s, [&jobEnded, &job, s] {
                job += s->readAll();
                jobEnded = true;
                s->deleteLater();
            });
        });
        run(QStringLiteral("lpadmin"), {QStringLiteral("-p"), QStringLiteral("rastro_etiquetas"), QStringLiteral("-E"),
                                        QStringLiteral("-v"),
                                        QStringLiteral("socket://127.0.0.1:%1").arg(printer.serverPort()),
                                        QStringLiteral("-m"), QStringLiteral("raw")});
        run(QStringLiteral("lpadmin"), {QStringLiteral("-d"), QStringLiteral("rastro_etiquetas")});

        EnviaTextoImpressora(QStringLiteral("^XA^FDOlá ação^FS^XZ\fSegunda página"), QStringLiteral("TSPRN"));
        QTRY_VERIFY_WITH_TIMEOUT(jobEnded, 30000);
        // A label printer on a raw queue gets the text itself, in UTF-8, with
        // the line break the other ports get too.
        QCOMPARE(job, QStringLiteral("^XA^FDOlá ação^FS^XZ\fSegunda página\r\n").toUtf8());
    }
};

QTEST_MAIN(TestImpressora)
#include "tst_impressora.moc"
