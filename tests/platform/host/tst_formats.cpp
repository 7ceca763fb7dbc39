// Dates typed day first, as the workstations' date fields read them.

#include "platform/host/formats.h"

#include <QtTest>

using namespace rastro;

// Feeds typed dates to the short-date reader and compares the result with the expected day. An
// invalid QDate in the table stands for text that must be rejected, so accepted and rejected input
// share one test body.
class TstFormats : public QObject {
    Q_OBJECT

private slots:
    void leDataCurta_data();
    void leDataCurta();
};

void TstFormats::leDataCurta_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QDate>("data");   // invalid: not a date
    QTest::newRow("full") << "05/03/2025" << QDate(2025, 3, 5);
    QTest::newRow("one digit each") << "5/3/2025" << QDate(2025, 3, 5);
    QTest::newRow("two-digit year") << "05/03/25" << QDate(2025, 3, 5);
    // The century depends on the two digits: 25 is read as 2025 but 80 as 1980.
    QTest::newRow("two-digit year, last century") << "05/03/80" << QDate(1980, 3, 5);
    // Surrounding blanks are ignored, and the missing year comes from the reference date passed
    // below.
    QTest::newRow("no year: this year") << " 5/3 " << QDate(2026, 3, 5);
    QTest::newRow("dots") << "5.3.2025" << QDate(2025, 3, 5);
    QTest::newRow("day first, not month") << "13/01/2026" << QDate(2026, 1, 13);
    QTest::newRow("no such day") << "31/02/2025" << QDate();
    // An impossible month is refused; day and month are not swapped to rescue it.
    QTest::newRow("month 13") << "01/13/2025" << QDate();
    QTest::newRow("three-digit year") << "05/03/025" << QDate();
    QTest::newRow("words") << "amanhã" << QDate();
    QTest::newRow("trailing text") << "05/03/2025x" << QDate();
    QTest::newRow("one number") << "5" << QDate();
}

void TstFormats::leDataCurta()
{
    QFETCH(QString, texto);
    QFETCH(QDate, data);
    // The fixed reference date keeps the row without a year independent of the day the test runs.
    const std::optional<QDate> lida = host::leDataCurta(texto, QDate(2026, 12, 17));
    QCOMPARE(lida.has_value(), data.isValid());
    if (lida) QCOMPARE(*lida, data);
}

QTEST_APPLESS_MAIN(TstFormats)
#include "tst_formats.moc"
