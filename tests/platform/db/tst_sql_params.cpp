// Parameter names and the driver's positional form; column kinds.

#include "platform/db/sql_params.h"
#include "platform/db/type_mapping.h"

#include <QtTest>

using namespace rastro::db;

// Exercises two independent pieces of the database layer as input and output tables: the rewriting
// of named SQL parameters into ? or $n markers, and the choice of a column's value kind with the
// conversion into it. Qt Test runs each function ending in _data first and then calls its partner
// once per row, with QFETCH picking up the columns by name. No state is kept between tests, so a
// new case is usually just another row.
class TestSqlParams : public QObject {
    Q_OBJECT

private slots:
    void positional_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<QStringList>("positions");
        QTest::addColumn<QStringList>("names");
        // The two lists differ on purpose: positions holds upper-cased names, names keeps the
        // spelling of the text, so :b_2 appears as B_2 in one and b_2 in the other.
        QTest::newRow("plain") << "SELECT * FROM T WHERE A = :A AND B = :b_2"
                               << "SELECT * FROM T WHERE A = ? AND B = ?"
                               << QStringList{"A", "B_2"} << QStringList{"A", "b_2"};
        // Positions has one entry per ?, so the repeated parameter is listed twice and its value
        // can be bound twice. Names has one entry per distinct parameter, in the spelling seen
        // first: Id, not ID.
        QTest::newRow("repeated, case ignored") << "SELECT :Id, :ID, :x FROM dual"
                                                << "SELECT ?, ?, ? FROM dual"
                                                << QStringList{"ID", "ID", "X"} << QStringList{"Id", "x"};
        QTest::newRow("numeric name") << "WHERE K = :1" << "WHERE K = ?" << QStringList{"1"} << QStringList{"1"};
        // The doubled quote belongs to the literal, so :B is still text and the sole marker is for
        // :C.
        QTest::newRow("inside strings") << "SELECT ':A', 'it''s :B', :C FROM dual"
                                        << "SELECT ':A', 'it''s :B', ? FROM dual"
                                        << QStringList{"C"} << QStringList{"C"};
        QTest::newRow("quoted identifier") << "SELECT 1 \":X\" FROM dual WHERE :Y = 1"
                                           << "SELECT 1 \":X\" FROM dual WHERE ? = 1"
                                           << QStringList{"Y"} << QStringList{"Y"};
        // The line break ends the -- comment. What follows is scanned again, first a block comment
        // to skip and then :D, a real parameter.
        QTest::newRow("comments") << "SELECT :A -- :B\n, /* :C */ :D FROM dual"
                                  << "SELECT ? -- :B\n, /* :C */ ? FROM dual"
                                  << QStringList{"A", "D"} << QStringList{"A", "D"};
        // Neither :: nor := starts a parameter; taking the second colon of the cast as one would
        // turn the type name into a bound value.
        QTest::newRow("cast and assignment") << "SELECT x::text, :V FROM t; v := 1"
                                             << "SELECT x::text, ? FROM t; v := 1"
                                             << QStringList{"V"} << QStringList{"V"};
        // Letters outside ASCII belong to the name. Stopping at the Ç would leave ÇÃO behind in
        // the statement after the ?.
        QTest::newRow("accented name") << "WHERE A = :DESCRIÇÃO" << "WHERE A = ?"
                                       << QStringList{"DESCRIÇÃO"} << QStringList{"DESCRIÇÃO"};
        // A literal that is not closed runs to the end of the text, so nothing is replaced and the
        // statement comes back unchanged.
        QTest::newRow("unterminated string") << "SELECT ':A" << "SELECT ':A" << QStringList{} << QStringList{};
        QTest::newRow("lone colon") << "SELECT : FROM t" << "SELECT : FROM t" << QStringList{} << QStringList{};
    }
    void positional()
    {
        QFETCH(QString, sql);
        QFETCH(QString, expected);
        QFETCH(QStringList, positions);
        QFETCH(QStringList, names);
        const PositionalSql p = toPositional(sql);
        QCOMPARE(p.sql, expected);
        QCOMPARE(p.positions, positions);
        QCOMPARE(p.names, names);
    }

    void numbered()
    {
        // Here a repeated parameter shares its number, unlike the ? form: :A and :a both become
        // $1, :b takes $2 and :C takes $3. The value for $n therefore belongs to names[n-1], and
        // the quoted ':B' uses up no number.
        const PositionalSql p = toNumbered(QStringLiteral("SELECT :A, ':B', :b, :a, :C FROM dual"));
        QCOMPARE(p.sql, QStringLiteral("SELECT $1, ':B', $2, $1, $3 FROM dual"));
        QCOMPARE(p.names, QStringList({"A", "b", "C"}));
    }

    void columnKinds_data()
    {
        QTest::addColumn<int>("sqlType");
        QTest::addColumn<int>("precision");
        QTest::addColumn<int>("scale");
        QTest::addColumn<int>("driverType");
        QTest::addColumn<int>("kind");
        const int numeric = 2, decimal = 3, timestamp = 93, varchar = 12, bigint = -5;
        const int dbl = QMetaType::Double;
        // A positive scale gives a double while the precision is at most 38; the next rows cover
        // that upper edge and an ordinary 10,2.
        QTest::newRow("0,1 double") << numeric << 0 << 1 << dbl << int(FieldKind::Double);
        QTest::newRow("38,38 double") << decimal << 38 << 38 << dbl << int(FieldKind::Double);
        QTest::newRow("10,2 double") << numeric << 10 << 2 << dbl << int(FieldKind::Double);
        // One digit past 38 the rule no longer applies and the driver's own type decides, here
        // text, which keeps digits a double would lose.
        QTest::newRow("39,2 keeps driver") << numeric << 39 << 2 << int(QMetaType::QString) << int(FieldKind::String);
        // With no decimals the precision picks the integer width: 0 and 2 give Int8, 3 and 4 give
        // Int16, 5 and 8 give Int32. A precision of 0 falls into the smallest band.
        QTest::newRow("0,0 int8") << numeric << 0 << 0 << dbl << int(FieldKind::Int8);
        QTest::newRow("2,0 int8") << numeric << 2 << 0 << dbl << int(FieldKind::Int8);
        QTest::newRow("2,-1 int8 (no scale reported)") << numeric << 2 << -1 << dbl << int(FieldKind::Int8);
        QTest::newRow("3,0 int16") << numeric << 3 << 0 << dbl << int(FieldKind::Int16);
        QTest::newRow("4,0 int16") << decimal << 4 << 0 << dbl << int(FieldKind::Int16);
        QTest::newRow("5,0 int32") << numeric << 5 << 0 << dbl << int(FieldKind::Int32);
        QTest::newRow("8,0 int32") << numeric << 8 << 0 << dbl << int(FieldKind::Int32);
        // From nine digits on no integer kind is chosen and the driver's type stands, so the same
        // double that became Int32 at eight digits stays Double here.
        QTest::newRow("9,0 driver's double") << numeric << 9 << 0 << dbl << int(FieldKind::Double);
        QTest::newRow("timestamp") << timestamp << 19 << 0 << int(QMetaType::QDateTime) << int(FieldKind::DateTime);
        QTest::newRow("varchar") << varchar << 20 << 0 << int(QMetaType::QString) << int(FieldKind::String);
        QTest::newRow("bigint") << bigint << 19 << 0 << int(QMetaType::LongLong) << int(FieldKind::Int64);
    }
    void columnKinds()
    {
        QFETCH(int, sqlType);
        QFETCH(int, precision);
        QFETCH(int, scale);
        QFETCH(int, driverType);
        QFETCH(int, kind);
        // Comparing names instead of enum values makes a failure print readable kinds. The table
        // carries plain ints, which are turned back into FieldKind and QMetaType here.
        QCOMPARE(kindName(mapColumnKind(sqlType, precision, scale, QMetaType(driverType))), kindName(FieldKind(kind)));
    }

    void conversionKeepsTheKindForNulls()
    {
        // A null must still carry its column's type, so code that inspects metaType() sees the
        // same answer for empty and filled rows.
        const QVariant n = convertToKind(QVariant(), FieldKind::Int16);
        QVERIFY(n.isNull());
        QCOMPARE(n.metaType(), QMetaType(QMetaType::Short));
        // Int8 is held as an int, not as an 8-bit type, for the reason given above the next test.
        QCOMPARE(convertToKind(QVariant(), FieldKind::Int8).metaType(), QMetaType(QMetaType::Int));
        // Date-times are cut to whole seconds: 03:04:05.678 becomes 03:04:05.
        QCOMPARE(convertToKind(QVariant(QDateTime(QDate(2024, 1, 2), QTime(3, 4, 5, 678))), FieldKind::DateTime),
                 QVariant(QDateTime(QDate(2024, 1, 2), QTime(3, 4, 5))));
    }

    // Qt reads a qint8 as a character; an 8-bit column's values must not be.
    void eightBitValuesConvertAsNumbers_data()
    {
        // The column is itself a QVariant, so each row can hand over a different source type:
        // double, int or text.
        QTest::addColumn<QVariant>("driverValue");
        QTest::addColumn<int>("number");
        QTest::newRow("1 from a double") << QVariant(1.0) << 1;
        QTest::newRow("0 from an int") << QVariant(0) << 0;
        QTest::newRow("-7 from a text") << QVariant(QStringLiteral("-7")) << -7;
        QTest::newRow("99") << QVariant(99.0) << 99;
        QTest::newRow("-99") << QVariant(-99.0) << -99;
    }
    void eightBitValuesConvertAsNumbers()
    {
        QFETCH(QVariant, driverValue);
        QFETCH(int, number);
        const QVariant v = convertToKind(driverValue, FieldKind::Int8);
        // Text is the telling check: a value stored as a character would print as one instead of
        // as digits.
        QCOMPARE(v.toString(), QString::number(number));
        QCOMPARE(v.toInt(), number);
        QCOMPARE(v.toDouble(), double(number));
        QCOMPARE(v.toLongLong(), qlonglong(number));
        QVERIFY(v == QVariant(number));
        QVERIFY(v == QVariant(double(number)));
        // Ordering must be numeric too, also below zero: -99 has to sort before -98.
        QVERIFY(QVariant::compare(v, QVariant(number + 1)) == QPartialOrdering::Less);
    }
};

QTEST_APPLESS_MAIN(TestSqlParams)
#include "tst_sql_params.moc"
