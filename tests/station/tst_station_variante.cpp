// The optional value every member of the station's records is made of:
// unset equals only unset and orders below every set value; numbers compare
// as numbers whatever width the database delivered.

#include "station/U_PontoControleRastreabilidade1_Registros.h"

#include <QtTest>

using rastro::station::TVariante;

// QTest stores row values in QVariant, so addColumn and QFETCH need both types declared as
// metatypes, outside any namespace.
Q_DECLARE_METATYPE(TVariante)
Q_DECLARE_METATYPE(TVariante::Tipo)

class TstStationVariante : public QObject {
    Q_OBJECT

private slots:
    void comparacao_data();
    void comparacao();
    void doBanco_data();
    void doBanco();
    void texto_data();
    void texto();
};

// Each row gives two values and the sign their comparison must have; comparacao() derives every
// operator's expected result from that one number.
void TstStationVariante::comparacao_data()
{
    QTest::addColumn<TVariante>("a");
    QTest::addColumn<TVariante>("b");
    QTest::addColumn<int>("ordem");   // -1: a < b, 0: equal, 1: a > b

    const TVariante vazio;
    const QDateTime manha(QDate(2026, 12, 15), QTime(8, 0));
    QTest::newRow("unset = unset") << vazio << vazio << 0;
    // Zero, empty text and a negative number are the values an unset one could be mistaken for.
    // Unset stays below each of them, so it can't be compared as if it were 0 or "".
    QTest::newRow("unset < 0") << vazio << TVariante(0) << -1;
    QTest::newRow("unset < empty text") << vazio << TVariante("") << -1;
    QTest::newRow("unset < negative") << vazio << TVariante(-5.0) << -1;
    QTest::newRow("date > unset") << TVariante(manha) << vazio << 1;
    QTest::newRow("int 1 = double 1.0") << TVariante(1) << TVariante(1.0) << 0;
    // qint8 is a signed char in C++, so this row makes sure a narrow value coming through
    // deVariant is taken as the number 1 and not as a character.
    QTest::newRow("qint8 1 = double 1.0")
        << TVariante::deVariant(QVariant::fromValue<qint8>(1)) << TVariante(1.0) << 0;
    QTest::newRow("int64 count = int") << TVariante::deVariant(QVariant::fromValue<qlonglong>(30)) << TVariante(30) << 0;
    QTest::newRow("2 < 10 as numbers") << TVariante(2) << TVariante(10) << -1;
    QTest::newRow("number vs numeric text") << TVariante(5860) << TVariante("5860") << 0;
    // One numeric side is enough to compare by value: 10 against "9" gives 1. Two texts compare
    // character by character, so in the next row "10" sorts before "9" because '1' comes before
    // '9'.
    QTest::newRow("10 > text 9 as numbers") << TVariante(10) << TVariante("9") << 1;
    QTest::newRow("texts: '10' < '9'") << TVariante("10") << TVariante("9") << -1;
    QTest::newRow("texts keep case") << TVariante("a") << TVariante("A") << 1;
    QTest::newRow("same text") << TVariante("CAL") << TVariante("CAL") << 0;
    // numero() reads "C" as 0.0, and comparing 1 with that would give 1. The expected -1 means
    // text that is no number must not be compared through its numero() value.
    QTest::newRow("number vs non-numeric text") << TVariante(1) << TVariante("C") << -1;
    QTest::newRow("dates in time") << TVariante(manha) << TVariante(manha.addSecs(1)) << -1;
}

// Checks the operators against the sign of ordem. For ordem = -1, a < b and a != b must hold while
// a == b, a > b and a >= b must not.
void TstStationVariante::comparacao()
{
    QFETCH(TVariante, a);
    QFETCH(TVariante, b);
    QFETCH(int, ordem);
    QCOMPARE(a == b, ordem == 0);
    QCOMPARE(a != b, ordem != 0);
    QCOMPARE(a < b, ordem < 0);
    QCOMPARE(a > b, ordem > 0);
    QCOMPARE(a >= b, ordem >= 0);
    // The rules are symmetric.
    QCOMPARE(b == a, ordem == 0);
    // With the operands swapped the sign flips, so a rule that only handles a number on the left
    // and a text on the right fails here.
    QCOMPARE(b < a, ordem > 0);
}

void TstStationVariante::doBanco_data()
{
    QTest::addColumn<QVariant>("valor");
    QTest::addColumn<bool>("definido");
    QTest::addColumn<TVariante::Tipo>("tipo");
    QTest::addColumn<QString>("texto");

    QTest::newRow("invalid") << QVariant() << false << TVariante::Tipo::Vazio << "";
    // A typed null is a valid QVariant that holds no value: isValid() is true and isNull() is
    // true. deVariant must give unset for it, not 0 or an empty text.
    QTest::newRow("typed null int") << QVariant(QMetaType(QMetaType::Int)) << false << TVariante::Tipo::Vazio << "";
    QTest::newRow("typed null text") << QVariant(QMetaType(QMetaType::QString)) << false << TVariante::Tipo::Vazio
                                     << "";
    QTest::newRow("8-bit flag") << QVariant::fromValue<qint8>(2) << true << TVariante::Tipo::Numero << "2";
    QTest::newRow("16-bit") << QVariant::fromValue<qint16>(30) << true << TVariante::Tipo::Numero << "30";
    // A whole number delivered as a double shows no decimal part, so an id reads the same
    // whichever numeric type it came in.
    QTest::newRow("double id") << QVariant(1001.0) << true << TVariante::Tipo::Numero << "1001";
    QTest::newRow("real") << QVariant(12.5) << true << TVariante::Tipo::Numero << "12.5";
    QTest::newRow("text") << QVariant(QStringLiteral("UE")) << true << TVariante::Tipo::Texto << "UE";
    // QString("") is empty but not null, unlike the typed null text above, so the result is set
    // even though both show as "".
    QTest::newRow("empty text is a text") << QVariant(QString("")) << true << TVariante::Tipo::Texto << "";
    // A plain date shows no time of day; the date-time row below keeps its time down to the
    // second.
    QTest::newRow("date") << QVariant(QDate(2026, 12, 15)) << true << TVariante::Tipo::Data << "15/12/2026";
    QTest::newRow("date-time") << QVariant(QDateTime(QDate(2026, 12, 15), QTime(14, 18, 16))) << true
                               << TVariante::Tipo::Data << "15/12/2026 14:18:16";
}

void TstStationVariante::doBanco()
{
    QFETCH(QVariant, valor);
    QFETCH(bool, definido);
    QFETCH(TVariante::Tipo, tipo);
    QFETCH(QString, texto);
    const TVariante v = TVariante::deVariant(valor);
    QCOMPARE(v.definido(), definido);
    QCOMPARE(v.tipo(), tipo);
    QCOMPARE(v.texto(), texto);
    // Converting back must keep the difference between unset and set: an unset value becomes a
    // null QVariant, and an empty text does not.
    QCOMPARE(v.paraVariant().isNull(), !definido);
}

void TstStationVariante::texto_data()
{
    QTest::addColumn<TVariante>("valor");
    QTest::addColumn<QString>("texto");
    QTest::addColumn<double>("numero");
    QTest::newRow("whole") << TVariante(17.0) << "17" << 17.0;
    QTest::newRow("negative") << TVariante(-3) << "-3" << -3.0;
    QTest::newRow("fraction") << TVariante(0.25) << "0.25" << 0.25;
    // Twelve digits exceed a 32-bit integer and the six significant digits of default number
    // formatting, so this row catches both overflow and an exponent such as 1.23457e+11.
    QTest::newRow("big id") << TVariante(123456789012.0) << "123456789012" << 123456789012.0;
    // texto() returns the text untouched, spaces and comma included, while numero() ignores the
    // outer spaces and takes the comma as the decimal separator.
    QTest::newRow("text with comma") << TVariante(" 12,5 ") << " 12,5 " << 12.5;
    QTest::newRow("text not a number") << TVariante("C") << "C" << 0.0;
    QTest::newRow("unset") << TVariante() << "" << 0.0;
}

void TstStationVariante::texto()
{
    QFETCH(TVariante, valor);
    QFETCH(QString, texto);
    QFETCH(double, numero);
    QCOMPARE(valor.texto(), texto);
    QCOMPARE(valor.numero(), numero);
}

// The tests only handle values, so they run without an application object.
QTEST_APPLESS_MAIN(TstStationVariante)
#include "tst_station_variante.moc"
