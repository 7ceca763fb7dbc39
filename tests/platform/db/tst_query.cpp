// The query layer against the stand-in server through the real ODBC driver.

#include "platform/db/query.h"
#include "tests/support/test_database.h"

#include <QDateTime>
#include <QSqlQuery>
#include <QRegularExpression>
#include <QtTest>

using namespace rastro::db;
using rastro::test::execNative;

// Runs the query layer against a live PostgreSQL server: statement translation, parameter binding,
// typed reads, navigation, transactions and connection failures. initTestCase opens conn_ and
// creates the tables, and Qt Test then runs the slots in declaration order, so row counts on items
// depend on what earlier tests committed or cleaned up. Tests that break a session or a commit do
// so on a Connection of their own and use conn_ to see, from outside, what really reached the
// database. A slot ending in _data fills the table of rows for the slot of the same name without
// that ending.
class TestQuery : public QObject {
    Q_OBJECT

private:
    // Stays open for the whole run. A test that starts a transaction here has to end it, because a
    // second startTransaction throws and the next test would fail for a reason that is not its
    // own.
    Connection conn_;

    // The argument is appended to the statement as it is, so it may carry a condition too, as in
    // "items WHERE id IN (7001, 7002)". The count runs on conn_ and therefore includes rows that
    // conn_ has inserted but not yet committed.
    int countRows(const QString &table)
    {
        Query q(conn_, QStringLiteral("SELECT COUNT(*) N FROM ") + table);
        q.open();
        return q.value(QStringLiteral("N")).toInt();
    }

    // Ends another session; true once its backend has exited. With a timeout
    // the server call waits for the exit instead of only sending the signal.
    bool endBackend(int backend)
    {
        // The second argument is a limit in milliseconds, so the call waits up to a minute and
        // yields false if the backend is still there. Without the wait, a test could use the
        // victim session before it is gone.
        Query kill(conn_, QStringLiteral("SELECT pg_terminate_backend(:P, 60000) K FROM dual"));
        kill.bind(QStringLiteral("P"), backend, ParamType::Integer);
        kill.open();
        return kill.value(QStringLiteral("K")).toBool();
    }

private slots:
    void initTestCase()
    {
        rastro::test::openTestDatabase(conn_);
        // One column for each mapping checked by columnKindsFollowPrecisionAndScale. The numeric
        // columns differ only in precision and scale, since those are what select the field kind.
        execNative(conn_, QStringLiteral(
            "CREATE TABLE public.kinds (n2 numeric(2), n4 numeric(4), n8 numeric(8), n10_2 numeric(10,2),"
            " n10 numeric(10), plain numeric, d timestamp(0), t varchar(30))"));
        execNative(conn_, QStringLiteral(
            "INSERT INTO public.kinds VALUES (-12, 1234, 12345678, 12.5, 1234567890, 3.25,"
            " '2024-01-24 14:18:16', 'São Paulo')"));
        // n2 is named only so that the statement has a column; the others default to null as well.
        // This row lets the tests check that a null still carries its column's type.
        execNative(conn_, QStringLiteral("INSERT INTO public.kinds (n2) VALUES (NULL)"));
        // The primary key serves twice: it raises the duplicate key error in the rollback tests,
        // and its index is the one floatsGoAsNumbers expects in the plan.
        execNative(conn_, QStringLiteral("CREATE TABLE public.items (id numeric(8) PRIMARY KEY, name varchar(40))"));
        execNative(conn_, QStringLiteral("CREATE SEQUENCE public.sq_items"));
    }

    void dialectIsKnownFromTheServer()
    {
        QCOMPARE(conn_.dialect(), Dialect::PostgreSQL);
    }

    void eachTextIsTranslatedOnce()
    {
        const QString lot = QStringLiteral("SELECT NVL(:A, 0) X FROM DUAL");
        // Held as a reference so that its address can be compared later: getting the same object
        // back shows that the text was not translated again.
        const DriverStatement &first = conn_.driverStatement(lot);
        QCOMPARE(first.positional.sql, QStringLiteral("SELECT COALESCE(?, 0) X FROM DUAL"));
        QCOMPARE(&conn_.driverStatement(lot), &first);
        // This text is only translated, never run, so the table T need not exist. The COMMIT
        // inside the block has to come out as the commitAfter flag.
        const DriverStatement &block = conn_.driverStatement(QStringLiteral("BEGIN DELETE T WHERE A = 1; COMMIT; END;"));
        QVERIFY(block.commitAfter);
        QCOMPARE(&conn_.driverStatement(lot), &first); // entries survive later ones
        // A refusal is not kept: it is raised again every time.
        for (int i = 0; i < 2; ++i)
            QVERIFY_THROWS_EXCEPTION(DbError,
                                     conn_.driverStatement(QStringLiteral("SELECT * FROM A, B WHERE A.ID = B.ID(+) OR A.K = 1")));
    }

    // The same error type whichever way a refused text runs.
    void refusedTranslationIsADbError()
    {
        const QString select = QStringLiteral("SELECT ROWID, name FROM items");
        const QString update = QStringLiteral("UPDATE items SET name = 'x' WHERE ROWID = 'AAAB'");
        // Way 0 goes through Connection::execute, way 1 through Query::execute and way 2 through
        // Query::open. Building the Query is inside the try as well, so the test holds whether the
        // refusal comes from the constructor or from the call after it.
        for (int way = 0; way < 3; ++way) {
            try {
                if (way == 0) conn_.execute(update);
                if (way == 1) Query(conn_, update).execute();
                if (way == 2) Query(conn_, select).open();
                QFAIL("a refused text must not run");
            } catch (const DbError &e) {
                QVERIFY2(QString::fromUtf8(e.what()).contains(QLatin1String("ROWID")), e.what());
            }
        }
    }

    void columnKindsFollowPrecisionAndScale_data()
    {
        QTest::addColumn<QString>("column");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QVariant>("expected");
        // The expected QVariant holds an int, not a qint8, and the test compares meta types. An
        // 8-bit column therefore has to be widened when it is read.
        QTest::newRow("NUMBER(2) -> 8-bit") << "N2" << int(FieldKind::Int8) << QVariant(-12);
        // The type is spelled out because a bare 1234 would make an int variant and fail the meta
        // type check against a 16-bit value.
        QTest::newRow("NUMBER(4) -> 16-bit") << "N4" << int(FieldKind::Int16) << QVariant::fromValue<qint16>(1234);
        QTest::newRow("NUMBER(8) -> 32-bit") << "N8" << int(FieldKind::Int32) << QVariant::fromValue<qint32>(12345678);
        QTest::newRow("NUMBER(10,2) -> double") << "N10_2" << int(FieldKind::Double) << QVariant(12.5);
        QTest::newRow("NUMBER without scale -> double") << "PLAIN" << int(FieldKind::Double) << QVariant(3.25);
        // Ten digits reach 9999999999, beyond the 2147483647 that 32 bits can hold, so the column
        // is not narrowed to Int32 even though this particular value would fit.
        QTest::newRow("NUMBER(10) keeps the driver's") << "N10" << int(FieldKind::Double) << QVariant(1234567890.0);
        QTest::newRow("DATE -> date-time") << "D" << int(FieldKind::DateTime)
                                           << QVariant(QDateTime(QDate(2024, 1, 24), QTime(14, 18, 16)));
        QTest::newRow("VARCHAR2 -> text") << "T" << int(FieldKind::String) << QVariant(QStringLiteral("São Paulo"));
    }
    void columnKindsFollowPrecisionAndScale()
    {
        QFETCH(QString, column);
        QFETCH(int, kind);
        QFETCH(QVariant, expected);
        // The order fixes which row is which: the filled one with n2 = -12 comes first and the row
        // of nulls second. PostgreSQL sorts nulls last by default here, but the test does not lean
        // on that.
        Query q(conn_, QStringLiteral("SELECT * FROM kinds ORDER BY n2 NULLS LAST"));
        q.open();
        QCOMPARE(int(q.fieldKind(column)), kind);
        const QVariant v = q.value(column);
        // Checked apart from the value because QVariant treats equal numbers of different types as
        // equal: a qint32 1234 would pass the next comparison against a qint16 1234.
        QCOMPARE(v.metaType(), expected.metaType());
        QCOMPARE(v, expected);
        // The row with nulls: null, but of the column's kind.
        QVERIFY(q.next());
        const QVariant n = q.value(column);
        QVERIFY(n.isNull());
        // A null without a type would pass isNull but fail here. Code that picks its handling by
        // the variant's type can thus treat null and filled cells alike.
        QCOMPARE(n.metaType(), expected.metaType());
    }

    // Qt reads a qint8 as a character: "\x01" for 1. Every flag of the
    // station is such a column.
    void eightBitColumnsReadAsNumbers()
    {
        // The casts to numeric(1) give one-digit columns, which fall into the 8-bit kind just as
        // numeric(2) does. The values 1 and 0 are the ones that would turn into control characters
        // if read as text.
        Query q(conn_, QStringLiteral("SELECT n2, CAST(1 AS numeric(1)) one, CAST(0 AS numeric(1)) zero "
                                      "FROM kinds WHERE n2 IS NOT NULL"));
        q.open();
        for (const char *column : {"N2", "ONE", "ZERO"})
            QCOMPARE(q.fieldKind(QLatin1String(column)), FieldKind::Int8);
        // The text form is where a character reading would show: -12 must give three printable
        // characters, not the single character with that code.
        QCOMPARE(q.value(QStringLiteral("N2")).toString(), QStringLiteral("-12"));
        QCOMPARE(q.value(QStringLiteral("ONE")).toString(), QStringLiteral("1"));
        QCOMPARE(q.value(QStringLiteral("ZERO")).toString(), QStringLiteral("0"));
        QCOMPARE(q.value(QStringLiteral("N2")).toInt(), -12);
        QCOMPARE(q.value(QStringLiteral("N2")).toDouble(), -12.0);
        QVERIFY(q.value(QStringLiteral("ONE")) == QVariant(1));
        QVERIFY(q.value(QStringLiteral("ONE")) != q.value(QStringLiteral("ZERO")));
    }

    void dateTimeDropsFractionsOfSeconds()
    {
        // The fraction is .987 so that rounding would be noticed: the result has to be 08:09:10,
        // while rounding to the nearest second would give 08:09:11.
        Query q(conn_, QStringLiteral("SELECT TIMESTAMP '2024-03-15 08:09:10.987' AS stamp FROM dual"));
        q.open();
        QCOMPARE(q.value(QStringLiteral("STAMP")).toDateTime(), QDateTime(QDate(2024, 3, 15), QTime(8, 9, 10)));
    }

    void columnNamesArriveInUpperCaseUnlessQuoted()
    {
        // PostgreSQL folds unquoted names to lower case, so the server reports "plain" and the
        // layer raises it to PLAIN. A quoted name in mixed case has to keep its spelling, which is
        // why "Data" is among them.
        Query q(conn_, QStringLiteral("SELECT 1 AS plain, 2 AS \"Data\", 3 AS \"NOME\" FROM dual"));
        q.open();
        QCOMPARE(q.fieldName(0), QStringLiteral("PLAIN"));
        QCOMPARE(q.fieldName(1), QStringLiteral("Data"));
        QCOMPARE(q.fieldName(2), QStringLiteral("NOME"));
        // Lookup ignores case either way.
        QCOMPARE(q.value(QStringLiteral("data")).toInt(), 2);
        QCOMPARE(q.value(QStringLiteral("Plain")).toInt(), 1);
        // The two ways of asking differ on an unknown column: fieldIndex answers -1, while value
        // throws. Code that wants to probe for a column has to use fieldIndex.
        QCOMPARE(q.fieldIndex(QStringLiteral("missing")), -1);
        QVERIFY_THROWS_EXCEPTION(DbError, q.value(QStringLiteral("missing")));
    }

    void repeatedParameterIsBoundOnce()
    {
        // V occurs three times and in two spellings, yet paramNames lists it once, in order of
        // first appearance. The single value 20 must reach every occurrence: 20 + 1 = 21, 20 * 2 =
        // 40, and 20 > 0 lets the row through.
        Query q(conn_, QStringLiteral("SELECT :V + 1 A, :v * 2 B, :W C FROM dual WHERE :V > 0"));
        QCOMPARE(q.paramNames(), QStringList({QStringLiteral("V"), QStringLiteral("W")}));
        q.bind(QStringLiteral("v"), 20, ParamType::Float);
        q.bind(QStringLiteral("W"), QStringLiteral("x"), ParamType::String);
        q.open();
        QCOMPARE(q.recordCount(), 1);
        QCOMPARE(q.value(QStringLiteral("A")).toDouble(), 21.0);
        QCOMPARE(q.value(QStringLiteral("B")).toDouble(), 40.0);
        QCOMPARE(q.value(QStringLiteral("C")).toString(), QStringLiteral("x"));
    }

    void bindingAnUnknownNameNamesIt()
    {
        Query q(conn_, QStringLiteral("SELECT :A X FROM dual"));
        try {
            // The statement is never opened, so the error must come from bind itself, and its
            // message must hold the name that was not found.
            q.bind(QStringLiteral("ID_LOTE"), 1, ParamType::Integer);
            QFAIL("binding a name the statement lacks must fail");
        } catch (const DbError &e) {
            QVERIFY2(QString::fromUtf8(e.what()).contains(QLatin1String("ID_LOTE")), e.what());
        }
    }

    void unboundParameterIsAnError()
    {
        Query q(conn_, QStringLiteral("SELECT :A X, :B Y FROM dual"));
        // Only A gets a value. Leaving B out is accepted up to this point and must be reported by
        // open, not passed to the server as a null.
        q.bind(QStringLiteral("A"), 1, ParamType::Integer);
        try {
            q.open();
            QFAIL("a parameter without value must fail");
        } catch (const DbError &e) {
            QVERIFY2(QString::fromUtf8(e.what()).contains(QLatin1String("B")), e.what());
        }
    }

    void typedValuesAndNullsBind_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QVariant>("value");
        // The type the server is expected to see for the parameter. An empty string means that the
        // row makes no claim about it.
        QTest::addColumn<QString>("pgType");
        QTest::addColumn<bool>("isNull");
        QTest::newRow("float") << int(ParamType::Float) << QVariant(2.5) << "numeric" << false;
        QTest::newRow("integer") << int(ParamType::Integer) << QVariant(7) << "integer" << false;
        QTest::newRow("string") << int(ParamType::String) << QVariant(QStringLiteral("ação")) << "" << false;
        QTest::newRow("date") << int(ParamType::Date) << QVariant(QDate(2024, 3, 15)) << "date" << false;
        QTest::newRow("date-time") << int(ParamType::DateTime)
                                   << QVariant(QDateTime(QDate(2024, 3, 15), QTime(1, 2, 3)))
                                   << "timestamp without time zone" << false;
        // The driver sends nulls untyped; the server types them from the context.
        QTest::newRow("null float") << int(ParamType::Float) << QVariant() << "" << true;
        QTest::newRow("null date") << int(ParamType::Date) << QVariant() << "" << true;
        // A null QString and an empty one that is not null are different values in Qt, so each has
        // its row. Both must arrive as null, as Oracle treats empty text.
        QTest::newRow("empty text is null") << int(ParamType::String) << QVariant(QString()) << "" << true;
        QTest::newRow("empty text (not null) is null") << int(ParamType::String) << QVariant(QStringLiteral(""))
                                                       << "" << true;
    }
    void typedValuesAndNullsBind()
    {
        QFETCH(int, type);
        QFETCH(QVariant, value);
        QFETCH(QString, pgType);
        QFETCH(bool, isNull);
        // One bound value feeds three columns: the value itself, the type the server gave the
        // parameter, and the server's own view of whether it is null. The last shows what was
        // really sent, whatever the reading side does with it.
        Query q(conn_, QStringLiteral("SELECT :P AS v, CAST(pg_typeof(:P) AS varchar) AS t, "
                                      "CASE WHEN :P IS NULL THEN 1 ELSE 0 END AS n FROM dual"));
        q.bind(QStringLiteral("P"), value, ParamType(type));
        q.open();
        QCOMPARE(q.value(QStringLiteral("N")).toInt(), isNull ? 1 : 0);
        if (!pgType.isEmpty()) QCOMPARE(q.value(QStringLiteral("T")).toString(), pgType);
        if (!isNull) {
            const QVariant got = q.value(QStringLiteral("V"));
            // Compared as dates so that the check does not depend on the text form: a date-time at
            // midnight of the same day would match as well.
            if (ParamType(type) == ParamType::Date)
                QCOMPARE(got.toDate(), value.toDate());
            else
                QCOMPARE(got.toString(), value.toString());
        }
    }

    void typedNullsCompareInContext()
    {
        // The second argument of each COALESCE gives the server a type for the null beside it.
        // Getting 1.5 and 2024-01-02 back shows that both parameters arrived as nulls and that the
        // statement was accepted.
        Query q(conn_, QStringLiteral("SELECT COALESCE(:F, 1.5) F, COALESCE(:D, DATE '2024-01-02') D FROM dual"));
        q.bindNull(QStringLiteral("F"), ParamType::Float);
        q.bindNull(QStringLiteral("D"), ParamType::Date);
        q.open();
        QCOMPARE(q.value(QStringLiteral("F")).toDouble(), 1.5);
        QCOMPARE(q.value(QStringLiteral("D")).toDate(), QDate(2024, 1, 2));
    }

    // A float goes as Oracle's NUMBER does: exact decimal arithmetic, and a
    // key compared with a NUMBER column through the column's index (sent as
    // float8, the column would be cast and its index left unused).
    void floatsGoAsNumbers()
    {
        // In binary floating point 0.1 + 0.2 is 0.30000000000000004 and the comparison would give
        // 0. It gives 1 only if both values are added as decimals.
        Query soma(conn_, QStringLiteral("SELECT CASE WHEN :A + :B = 0.3 THEN 1 ELSE 0 END EXATA FROM dual"));
        soma.bind(QStringLiteral("A"), 0.1, ParamType::Float);
        soma.bind(QStringLiteral("B"), 0.2, ParamType::Float);
        soma.open();
        QCOMPARE(soma.value(QStringLiteral("EXATA")).toInt(), 1);

        // With so few rows the planner would prefer a sequential scan whatever the parameter's
        // type. With that discouraged, the plan shows whether the comparison is able to use the
        // index.
        execNative(conn_, QStringLiteral("SET enable_seqscan = off"));
        Query plano(conn_, QStringLiteral("EXPLAIN SELECT name FROM items WHERE id = :ID"));
        // No row with this id is needed, since EXPLAIN without ANALYZE plans the statement and
        // does not run it.
        plano.bind(QStringLiteral("ID"), 7.0, ParamType::Float);
        plano.open();
        // The setting belongs to the session, which later tests share. It is reset before the
        // check below because a failed check leaves the function at once.
        execNative(conn_, QStringLiteral("RESET enable_seqscan"));
        QString texto;
        // EXPLAIN returns its plan as one row per line. open already stands on the first row, so
        // the loop reads before it advances.
        for (bool ok = !plano.isEmpty(); ok; ok = plano.next()) texto += plano.value(0).toString() + u'\n';
        QVERIFY2(texto.contains(QLatin1String("Index")) && !texto.contains(QLatin1String("double precision")),
                 qPrintable(texto));
    }

    void badValueForTypeIsAnError()
    {
        Query q(conn_, QStringLiteral("SELECT :P X FROM dual"));
        // Both calls must throw in bind, before anything is sent: a value that cannot be converted
        // to the declared type is refused on the caller's side.
        QVERIFY_THROWS_EXCEPTION(DbError, q.bind(QStringLiteral("P"), QStringLiteral("abc"), ParamType::Float));
        QVERIFY_THROWS_EXCEPTION(DbError, q.bind(QStringLiteral("P"), QStringLiteral("x"), ParamType::Date));
    }

    void emptyTextInResultsIsNull()
    {
        // PostgreSQL keeps empty text apart from null, so this checks the reading direction of the
        // rule that typedValuesAndNullsBind checks for parameters.
        Query q(conn_, QStringLiteral("SELECT CAST('' AS varchar) E FROM dual"));
        q.open();
        QVERIFY(q.value(QStringLiteral("E")).isNull());
    }

    void navigation()
    {
        Query q(conn_, QStringLiteral("SELECT g N FROM generate_series(1, 3) g ORDER BY g"));
        q.open();
        QVERIFY(q.isOpen());
        QCOMPARE(q.recordCount(), 3);
        QVERIFY(!q.eof());
        // Right after open the cursor is on the first row; no call to next is needed, and one made
        // here would skip a row.
        QCOMPARE(q.value(0).toInt(), 1);
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toInt(), 2);
        QVERIFY(q.last());
        QCOMPARE(q.value(0).toInt(), 3);
        // Stepping past the last row returns false and sets eof but does not move off the row. A
        // loop therefore has to test the result of next or eof, not the value.
        QVERIFY(!q.next());
        QVERIFY(q.eof());
        QCOMPARE(q.value(0).toInt(), 3); // the last row stays visible past the end
        // Going back to the first row works even after the end was reached, so a result can be
        // read more than once without opening it again.
        QVERIFY(q.first());
        QCOMPARE(q.value(0).toInt(), 1);

        Query empty(conn_, QStringLiteral("SELECT 1 N FROM dual WHERE 1 = 0"));
        empty.open();
        QVERIFY(empty.isEmpty());
        QVERIFY(empty.eof());
        QVERIFY(!empty.first());
        // With no rows, a column that exists reads as null and does not throw. Only an unknown
        // name is an error.
        QVERIFY(empty.value(QStringLiteral("N")).isNull());
    }

    void reopeningRebindsTheSamePreparedStatement()
    {
        Query q(conn_, QStringLiteral("SELECT :X * 10 R FROM dual"));
        // The query is neither closed nor rebuilt between rounds. Each open must use the latest
        // value, giving 10, 20 and 30; a result kept from the first round would show as 10 again.
        for (int i = 1; i <= 3; ++i) {
            q.bind(QStringLiteral("X"), i, ParamType::Integer);
            q.open();
            QCOMPARE(q.value(QStringLiteral("R")).toInt(), i * 10);
        }
    }

    void executeReportsRowsAffected()
    {
        Query ins(conn_, QStringLiteral("INSERT INTO items (id, name) VALUES (:ID, :NAME)"));
        ins.bind(QStringLiteral("ID"), 1, ParamType::Integer);
        ins.bind(QStringLiteral("NAME"), QStringLiteral("um"), ParamType::String);
        ins.execute();
        QCOMPARE(ins.rowsAffected(), 1);
        // Removes the row inserted above, which also leaves items empty. The next test counts on
        // that when it expects 1 row and then 0.
        Query del(conn_, QStringLiteral("DELETE FROM items WHERE id = :ID"));
        del.bind(QStringLiteral("ID"), 1, ParamType::Integer);
        del.execute();
        QCOMPARE(del.rowsAffected(), 1);
    }

    void rolledBackRowsAreGoneAndSequencesAreNotReused()
    {
        conn_.startTransaction();
        QVERIFY(conn_.inTransaction());
        Query next(conn_, QStringLiteral("SELECT nextval('sq_items') S FROM dual"));
        next.open();
        const double drawn = next.value(QStringLiteral("S")).toDouble();
        Query ins(conn_, QStringLiteral("INSERT INTO items (id, name) VALUES (:ID, 'rolled back')"));
        ins.bind(QStringLiteral("ID"), drawn, ParamType::Float);
        ins.execute();
        // The row is not committed yet, but the count runs in the same session and so sees it.
        QCOMPARE(countRows(QStringLiteral("items")), 1);
        conn_.rollback();
        QVERIFY(!conn_.inTransaction());
        QCOMPARE(countRows(QStringLiteral("items")), 0);
        // PostgreSQL does not undo nextval on rollback, so the second draw must be higher: if the
        // first gave 1, this one gives 2 or more. Numbers may be skipped but do not come back.
        next.open();
        QVERIFY(next.value(QStringLiteral("S")).toDouble() > drawn);

        conn_.startTransaction();
        // This row is committed and stays in items, so later tests work with ids of their own and
        // filter by them instead of counting the whole table.
        ins.bind(QStringLiteral("ID"), 100, ParamType::Float);
        ins.execute();
        conn_.commit();
        QCOMPARE(countRows(QStringLiteral("items")), 1);
    }

    void restartRollsBackWhatIsOpen()
    {
        conn_.startTransaction();
        execNative(conn_, QStringLiteral("INSERT INTO items VALUES (200, 'lost')"));
        // Rolls back the open transaction, which drops row 200, and starts a new one at once. The
        // commit below therefore covers only row 201.
        conn_.restartTransaction();
        QVERIFY(conn_.inTransaction());
        execNative(conn_, QStringLiteral("INSERT INTO items VALUES (201, 'kept')"));
        conn_.commit();
        Query q(conn_, QStringLiteral("SELECT id FROM items WHERE id >= 200"));
        q.open();
        QCOMPARE(q.recordCount(), 1);
        QCOMPARE(q.value(0).toInt(), 201);
        // Starting twice is a fault of the caller.
        conn_.startTransaction();
        QVERIFY_THROWS_EXCEPTION(DbError, conn_.startTransaction());
        // The refused second start leaves the first transaction open, so it still has to be ended
        // before conn_ goes on to the next test.
        conn_.rollback();
    }

    // Oracle undoes only a failing statement; the transaction goes on and
    // commits what ran before and after it. On the stand-in that is the
    // driver's statement-level rollback, which the connection text pins.
    void failedStatementKeepsTheEarlierOnes_data()
    {
        QTest::addColumn<QString>("protocol");   // added to the connection text; empty: as built
        QTest::addColumn<QString>("failing");
        QTest::addColumn<bool>("direct");        // through Connection::execute, not a Query
        QTest::addColumn<QList<int>>("kept");
        const QString duplicate = QStringLiteral("INSERT INTO items (id, name) VALUES (301, 'again')");
        const QString syntax = QStringLiteral("UPDATE items SET name = 'z' WHERE id = = 1");
        const QList<int> both{301, 302};
        // The failing statement repeats id 301, which the test has just inserted in the same
        // transaction. Both that row and 302, inserted afterwards, must survive.
        QTest::newRow("duplicate key") << QString() << duplicate << false << both;
        QTest::newRow("division by zero") << QString() << QStringLiteral("UPDATE items SET name = 'y' WHERE id = 1 / 0")
                                          << false << both;
        QTest::newRow("missing table") << QString() << QStringLiteral("DELETE FROM no_such_table") << false << both;
        QTest::newRow("duplicate key, executed") << QString() << duplicate << true << both;
        // What the pin is for: the driver's other levels lose the earlier insert.
        QTest::newRow("transaction level (7.4-1)") << QStringLiteral("7.4-1") << duplicate << false << QList<int>{302};
        // Nothing is undone after the error, so the server refuses everything up to the rollback.
        // The insert of 302 fails too and no row is left.
        QTest::newRow("no rollback (7.4-0)") << QStringLiteral("7.4-0") << duplicate << false << QList<int>{};
        // The price of one round trip per statement: the driver sends its
        // savepoint in the statement's own message, and a statement that
        // does not parse takes that message down, so the savepoint of the
        // statement before it is the one rolled back to. A statement prepared
        // on the server keeps the earlier ones. Every statement the module
        // runs in a transaction is parsed by the server in the catalog test.
        QTest::newRow("syntax error, one round trip") << QString() << syntax << false << QList<int>{302};
        QTest::newRow("syntax error, one round trip, executed") << QString() << syntax << true << QList<int>{302};
        QTest::newRow("syntax error, prepared on the server")
            << QStringLiteral("7.4-2;UseServerSidePrepare=1") << syntax << false << both;
    }
    void failedStatementKeepsTheEarlierOnes()
    {
        QFETCH(QString, protocol);
        QFETCH(QString, failing);
        QFETCH(bool, direct);
        QFETCH(QList<int>, kept);
        // Rows kept by the previous data row were really committed, and without this the insert of
        // 301 would hit the primary key.
        execNative(conn_, QStringLiteral("DELETE FROM items WHERE id BETWEEN 300 AND 399"));
        QString text = rastro::test::odbcText();
        // Earlier values of both settings are taken out first, so that the one under test is not
        // given twice with different values. A row with an empty protocol uses the connection text
        // unchanged.
        if (!protocol.isEmpty())
            text = text.remove(QRegularExpression(QStringLiteral(";(Protocol|UseServerSidePrepare)=[^;]*"))) +
                   QStringLiteral(";Protocol=") + protocol;
        Connection c;
        c.open(text, rastro::test::dbUser(), rastro::test::dbPassword());
        // Built once and run both before and after the failure, so the test also shows that a
        // query outlives an error raised by another statement on its connection.
        Query ins(c, QStringLiteral("INSERT INTO items (id, name) VALUES (:ID, 'kept')"));
        c.startTransaction();
        ins.bind(QStringLiteral("ID"), 301, ParamType::Integer);
        ins.execute();
        if (direct)
            QVERIFY_THROWS_EXCEPTION(DbError, c.execute(failing));
        else
            QVERIFY_THROWS_EXCEPTION(DbError, Query(c, failing).execute());
        ins.bind(QStringLiteral("ID"), 302, ParamType::Integer);
        // Either step may throw under 7.4-0. For the other rows a failure here is not hidden: the
        // rollback leaves fewer ids than expected and the final comparison fails.
        try {
            ins.execute();
            c.commit();
        } catch (const DbError &) {
            c.rollback();   // 7.4-0: the transaction is aborted
        }
        // Read through conn_, a different session, so only rows that were truly committed are
        // counted.
        Query rows(conn_, QStringLiteral("SELECT id FROM items WHERE id BETWEEN 300 AND 399 ORDER BY id"));
        rows.open();
        QList<int> got;
        // first returns false on an empty result, so the list stays empty and matches the row that
        // expects no ids.
        for (bool more = rows.first(); more; more = rows.next()) got << rows.value(0).toInt();
        QCOMPARE(got, kept);
    }

    // Checked at commit: the commit fails and the server ends the transaction.
    void failedCommitLeavesNoTransaction()
    {
        // INITIALLY DEFERRED puts off the check of the parent until commit. An insert with a
        // missing parent then succeeds, which gives a commit that fails although every statement
        // before it worked.
        execNative(conn_, QStringLiteral(
            "CREATE TABLE public.parents (id numeric(8) PRIMARY KEY);"
            "CREATE TABLE public.children (id numeric(8) PRIMARY KEY,"
            " parent numeric(8) REFERENCES public.parents DEFERRABLE INITIALLY DEFERRED)"));
        Connection c;
        rastro::test::openTestDatabase(c);
        c.startTransaction();
        c.execute(QStringLiteral("INSERT INTO children VALUES (1, 99)"));
        try {
            c.commit();
            QFAIL("the deferred constraint must fail the commit");
        } catch (const DbError &e) {
            QVERIFY2(QString::fromUtf8(e.what()).contains(QLatin1String("foreign key")), e.what());
        }
        // The state has to be cleared even though commit threw; otherwise the startTransaction
        // further down would be refused as a second start.
        QVERIFY(!c.inTransaction());
        // Outside a transaction a statement is committed at once: another
        // session sees it while this one stays open.
        c.execute(QStringLiteral("INSERT INTO parents VALUES (1)"));
        Query parents(conn_, QStringLiteral("SELECT COUNT(*) N FROM parents"));
        parents.open();
        QCOMPARE(parents.value(0).toInt(), 1);
        // The next transaction starts and commits.
        c.startTransaction();
        // Its parent is the row 1 that was committed just before, so the deferred check passes
        // this time. Child 1 went with the failed commit, and only id 2 remains.
        c.execute(QStringLiteral("INSERT INTO children VALUES (2, 1)"));
        c.commit();
        Query children(conn_, QStringLiteral("SELECT id FROM children"));
        children.open();
        QCOMPARE(children.recordCount(), 1);
        QCOMPARE(children.value(0).toInt(), 2);
    }

    void databaseErrorCarriesTheServerText()
    {
        Query q(conn_, QStringLiteral("SELECT * FROM no_such_table"));
        try {
            q.open();
            QFAIL("must fail");
        } catch (const DbError &e) {
            QVERIFY2(QString::fromUtf8(e.what()).contains(QLatin1String("no_such_table")), e.what());
        }
    }

    void droppedConnectionIsAnErrorNotACrash()
    {
        Connection victim;
        rastro::test::openTestDatabase(victim);
        // The session has to tell its own backend number while it is still alive; conn_ then uses
        // that number to end it.
        Query pid(victim, QStringLiteral("SELECT pg_backend_pid() P FROM dual"));
        pid.open();
        const int backend = pid.value(QStringLiteral("P")).toInt();
        QVERIFY(endBackend(backend));
        QVERIFY_THROWS_EXCEPTION(DbError, pid.open());
        // A query that was opened before the loss and one created after it must both fail. The
        // constructor stands outside the check, so creating a query on a lost connection must not
        // throw; open reports the error.
        Query other(victim, QStringLiteral("SELECT 1 X FROM dual"));
        QVERIFY_THROWS_EXCEPTION(DbError, other.open());
    }

    // The driver forgets a transaction whose session it lost and would
    // report the commit of nothing as a success.
    void commitAfterALostSessionFails()
    {
        Connection victim;
        rastro::test::openTestDatabase(victim);
        // Asked before the transaction starts; the number stays valid because a session keeps its
        // backend for its whole life.
        Query pid(victim, QStringLiteral("SELECT pg_backend_pid() P FROM dual"));
        pid.open();
        victim.startTransaction();
        victim.execute(QStringLiteral("INSERT INTO items VALUES (7001, 'lost')"));
        QVERIFY(endBackend(pid.value(QStringLiteral("P")).toInt()));
        // A caller that swallows this error still must not see a commit.
        QVERIFY_THROWS_EXCEPTION(DbError, victim.execute(QStringLiteral("INSERT INTO items VALUES (7002, 'lost')")));
        try {
            victim.commit();
            QFAIL("a commit on a lost session must fail");
        } catch (const DbError &e) {
            // The text must speak of the loss, so that the caller can tell it from a commit the
            // server refused, as with the deferred constraint above.
            QVERIFY2(QString::fromUtf8(e.what()).contains(QLatin1String("lost")), e.what());
        }
        QVERIFY(!victim.inTransaction());
        // The last word is the server's: neither the row sent before the loss nor the one tried
        // after it may be there.
        QCOMPARE(countRows(QStringLiteral("items WHERE id IN (7001, 7002)")), 0);
    }

    void failedConnectionGivesTheDriverText_data()
    {
        QTest::addColumn<QString>("database");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("expected");
        QTest::newRow("wrong password") << rastro::test::odbcText() << "not-the-password" << "password";
        // Fails while the driver is being looked up, before any server is contacted, so this text
        // comes from the driver manager.
        QTest::newRow("unknown driver") << "DRIVER={No Such Driver};SERVER=127.0.0.1" << "s3cr3t-Pw" << "No Such Driver";
        QTest::newRow("unknown database")
            << rastro::test::odbcText().replace(qEnvironmentVariable("RASTRO_TEST_DB"), QStringLiteral("no_db_here"))
            << rastro::test::dbPassword() << "no_db_here";
    }
    void failedConnectionGivesTheDriverText()
    {
        QFETCH(QString, database);
        QFETCH(QString, password);
        QFETCH(QString, expected);
        Connection c;
        try {
            c.open(database, rastro::test::dbUser(), password);
            QFAIL("must not connect");
        } catch (const DbError &e) {
            const QString text = QString::fromUtf8(e.what());
            QVERIFY2(text.contains(expected, Qt::CaseInsensitive), e.what());
            // Error texts can end up in logs or on screen, so the password given to open must not
            // appear in them on any of the failure paths above.
            QVERIFY2(!text.contains(password), "the password must not be shown");
        }
        QVERIFY(!c.isOpen());
    }

    void statementsWithoutAnOpenConnectionFail()
    {
        Connection closed;
        // A query may be created on a connection that was never opened. The error comes only when
        // it is opened, so the order of construction is free.
        Query q(closed, QStringLiteral("SELECT 1 X FROM dual"));
        QVERIFY_THROWS_EXCEPTION(DbError, q.open());
    }

    void registeredByQtName()
    {
        QCOMPARE(Connection::registered(conn_.qtName()), &conn_);
        Connection c(QStringLiteral("named-for-lookup"));
        // The name is known to the object but not yet registered: only open enters it and close
        // takes it out again. The pointer found by the lookup refers to the caller's own object,
        // here a local, and is not to be kept beyond close.
        QVERIFY(Connection::registered(QStringLiteral("named-for-lookup")) == nullptr);
        rastro::test::openTestDatabase(c);
        QCOMPARE(Connection::registered(QStringLiteral("named-for-lookup")), &c);
        c.close();
        QVERIFY(Connection::registered(QStringLiteral("named-for-lookup")) == nullptr);
    }
};

// The guiless form creates a QCoreApplication, so the tests run without a display. The moc file is
// included below because the Q_OBJECT class is declared in a source file and not in a header.
QTEST_GUILESS_MAIN(TestQuery)
#include "tst_query.moc"
