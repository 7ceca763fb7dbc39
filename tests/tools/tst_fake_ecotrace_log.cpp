// What the fake EcoTrace program shows of an authentication body: the
// password's value masked, whatever its form, and nothing else changed, so a
// log keeps the user name and the shape of what the client sent.

#include "tools/fake_ecotrace.h"

#include <QtTest>

#include <string>

using rastro::tools::FakeEcoTrace;

// masked_data() fills a table of request bodies and expected texts, and masked() runs once per
// row. Comparing whole strings means that a change anywhere else in the body fails the row too.
class TestFakeEcoTraceLog : public QObject {
    Q_OBJECT

private slots:
    void masked_data()
    {
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("shown");
        QTest::newRow("client body") << "{\"username\":\"frigo01\",\"password\":\"s3cr3t\"}"
                                     << "{\"username\":\"frigo01\",\"password\":\"***\"}";
        QTest::newRow("spaces around the colon") << "{ \"password\" : \"s3cr3t\", \"user\": \"a\" }"
                                                 << "{ \"password\" : \"***\", \"user\": \"a\" }";
        // In JSON the value reads a\"b,c. A mask that stopped at the first quote would leave b,c
        // in the log.
        QTest::newRow("escaped quote inside") << "{\"password\":\"a\\\"b,c\",\"x\":1}"
                                              << "{\"password\":\"***\",\"x\":1}";
        QTest::newRow("empty password") << "{\"password\":\"\"}" << "{\"password\":\"***\"}";
        // The number is replaced by a quoted string, so the masked text is still valid JSON.
        QTest::newRow("a number") << "{\"password\":12345,\"u\":\"a\"}" << "{\"password\":\"***\",\"u\":\"a\"}";
        // Here "password" is followed by a comma, not a colon, so it is no key.
        QTest::newRow("password as a value stays") << "{\"campo\":\"password\",\"valor\":\"x\"}"
                                                   << "{\"campo\":\"password\",\"valor\":\"x\"}";
        // The key must match whole: "passwords" only begins with it.
        QTest::newRow("other keys untouched") << "{\"passwords\":\"x\",\"senha_antiga\":\"y\"}"
                                              << "{\"passwords\":\"x\",\"senha_antiga\":\"y\"}";
        // The value has no closing quote. The mask runs to the end and supplies one, but adds no
        // brace.
        QTest::newRow("cut short") << "{\"user\":\"a\",\"password\":\"s3c" << "{\"user\":\"a\",\"password\":\"***\"";
        QTest::newRow("not JSON") << "user=a&pass=b" << "user=a&pass=b";
        QTest::newRow("empty") << "" << "";
    }
    void masked()
    {
        QFETCH(QString, body);
        QFETCH(QString, shown);
        QCOMPARE(QString::fromStdString(FakeEcoTrace::maskedCredentials(body.toStdString())), shown);
    }
};

QTEST_GUILESS_MAIN(TestFakeEcoTraceLog)
#include "tst_fake_ecotrace_log.moc"
