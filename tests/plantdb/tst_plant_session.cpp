// What the stand-in keeps per database session: the company, the scratch
// lists of KORVA.CLAUSULA_IN, the role's rights; and the server clock.

#include "data/RotinasComuns_Sql.h"
#include "data/U_Global_Library_Sql.h"
#include "printing/U_EtiquetaZPLD7_Sql.h"
#include "tests/plantdb/plant_fixture.h"
#include "tests/support/test_database.h"

#include <QtTest>

using namespace rastro::db;
using rastro::test::adminSql;
using rastro::test::openStationSession;
using rastro::test::scalar;
namespace sql = rastro::data::sql;

namespace {
const QString kGetEmpresa = QString::fromUtf8(sql::SQL_EmpresaAtual);

// An invalid QVariant sets the company to null, which the tests use as a case of its own.
void setEmpresa(Connection &conn, const QVariant &company)
{
    Query q(conn, QString::fromUtf8(sql::SQL_SetEmpresa));
    q.bind(QStringLiteral("empresa"), company, ParamType::Float);
    q.execute();
}

// The rows of one key go away for the calling session. The same statement also sweeps out rows
// left by ended sessions, whatever their key, which a test below relies on.
void clearKey(Connection &conn, int key)
{
    Query q(conn, QString::fromUtf8(sql::SQL_LimpaClausulaIn));
    q.bind(QStringLiteral("Chave"), key, ParamType::Integer);
    q.execute();
}

// Adds one row and leaves the rows already under the key in place, so a list is built by repeated
// calls and a fresh list needs clearKey first.
void fileNumber(Connection &conn, int key, double value)
{
    Query q(conn, QString::fromUtf8(sql::SQL_InsereClausulaIn_Numero.data()));
    q.bind(QStringLiteral("CHAVE"), key, ParamType::Integer);
    q.bind(QStringLiteral("DADOS"), value, ParamType::Float);
    q.execute();
}

// Reads the list as the given session sees it. The rows are sorted by value, so callers compare
// with an ascending list whatever the order of filing, and a key without rows gives an empty list.
QList<double> numbersUnder(Connection &conn, int key)
{
    Query q(conn, QStringLiteral("SELECT NUMERO FROM KORVA.CLAUSULA_IN WHERE CHAVE = :CHAVE ORDER BY NUMERO"));
    q.bind(QStringLiteral("CHAVE"), key, ParamType::Integer);
    q.open();
    QList<double> out;
    for (bool more = q.first(); more; more = q.next()) out << q.value(0).toDouble();
    return out;
}
} // namespace

// Checks what belongs to one database session by opening two of them side by side, or one after
// the other. Each test opens its own connections as locals, so no session state passes from test
// to test. Where a test must see or change what the station's role may not, it goes through
// adminSql.
class TestPlantSession : public QObject {
    Q_OBJECT

private slots:
    void companyIsKeptPerSession_data()
    {
        QTest::addColumn<QVariant>("first");
        QTest::addColumn<QVariant>("second");
        QTest::newRow("two companies") << QVariant(1.0) << QVariant(2.0);
        QTest::newRow("company 0 (no default company)") << QVariant(0.0) << QVariant(1.0);
        QTest::newRow("set to null reads null") << QVariant() << QVariant(2.0);
    }
    void companyIsKeptPerSession()
    {
        QFETCH(QVariant, first);
        QFETCH(QVariant, second);
        Connection a, b;
        openStationSession(a, 7);
        openStationSession(b, 7);
        // Both companies are set before either is read. If the value were shared between sessions,
        // the first session would now read the company of the second.
        setEmpresa(a, first);
        setEmpresa(b, second);

        const QVariant gotA = scalar(a, kGetEmpresa);
        const QVariant gotB = scalar(b, kGetEmpresa);
        QCOMPARE(gotA.isNull(), first.isNull());
        if (!first.isNull()) QCOMPARE(gotA.toDouble(), first.toDouble());
        QCOMPARE(gotB.toDouble(), second.toDouble());
        // The company works in statements as the module writes them.
        Query q(a, QStringLiteral("SELECT COUNT(*) N FROM KORVA_FIS.EMPRESA WHERE CODIGO_EMPRESA = KORVA.PKG_KORVA.Get_Empresa"));
        q.open();
        // No row matches company 0, and a comparison with null is never true, so both cases count
        // 0. A real company counts exactly 1.
        QCOMPARE(q.value(0).toInt(), first.isNull() || first.toDouble() == 0 ? 0 : 1);
    }

    void companyIsUnsetInANewSession()
    {
        Connection fresh;
        // The connection is opened without the station's session set-up, so nothing has chosen a
        // company yet.
        rastro::test::openTestDatabase(fresh);
        QVERIFY(scalar(fresh, kGetEmpresa).isNull());
        // Also called without parentheses in a WHERE clause of the label routines.
        Query q(fresh, QString::fromUtf8(rastro::printing::sql::SQL_ResolucaoImpressora));
        q.bind(QStringLiteral("estacao"), QStringLiteral("ABATE01"), ParamType::String);
        q.open();
        QVERIFY(q.isEmpty());
        setEmpresa(fresh, 1.0);
        // The station name stays bound from the first opening. The company is the one thing that
        // changed, so it alone accounts for the row that now appears.
        q.open();
        QCOMPARE(q.value(0).toString(), QStringLiteral("1"));
    }

    void scratchListRowsArePrivateToTheSession()
    {
        Connection a, b;
        openStationSession(a, 1);
        openStationSession(b, 1);
        clearKey(a, 10);
        clearKey(b, 10);
        // The two sessions file different numbers under the same key, so a leaked row would show
        // as an extra value in either list.
        for (double v : {41.0, 43.0, 44.0}) fileNumber(a, 10, v);
        fileNumber(b, 10, 42.0);

        QCOMPARE(numbersUnder(a, 10), QList<double>({41, 43, 44}));
        QCOMPARE(numbersUnder(b, 10), QList<double>({42}));

        // A sub-query on the key, as the genus list uses it, sees the session's own rows.
        Query genera(a, QStringLiteral("SELECT E.ID_ESPECIE_GADO FROM KORVA_PEC.ESPECIE_GADO E WHERE E.ID_ESPECIE_GADO IN "
                                       "(SELECT C.NUMERO FROM KORVA.CLAUSULA_IN C WHERE C.CHAVE = 10) ORDER BY 1"));
        genera.open();
        QCOMPARE(genera.recordCount(), 3);

        // Emptying the key in one session leaves the other's rows alone.
        clearKey(b, 10);
        QCOMPARE(numbersUnder(b, 10), QList<double>());
        QCOMPARE(numbersUnder(a, 10), QList<double>({41, 43, 44}));
    }

    void scratchListHoldsOneValueOfEachKind()
    {
        Connection a;
        openStationSession(a, 1);
        clearKey(a, 99);
        Query date(a, QString::fromUtf8(sql::SQL_InsereClausulaIn_Data.data()));
        date.bind(QStringLiteral("CHAVE"), 99, ParamType::Integer);
        date.bind(QStringLiteral("DADOS"), QDate(2024, 3, 15), ParamType::Date);
        date.execute();
        Query text(a, QString::fromUtf8(sql::SQL_InsereClausulaIn_Caracter.data()));
        text.bind(QStringLiteral("CHAVE"), 99, ParamType::Integer);
        text.bind(QStringLiteral("DADOS"), QStringLiteral("SB-UE"), ParamType::String);
        text.execute();

        // The date row has no text, so NULLS FIRST puts it ahead of the text row. The checks below
        // depend on that order.
        Query q(a, QStringLiteral("SELECT NUMERO, DATA, CARACTER FROM KORVA.CLAUSULA_IN WHERE CHAVE = 99 ORDER BY CARACTER NULLS FIRST"));
        q.open();
        QCOMPARE(q.recordCount(), 2);
        QVERIFY(q.value(QStringLiteral("NUMERO")).isNull());
        // A bound date without a time comes back as midnight of that day.
        QCOMPARE(q.value(QStringLiteral("DATA")).toDateTime(), QDateTime(QDate(2024, 3, 15), QTime(0, 0)));
        QVERIFY(q.next());
        QCOMPARE(q.value(QStringLiteral("CARACTER")).toString(), QStringLiteral("SB-UE"));
    }

    void rowsOfAnEndedSessionNeverShow()
    {
        QString backend;
        {
            Connection gone;
            openStationSession(gone, 1);
            // The process id has to be read while the session is alive. It is the handle by which
            // the test later sees that the session has ended.
            backend = scalar(gone, QStringLiteral("SELECT pg_backend_pid() P FROM DUAL")).toString();
            clearKey(gone, 77);
            fileNumber(gone, 77, 5.0);
            QCOMPARE(numbersUnder(gone, 77), QList<double>({5}));
        }
        // Closing only asks the server to end the session: wait until its
        // backend has left, which is what the purge looks for.
        QTRY_COMPARE_WITH_TIMEOUT(
            adminSql(QStringLiteral("SELECT count(*) FROM pg_stat_activity WHERE pid = %1").arg(backend)),
            QStringLiteral("0"), 60000);
        Connection next;
        openStationSession(next, 1);
        QCOMPARE(numbersUnder(next, 77), QList<double>());
        // Emptying any key also removes what ended sessions left behind.
        QVERIFY(adminSql(QStringLiteral("SELECT count(*) FROM korva.clausula_in_sessao WHERE chave = 77")).toInt() == 1);
        // Key 1 is emptied, not 77, to show that the sweep of ended sessions does not depend on
        // the key.
        clearKey(next, 1);
        QCOMPARE(adminSql(QStringLiteral("SELECT count(*) FROM korva.clausula_in_sessao WHERE chave = 77")), QStringLiteral("0"));
    }

    void scratchListBaseTableIsNotTheRolesToRead()
    {
        Connection a;
        openStationSession(a, 1);
        Query q(a, QStringLiteral("SELECT COUNT(*) N FROM KORVA.CLAUSULA_IN_SESSAO"));
        QVERIFY_THROWS_EXCEPTION(DbError, q.open());
    }

    void roleReachesEveryPlantTableAndSequence()
    {
        Connection a;
        openStationSession(a, 1);
        QCOMPARE(scalar(a, QStringLiteral("SELECT CURRENT_USER U FROM DUAL")).toString(), QStringLiteral("korva_user"));
        // The list comes from PostgreSQL's catalogue: tables, views and sequences of the plant's
        // schemas. A table added later is thus tested without a change here. The base table of the
        // scratch list is left out because the role is refused there.
        Query list(a, QStringLiteral("SELECT n.nspname || '.' || c.relname NOME, c.relkind TIPO FROM pg_class c "
                                     "JOIN pg_namespace n ON n.oid = c.relnamespace "
                                     "WHERE n.nspname LIKE 'korva%' AND c.relkind IN ('r', 'v', 'S') "
                                     "AND c.relname <> 'clausula_in_sessao' ORDER BY 1"));
        list.open();
        // Without a lower bound a nearly empty list would let the loop pass without having tested
        // much.
        QVERIFY2(list.recordCount() > 50, qPrintable(QString::number(list.recordCount())));
        for (bool more = list.first(); more; more = list.next()) {
            const QString name = list.value(QStringLiteral("NOME")).toString();
            // A sequence is tested by drawing a number, so each run moves every listed sequence on
            // by one.
            const QString sql = list.value(QStringLiteral("TIPO")).toString() == QLatin1String("S")
                ? QStringLiteral("SELECT %1.NEXTVAL N FROM DUAL").arg(name)
                : QStringLiteral("SELECT COUNT(*) N FROM %1").arg(name);
            try {
                Query q(a, sql);
                q.open();
            } catch (const DbError &e) {
                // The error is caught to put the name of the table or sequence in front of the
                // server's message.
                QFAIL(qPrintable(name + QStringLiteral(": ") + QString::fromUtf8(e.what())));
            }
        }
    }

    void sysdateFollowsTheDatabaseClockShift_data()
    {
        QTest::addColumn<QString>("shift");
        QTest::addColumn<qint64>("seconds");
        QTest::newRow("three hours and a second ahead") << "3 hours 1 second" << qint64(3 * 3600 + 1);
        QTest::newRow("ten hours behind") << "-10 hours" << qint64(-10 * 3600);
        QTest::newRow("a day ahead") << "1 day" << qint64(86400);
    }
    void sysdateFollowsTheDatabaseClockShift()
    {
        QFETCH(QString, shift);
        QFETCH(qint64, seconds);
        Connection a;
        openStationSession(a, 1);
        adminSql(QStringLiteral("UPDATE standin.settings SET clock_shift = interval '0'"));
        const QDateTime before = rastro::test::serverNow(a);
        adminSql(QStringLiteral("UPDATE standin.settings SET clock_shift = interval '%1'").arg(shift));
        const QDateTime shifted = rastro::test::serverNow(a);
        // The shift is a setting of the whole database, so it is put back before the checks. A
        // failing check leaves the function at once and would otherwise leave the clock shifted
        // for the tests that follow.
        adminSql(QStringLiteral("UPDATE standin.settings SET clock_shift = interval '0'"));
        const QDateTime after = rastro::test::serverNow(a);
        QVERIFY(before.time().msec() == 0 && shifted.time().msec() == 0); // to the second
        // The shift is measured from both sides, as time passes between the readings. With a shift
        // of 10801 seconds and one second between readings, lo is 10802 and hi is 10800, both
        // within the two seconds allowed.
        const qint64 lo = before.secsTo(shifted), hi = after.secsTo(shifted);
        QVERIFY2(lo >= seconds - 2 && lo <= seconds + 2 && hi >= seconds - 2 && hi <= seconds + 2,
                 qPrintable(QStringLiteral("%1 / %2").arg(lo).arg(hi)));
    }

    void sysdateIsTakenAtTheStatement()
    {
        Connection a;
        openStationSession(a, 1);
        // PostgreSQL's now() stands still within a transaction, while Oracle's SYSDATE moves on
        // with each statement. Both readings are therefore taken inside one transaction.
        a.startTransaction();
        const QDateTime first = rastro::test::serverNow(a);
        // The clock is cut to whole seconds, so the wait must exceed one second for the readings
        // to differ by at least 1.
        QTest::qWait(1100);
        const QDateTime second = rastro::test::serverNow(a);
        a.rollback();
        QVERIFY2(first.secsTo(second) >= 1, qPrintable(first.toString(Qt::ISODate) + QStringLiteral(" / ") +
                                                       second.toString(Qt::ISODate)));
    }
};

QTEST_GUILESS_MAIN(TestPlantSession)
#include "tst_plant_session.moc"
