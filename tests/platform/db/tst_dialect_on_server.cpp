// Oracle statements, translated, against a small schema on the stand-in
// server: they must give the rows Oracle would give.

#include "platform/db/query.h"
#include "tests/support/test_database.h"

#include <QtTest>

using namespace rastro::db;
using rastro::test::execNative;

// Runs Oracle text through Query and compares the rows that come back, so the translation and the
// server's own behaviour are tested together. initTestCase() opens one connection and builds a
// small schema; the test methods then send their statements over it, mostly through rows(), which
// flattens a result into text lines. QtTest calls the slots in the order they are declared, and
// nothing resets the tables between them. A test that writes therefore changes what later ones
// read: the block test adds a REGISTRO row that would spoil the full listing in the DECODE test if
// it ran first.
class TestDialectOnServer : public QObject {
    Q_OBJECT

private:
    // Opened in initTestCase() and shared by all the slots, including whatever transaction state a
    // test leaves on it.
    Connection conn_;

    // Rows as "a|b|c" lines, nulls as "~", in result order.
    QStringList rows(const QString &sql, const QList<QPair<QString, QVariant>> &params = {})
    {
        Query q(conn_, sql);
        // A QString goes as String and anything else as Float, so numbers are passed as doubles; a
        // date would also be bound as Float.
        for (const auto &p : params)
            q.bind(p.first, p.second,
                   p.second.metaType().id() == QMetaType::QString ? ParamType::String : ParamType::Float);
        q.open();
        QStringList out;
        // With no rows eof() holds at once and the list stays empty, which is how the ROWNUM test
        // recognises an empty result.
        for (q.first(); !q.eof(); q.next()) {
            QStringList cells;
            // A null converted with toString() would look like an empty text, so it gets its own
            // mark; the concatenation tests depend on telling the two apart.
            for (int i = 0; i < q.fieldCount(); ++i)
                cells << (q.value(i).isNull() ? QStringLiteral("~") : q.value(i).toString());
            out << cells.join(u'|');
        }
        return out;
    }

private slots:
    // QtTest runs this before the test slots. Names are unquoted, so PostgreSQL stores them in
    // lower case and KORVA_T in the statements finds them.
    void initTestCase()
    {
        rastro::test::openTestDatabase(conn_);
        // No foreign keys are declared, which lets lot 40 point to destination 99. The routines
        // are named package, two underscores, routine, because that is the name the translation
        // gives a call such as PKG_LOTE.TOTAL.
        execNative(conn_, QStringLiteral(
            "CREATE SCHEMA korva_t;"
            "CREATE TABLE korva_t.destino (id numeric(8) PRIMARY KEY, sigla varchar(10), ativo numeric(1));"
            "CREATE TABLE korva_t.lote (id numeric(8) PRIMARY KEY, numero varchar(10), id_destino numeric(8),"
            "  sequencia numeric(4));"
            "CREATE TABLE korva_t.curral (id_lote numeric(8), nome varchar(10), quantidade numeric(8));"
            "CREATE TABLE korva_t.registro (id numeric(10) PRIMARY KEY, id_lote numeric(8), sexo varchar(1));"
            "CREATE SEQUENCE korva_t.sq_registro;"
            "INSERT INTO korva_t.destino VALUES (1, 'UE', 1), (2, 'CHINA', 0), (3, 'LISTA', NULL);"
            "INSERT INTO korva_t.lote VALUES (10, 'L10', 1, 1), (20, 'L20', 2, 2), (30, 'L30', NULL, 3),"
            "  (40, 'L40', 99, 4);"
            "INSERT INTO korva_t.curral VALUES (10, 'C1', 5), (10, 'C2', 7), (20, 'C3', 4);"
            "INSERT INTO korva_t.registro VALUES (1, 10, 'M'), (2, 10, 'F'), (3, 10, NULL), (4, 20, 'M');"
            "CREATE FUNCTION korva_t.pkg_lote__total(p double precision) RETURNS numeric LANGUAGE sql AS"
            "  $$ SELECT SUM(quantidade) FROM korva_t.curral WHERE id_lote = p $$;"
            "CREATE FUNCTION korva_t.pkg_lote__contagem() RETURNS numeric LANGUAGE sql AS"
            "  $$ SELECT COUNT(*) FROM korva_t.lote $$;"
            "CREATE TABLE korva_t.empresa (codigo numeric(4));"
            "CREATE PROCEDURE korva_t.pkg_sessao__marca(p double precision) LANGUAGE sql AS"
            "  $$ INSERT INTO korva_t.empresa VALUES (p) $$;"));
    }

    // Covers a null key and a key without a match; an inner join would give just L10 and L20.
    void outerJoinKeepsRowsWhoseOptionalSideIsMissing()
    {
        // Lot 30 has no destination, lot 40 one that does not exist.
        QCOMPARE(rows(QStringLiteral(
                     "SELECT L.NUMERO, D.SIGLA FROM KORVA_T.LOTE L, KORVA_T.DESTINO D "
                     "WHERE L.ID_DESTINO = D.ID (+) ORDER BY L.ID")),
                 QStringList({"L10|UE", "L20|CHINA", "L30|~", "L40|~"}));
    }

    void plusConditionAgainstAConstantStaysAJoinCondition()
    {
        // Oracle: the inactive destination is simply not joined; its lot stays.
        QCOMPARE(rows(QStringLiteral(
                     "SELECT L.NUMERO, D.SIGLA FROM KORVA_T.LOTE L, KORVA_T.DESTINO D "
                     "WHERE L.ID_DESTINO = D.ID (+) AND D.ATIVO (+) = 1 ORDER BY L.ID")),
                 QStringList({"L10|UE", "L20|~", "L30|~", "L40|~"}));
        // The same with a bound value. Only CHINA has ATIVO 0, so L20 alone finds its destination;
        // tested in the WHERE instead, the condition would remove the other three lots.
        QCOMPARE(rows(QStringLiteral(
                          "SELECT L.NUMERO, D.SIGLA FROM KORVA_T.LOTE L, KORVA_T.DESTINO D "
                          "WHERE L.ID_DESTINO = D.ID (+) AND D.ATIVO (+) = :ATIVO ORDER BY L.ID"),
                      {{QStringLiteral("ATIVO"), 0.0}}),
                 QStringList({"L10|~", "L20|CHINA", "L30|~", "L40|~"}));
    }

    void innerConditionsStillFilter()
    {
        // L.ID = :ID carries no (+) and must stay in the WHERE. Moved into the ON of the outer
        // join it would no longer remove lot 20, whose CURRAL row C3 would then appear.
        QCOMPARE(rows(QStringLiteral(
                     "SELECT L.NUMERO, D.SIGLA, C.NOME FROM KORVA_T.LOTE L, KORVA_T.DESTINO D, KORVA_T.CURRAL C "
                     "WHERE C.ID_LOTE = L.ID AND L.ID_DESTINO = D.ID (+) AND L.ID = :ID ORDER BY C.NOME"),
                      {{QStringLiteral("ID"), 10.0}}),
                 QStringList({"L10|UE|C1", "L10|UE|C2"}));
    }

    void nestedLevelsKeepTheirOwnJoins()
    {
        // Both levels have an outer join. L10 has C1 and C2, and the join condition rejects C2,
        // leaving C1. As a WHERE condition, NOME <> 'C2' would be unknown for the null NOME of L30
        // and L40 and drop them.
        QCOMPARE(rows(QStringLiteral(
                     "SELECT V.NUMERO, V.SIGLA, X.NOME FROM ("
                     "  SELECT L.ID, L.NUMERO, D.SIGLA FROM KORVA_T.LOTE L, KORVA_T.DESTINO D"
                     "   WHERE L.ID_DESTINO = D.ID (+)) V, KORVA_T.CURRAL X "
                     "WHERE X.ID_LOTE (+) = V.ID AND X.NOME (+) <> 'C2' ORDER BY V.ID")),
                 QStringList({"L10|UE|C1", "L20|CHINA|C3", "L30|~|~", "L40|~|~"}));
        // A sub-query in FROM without an alias, as Oracle allows.
        QCOMPARE(rows(QStringLiteral(
                     "SELECT COUNT(*) N FROM (SELECT L.ID FROM KORVA_T.LOTE L, KORVA_T.DESTINO D "
                     "WHERE L.ID_DESTINO = D.ID (+))")),
                 QStringList({"4"}));
    }

    void scalarSubqueryLevelsJoinOnTheirOwn()
    {
        // The sub-query refers to L of the outer level while its own join is rewritten separately.
        // MAX makes it return one row for each lot, null when there is no destination.
        QCOMPARE(rows(QStringLiteral(
                     "SELECT L.NUMERO, (SELECT MAX(D.SIGLA) FROM KORVA_T.DESTINO D, KORVA_T.LOTE L2"
                     "   WHERE L2.ID_DESTINO = D.ID (+) AND L2.ID = L.ID) S FROM KORVA_T.LOTE L ORDER BY L.ID")),
                 QStringList({"L10|UE", "L20|CHINA", "L30|~", "L40|~"}));
    }

    void decodeMatchesNullAgainstNull()
    {
        // Row 3 has a null SEXO and must reach the NULL pair, not the default 'outro'. The second
        // DECODE has no default, so 'F' and null both give null.
        QCOMPARE(rows(QStringLiteral(
                     "SELECT R.ID, DECODE(R.SEXO, 'M', 'Macho', 'F', 'Fêmea', NULL, 'sem sexo', 'outro') S, "
                     "DECODE(R.SEXO, 'M', 1) N FROM KORVA_T.REGISTRO R ORDER BY R.ID")),
                 QStringList({"1|Macho|1", "2|Fêmea|~", "3|sem sexo|~", "4|Macho|1"}));
        // Rows 1 and 4 count 1 each; 'F' and null take the default 0, so the sum is 2.
        QCOMPARE(rows(QStringLiteral("SELECT SUM(DECODE(R.SEXO, 'M', 1, 0)) M FROM KORVA_T.REGISTRO R")),
                 QStringList({"2"}));
    }

    void nvlOfANumberAndAnIntegerLiteral()
    {
        // The columns are numeric and the literal an integer, and both must fit one COALESCE. L10
        // has a largest QUANTIDADE of 7, giving 8; L30 has neither a destination nor a CURRAL row,
        // giving 0 and 0 + 1.
        QCOMPARE(rows(QStringLiteral(
                     "SELECT L.NUMERO, NVL(L.ID_DESTINO, 0) D, NVL(MAX(C.QUANTIDADE), 0) + 1 Q "
                     "FROM KORVA_T.LOTE L, KORVA_T.CURRAL C WHERE C.ID_LOTE (+) = L.ID "
                     "GROUP BY L.NUMERO, L.ID_DESTINO ORDER BY L.NUMERO")),
                 QStringList({"L10|1|8", "L20|2|5", "L30|0|1", "L40|99|1"}));
    }

    void rownumOneReturnsOneRow()
    {
        // The inner level sorts by SEQUENCIA downwards and the outer one keeps the first row: L40,
        // with 4.
        QCOMPARE(rows(QStringLiteral(
                     "SELECT T.* FROM (SELECT L.NUMERO FROM KORVA_T.LOTE L ORDER BY L.SEQUENCIA DESC) T "
                     "WHERE ROWNUM = 1")),
                 QStringList({"L40"}));
        // No row has lot 99, so the limit has nothing to return and the list is empty.
        QCOMPARE(rows(QStringLiteral("SELECT R.ID FROM KORVA_T.REGISTRO R WHERE R.ID_LOTE = 99 AND ROWNUM = 1")),
                 QStringList());
    }

    void packageRoutinesWithAndWithoutParentheses()
    {
        // TOTAL adds 5 and 7 for lot 10. CONTAGEM stands without parentheses, as Oracle allows,
        // and must still be called as a function; it counts the four lots.
        QCOMPARE(rows(QStringLiteral("SELECT KORVA_T.PKG_LOTE.TOTAL(:L) T, KORVA_T.PKG_LOTE.CONTAGEM N FROM DUAL"),
                      {{QStringLiteral("L"), 10.0}}),
                 QStringList({"12|4"}));
        // The block becomes a CALL, which gives no rows, so it is executed rather than opened. Its
        // effect is read back from EMPRESA, which starts empty.
        Query call(conn_, QStringLiteral("BEGIN KORVA_T.PKG_SESSAO.MARCA(:EMPRESA); END;"));
        call.bind(QStringLiteral("EMPRESA"), 7, ParamType::Float);
        call.execute();
        QCOMPARE(rows(QStringLiteral("SELECT CODIGO FROM KORVA_T.EMPRESA")), QStringList({"7"}));
    }

    void sequenceNextval()
    {
        // The starting value is left open; what counts is that both spellings reach the same
        // sequence, so the second value is one above the first.
        const QStringList a = rows(QStringLiteral("SELECT KORVA_T.SQ_REGISTRO.NEXTVAL S FROM DUAL"));
        const QStringList b = rows(QStringLiteral("SELECT korva_t.sq_registro.nextval S FROM DUAL"));
        QCOMPARE(b.first().toInt(), a.first().toInt() + 1);
    }

    void dmlBlockWithCommitCommitsTheOpenTransaction()
    {
        // Opens the transaction that the COMMIT inside the block has to end; without it the
        // inTransaction() check below would prove nothing.
        conn_.startTransaction();
        Query ins(conn_, QStringLiteral("BEGIN INSERT INTO KORVA_T.REGISTRO (ID, ID_LOTE, SEXO) "
                                        "VALUES (:ID, 30, 'F'); COMMIT; END;"));
        // 50 is clear of the ids 1 to 4 inserted at the start, as ID is the primary key.
        ins.bind(QStringLiteral("ID"), 50, ParamType::Float);
        ins.execute();
        QVERIFY(!conn_.inTransaction());
        QCOMPARE(rows(QStringLiteral("SELECT COUNT(*) N FROM KORVA_T.REGISTRO WHERE ID = 50")), QStringList({"1"}));
    }

    // PostgreSQL's built-in || gives null as soon as one side is null, while Oracle treats null as
    // empty text and gives null only when both sides are. The translation leaves || as it is, so
    // these rows test the operators the server applies.
    void concatenationFollowsOracleWithNulls_data()
    {
        QTest::addColumn<QString>("expression");
        QTest::addColumn<int>("lot");   // lot 30 has no destination: D's columns are null
        QTest::addColumn<QString>("expected");
        QTest::newRow("text || null") << "'a' || NULL" << 10 << "a";
        QTest::newRow("null || text") << "NULL || 'b'" << 10 << "b";
        QTest::newRow("null || null") << "NULL || NULL" << 10 << "~";
        // Numbers must turn into text without padding or decimals: SEQUENCIA 1 gives "1 - L10".
        QTest::newRow("number || text") << "L.SEQUENCIA || ' - ' || L.NUMERO" << 10 << "1 - L10";
        QTest::newRow("text || number") << "'lote ' || L.ID" << 10 << "lote 10";
        QTest::newRow("number || null") << "L.ID || NULL" << 10 << "10";
        QTest::newRow("null column || text") << "D.SIGLA || '/' || L.NUMERO" << 30 << "/L30";
        QTest::newRow("null number || text") << "D.ATIVO || 'x'" << 30 << "x";
        QTest::newRow("null column || null column") << "D.SIGLA || D.ATIVO" << 30 << "~";
    }
    void concatenationFollowsOracleWithNulls()
    {
        QFETCH(QString, expression);
        QFETCH(int, lot);
        QFETCH(QString, expected);
        // The two arg() calls run one after the other, so a %1 or %2 inside an expression would be
        // filled in by the second. Both ids are primary keys and the join is outer, so exactly one
        // row comes back for either lot.
        QCOMPARE(rows(QStringLiteral("SELECT %1 X FROM KORVA_T.LOTE L, KORVA_T.DESTINO D "
                                     "WHERE L.ID_DESTINO = D.ID (+) AND L.ID = %2")
                          .arg(expression)
                          .arg(lot)),
                 QStringList({expected}));
    }

    void listaggJoinsInItsOrder_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QStringList>("linhas");
        // As an aggregate: ordered inside, per group; numbers become text.
        QTest::newRow("aggregate") << "SELECT C.ID_LOTE, LISTAGG(C.NOME, ',') WITHIN GROUP (ORDER BY C.NOME DESC) N, "
                                      "LISTAGG(C.QUANTIDADE, '+') WITHIN GROUP (ORDER BY C.QUANTIDADE) Q "
                                      "FROM KORVA_T.CURRAL C GROUP BY C.ID_LOTE ORDER BY C.ID_LOTE"
                                   << QStringList({"10|C2,C1|5+7", "20|C3|4"});
        // No separator: the values side by side, as Oracle's default.
        QTest::newRow("no separator") << "SELECT LISTAGG(C.NOME) WITHIN GROUP (ORDER BY C.NOME) N FROM KORVA_T.CURRAL C"
                                      << QStringList({"C1C2C3"});
        // As a window function over every row: the same text on each, in the
        // order asked, whatever order the rows come in.
        QTest::newRow("over all rows") << "SELECT C.NOME, LISTAGG(C.NOME, ',') WITHIN GROUP (ORDER BY C.QUANTIDADE DESC) "
                                          "OVER () N FROM KORVA_T.CURRAL C ORDER BY C.NOME"
                                       << QStringList({"C1|C2,C1,C3", "C2|C2,C1,C3", "C3|C2,C1,C3"});
        // The text is built per lot: C1 and C2 share lot 10 and both show C1/C2, while C3 is alone
        // in lot 20.
        QTest::newRow("over a partition")
            << "SELECT C.NOME, LISTAGG(C.NOME, '/') WITHIN GROUP (ORDER BY C.NOME) OVER (PARTITION BY C.ID_LOTE) N "
               "FROM KORVA_T.CURRAL C ORDER BY C.NOME"
            << QStringList({"C1|C1/C2", "C2|C1/C2", "C3|C3"});
    }

    void listaggJoinsInItsOrder()
    {
        QFETCH(QString, sql);
        QFETCH(QStringList, linhas);
        QCOMPARE(rows(sql), linhas);
    }

    void listaggWithoutItsOrderIsAClearError()
    {
        // Built outside the try, so the DbError is expected from open(); one thrown by the
        // constructor would escape and fail the test.
        Query q(conn_, QStringLiteral("SELECT LISTAGG(C.NOME, ',') N FROM KORVA_T.CURRAL C"));
        try {
            q.open();
            QFAIL("must fail");
        } catch (const DbError &e) {
            QVERIFY2(QString::fromUtf8(e.what()).contains(QLatin1String("WITHIN GROUP")), e.what());
        }
    }

    void divisionIsExactAsInOracle()
    {
        // PostgreSQL divides integers to an integer, so 30 / 12 would give 2 and 4 / 8 would give
        // 0. 7 / 7 checks that a whole result shows no trailing zeros.
        QCOMPARE(rows(QStringLiteral("SELECT 30 / 12 A, COUNT(*) / 8 B, 7 / 7 C FROM KORVA_T.LOTE")),
                 QStringList({"2.5|0.5|1"}));
    }

    void sysdateFollowsTheServerClockShift()
    {
        // Taken before the query, so the server time can lie slightly after it but, apart from the
        // shift, hardly before.
        const QDateTime now = QDateTime::currentDateTime();
        execNative(conn_, QStringLiteral("UPDATE standin.settings SET clock_shift = interval '-3 hours'"));
        Query q(conn_, QStringLiteral("SELECT SYSDATE \"Data\", TRUNC(SYSDATE) D FROM DUAL"));
        q.open();
        // Put back before the first check, because a failing check leaves the method at once and
        // later tests would run with the shifted clock.
        execNative(conn_, QStringLiteral("UPDATE standin.settings SET clock_shift = interval '0'"));
        const QDateTime server = q.value(QStringLiteral("Data")).toDateTime();
        // Two seconds leave room for the dropped fraction and the time the statements take.
        QVERIFY2(qAbs(server.secsTo(now.addSecs(-3 * 3600))) <= 2, qPrintable(server.toString(Qt::ISODate)));
        QCOMPARE(server.time().msec(), 0);
        QCOMPARE(q.fieldKind(QStringLiteral("Data")), FieldKind::DateTime);
        // The day comes from the shifted time, not from now: at 01:00 local time, three hours back
        // is already the day before.
        QCOMPARE(q.value(QStringLiteral("D")).toDateTime(), QDateTime(server.date(), QTime(0, 0)));
    }

    void untranslatableStatementIsAClearError()
    {
        // The translation refuses ROWID; here the refusal must reach the caller of open() as a
        // DbError that still names the construct.
        Query q(conn_, QStringLiteral("SELECT ROWID FROM KORVA_T.LOTE"));
        try {
            q.open();
            QFAIL("must fail");
        } catch (const DbError &e) {
            QVERIFY2(QString::fromUtf8(e.what()).contains(QLatin1String("ROWID")), e.what());
        }
    }
};

// Creates a QCoreApplication around the tests, without any GUI.
QTEST_GUILESS_MAIN(TestDialectOnServer)
#include "tst_dialect_on_server.moc"
