// Printer port output: named ports as files, devices and FIFOs (through
// tools/printer-capture), and "TSPRN" as a job on a real CUPS queue whose
// printer is a listener of this test (run under tests/printing/with-cups).

#include "data/U_Global_Library.h"
#include "printing/U_Impressora.h"

#include "tests/support/module_session.h"

#include "tests/support/files.h"
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

using namespace rastro;
using namespace rastro::printing;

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
} // namespace

class TestImpressora : public QObject {
    Q_OBJECT

private:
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
        f.write(QStringLiteral("[printer_ports]\nLPT1=%1\nLPT2=%2\nCOM1=%3\n")
                    .arg(path(QStringLiteral("lpt1.out")), path(QStringLiteral("missing/lpt2")),
                         path(QStringLiteral("com1.fifo")))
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
        QTest::newRow("unmapped PRN is a file here") << "PRN" << "PRN" << QStringLiteral("^XA^XZ")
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
        QCOMPARE(falha(QStringLiteral("^XA^XZ"), porta), mensagem);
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
