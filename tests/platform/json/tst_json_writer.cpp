// The JSON text the module puts on the wire, and reading values back as text.

#include "platform/json/json_reader.h"
#include "platform/json/json_writer.h"

#include <QtTest>

using namespace rastro::json;

namespace {
// Plain literals only: moc misreads raw strings that hold quotes.
QString S(const char *utf8) { return QString::fromUtf8(utf8); }

// depth arrays (or objects under the key "a") around the value 1.
QString nested(int depth, bool objects)
{
    // nested(2, true) gives {"a":{"a":1}}: the number inside adds no level, which is how the limit
    // of 512 is counted in the tests below. The text has no spaces, so it is also what the writer
    // produces, and writerNestingLimit compares against it directly.
    const QString open = objects ? S("{\"a\":") : QStringLiteral("[");
    const QString close = objects ? QStringLiteral("}") : QStringLiteral("]");
    return open.repeated(depth) + QLatin1Char('1') + close.repeated(depth);
}
} // namespace

// Each slot whose name ends in _data fills the table for the slot of the same name without the
// ending, which then runs once per row. QFETCH finds a column by name and type, so both must agree
// with the addColumn call. The class has no members, so the tests share nothing and can run in any
// order.
class TestJsonWriter : public QObject {
    Q_OBJECT

private slots:
    void strings_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("expected");
        QTest::newRow("city with accent and space") << QStringLiteral("São Paulo") << S("\"S\\u00E3o\\u0020Paulo\"");
        QTest::newRow("safe punctuation as is") << QStringLiteral("!$'()*-.@_") << S("\"!$'()*-.@_\"");
        QTest::newRow("letters and digits") << QStringLiteral("AZaz09") << S("\"AZaz09\"");
        QTest::newRow("quote and backslash") << QStringLiteral("a\"b\\c") << QStringLiteral("\"a\\\"b\\\\c\"");
        QTest::newRow("short control escapes") << QStringLiteral("\b\t\n\f\r") << S("\"\\b\\t\\n\\f\\r\"");
        QTest::newRow("other control character") << QString(QChar(1)) << S("\"\\u0001\"");
        // This row and the next belong together: a slash stays as it is after a letter but gains a
        // backslash right after <, so the escaping depends on the character before it.
        QTest::newRow("slash alone") << QStringLiteral("a/b") << S("\"a/b\"");
        QTest::newRow("slash after <") << QStringLiteral("</x>") << S("\"\\u003C\\/x\\u003E\"");
        QTest::newRow("comma and space") << QStringLiteral("1234, 5678") << S("\"1234\\u002C\\u00205678\"");
        QTest::newRow("c cedilla, capital hex") << QStringLiteral("ç") << S("\"\\u00E7\"");
        QTest::newRow("tilde, hash, ampersand") << QStringLiteral("~#&") << S("\"\\u007E\\u0023\\u0026\"");
        // Escapes are written per UTF-16 unit, so this one character, U+1F402, needs two: 1F402
        // less 10000 is F402, whose upper ten bits give D83D and lower ten DC02.
        QTest::newRow("beyond the basic plane") << QString::fromUtf8("\xF0\x9F\x90\x82") << S("\"\\uD83D\\uDC02\"");
        // QString() is a null string, yet it must come out as an empty JSON string and not as the
        // word null.
        QTest::newRow("empty") << QString() << S("\"\"");
    }
    void strings()
    {
        QFETCH(QString, input);
        QFETCH(QString, expected);
        QCOMPARE(quoted(input), expected);
        QCOMPARE(Value::string(input).text(), expected);
    }

    // Two decimals in every row, with ties going away from zero. A tie is judged on the double as
    // stored, not on the decimal digits typed in the source.
    void reals_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("expected");
        QTest::newRow("245.5") << 245.5 << QStringLiteral("245.50");
        QTest::newRow("0.756") << 0.756 << QStringLiteral("0.76");
        QTest::newRow("-3") << -3.0 << QStringLiteral("-3.00");
        QTest::newRow("zero") << 0.0 << QStringLiteral("0.00");
        // Rounding gives zero, and the minus sign must go with it: "-0.00" would fail here.
        QTest::newRow("tiny negative is zero") << -0.001 << QStringLiteral("0.00");
        QTest::newRow("below one") << 0.05 << QStringLiteral("0.05");
        // 0.125 is one eighth, which binary holds exactly, so this is a real tie. Rounding half to
        // even would give 0.12 instead.
        QTest::newRow("exact tie rounds away") << 0.125 << QStringLiteral("0.13");
        QTest::newRow("negative tie rounds away") << -0.125 << QStringLiteral("-0.13");
        // 2.675 is stored as 2.67499999...: the true value rounds down.
        QTest::newRow("binary value below the tie") << 2.675 << QStringLiteral("2.67");
        QTest::newRow("no grouping") << 1234567.891 << QStringLiteral("1234567.89");
    }
    void reals()
    {
        QFETCH(double, value);
        QFETCH(QString, expected);
        QCOMPARE(realText(value), expected);
        // Inside a Value a real becomes a JSON string, so 245.5 goes out as "245.50" with its
        // quotes, whereas integers are written bare.
        QCOMPARE(Value::real(value).text(), QLatin1Char('"') + expected + QLatin1Char('"'));
    }

    void scalars()
    {
        QCOMPARE(Value::integer(-42).text(), QStringLiteral("-42"));
        QCOMPARE(Value::integer(7).text(), QStringLiteral("7"));
        QCOMPARE(Value::boolean(true).text(), QStringLiteral("true"));
        QCOMPARE(Value::boolean(false).text(), QStringLiteral("false"));
        QCOMPARE(Value::null().text(), QStringLiteral("null"));
    }

    void objectsAndArrays()
    {
        Object o;
        QCOMPARE(o.text(), QStringLiteral("{}"));
        QCOMPARE(Array().text(), QStringLiteral("[]"));
        // "b" goes in before "a" so that an object sorting its keys would fail the comparison
        // below: members come out in the order they were added.
        o.add(QStringLiteral("b"), Value::integer(1));
        o.add(QStringLiteral("a"), Value::string(QStringLiteral("x y")));
        Array arr;
        arr.append(Value::integer(1));
        arr.append(Value::real(2));
        arr.append(Value::null());
        o.add(QStringLiteral("lista"), arr);
        QCOMPARE(o.text(), S("{\"b\":1,\"a\":\"x\\u0020y\",\"lista\":[1,\"2.00\",null]}"));
    }

    void keyAddedTwiceKeepsItsPlace()
    {
        Object o;
        o.add(QStringLiteral("cnpj"), Value::string(QStringLiteral("1")));
        o.add(QStringLiteral("email"), Value::string(QStringLiteral("e")));
        // The name matches "cnpj" without regard to case, so this replaces the value and adds no
        // member. The first spelling and the first position stay, hence "cnpj":"2" ahead of email.
        o.add(QStringLiteral("CNPJ"), Value::string(QStringLiteral("2")));
        QCOMPARE(o.size(), 2);
        QCOMPARE(o.text(), S("{\"cnpj\":\"2\",\"email\":\"e\"}"));
        QVERIFY(o.find(QStringLiteral("Email")));
    }

    void readAsText_data()
    {
        QTest::addColumn<QString>("json");
        QTest::addColumn<QString>("expected");
        QTest::newRow("string without quotes") << S("{\"v\":\"São Paulo\"}") << QStringLiteral("São Paulo");
        QTest::newRow("integer digits") << S("{\"v\":-12}") << QStringLiteral("-12");
        // A string loses its quotes when read as text, but a real keeps them, because it takes the
        // writer's form and that form is a quoted string.
        QTest::newRow("real as quoted two decimals") << S("{\"v\":245.5}") << S("\"245.50\"");
        QTest::newRow("boolean") << S("{\"v\":false}") << QStringLiteral("false");
        QTest::newRow("null") << S("{\"v\":null}") << QStringLiteral("null");
        // Members keep their order, b before a, and the blanks between them go. Only the outermost
        // string is unquoted: "x y" inside the object is quoted and escaped again.
        QTest::newRow("object in the writer's form")
            << S("{\"v\":{\"b\": \"x y\", \"a\": 1.5}}") << S("{\"b\":\"x\\u0020y\",\"a\":\"1.50\"}");
        QTest::newRow("array") << S("{\"v\":[1, \"a\"]}") << S("[1,\"a\"]");
    }
    void readAsText()
    {
        QFETCH(QString, json);
        QFETCH(QString, expected);
        QCOMPARE(asText(member(parseObject(json), "v")), expected);
    }

    void parseErrors_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("asObject");
        QTest::newRow("empty as array") << QString() << false;
        QTest::newRow("object as array") << QStringLiteral("{}") << false;
        QTest::newRow("array as object") << QStringLiteral("[]") << true;
        QTest::newRow("not JSON") << QStringLiteral("Erro interno") << true;
        QTest::newRow("cut short") << S("{\"msg\":\"a") << true;
    }
    void parseErrors()
    {
        QFETCH(QString, text);
        QFETCH(bool, asObject);
        // The kind of the outermost value counts too: {} is valid JSON, but parseArray must refuse
        // it with the same exception it throws for broken text.
        if (asObject)
            QVERIFY_THROWS_EXCEPTION(ParseError, parseObject(text));
        else
            QVERIFY_THROWS_EXCEPTION(ParseError, parseArray(text));
    }

    // A peer's answer nested thousands deep must be an error, not the end of
    // the process.
    void readerNestingLimit_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("accepted");
        // The first four rows sit on both sides of the limit: 512 levels pass and 513 fail, for
        // arrays and objects alike.
        QTest::newRow("512 arrays") << nested(512, false) << true;
        QTest::newRow("513 arrays") << nested(513, false) << false;
        QTest::newRow("512 objects") << nested(512, true) << true;
        QTest::newRow("513 objects") << nested(513, true) << false;
        QTest::newRow("20000 arrays") << nested(20000, false) << false;
        QTest::newRow("20000 objects") << nested(20000, true) << false;
        // This text is malformed as well as too deep, and the test expects the message about
        // depth, so the limit must be noticed before the missing brackets are.
        QTest::newRow("20000 unclosed") << QStringLiteral("[").repeated(20000) << false;
        QTest::newRow("brackets inside a string") << S("[\"") + QStringLiteral("[{").repeated(20000) + S("\"]") << true;
        // If the escaped quote were taken for the end of the string, the 20000 brackets after it
        // would count as levels and the text would be refused.
        QTest::newRow("escaped quote, then brackets in the string")
            << S("[\"\\\"") + QStringLiteral("[").repeated(20000) + S("\"]") << true;
        // 2001 brackets are opened here but at most three are open at once, so the count has to go
        // down again at each closing bracket.
        QTest::newRow("siblings do not add up")
            << QLatin1Char('[') + QStringLiteral("[[]],").repeated(1000) + QStringLiteral("1]") << true;
    }
    void readerNestingLimit()
    {
        QFETCH(QString, text);
        QFETCH(bool, accepted);
        if (!accepted) {
            // The exception is caught by hand because its message is compared too, which the
            // throwing macro does not do.
            try {
                parse(text);
                QFAIL("too deep a text must be refused");
            } catch (const ParseError &e) {
                QCOMPARE(S(e.what()), S("JSON inválido: mais de 512 níveis aninhados"));
            }
            return;
        }
        const Parsed p = parse(text);
        // Read back through the writer: every level is rebuilt, none lost.
        const QString again = fromParsed(p).text();
        // Parsed values are compared, not texts, so the writer may space or escape the text
        // differently from the input.
        QCOMPARE(parse(again), p);
    }

    void valueBuiltInCodeIsCheckedWhenConverted()
    {
        // This value never passes through the parser, so the parser's check on text cannot catch
        // it. fromParsed and asText have to refuse the depth themselves.
        Parsed deep = 1;
        for (int i = 0; i < 20000; ++i) {
            Parsed around = Parsed::array();
            // Moving hands the nest over at each round. A copy would duplicate all the levels
            // built so far, 20000 times over.
            around.push_back(std::move(deep));
            deep = std::move(around);
        }
        QVERIFY_THROWS_EXCEPTION(ParseError, fromParsed(deep));
        QVERIFY_THROWS_EXCEPTION(ParseError, asText(deep));
    }

    void writerNestingLimit_data()
    {
        QTest::addColumn<bool>("objects");
        QTest::newRow("arrays") << false;
        QTest::newRow("objects") << true;
    }
    void writerNestingLimit()
    {
        QFETCH(bool, objects);
        Value v = Value::integer(1);
        // Counts the rounds that finished. An exception leaves the loop before the increment, so
        // 512 means that round 513 was the one refused.
        int built = 0;
        try {
            for (; built < 20000; ++built) {
                if (objects) {
                    Object o;
                    o.add(QStringLiteral("a"), v);
                    v = o;
                } else {
                    Array a;
                    a.append(v);
                    v = a;
                }
            }
            QFAIL("nesting 20000 deep must be refused");
        } catch (const DepthError &) {
        }
        QCOMPARE(built, 512);
        // The refused round threw before v was assigned, so v still holds the last good value,
        // complete and printable.
        QCOMPARE(v.depth(), 512);
        QCOMPARE(v.text(), nested(512, objects));
    }

    void replacingTheDeepestMemberMakesRoom()
    {
        Value deep = Value::integer(1);
        // 511 arrays here plus the object below make exactly 512 levels. Member b is a plain
        // number and adds none.
        for (int i = 0; i < 511; ++i) {
            Array a;
            a.append(deep);
            deep = a;
        }
        Object o;
        o.add(QStringLiteral("a"), deep);
        o.add(QStringLiteral("b"), Value::integer(2));
        QCOMPARE(o.depth(), 512);
        Array around;
        QVERIFY_THROWS_EXCEPTION(DepthError, around.append(o));
        // "A" replaces the deep value stored under "a". The depth must be worked out afresh from
        // the members that remain: keeping the old maximum of 512 would make the append below fail
        // again.
        o.add(QStringLiteral("A"), Value::integer(1));
        QCOMPARE(o.depth(), 1);
        around.append(o);
        // A single element shows that the refused append left nothing behind in the array.
        QCOMPARE(Value(around).text(), S("[{\"a\":1,\"b\":2}]"));
    }

    void missingMemberIsAnError()
    {
        const Parsed o = parseObject(S("{\"a\":1}"));
        // The two lookups differ on a missing name: findMember returns null for the caller to
        // test, while member throws a ParseError whose text holds the name.
        QVERIFY(findMember(o, "token") == nullptr);
        try {
            member(o, "token");
            QFAIL("a missing member must raise");
        } catch (const ParseError &e) {
            QVERIFY(QString::fromUtf8(e.what()).contains(QLatin1String("token")));
        }
    }
};

// No application object is created, which suffices because nothing here uses an event loop or
// widgets.
QTEST_APPLESS_MAIN(TestJsonWriter)
#include "tst_json_writer.moc"
