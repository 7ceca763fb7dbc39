// The data module: connection, after-connect steps, company switch, log.

#include "data/RotinasComuns.h"
#include "data/U_Global_Library.h"
#include "platform/db/query.h"
#include "platform/host/settings.h"
#include "tests/support/test_database.h"

#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

using namespace rastro;
using namespace rastro::data;

// Exercises the data module from login to log file. The connection tests each build their own
// TGlobal_Library and check what openConnection leaves behind, both on success and after a
// failure. The settings tests write small ini files and load them back, and the log tests pass a
// fixed time to saveLogAt and compare the file byte for byte. What the tests share is the scratch
// folder and the process environment, which init() puts back before each run.
class TestGlobalLibrary : public QObject {
    Q_OBJECT

private:
    // Holds the password and ini files of the settings tests and is deleted with the test object.
    // The log tests use folders of their own, so leftovers cannot affect their comparisons.
    QTemporaryDir dir_;

    // The marker tells an absent file from an empty one. The file is opened without text mode, so
    // the \r\n line ends reach the comparison unchanged.
    QString readFile(const QString &path)
    {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly)) return QStringLiteral("<missing>");
        return QString::fromLocal8Bit(f.readAll());
    }

private slots:
    // Qt Test calls this before each test function and each data row. Some tests unset the
    // variable, and this restores it for the next one.
    void init()
    {
        qputenv("RASTRO_ROLE_PASSWORD", "demo1");
    }

    // Only text that reads as a number selects a company, blanks around it allowed; the remaining
    // rows must leave the company at 0.
    void afterConnectSetsTheCompany_data()
    {
        QTest::addColumn<QString>("defaultCompany"); // "<absent>" leaves it out
        QTest::addColumn<int>("company");
        QTest::newRow("absent") << "<absent>" << 0;
        QTest::newRow("empty") << "" << 0;
        QTest::newRow("not a number") << "abc" << 0;
        QTest::newRow("number") << "2" << 2;
        QTest::newRow("blanks around") << " 3 " << 3;
    }
    void afterConnectSetsTheCompany()
    {
        QFETCH(QString, defaultCompany);
        QFETCH(int, company);
        TGlobal_Library lib{host::ModuleSettings()};
        // The global points at a local object, so it is cleared at the end before that object is
        // destroyed.
        Global_Library = &lib;
        lib.setConnectionParams(test::odbcText(), test::dbUser(), test::dbPassword());
        if (defaultCompany != QLatin1String("<absent>")) lib.setDefaultCompany(defaultCompany);
        // Empty text counts as no default at all, whereas "abc" is kept as a default and only
        // yields company 0 after connecting.
        QCOMPARE(lib.defaultCompany().has_value(), !defaultCompany.isEmpty() && defaultCompany != QLatin1String("<absent>"));
        lib.openConnection();
        QCOMPARE(EmpresaAtual(), company);
        // The company can also be changed on an open connection, whatever the default was.
        lib.SetEmpresa(5);
        QCOMPARE(EmpresaAtual(), 5);
        Global_Library = nullptr;
    }

    // The company lives in the database session: after the first connection sets 1, a second one
    // must still read NULL rather than 1.
    void companyIsPerSession()
    {
        TGlobal_Library one{host::ModuleSettings()};
        one.setConnectionParams(test::odbcText(), test::dbUser(), test::dbPassword());
        one.setDefaultCompany(QStringLiteral("1"));
        one.openConnection();
        db::Connection other;
        test::openTestDatabase(other);
        db::Query q(other, QStringLiteral("select KORVA.PKG_KORVA.Get_Empresa EMPRESA from dual"));
        q.open();
        QVERIFY(q.value(QStringLiteral("EMPRESA")).isNull());
    }

    // A login that succeeds is not enough: when a step after it fails, openConnection must throw
    // and leave the connection closed. Here the role KORVA_USER has no password to be enabled
    // with, and the message has to name that role.
    void failedAfterConnectLeavesTheConnectionClosed()
    {
        qunsetenv("RASTRO_ROLE_PASSWORD");
        TGlobal_Library lib{host::ModuleSettings()};
        lib.setConnectionParams(test::odbcText(), test::dbUser(), test::dbPassword());
        try {
            lib.openConnection();
            QFAIL("no role password: the connection must not open");
        } catch (const std::exception &e) {
            QVERIFY2(QString::fromUtf8(e.what()).contains(QLatin1String("KORVA_USER")), e.what());
        }
        QVERIFY(!lib.DBXConnection().isOpen());
    }

    // The error must tell the user that the password is the problem without repeating the one that
    // was typed.
    void wrongLoginIsReportedWithoutThePassword()
    {
        TGlobal_Library lib{host::ModuleSettings()};
        // Spelled with zeros, this value does not contain the word "password", so the two message
        // checks below cannot interfere with each other.
        lib.setConnectionParams(test::odbcText(), test::dbUser(), QStringLiteral("Wr0ngPassw0rd"));
        try {
            lib.openConnection();
            QFAIL("must not connect");
        } catch (const std::exception &e) {
            QVERIFY(!QString::fromUtf8(e.what()).contains(QLatin1String("Wr0ngPassw0rd")));
            QVERIFY2(QString::fromUtf8(e.what()).contains(QLatin1String("password"), Qt::CaseInsensitive), e.what());
        }
        QVERIFY(!lib.DBXConnection().isOpen());
        // The library holds a second connection, which must not be left open either.
        QVERIFY(!lib.SQLconectionThreads().isOpen());
    }

    // The file counts only when nobody but its owner can read it: 0640 opens it to the group and
    // 0604 to everyone else, and both are refused. The first row ends in a line break that must
    // not become part of the password.
    void rolePasswordFromAnOwnerOnlyFile_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("content");
        QTest::addColumn<QString>("error"); // empty: accepted
        QTest::newRow("owner only") << 0600 << "Senha123\n" << "";
        QTest::newRow("group readable") << 0640 << "Senha123" << "outros usuários";
        QTest::newRow("world readable") << 0604 << "Senha123" << "outros usuários";
        QTest::newRow("not letters and digits") << 0600 << "a'b; drop" << "só letras e dígitos";
        QTest::newRow("empty") << 0600 << "" << "só letras e dígitos";
    }
    void rolePasswordFromAnOwnerOnlyFile()
    {
        QFETCH(int, mode);
        QFETCH(QString, content);
        QFETCH(QString, error);
        // Without the variable, the file named in the ini is the only source of the password.
        qunsetenv("RASTRO_ROLE_PASSWORD");
        const QString pwFile = dir_.filePath(QStringLiteral("role-password"));
        // Each row starts from a new file, whatever mode and content the previous row left.
        QFile::remove(pwFile);
        {
            // The inner scope closes the file, so its content is on disk before it is read back.
            QFile f(pwFile);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(content.toUtf8());
        }
        // The mode is set explicitly because the one given at creation depends on the umask of the
        // process.
        QCOMPARE(::chmod(QFile::encodeName(pwFile).constData(), mode_t(mode)), 0);
        const QString ini = dir_.filePath(QStringLiteral("rastro.ini"));
        {
            QFile f(ini);
            QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write("[database]\nrole_password_file=" + QFile::encodeName(pwFile) + "\n");
        }
        const host::ModuleSettings s = host::ModuleSettings::loadFrom(ini);
        if (error.isEmpty()) {
            QCOMPARE(s.rolePassword(), QStringLiteral("Senha123"));
            return;
        }
        try {
            s.rolePassword();
            QFAIL("must refuse");
        } catch (const host::SettingsError &e) {
            const QString text = QString::fromUtf8(e.what());
            QVERIFY2(text.contains(error), e.what());
            // The message must not reveal the content. The empty row is left out because any text
            // contains the empty string.
            if (!content.isEmpty()) QVERIFY(!text.contains(content));
        }
    }

    // Port names are matched without regard to case, so "com3" finds COM3 and "LPT1" finds lpt1. A
    // name with no entry comes back unchanged, which lets a device path or a file name be given
    // directly.
    void settingsMapPortNames()
    {
        const QString ini = dir_.filePath(QStringLiteral("ports.ini"));
        QFile f(ini);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write("[database]\ndriver=QPSQL\n[serial_ports]\nCOM3=/dev/ttyUSB0\n[printer_ports]\nlpt1=/dev/usb/lp0\n"
                "[sound]\nnotice=/tmp/aviso.wav\n");
        // Closing writes out the buffered text before loadFrom opens the same path.
        f.close();
        const host::ModuleSettings s = host::ModuleSettings::loadFrom(ini);
        QCOMPARE(s.databaseDriver(), QStringLiteral("QPSQL"));
        QCOMPARE(s.serialDevice(QStringLiteral("com3")), QStringLiteral("/dev/ttyUSB0"));
        QCOMPARE(s.serialDevice(QStringLiteral("/dev/ttyS9")), QStringLiteral("/dev/ttyS9"));
        QCOMPARE(s.printerDevice(QStringLiteral("LPT1")), QStringLiteral("/dev/usb/lp0"));
        QCOMPARE(s.printerDevice(QStringLiteral("saida.txt")), QStringLiteral("saida.txt"));
        QCOMPARE(s.soundFile(), QStringLiteral("/tmp/aviso.wav"));
        // A missing ini file is no error: the settings load with their defaults, and the driver is
        // then QODBC.
        const host::ModuleSettings none = host::ModuleSettings::loadFrom(dir_.filePath(QStringLiteral("absent.ini")));
        QCOMPARE(none.databaseDriver(), QStringLiteral("QODBC"));
    }

    // A message containing INICIO or FIM is written without date and time, and FIM adds an empty
    // line after it. INICIO is decided first, so a message with both words gets no empty line. The
    // words count in capitals only.
    void saveLogLines_data()
    {
        QTest::addColumn<QString>("msg");
        QTest::addColumn<QString>("written");
        QTest::newRow("INICIO alone") << "INICIO do turno" << "INICIO do turno\r\n";
        QTest::newRow("FIM then an empty line") << "FIM do turno" << "FIM do turno\r\n\r\n";
        QTest::newRow("both: INICIO wins") << "FIM e INICIO" << "FIM e INICIO\r\n";
        QTest::newRow("case-sensitive") << "inicio" << "24/01/2024 14:18:16 - inicio\r\n";
        QTest::newRow("other: date, time, dash") << "Lote 12 aberto" << "24/01/2024 14:18:16 - Lote 12 aberto\r\n";
    }
    void saveLogLines()
    {
        QFETCH(QString, msg);
        QFETCH(QString, written);
        QTemporaryDir logDir;
        // This folder does not exist yet; saveLogAt has to create it.
        const QString folder = logDir.filePath(QStringLiteral("LogPDV/"));
        const QDateTime now(QDate(2024, 1, 24), QTime(14, 18, 16));
        saveLogAt(folder, now, msg, QStringLiteral("Balanca_"));
        // The file name is the prefix followed by year, month and day in two digits each.
        QCOMPARE(readFile(folder + QStringLiteral("Balanca_240124.txt")), written);
    }

    // Lines of one day are appended to one file, and the given time, not the clock, chooses the
    // file. An empty prefix becomes "Notificacoes_".
    void saveLogFiles()
    {
        QTemporaryDir logDir;
        const QString folder = logDir.filePath(QStringLiteral("a/b/LogPDV/")); // parents created too
        const QDateTime day1(QDate(2024, 1, 24), QTime(23, 59, 59));
        // Two seconds after day1 but past midnight, so the line goes to X_240125.txt instead of
        // X_240124.txt.
        const QDateTime day2(QDate(2024, 1, 25), QTime(0, 0, 1));
        saveLogAt(folder, day1, QStringLiteral("um"), QStringLiteral("X_"));
        saveLogAt(folder, day1, QStringLiteral("dois"), QStringLiteral("X_"));
        saveLogAt(folder, day2, QStringLiteral("três"), QStringLiteral("X_"));
        saveLogAt(folder, day2, QStringLiteral("quatro"), QString());
        QCOMPARE(readFile(folder + QStringLiteral("X_240124.txt")),
                 QStringLiteral("24/01/2024 23:59:59 - um\r\n24/01/2024 23:59:59 - dois\r\n"));
        QCOMPARE(readFile(folder + QStringLiteral("X_240125.txt")), QStringLiteral("25/01/2024 00:00:01 - três\r\n"));
        QCOMPARE(readFile(folder + QStringLiteral("Notificacoes_240125.txt")),
                 QStringLiteral("25/01/2024 00:00:01 - quatro\r\n"));
    }

    // An installed program's folder cannot hold the log: the user's own does.
    void logFolderChoice_data()
    {
        QTest::addColumn<QString>("inTheWay");   // what stands where the folder beside the program goes
        QTest::addColumn<bool>("beside");
        QTest::newRow("nothing: made there") << QString() << true;
        QTest::newRow("a file") << "file" << false;
        QTest::newRow("a folder nobody may write") << "locked" << false;
    }
    // Whatever stands beside the program, the chosen folder must be one that saveLogAt can then
    // write to.
    void logFolderChoice()
    {
        QFETCH(QString, inTheWay);
        QFETCH(bool, beside);
        QTemporaryDir dir;
        const QString program = dir.filePath(QStringLiteral("bin/LogPDV/"));
        const QString user = dir.filePath(QStringLiteral("home/rastro/LogPDV/"));
        // Only the parent is made, so in the first row logFolder finds LogPDV missing and can
        // create it.
        QVERIFY(QDir().mkpath(dir.filePath(QStringLiteral("bin"))));
        if (inTheWay == QLatin1String("file")) {
            QFile blocker(dir.filePath(QStringLiteral("bin/LogPDV")));
            QVERIFY(blocker.open(QIODevice::WriteOnly));
        } else if (inTheWay == QLatin1String("locked")) {
            QVERIFY(QDir().mkpath(program));
            // The owner may list and enter the folder but not create files in it.
            QVERIFY(QFile::setPermissions(program, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther));
            // Root ignores permission bits, so under root the folder would count as writable and
            // the row would prove nothing.
            if (QFileInfo(program).isWritable()) QSKIP("this user writes folders that forbid it (root)");
        }
        QCOMPARE(logFolder(program, user), beside ? program : user);
        saveLogAt(logFolder(program, user), QDateTime(QDate(2024, 1, 24), QTime(1, 0)), QStringLiteral("linha"), QString());
        QCOMPARE(readFile((beside ? program : user) + QStringLiteral("Notificacoes_240124.txt")),
                 QStringLiteral("24/01/2024 01:00:00 - linha\r\n"));
    }

    // Two failures are treated differently: a folder that cannot be made is passed over in
    // silence, while a file that cannot be opened in an existing folder throws std::runtime_error.
    void saveLogFailures()
    {
        QTemporaryDir logDir;
        // A folder that cannot be created (a file stands in its way): the
        // caller goes on, and the line is written nowhere, the file in the
        // way included.
        QFile blocker(logDir.filePath(QStringLiteral("LogPDV")));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        QCOMPARE(blocker.write("not a folder"), qint64(12));
        // The text must be on disk before the attempt, as it is compared afterwards to show the
        // file was not touched.
        blocker.close();
        try {
            saveLogAt(logDir.filePath(QStringLiteral("LogPDV/")), QDateTime(QDate(2024, 1, 24), QTime(1, 0)),
                      QStringLiteral("linha perdida"), QString());
        } catch (const std::exception &e) {
            QFAIL(qPrintable(QStringLiteral("a log folder that cannot be made must not fail the caller: ")
                             + QString::fromLocal8Bit(e.what())));
        }
        QCOMPARE(readFile(blocker.fileName()), QStringLiteral("not a folder"));
        // Hidden entries are listed too, so a log line saved under any other name in this folder
        // would show up.
        QCOMPARE(QDir(logDir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList({QStringLiteral("LogPDV")}));
        // A file that cannot be written: an input/output error.
        const QString folder = logDir.filePath(QStringLiteral("ok/"));
        // A folder bearing the log file's name makes opening it fail for any user, root included,
        // which permission bits would not do.
        QVERIFY(QDir().mkpath(folder + QStringLiteral("Y_240124.txt")));
        QVERIFY_THROWS_EXCEPTION(std::runtime_error,
                                 saveLogAt(folder, QDateTime(QDate(2024, 1, 24), QTime(1, 0)), QStringLiteral("x"),
                                           QStringLiteral("Y_")));
    }
};

QTEST_GUILESS_MAIN(TestGlobalLibrary)
#include "tst_global_library.moc"
