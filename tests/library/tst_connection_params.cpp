// The host's connection text and the clock guard's rule.

#include "library/ExibeFormulario.h"
#include "library/connection_params.h"

#include <QtTest>

using namespace rastro::library;

// Table-driven tests of two functions that need no database or window: parseConnectionParams(),
// which splits the host's text into four fields, and relogiosConferem(), which decides whether two
// clocks are close enough. Each _data method declares columns and rows, and Qt Test runs the
// method of the matching name once per row. Columns are looked up by name, so a renamed column
// must change in both methods.
class TestConnectionParams : public QObject {
    Q_OBJECT

private slots:
    void values_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("server");
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("company");
        QTest::newRow("CR LF") << "SERVER NAME=db\r\nUSER NAME=op\r\nPASSWORD=pw\r\nDEFAULT COMPANY=2"
                               << "db" << "op" << "pw" << "2";
        QTest::newRow("LF") << "SERVER NAME=db\nUSER NAME=op\nPASSWORD=pw" << "db" << "op" << "pw" << "";
        QTest::newRow("CR") << "SERVER NAME=db\rUSER NAME=op\rPASSWORD=pw" << "db" << "op" << "pw" << "";
        QTest::newRow("mixed line ends") << "SERVER NAME=db\r\nUSER NAME=op\rPASSWORD=pw\nDEFAULT COMPANY=1"
                                         << "db" << "op" << "pw" << "1";
        // Names match in any case. With no password or company line, those fields stay empty.
        QTest::newRow("names in any case") << "server name=db\nUser Name=op" << "db" << "op" << "" << "";
        // The name here is "SERVER NAME " with its trailing blank, which matches no field, so the
        // server stays empty while the next line still counts.
        QTest::newRow("blank before = is part of the name") << "SERVER NAME =db\nUSER NAME=op" << "" << "op"
                                                            << "" << "";
        QTest::newRow("blank after = is part of the value") << "USER NAME= op " << "" << " op " << "" << "";
        // Only the first = splits a line; the rest belongs to the value, which the ODBC row below
        // needs too.
        QTest::newRow("value with =") << "PASSWORD=a=b=c" << "" << "" << "a=b=c" << "";
        QTest::newRow("first of duplicates wins") << "USER NAME=first\nUSER NAME=second" << "" << "first" << ""
                                                  << "";
        QTest::newRow("ODBC text as server") << "SERVER NAME=DRIVER={PostgreSQL Unicode};SERVER=127.0.0.1;PORT=5"
                                             << "DRIVER={PostgreSQL Unicode};SERVER=127.0.0.1;PORT=5" << "" << ""
                                             << "";
        QTest::newRow("empty text") << "" << "" << "" << "" << "";
        QTest::newRow("lines without =") << "SERVER NAME\nfoo\n=bar" << "" << "" << "" << "";
        QTest::newRow("empty value") << "DEFAULT COMPANY=" << "" << "" << "" << "";
    }
    void values()
    {
        QFETCH(QString, text);
        const ConnectionParams p = parseConnectionParams(text);
        QTEST(p.serverName, "server");
        QTEST(p.userName, "user");
        QTEST(p.password, "password");
        QTEST(p.defaultCompany, "company");
    }

    void clockGuard_data()
    {
        QTest::addColumn<int>("serverAheadSeconds");
        QTest::addColumn<int>("localMilliseconds");
        QTest::addColumn<bool>("agree");
        QTest::newRow("same") << 0 << 0 << true;
        // Local time is 22:30, so 3 h ahead is 01:30 on the next day: the dates must count, not
        // just the times of day. The limit itself still agrees.
        QTest::newRow("3 h ahead") << 3 * 3600 << 0 << true;
        QTest::newRow("3 h behind") << -3 * 3600 << 0 << true;
        // Local is 22:30:00.700 and the server 19:30:00.000, so 10800.7 s apart; the part of a
        // second must not push the pair over the limit of 10800 s.
        QTest::newRow("3 h behind, local mid-second") << -3 * 3600 << 700 << true;
        QTest::newRow("3 h 1 s ahead") << 3 * 3600 + 1 << 0 << false;
        QTest::newRow("3 h 1 s behind") << -3 * 3600 - 1 << 0 << false;
        QTest::newRow("10 h apart") << 10 * 3600 << 0 << false;
    }
    void clockGuard()
    {
        QFETCH(int, serverAheadSeconds);
        QFETCH(int, localMilliseconds);
        QFETCH(bool, agree);
        const QDateTime local(QDate(2024, 3, 15), QTime(22, 30, 0, localMilliseconds));
        const QDateTime server = QDateTime(QDate(2024, 3, 15), QTime(22, 30, 0)).addSecs(serverAheadSeconds);
        QCOMPARE(relogiosConferem(server, local), agree);
    }
};

QTEST_APPLESS_MAIN(TestConnectionParams)
#include "tst_connection_params.moc"
