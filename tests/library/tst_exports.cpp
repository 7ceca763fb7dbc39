// A host-like program: loads librastro.so with dlopen and drives the four
// exports in order, as the suite's host does. It links none of the module's
// code; the module makes its own application object, since this host has none.

#include "library/exports.h"

#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QPointer>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QToolButton>
#include <QWindow>
#include <QtTest>

#include <dlfcn.h>

#include <functional>

namespace {
struct Seen {
    QString title;
    QString text;
    bool warning = false;
};

// Closes whatever modal window comes up and tells what it was.
void closeNextModal(Seen *seen)
{
    QTimer::singleShot(50, [seen] {
        QWidget *w = QApplication::activeModalWidget();
        if (!w) {
            closeNextModal(seen);
            return;
        }
        seen->title = w->windowTitle();
        if (auto *box = qobject_cast<QMessageBox *>(w)) {
            seen->warning = box->icon() == QMessageBox::Warning;
            seen->text = box->text();
        }
        if (auto *d = qobject_cast<QDialog *>(w)) d->reject();
    });
}

const QString kStation = QStringLiteral("Ponto de Controle da Rastreabilidade #1");

// Runs steps on the station once it is up modally; rejects it afterwards if
// the steps left it open, so a failed check never hangs the call.
void whileStationModal(std::function<void(QDialog *)> steps)
{
    QTimer::singleShot(20, [steps] {
        auto *station = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        if (!station || station->windowTitle() != kStation) {
            whileStationModal(steps);
            return;
        }
        steps(station);
        if (station->isVisible()) station->reject();
    });
}
} // namespace

class TestExports : public QObject {
    Q_OBJECT

private:
    void *module_ = nullptr;
    decltype(&DBSyncXE) dbSync_ = nullptr;
    decltype(&SetEmpresa) setEmpresa_ = nullptr;
    decltype(&Ex_F_PontoControleRastreabilidade1) station_ = nullptr;
    decltype(&LibExit) libExit_ = nullptr;
    // The non-modal station screens the calls left open.
    QList<QPointer<QWidget>> nonModal_;

    static QList<QWidget *> visibleStations()
    {
        QList<QWidget *> out;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->windowTitle() == kStation && w->isVisible()) out << w;
        return out;
    }

    QByteArray params(const QString &password)
    {
        return (QStringLiteral("SERVER NAME=") + qEnvironmentVariable("RASTRO_TEST_ODBC")
                + QStringLiteral("\r\nUSER NAME=") + qEnvironmentVariable("RASTRO_DB_USER")
                + QStringLiteral("\r\nPASSWORD=") + password + QStringLiteral("\r\nDEFAULT COMPANY=1"))
            .toLocal8Bit();
    }

    void shiftServerClock(const QString &interval)
    {
        QSqlDatabase db = QSqlDatabase::database(QStringLiteral("fixture"));
        QSqlQuery q(db);
        QVERIFY2(q.exec(QStringLiteral("UPDATE standin.settings SET clock_shift = interval '%1'").arg(interval)),
                 qPrintable(q.lastError().text()));
    }

    // The session company as the module's own database session reads it
    // (Qt keeps one list of connections per process, the module's included),
    // or why it cannot be read.
    static QString moduleSessionCompany()
    {
        QStringList open;
        for (const QString &name : QSqlDatabase::connectionNames())
            if (name != QLatin1String("fixture") && QSqlDatabase::database(name, false).isOpen()) open << name;
        if (open.size() != 1) return QStringLiteral("<%1 open sessions of the module>").arg(open.size());
        QSqlQuery q(QSqlDatabase::database(open.first(), false));
        if (!q.exec(QStringLiteral("SELECT korva.pkg_korva__get_empresa()")) || !q.next())
            return QStringLiteral("<%1>").arg(q.lastError().text());
        return q.value(0).isNull() ? QStringLiteral("<null>") : q.value(0).toString();
    }

    // Starts a call early in a second, so the server's and the local clock
    // are read within the same second.
    void waitForFreshSecond()
    {
        while (QTime::currentTime().msec() > 300) QTest::qSleep(5);
    }

private slots:
    void initTestCase()
    {
        qputenv("RASTRO_ROLE_PASSWORD", "demo1");
        QVERIFY(!QCoreApplication::instance());
        module_ = dlopen(RASTRO_MODULE_PATH, RTLD_NOW | RTLD_LOCAL);
        QVERIFY2(module_, dlerror());
        // Loading made the module's own application object.
        QVERIFY(qobject_cast<QApplication *>(QCoreApplication::instance()));
        dbSync_ = reinterpret_cast<decltype(dbSync_)>(dlsym(module_, "DBSyncXE"));
        setEmpresa_ = reinterpret_cast<decltype(setEmpresa_)>(dlsym(module_, "SetEmpresa"));
        station_ = reinterpret_cast<decltype(station_)>(dlsym(module_, "Ex_F_PontoControleRastreabilidade1"));
        libExit_ = reinterpret_cast<decltype(libExit_)>(dlsym(module_, "LibExit"));
        QVERIFY(dbSync_ && setEmpresa_ && station_ && libExit_);

        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QODBC"), QStringLiteral("fixture"));
        db.setDatabaseName(qEnvironmentVariable("RASTRO_TEST_ODBC"));
        db.setUserName(qEnvironmentVariable("RASTRO_DB_USER"));
        db.setPassword(qEnvironmentVariable("RASTRO_DB_PASSWORD"));
        QVERIFY2(db.open(), qPrintable(db.lastError().text()));
    }

    void connectionFailuresReachTheHost_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("secret");
        QTest::newRow("wrong password") << params(QStringLiteral("N0tThePassword")) << "N0tThePassword";
        QTest::newRow("empty text") << QByteArray("") << "";
        QTest::newRow("null pointer") << QByteArray() << "";
    }
    void connectionFailuresReachTheHost()
    {
        QFETCH(QByteArray, text);
        QFETCH(QString, secret);
        try {
            dbSync_(nullptr, nullptr, text.isNull() ? nullptr : text.constData());
            QFAIL("DBSyncXE must fail");
        } catch (const std::exception &e) {
            const QString message = QString::fromLocal8Bit(e.what());
            QVERIFY(!message.isEmpty());
            if (!secret.isEmpty()) QVERIFY2(!message.contains(secret), "the password leaked into the message");
        }
    }

    void connectAndSetCompany()
    {
        const QByteArray text = params(qEnvironmentVariable("RASTRO_DB_PASSWORD"));
        dbSync_(nullptr, nullptr, text.constData());
        // The connection text's default company, set by the after-connect steps.
        QCOMPARE(moduleSessionCompany(), QStringLiteral("1"));
        setEmpresa_(2.0);
        QCOMPARE(moduleSessionCompany(), QStringLiteral("2"));
    }

    void modalStationBehindTheClockGuard_data()
    {
        QTest::addColumn<QString>("shift");
        QTest::addColumn<bool>("opens");
        QTest::newRow("same clock") << "0" << true;
        QTest::newRow("3 h ahead") << "3 hours" << true;
        QTest::newRow("3 h behind") << "-3 hours" << true;
        QTest::newRow("3 h 1 s ahead") << "3 hours 1 second" << false;
        QTest::newRow("3 h 1 s behind") << "-3 hours -1 second" << false;
    }
    void modalStationBehindTheClockGuard()
    {
        QFETCH(QString, shift);
        QFETCH(bool, opens);
        shiftServerClock(shift);
        Seen seen;
        closeNextModal(&seen);
        waitForFreshSecond();
        station_(nullptr, 1); // returns normally in both outcomes
        shiftServerClock(QStringLiteral("0"));
        if (opens) {
            QCOMPARE(seen.title, kStation);
            QVERIFY(!seen.warning);
        } else {
            QVERIFY(seen.warning);
            QCOMPARE(seen.text, QStringLiteral("Data/hora do servidor é muito diferente do computador local."));
        }
        // Modal screens are destroyed before the call returns.
        for (QWidget *w : QApplication::topLevelWidgets()) QVERIFY(w->windowTitle() != kStation);
    }

    // Esc is no way out of the station; the exit button and a close request
    // of the window are, and end the modal call.
    void modalStationLeftOnlyThroughItsExit_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("exit button") << "button";
        QTest::newRow("window close") << "window";
        QTest::newRow("close()") << "close";
    }
    void modalStationLeftOnlyThroughItsExit()
    {
        QFETCH(QString, how);
        bool openAfterEsc = false, closed = false;
        whileStationModal([&](QDialog *station) {
            QTest::keyClick(station, Qt::Key_Escape);
            openAfterEsc = station->isVisible();
            if (how == QLatin1String("button")) {
                auto *exit = station->findChild<QToolButton *>(QStringLiteral("B_Sair"));
                QVERIFY(exit);
                exit->click();
            } else if (how == QLatin1String("window")) {
                station->windowHandle()->close();
            } else {
                station->close();
            }
            closed = !station->isVisible();
        });
        waitForFreshSecond();
        station_(nullptr, 1);
        QVERIFY(openAfterEsc);
        QVERIFY(closed);
    }

    void nonModalStationIgnoresTheClock()
    {
        shiftServerClock(QStringLiteral("10 hours"));
        station_(nullptr, 0);
        shiftServerClock(QStringLiteral("0"));
        const QList<QWidget *> shown = visibleStations();
        QCOMPARE(shown.size(), 1);
        QVERIFY(!QApplication::activeModalWidget());
        nonModal_ << shown.first();
    }

    // Each non-modal call leaves its own screen open; a modal call in
    // between destroys only its own.
    void nonModalScreensLiveOnUntilLibExit()
    {
        station_(nullptr, 0);
        Seen seen;
        closeNextModal(&seen);
        waitForFreshSecond();
        station_(nullptr, 1);
        QCOMPARE(seen.title, kStation);
        const QList<QWidget *> shown = visibleStations();
        QCOMPARE(shown.size(), 2);
        QVERIFY(shown.contains(nonModal_.first().data()));
        for (QWidget *w : shown)
            if (w != nonModal_.first()) nonModal_ << w;
    }

    void libExitThenUnload()
    {
        QCOMPARE(nonModal_.size(), 2);
        libExit_();
        // The module's application object and screens are gone with it.
        for (const QPointer<QWidget> &screen : nonModal_) QVERIFY2(!screen, "a screen outlived LibExit");
        QVERIFY(!QCoreApplication::instance());
        QSqlDatabase::removeDatabase(QStringLiteral("fixture"));
        QCOMPARE(dlclose(module_), 0);
        module_ = nullptr;
    }
};

int main(int argc, char **argv)
{
    // No application object: the module must bring its own.
    TestExports t;
    return QTest::qExec(&t, argc, argv);
}
#include "tst_exports.moc"
