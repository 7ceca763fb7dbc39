// The station's rules that need neither widgets nor the database, as tables.

#include "station/U_PontoControleRastreabilidade1_Regras.h"

#include <QtTest>

#include <stdexcept>

using namespace rastro::station;

// Checks the pure functions of rastro::station by calling them with literal inputs and comparing
// the exact results. A slot ending in _data builds a table of named rows; Qt Test then runs the
// slot of the same name once per row, which reads its columns with QFETCH, calls the function and
// compares. Slots without a table hold their few cases directly. Inputs are built afresh for each
// row, so rows and slots don't depend on one another or on their order. The metatype declarations
// come first because a type must be known to QVariant before it can be a table column.
Q_DECLARE_METATYPE(TVariante)
Q_DECLARE_METATYPE(TComando)
Q_DECLARE_METATYPE(TRegistroAbate)
Q_DECLARE_METATYPE(TParametros)
Q_DECLARE_METATYPE(TOperacao)
Q_DECLARE_METATYPE(TIdade)
Q_DECLARE_METATYPE(TDestino)
Q_DECLARE_METATYPE(TTipoColuna)
Q_DECLARE_METATYPE(QList<TLinhaHistorico>)

namespace {
// The texts are filled by position: the one for an animal without identification, the SB-EX text
// and the SB text. Several expectations depend on which set is passed: "SB 4711" becomes "SB" with
// this one but "SB-UE" with kUE.
const TSiglaRastreabilidade kPadrao{QStringLiteral("NR"), QStringLiteral("SB-EX"), QStringLiteral("SB")};
// A destination with texts of its own (the demo's UE).
const TSiglaRastreabilidade kUE{QStringLiteral("NR"), QStringLiteral("SBXUE"), QStringLiteral("SB-UE")};

// Fills only the months and the band's two limits; idFaixa stays unset, because the test with a
// tolerance works on months, not on the band's id. The parameters are TVariante so that a row can
// pass plain integers or TVariante() for an unset value.
TIdade faixa(TVariante meses, TVariante inicio, TVariante fim)
{
    TIdade i;
    i.meses = meses;
    i.faixaInicial = inicio;
    i.faixaFinal = fim;
    return i;
}

// The two flags are neighbouring bools, so swapping them compiles without a word and changes what
// a row means: item(false, true) is disqualified but not validated, item(true, false) the reverse.
// The item's own resultadoClassificacao keeps its default; the pre-slaughter rows set it
// afterwards.
TAnomaliaItem item(bool validar, bool desclassificado, const QString &sigla = {})
{
    TAnomaliaItem i;
    i.validar = validar;
    i.desclassificado = desclassificado;
    i.siglaMotivo = sigla;
    return i;
}
} // namespace

class TstStationRegras : public QObject {
    Q_OBJECT

private slots:
    void codigoLido_data();
    void codigoLido();
    void normalizaBrinco_data();
    void normalizaBrinco();
    void brincoDigitado_data();
    void brincoDigitado();
    void tagRFID_data();
    void tagRFID();
    void teclas();
    void classificacao_data();
    void classificacao();
    void tolerancia_data();
    void tolerancia();
    void semTolerancia();
    void cronologia_data();
    void cronologia();
    void excedeQuantidade_data();
    void excedeQuantidade();
    void confirmaEPronto_data();
    void confirmaEPronto();
    void destaque_data();
    void destaque();
    void aposBrinco_data();
    void aposBrinco();
    void limpaRegistro_data();
    void limpaRegistro();
    void cracha_data();
    void cracha();
    void historico_data();
    void historico();
    void colunaLayout_data();
    void colunaLayout();
    void colunaLayoutRecusada_data();
    void colunaLayoutRecusada();
    void selectLayout();
    void linhasEtiqueta_data();
    void linhasEtiqueta();
    void ecoTrace();
};

// ---------------------------------------------------------------- read codes

void TstStationRegras::codigoLido_data()
{
    // The column numero only counts where temNumero is true; elsewhere 0.0 just fills the place.
    // The column atalho is the step the code belongs to, and 0 when the code is no command.
    QTest::addColumn<QString>("codigo");
    QTest::addColumn<TComando>("comando");
    QTest::addColumn<int>("atalho");
    QTest::addColumn<QString>("resto");
    QTest::addColumn<bool>("temNumero");
    QTest::addColumn<double>("numero");

    // The digits 900000 are the way to send F12 by a read code: the text "F12" itself, like "F10",
    // is expected to come back as Outro with shortcut 0. A new shortcut code therefore needs its
    // own row instead of relying on a general F-number pattern.
    QTest::newRow("900000 is F12") << "900000" << TComando::Atalho << int(atF12) << "" << false << 0.0;
    QTest::newRow("F1") << "F1" << TComando::Atalho << int(atF1) << "" << false << 0.0;
    QTest::newRow("F9") << " F9 " << TComando::Atalho << int(atF9) << "" << false << 0.0;
    QTest::newRow("F11") << "F11" << TComando::Atalho << int(atF11) << "" << false << 0.0;
    QTest::newRow("F10 is no command") << "F10" << TComando::Outro << 0 << "" << false << 0.0;
    QTest::newRow("F12 is no command") << "F12" << TComando::Outro << 0 << "" << false << 0.0;
    QTest::newRow("S1 male") << "S1" << TComando::Sexo << int(atF5) << "1" << true << 1.0;
    // A blank between the letter and the number is dropped from the rest, so "S 2" gives "2". The
    // number isn't limited to 1 and 2 at this stage: the next row expects S3 to be read as 3,
    // which leaves the range to whoever uses the result.
    QTest::newRow("S2 female") << "S 2" << TComando::Sexo << int(atF5) << "2" << true << 2.0;
    QTest::newRow("S3 reads 3") << "S3" << TComando::Sexo << int(atF5) << "3" << true << 3.0;
    // A lone S is still the sex command, with an empty rest and no number. Users of the result
    // must test numero before dereferencing it; the same goes for "IX", which stays an age command
    // with the rest "X".
    QTest::newRow("S without number") << "S" << TComando::Sexo << int(atF5) << "" << false << 0.0;
    // Ear-tag texts also begin with S, so the letter alone must not decide. Both "SB-EX" and "SB
    // 1234" have to pass through as Outro, or a special identification would be taken for a sex
    // card.
    QTest::newRow("SB-EX is not sex") << "SB-EX" << TComando::Outro << 0 << "" << false << 0.0;
    QTest::newRow("SB blank is not sex") << "SB 1234" << TComando::Outro << 0 << "" << false << 0.0;
    QTest::newRow("age card") << "I2" << TComando::Idade << int(atF6) << "2" << true << 2.0;
    QTest::newRow("age unreadable") << "IX" << TComando::Idade << int(atF6) << "X" << false << 0.0;
    QTest::newRow("breed by code") << "R1" << TComando::Raca << int(atF7) << "1" << true << 1.0;
    QTest::newRow("typification") << "T31" << TComando::Tipificacao << int(atF1) << "31" << true << 31.0;
    QTest::newRow("quality") << "Q41" << TComando::Qualidade << int(atF11) << "41" << true << 41.0;
    QTest::newRow("genus") << "G5" << TComando::Genero << int(atF9) << "5" << true << 5.0;
    QTest::newRow("motive") << "DM CONTUS" << TComando::Motivo << int(atF8) << "CONTUS" << false << 0.0;
    QTest::newRow("ear-tag card") << "BC105100000000001" << TComando::BrincoCartao << int(atF2) << "105100000000001"
                                  << false << 0.0;
    QTest::newRow("ear tag") << " 105100000000001 " << TComando::Outro << 0 << "" << false << 0.0;
    QTest::newRow("lower case is no command") << "s1" << TComando::Outro << 0 << "" << false << 0.0;
    QTest::newRow("empty") << "" << TComando::Outro << 0 << "" << false << 0.0;
}

void TstStationRegras::codigoLido()
{
    QFETCH(QString, codigo);
    QFETCH(TComando, comando);
    QFETCH(int, atalho);
    QFETCH(QString, resto);
    QFETCH(bool, temNumero);
    QFETCH(double, numero);
    const TCodigoLido c = interpretaCodigo(codigo);
    QCOMPARE(c.comando, comando);
    QCOMPARE(c.atalho, atalho);
    // There is no column for this field because it is the input without its outer blanks: " F9 "
    // must come back as "F9", and a plain ear tag keeps its digits for the later steps.
    QCOMPARE(c.codigo, codigo.trimmed());
    QCOMPARE(c.resto, resto);
    QCOMPARE(c.numero.has_value(), temNumero);
    // The dereference is reached only with a value present: a failed QCOMPARE returns from the
    // slot, so a mismatch in has_value on the line above has already ended the row.
    if (temNumero) QCOMPARE(*c.numero, numero);
}

// ---------------------------------------------------------------- ear tags

void TstStationRegras::normalizaBrinco_data()
{
    // The column atalho is the step in which the code arrives. Rewriting is expected at atF2, the
    // ear-tag step, and not at atF4, the badge step; the column ue chooses whose special texts are
    // used.
    QTest::addColumn<QString>("codigo");
    QTest::addColumn<int>("atalho");
    QTest::addColumn<bool>("ue");
    QTest::addColumn<QString>("texto");
    QTest::addColumn<bool>("sisbov");

    // With a blank after SB the number is thrown away and the destination's own SB text takes its
    // place, so "SB 4711" ends as "SB". Without the blank, "SB47110" two rows below is an ordinary
    // code and stays whole.
    QTest::newRow("SB blank") << "SB 4711" << int(atF2) << false << "SB" << false;
    QTest::newRow("SB blank, UE texts") << "SB 4711" << int(atF2) << true << "SB-UE" << false;
    QTest::newRow("SB without blank is a code") << "SB47110" << int(atF2) << false << "SB47110" << false;
    QTest::newRow("SB-EX") << "SB-EX" << int(atF2) << false << "SB-EX" << false;
    // Only the leading five characters are compared with the SB-EX text, so what follows is
    // dropped: "SB-EX 99" gives "SB-EX". NR is likewise recognised by its beginning, as "NR-99"
    // shows.
    QTest::newRow("first five are SB_EX") << "SB-EX 99" << int(atF2) << false << "SB-EX" << false;
    QTest::newRow("UE's SB_EX") << "SBXUE" << int(atF2) << true << "SBXUE" << false;
    QTest::newRow("NR") << "NR" << int(atF2) << false << "NR" << false;
    QTest::newRow("NR and more") << "NR-99" << int(atF2) << false << "NR" << false;
    // Six digits are not a complete ear tag: the text comes back unchanged with precisaSisbov set,
    // which tells the caller that a lookup is still due. The function itself has no access to the
    // data.
    QTest::newRow("six digits ask SISBOV") << "654321" << int(atF2) << false << "654321" << true;
    // Exactly 15 digits are brought to 16 with a leading zero: 105100000020408 becomes
    // 0105100000020408. The rows with 14 and 16 digits guard both sides, so that the zero isn't
    // added by a looser rule such as "shorter than 16".
    QTest::newRow("15 digits get a 0") << "105100000020408" << int(atF2) << false << "0105100000020408" << false;
    QTest::newRow("16 digits stay") << "1051000000200011" << int(atF2) << false << "1051000000200011" << false;
    QTest::newRow("14 digits stay") << "10510000120001" << int(atF2) << false << "10510000120001" << false;
    QTest::newRow("trimmed") << "  12345  " << int(atF2) << false << "12345" << false;
    // These inputs would be rewritten or flagged at the ear-tag step. At the badge step they must
    // come back as read, with no SISBOV request, since a badge number may happen to have six or 15
    // digits.
    QTest::newRow("badge step: as read") << "SB 12" << int(atF4) << false << "SB 12" << false;
    QTest::newRow("badge step: six digits") << "654321" << int(atF4) << false << "654321" << false;
    QTest::newRow("badge step: 15 digits") << "105100000020408" << int(atF4) << false << "105100000020408" << false;
}

void TstStationRegras::normalizaBrinco()
{
    QFETCH(QString, codigo);
    QFETCH(int, atalho);
    QFETCH(bool, ue);
    QFETCH(QString, texto);
    QFETCH(bool, sisbov);
    const TBrincoNormalizado n = rastro::station::normalizaBrinco(codigo, atalho, ue ? kUE : kPadrao);
    QCOMPARE(n.texto, texto);
    QCOMPARE(n.precisaSisbov, sisbov);
}

void TstStationRegras::brincoDigitado_data()
{
    // Validity here is for typed text, against the default texts: digits only, up to 20 of them
    // after trimming, or exactly one of the special texts. "SB 1" is therefore refused although
    // normalizaBrinco would turn a code of that shape into SB.
    QTest::addColumn<QString>("texto");
    QTest::addColumn<bool>("valido");
    QTest::newRow("digits") << "105100000020001" << true;
    QTest::newRow("blanks around") << " 123 " << true;
    QTest::newRow("a letter") << "10510000A020001" << false;
    QTest::newRow("question mark") << "?" << false;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("SB-EX has letters but is special") << "SB-EX" << true;
    QTest::newRow("SB") << "SB" << true;
    QTest::newRow("NR") << "NR" << true;
    QTest::newRow("SB blank is not typed as special") << "SB 1" << false;
    QTest::newRow("20 digits") << "01055200311000640000" << true;
    QTest::newRow("21 digits: no ear tag is that long") << "010552003110006400001" << false;
}

void TstStationRegras::brincoDigitado()
{
    QFETCH(QString, texto);
    QFETCH(bool, valido);
    QCOMPARE(brincoDigitadoValido(texto, kPadrao), valido);
}

void TstStationRegras::tagRFID_data()
{
    QTest::addColumn<QString>("leitura");
    QTest::addColumn<QString>("tag");
    // Builds 7 + 15 + 18 = 40 characters. The different fillers before and after the tag make a
    // slice that starts or ends one place off show up at once: the expected digits are characters
    // 8 to 22, counted from 1.
    const QString quarenta = QStringLiteral("ABCDEFG") + QStringLiteral("982000123456789") + QString(18, QLatin1Char('Z'));
    QTest::newRow("40 characters: 8 to 22") << quarenta << "982000123456789";
    // 7 + 27 = 34 characters, the shortest long reading in the table. The result must be X's only;
    // had the cut started at the first character, the digits 1 to 7 would be in it.
    QTest::newRow("34 characters") << QString("1234567") + QString(27, QLatin1Char('X')) << QString(15, QLatin1Char('X'));
    QTest::newRow("33 characters: first 15") << QString(33, QLatin1Char('7')) << QString(15, QLatin1Char('7'));
    QTest::newRow("16 characters: first 15") << "0123456789ABCDEF" << "0123456789ABCDE";
    QTest::newRow("15 stay") << "0123456789ABCDE" << "0123456789ABCDE";
    QTest::newRow("short stays") << "ABC" << "ABC";
    // Blanks and the carriage return must go before the length is looked at. Raw, this reading has
    // 19 characters, and cutting it to its first 15 would give two blanks and lose the last two
    // characters of the tag.
    QTest::newRow("trimmed first") << "  0123456789ABCDE \r" << "0123456789ABCDE";
}

void TstStationRegras::tagRFID()
{
    QFETCH(QString, leitura);
    QFETCH(QString, tag);
    QCOMPARE(normalizaTagRFID(leitura), tag);
}

// Key filters return what the field should receive: teclaSexo gives the letter in upper case, or a
// null QChar to refuse the key. Character 8, the backspace, must pass through, or the operator
// couldn't erase. The age filter turns letters away but lets the hyphen in, and a key without a
// shortcut maps to 0.
void TstStationRegras::teclas()
{
    QCOMPARE(teclaSexo(QLatin1Char('m')), QChar('M'));
    QCOMPARE(teclaSexo(QLatin1Char('F')), QChar('F'));
    QCOMPARE(teclaSexo(QChar(8)), QChar(8));
    QVERIFY(teclaSexo(QLatin1Char('X')).isNull());
    QVERIFY(teclaSexo(QLatin1Char('1')).isNull());
    QVERIFY(teclaIdadeAceita(QLatin1Char('3')));
    QVERIFY(teclaIdadeAceita(QLatin1Char('-')));
    QVERIFY(!teclaIdadeAceita(QLatin1Char('a')));
    QVERIFY(!teclaIdadeAceita(QLatin1Char('Z')));
    QCOMPARE(atalhoDaTecla(Qt::Key_F1), int(atF1));
    QCOMPARE(atalhoDaTecla(Qt::Key_F12), int(atF12));
    QCOMPARE(atalhoDaTecla(Qt::Key_Return), 0);
    QCOMPARE(teclaDoAtalho(atF8), int(Qt::Key_F8));
}

// ---------------------------------------------------------------- classification

void TstStationRegras::classificacao_data()
{
    QTest::addColumn<TRegistroAbate>("registro");
    QTest::addColumn<QString>("resultado");

    TRegistroAbate comum;
    comum.numeroBrinco = QStringLiteral("105100000020001");
    QTest::newRow("no anomaly") << comum << "EX";

    // Makes one row's record from the common one. It works on a copy, so a flag set for one row
    // doesn't reach the next. The parameter is a plain function pointer, which means the lambdas
    // passed in can't capture anything.
    const auto com = [&comum](void (*muda)(TAnomalia &)) {
        TRegistroAbate r = comum;
        muda(r.anomalias);
        return r;
    };
    // A disqualification counts only when the same item is also validated. The two rows that
    // follow set one flag each and must stay EX; the sex, age, breed and chronology rows then
    // repeat the full pair for their own item.
    QTest::newRow("DIA validated and disqualified") << com([](TAnomalia &a) { a.DIA = item(true, true); }) << "NE";
    QTest::newRow("DIA disqualified, not validated") << com([](TAnomalia &a) { a.DIA = item(false, true); }) << "EX";
    QTest::newRow("DIA validated only") << com([](TAnomalia &a) { a.DIA = item(true, false); }) << "EX";
    QTest::newRow("sex") << com([](TAnomalia &a) { a.sexo = item(true, true); }) << "NE";
    QTest::newRow("age") << com([](TAnomalia &a) { a.idade = item(true, true); }) << "NE";
    QTest::newRow("breed") << com([](TAnomalia &a) { a.raca = item(true, true); }) << "NE";
    QTest::newRow("chronology") << com([](TAnomalia &a) { a.cronologia = item(true, true); }) << "NE";
    QTest::newRow("pre-slaughter") << com([](TAnomalia &a) {
        a.validarPreAbate = true;
        a.desclassificadoPreAbate = true;
    }) << "NE";
    QTest::newRow("pre-slaughter not validated") << com([](TAnomalia &a) { a.desclassificadoPreAbate = true; })
                                                 << "EX";
    QTest::newRow("receiving sex never counts") << com([](TAnomalia &a) { a.sexoRecebimento = item(true, true); })
                                                << "EX";
    QTest::newRow("manual motive never counts") << com([](TAnomalia &a) { a.desclassificadoCanaleta = true; })
                                                << "EX";

    // Two complete disqualifications are set on purpose: with an ordinary ear tag this record
    // would be NE. The rows copied from it show that the special text decides first: SB and NR
    // give NR, and SB-EX gives EX.
    TRegistroAbate sb = com([](TAnomalia &a) {
        a.DIA = item(true, true);
        a.sexo = item(true, true);
    });
    sb.numeroBrinco = QStringLiteral("SB");
    QTest::newRow("SB is NR even with flags") << sb << "NR";
    TRegistroAbate nr = sb;
    nr.numeroBrinco = QStringLiteral("NR");
    QTest::newRow("NR") << nr << "NR";
    TRegistroAbate sbex = sb;
    sbex.numeroBrinco = QStringLiteral("SB-EX");
    QTest::newRow("SB_EX is EX even with flags") << sbex << "EX";
}

void TstStationRegras::classificacao()
{
    QFETCH(TRegistroAbate, registro);
    QFETCH(QString, resultado);
    QCOMPARE(classificaRegistro(registro, kPadrao), resultado);
}

void TstStationRegras::tolerancia_data()
{
    QTest::addColumn<TIdade>("idade");
    QTest::addColumn<TVariante>("faixaDia");
    QTest::addColumn<bool>("desclassificado");
    const TVariante banda13a24(22);
    // With a tolerance of 2 the band 13-24 widens to 11-26, both ends included: 24 + 2 = 26 passes
    // and 27 doesn't, 13 - 2 = 11 passes and 10 doesn't.
    QTest::newRow("26 months in 13-24 +2") << faixa(26, 13, 24) << banda13a24 << false;
    QTest::newRow("27 months beyond 13-24 +2") << faixa(27, 13, 24) << banda13a24 << true;
    QTest::newRow("11 months: lower edge") << faixa(11, 13, 24) << banda13a24 << false;
    QTest::newRow("10 months below") << faixa(10, 13, 24) << banda13a24 << true;
    // The age of 27 months was refused two rows above in the longer table order, but here the DIA
    // has no band, so there is nothing to contradict and the animal isn't disqualified. Missing
    // months are treated the other way round: they count as too low.
    QTest::newRow("27 months, DIA without band") << faixa(27, 13, 24) << TVariante() << false;
    QTest::newRow("no months counts below the band") << faixa(TVariante(), 13, 24) << banda13a24 << true;
}

void TstStationRegras::tolerancia()
{
    QFETCH(TIdade, idade);
    QFETCH(TVariante, faixaDia);
    QFETCH(bool, desclassificado);
    QCOMPARE(idadeDesclassificadaComTolerancia(idade, TVariante(2), faixaDia), desclassificado);
}

void TstStationRegras::semTolerancia()
{
    TIdade idade;
    idade.idFaixa = 22;
    // The ids are compared by value, not by variant type: integer 22 and real 22.0 are the same
    // band. A comparison that looked at the type would disqualify animals whose id merely arrived
    // as another numeric type.
    QVERIFY(!idadeDesclassificadaSemTolerancia(idade, TVariante(22.0)));
    QVERIFY(idadeDesclassificadaSemTolerancia(idade, TVariante(23)));
    // The two unset cases are not symmetrical. Without a band on the DIA there is no
    // disqualification; with a band on the DIA but none on the animal, as checked at the end,
    // there is one.
    QVERIFY(!idadeDesclassificadaSemTolerancia(idade, TVariante()));
    idade.idFaixa = TVariante();
    QVERIFY(idadeDesclassificadaSemTolerancia(idade, TVariante(23)));
}

void TstStationRegras::cronologia_data()
{
    QTest::addColumn<TVariante>("faixaInicial");
    QTest::addColumn<TVariante>("ponto");
    QTest::addColumn<TVariante>("exigencia");
    QTest::addColumn<TVariante>("motivo");
    QTest::addColumn<bool>("desclassificado");
    QTest::addColumn<QString>("sigla");

    // The item starts disqualified with another motive, to show what changes.
    QTest::newRow("band from 30, max 30") << TVariante(30) << TVariante("CAL") << TVariante(1) << TVariante("CRONOL")
                                          << true << "CRONOL";
    // When the check applies and passes, it also undoes: 25 is below the maximum of 30, so the
    // earlier disqualification is lifted and its motive emptied. Starting at exactly 30 already
    // disqualifies. In the rows where the check doesn't apply (other point, not demanded, no
    // motive), the item must keep OUTRO untouched.
    QTest::newRow("band from 25, max 30") << TVariante(25) << TVariante("CAL") << TVariante(1) << TVariante("CRONOL")
                                          << false << "";
    QTest::newRow("another control point") << TVariante(30) << TVariante("CUR") << TVariante(1)
                                           << TVariante("CRONOL") << true << "OUTRO";
    QTest::newRow("not demanded") << TVariante(30) << TVariante("CAL") << TVariante(0) << TVariante("CRONOL") << true
                                  << "OUTRO";
    QTest::newRow("no motive") << TVariante(30) << TVariante("CAL") << TVariante(1) << TVariante() << true << "OUTRO";
}

void TstStationRegras::cronologia()
{
    QFETCH(TVariante, faixaInicial);
    QFETCH(TVariante, ponto);
    QFETCH(TVariante, exigencia);
    QFETCH(TVariante, motivo);
    QFETCH(bool, desclassificado);
    QFETCH(QString, sigla);
    TIdade idade;
    idade.faixaInicial = faixaInicial;
    TDestino destino;
    destino.exigenciaCronologia = exigencia;
    destino.mesMaximoCronologia = 30;
    destino.motivoDesclassCronologia = motivo;
    // The validated flag must survive in each row, since the function decides about the
    // disqualification and its motive only. The item goes in by argument and the outcome is read
    // from the returned one.
    const TAnomaliaItem r = avaliaCronologia(item(true, true, QStringLiteral("OUTRO")), idade, destino, ponto);
    QCOMPARE(r.desclassificado, desclassificado);
    QCOMPARE(r.siglaMotivo, sigla);
    QVERIFY(r.validar);
}

void TstStationRegras::excedeQuantidade_data()
{
    QTest::addColumn<TVariante>("sexo");
    QTest::addColumn<int>("abatidosMacho");
    QTest::addColumn<int>("abatidosFemea");
    QTest::addColumn<bool>("excede");
    // 10 males and 8 females on the GTAs.
    QTest::newRow("11th male") << TVariante("M") << 10 << 0 << true;
    // The counts are of animals already slaughtered, and the question is about the next one: 9 + 1
    // = 10 still fits a limit of 10, while 10 + 1 = 11 exceeds it. With no sex, or one that is
    // neither M nor F, no limit applies, not even at 99.
    QTest::newRow("10th male") << TVariante("M") << 9 << 0 << false;
    QTest::newRow("9th female") << TVariante("F") << 10 << 8 << true;
    QTest::newRow("8th female") << TVariante("F") << 10 << 7 << false;
    QTest::newRow("no sex") << TVariante() << 99 << 99 << false;
    QTest::newRow("another sex") << TVariante("X") << 99 << 99 << false;
}

void TstStationRegras::excedeQuantidade()
{
    QFETCH(TVariante, sexo);
    QFETCH(int, abatidosMacho);
    QFETCH(int, abatidosFemea);
    QFETCH(bool, excede);
    QCOMPARE(rastro::station::excedeQuantidade(sexo, 10, 8, abatidosMacho, abatidosFemea), excede);
    // Receiving counts arrive unset when the lot has none of that sex.
    if (sexo == "M") QVERIFY(rastro::station::excedeQuantidade(sexo, TVariante(), 8, 0, 0));
}

// ---------------------------------------------------------------- screen state

void TstStationRegras::confirmaEPronto_data()
{
    QTest::addColumn<TOperacao>("op");
    QTest::addColumn<TParametros>("par");
    QTest::addColumn<int>("abatidos");
    QTest::addColumn<int>("ativaLeitor2");
    QTest::addColumn<bool>("habilitado");
    QTest::addColumn<bool>("pronto");

    // The operations and parameters below are copied from one another and changed in a single
    // field, so a row that differs from its neighbour points to that field. Keep base without a
    // badge: the "no badge" rows rely on it.
    TOperacao base;
    base.selecionouLoteAbate = true;
    base.leuBrinco = true;
    TParametros cracha;             // badge read here, badge method
    cracha.pontoLeituraCracha = 1;
    cracha.metodoIdentificaAnimalAbate = QStringLiteral("C");
    TParametros etiqueta = cracha;  // badge point here, label method
    etiqueta.metodoIdentificaAnimalAbate = QStringLiteral("E");
    TParametros ponto2 = cracha;
    ponto2.pontoLeituraCracha = 2;

    TOperacao comCracha = base;
    comCracha.leuCracha = true;
    TOperacao semLote = comCracha;
    semLote.selecionouLoteAbate = false;
    TOperacao semBrinco = comCracha;
    semBrinco.leuBrinco = false;
    TOperacao erroRFID = comCracha;
    erroRFID.erroLeituraRFID = true;

    QTest::newRow("everything, method C") << comCracha << cracha << 3 << 0 << true << true;
    QTest::newRow("no badge, method C") << base << cracha << 3 << 0 << false << false;
    // The two questions part here. With the label method a missing badge doesn't block the button,
    // yet the record doesn't count as ready. With the badge point set to 2, the next row expects
    // both to be true.
    QTest::newRow("no badge, method E: button yes, ready no") << base << etiqueta << 3 << 0 << true << false;
    QTest::newRow("no badge, point 2") << base << ponto2 << 3 << 0 << true << true;
    QTest::newRow("no lot") << semLote << cracha << 3 << 0 << false << false;
    QTest::newRow("no ear tag") << semBrinco << cracha << 3 << 0 << false << false;
    // The lot holds 10 heads, set in the test slot, so 10 slaughtered closes it for both answers;
    // the other rows use 3 to keep it open.
    QTest::newRow("lot closed") << comCracha << cracha << 10 << 0 << false << false;
    // A failed RFID reading always disables the button in these rows, but it holds back readiness
    // only while reader 2 is active. Merging both checks into one would lose this difference.
    QTest::newRow("RFID error, reader 2 off") << erroRFID << cracha << 3 << 0 << false << true;
    QTest::newRow("RFID error, reader 2 on") << erroRFID << cracha << 3 << 1 << false << false;
}

void TstStationRegras::confirmaEPronto()
{
    QFETCH(TOperacao, op);
    QFETCH(TParametros, par);
    QFETCH(int, abatidos);
    QFETCH(int, ativaLeitor2);
    QFETCH(bool, habilitado);
    QFETCH(bool, pronto);
    TRegistroAbate reg;
    reg.quantidadeCbLote = 10;
    reg.quantidadeCbAbatidaLote = abatidos;
    QCOMPARE(confirmaHabilitado(op, reg, par), habilitado);
    QCOMPARE(registroPronto(op, reg, par, ativaLeitor2), pronto);
}

void TstStationRegras::destaque_data()
{
    QTest::addColumn<int>("pendente");
    QTest::addColumn<bool>("habilitado");
    QTest::addColumn<int>("destaque");
    QTest::newRow("shown: F3") << int(atNenhum) << false << int(atF3);
    QTest::newRow("confirmed: F2") << int(atConfirmado) << false << int(atF2);
    QTest::newRow("F1") << int(atF1) << false << int(atF1);
    // An enabled button doesn't by itself move the highlight: a pending F4 stays on F4. The move
    // to F12 is expected for F8 and Enter, and F8 with the button disabled highlights nothing,
    // given as 0.
    QTest::newRow("F4") << int(atF4) << true << int(atF4);
    QTest::newRow("F10") << int(atF10) << false << int(atF10);
    QTest::newRow("F8 with the button: F12") << int(atF8) << true << int(atF12);
    QTest::newRow("F8 without the button: none") << int(atF8) << false << 0;
    QTest::newRow("F12 pending without the button") << int(atF12) << false << int(atF12);
    QTest::newRow("Enter with the button") << int(atEnter) << true << int(atF12);
}

void TstStationRegras::destaque()
{
    QFETCH(int, pendente);
    QFETCH(bool, habilitado);
    QFETCH(int, destaque);
    QCOMPARE(atalhoDestacado(pendente, habilitado), destaque);
}

void TstStationRegras::aposBrinco_data()
{
    QTest::addColumn<TVariante>("ponto");
    QTest::addColumn<TVariante>("metodo");
    QTest::addColumn<bool>("leuBrinco");
    QTest::addColumn<bool>("leuCracha");
    QTest::addColumn<int>("atalho");
    // The slot passes atF2 as the current shortcut, so the rows marked "stays" expect atF2 back.
    // Otherwise the next step is F4 while the badge method still lacks its badge, and F5 once it
    // has been read or when the label method needs none.
    QTest::newRow("method C, no badge yet: F4") << TVariante(1) << TVariante("C") << true << false << int(atF4);
    QTest::newRow("method C, badge read: F5") << TVariante(1) << TVariante("C") << true << true << int(atF5);
    QTest::newRow("method E: F5") << TVariante(1) << TVariante("E") << true << false << int(atF5);
    QTest::newRow("point 2: stays") << TVariante(2) << TVariante("C") << true << false << int(atF2);
    QTest::newRow("no ear tag: stays") << TVariante(1) << TVariante("C") << false << false << int(atF2);
}

void TstStationRegras::aposBrinco()
{
    QFETCH(TVariante, ponto);
    QFETCH(TVariante, metodo);
    QFETCH(bool, leuBrinco);
    QFETCH(bool, leuCracha);
    QFETCH(int, atalho);
    TParametros p;
    p.pontoLeituraCracha = ponto;
    p.metodoIdentificaAnimalAbate = metodo;
    QCOMPARE(atalhoAposBrinco(atF2, leuBrinco, leuCracha, p), atalho);
}

void TstStationRegras::limpaRegistro_data()
{
    QTest::addColumn<QString>("ultimo");
    QTest::addColumn<TVariante>("limpa");
    QTest::addColumn<bool>("vao");
    QTest::newRow("after a real ear tag") << "105100000020001" << TVariante(0) << true;
    // A special text may be kept for the following animals: it stays with parameter 0 or unset and
    // goes with 1. A real ear tag belongs to one animal, so it is cleared even with parameter 0.
    QTest::newRow("after SB, parameter 0: kept") << "SB" << TVariante(0) << false;
    QTest::newRow("after NR, parameter unset: kept") << "NR" << TVariante() << false;
    QTest::newRow("after SB-EX, parameter 1: cleared") << "SB-EX" << TVariante(1) << true;
}

void TstStationRegras::limpaRegistro()
{
    QFETCH(QString, ultimo);
    QFETCH(TVariante, limpa);
    QFETCH(bool, vao);
    // One field of each group gets a value before the call, since a field that starts empty
    // couldn't show whether it was cleared. The groups are then checked separately: always
    // cleared, cleared by the rule, never cleared.
    TRegistroAbate r;
    r.idRegistroAbate = 41;
    r.idLinhaAbate = 1;
    r.resultadoClassificacao = QStringLiteral("NE");
    r.numeroBrinco = ultimo;
    r.sexo.value = QStringLiteral("M");
    r.idade.idFaixa = 22;
    r.raca.idRaca = 11;
    r.DIA.idDIA = 20001;
    r.DIA.sexo.value = QStringLiteral("M");
    r.especie.idEspecieGado = 1;
    r.Tipificacao.idTipificacao = 31;
    r.idLoteAbate = 1001;
    r.tagRFID = QStringLiteral("982000123456789");
    r.anomalias.DIA = item(true, true);
    r.anomalias.desclassificadoCanaleta = true;
    r.anomalias.desclassificadoPreAbate = true;
    TOperacao op;
    op.leuBrinco = true;

    QCOMPARE(rastro::station::limpaRegistro(r, op, ultimo, kPadrao, limpa), vao);
    // Always.
    QVERIFY(r.idRegistroAbate.vazio() && r.idLinhaAbate.vazio() && r.resultadoClassificacao.vazio());
    QVERIFY(r.DIA.idDIA.vazio());
    // The item is reset, not emptied: the disqualification goes but the validated flag, a setting
    // and not a finding about the animal, must remain. Losing it would stop the next animal's
    // anomalies from counting.
    QVERIFY(!r.anomalias.DIA.desclassificado && r.anomalias.DIA.validar);
    QVERIFY(!r.anomalias.desclassificadoCanaleta && !r.anomalias.desclassificadoPreAbate);
    QVERIFY(!op.leuBrinco);
    // By the rule.
    QCOMPARE(r.numeroBrinco.vazio(), vao);
    QCOMPARE(r.sexo.value.vazio(), vao);
    QCOMPARE(r.idade.idFaixa.vazio(), vao);
    QCOMPARE(r.raca.idRaca.vazio(), vao);
    // The DIA is split between the groups: its id always goes, while its sex follows the rule
    // together with the animal's own sex, age, breed and species.
    QCOMPARE(r.DIA.sexo.value.vazio(), vao);
    QCOMPARE(r.especie.idEspecieGado.vazio(), vao);
    // Never.
    QCOMPARE(r.Tipificacao.idTipificacao, TVariante(31));
    QCOMPARE(r.idLoteAbate, TVariante(1001));
    QCOMPARE(r.tagRFID, TVariante("982000123456789"));
}

// ---------------------------------------------------------------- confirmation

void TstStationRegras::cracha_data()
{
    QTest::addColumn<TVariante>("sequencia");
    QTest::addColumn<QString>("cracha");
    QTest::newRow("7") << TVariante(7) << "0007";
    // Four is a minimum width, filled with zeros and never cut, so 12345 keeps its five digits. A
    // real 1234.0 must print without a decimal part.
    QTest::newRow("1234") << TVariante(1234.0) << "1234";
    QTest::newRow("12345") << TVariante(12345) << "12345";
    QTest::newRow("0") << TVariante(0) << "0000";
}

void TstStationRegras::cracha()
{
    QFETCH(TVariante, sequencia);
    QFETCH(QString, cracha);
    QCOMPARE(crachaDaSequencia(sequencia), cracha);
}

void TstStationRegras::historico_data()
{
    QTest::addColumn<TRegistroAbate>("registro");
    QTest::addColumn<QStringList>("marcados");
    QTest::addColumn<QList<TLinhaHistorico>>("linhas");

    // The destination: motives that disqualify (1), count but do not (0), or are absent.
    TRegistroAbate base;
    base.numeroBrinco = QStringLiteral("105100000020001");
    base.resultadoClassificacao = QStringLiteral("NE");
    // A reference into base, so these lines prepare base itself before it is copied. Each item is
    // validated and carries its motive but isn't disqualified, which is why the row "nothing"
    // expects no lines.
    TAnomalia &a = base.anomalias;
    a.DIA = item(true, false, QStringLiteral("B#D.I.A."));
    a.sexo = item(true, false, QStringLiteral("S#D.I.A."));
    a.idade = item(true, false, QStringLiteral("I#D.I.A."));
    a.raca = item(true, false, QStringLiteral("R#D.I.A."));
    a.sexoRecebimento = item(true, false, QStringLiteral("S#RECEB"));
    const QString cal = QStringLiteral("CAL");

    QTest::newRow("nothing") << base << QStringList() << QList<TLinhaHistorico>();

    TRegistroAbate todos = base;
    for (TAnomaliaItem *i : {&todos.anomalias.DIA, &todos.anomalias.sexo, &todos.anomalias.idade,
                             &todos.anomalias.raca, &todos.anomalias.sexoRecebimento})
        i->desclassificado = true;
    todos.anomalias.cronologia = item(true, true, QStringLiteral("CRONOL"));
    QTest::newRow("a, c, d, e, f, g in order")
        << todos << QStringList()
        << QList<TLinhaHistorico>{{"NE", "B#D.I.A.", cal}, {"NE", "S#D.I.A.", cal}, {"NE", "S#RECEB", cal},
                                  {"NE", "I#D.I.A.", cal}, {"NE", "CRONOL", cal}, {"NE", "R#D.I.A.", cal}};

    TRegistroAbate naoValidado = todos;
    naoValidado.anomalias.sexo.validar = false;
    naoValidado.anomalias.cronologia.validar = false;
    QTest::newRow("not validated: no row")
        << naoValidado << QStringList()
        << QList<TLinhaHistorico>{{"NE", "B#D.I.A.", cal}, {"NE", "S#RECEB", cal}, {"NE", "I#D.I.A.", cal},
                                  {"NE", "R#D.I.A.", cal}};

    // Same flags, other identification: the DIA, sex, age and breed lines disappear and a line
    // with motive SB comes first. That line is NE, following the motive lookup, whereas the other
    // two carry the record's own NR. It also needs DIAs on the GTAs; with qtdDIAGTA at 0 it is
    // left out.
    TRegistroAbate sb = todos;
    sb.numeroBrinco = QStringLiteral("SB");
    sb.resultadoClassificacao = QStringLiteral("NR");
    sb.Gta.qtdDIAGTA = 3;
    QTest::newRow("SB: b, receiving sex and chronology only")
        << sb << QStringList()
        << QList<TLinhaHistorico>{{"NE", "SB", cal}, {"NR", "S#RECEB", cal}, {"NR", "CRONOL", cal}};
    TRegistroAbate sbSemGta = sb;
    sbSemGta.Gta.qtdDIAGTA = 0;
    QTest::newRow("SB without DIAs on the GTAs: no b")
        << sbSemGta << QStringList() << QList<TLinhaHistorico>{{"NR", "S#RECEB", cal}, {"NR", "CRONOL", cal}};

    // For ticked motives the result comes from the lookup, not from the record, which is NE:
    // CONTUS gives 1 and so NE, ABSCES gives 0 and so EX, and NAOHA has no entry and yields no
    // line. Without the desclassificadoCanaleta flag, ticks alone produce nothing.
    TRegistroAbate manual = base;
    manual.anomalias.desclassificadoCanaleta = true;
    QTest::newRow("h: manual motives, absent one skipped")
        << manual << QStringList{QStringLiteral("CONTUS"), QStringLiteral("ABSCES"), QStringLiteral("NAOHA")}
        << QList<TLinhaHistorico>{{"NE", "CONTUS", cal}, {"EX", "ABSCES", cal}};
    TRegistroAbate marcadosSemFlag = base;
    QTest::newRow("ticked without the flag: no row")
        << marcadosSemFlag << QStringList{QStringLiteral("CONTUS")} << QList<TLinhaHistorico>();

    TRegistroAbate pre = base;
    pre.anomalias.validarPreAbate = true;
    pre.anomalias.desclassificadoPreAbate = true;
    // The items' own flags are all false: the two pre-slaughter flags of the record open this
    // part, and then the item's resultadoClassificacao decides. Only positions 0 and 2 get NE
    // below, so ABSCES and the empty item are skipped, while the repeated VAC is not merged and
    // gives two lines.
    pre.anomalias.preAbate = {item(false, false, QStringLiteral("VAC")), item(false, false, QStringLiteral("ABSCES")),
                              item(false, false, QStringLiteral("VAC")), TAnomaliaItem()};
    pre.anomalias.preAbate[0].resultadoClassificacao = QStringLiteral("NE");
    pre.anomalias.preAbate[2].resultadoClassificacao = QStringLiteral("NE");
    QTest::newRow("i: pre-slaughter motives that disqualify, CUR")
        << pre << QStringList()
        << QList<TLinhaHistorico>{{"NE", "VAC", "CUR"}, {"NE", "VAC", "CUR"}};
}

void TstStationRegras::historico()
{
    QFETCH(TRegistroAbate, registro);
    QFETCH(QStringList, marcados);
    QFETCH(QList<TLinhaHistorico>, linhas);
    // Stands in for the destination's motive table with its three possible answers: 1
    // disqualifies, 0 is known but doesn't, and nullopt means absent. An optional is needed
    // because 0 and "absent" lead to different lines. An empty motive counts as absent.
    const TConsultaMotivo destino = [](const QString &motivo) -> std::optional<int> {
        if (motivo == QLatin1String("ABSCES")) return 0;
        if (motivo == QLatin1String("NAOHA") || motivo.isEmpty()) return std::nullopt;
        return 1;
    };
    QCOMPARE(linhasHistorico(registro, kPadrao, marcados, destino), linhas);
}

// ---------------------------------------------------------------- old-style labels

void TstStationRegras::colunaLayout_data()
{
    QTest::addColumn<QString>("tipo");
    QTest::addColumn<QString>("conteudo");
    QTest::addColumn<QString>("formato");
    QTest::addColumn<TTipoColuna>("coluna");
    QTest::addColumn<QString>("expressao");

    QTest::newRow("constant") << "C" << "LT:" << "" << TTipoColuna::Outro << "RPAD('LT:', 3) AS X1";
    // Constants become SQL string literals, so a single quote in them is doubled; column names are
    // quoted identifiers, where the double quote is doubled instead. Without this, D'OESTE would
    // end the literal early and break the statement.
    QTest::newRow("constant with a quote") << "C" << "D'OESTE" << "" << TTipoColuna::Outro
                                           << "RPAD('D''OESTE', 3) AS X1";
    QTest::newRow("text column") << "V" << "NUMERO_BRINCO" << "" << TTipoColuna::Texto
                                 << "RPAD(\"NUMERO_BRINCO\", 3) AS X1";
    QTest::newRow("quote in a column name") << "V" << "A\"B" << "" << TTipoColuna::Texto << "RPAD(\"A\"\"B\", 3) AS X1";
    // Numbers go through TO_CHAR with fixed separators, comma for decimals and point for groups,
    // so a label doesn't change with the database session's settings. TRIM removes the blank that
    // TO_CHAR keeps for the sign before RPAD fills the field to its length.
    QTest::newRow("integer column")
        << "V" << "SEQUENCIA" << "0000" << TTipoColuna::Inteiro32
        << "RPAD(TRIM(TO_CHAR(\"SEQUENCIA\", '0000', 'NLS_NUMERIC_CHARACTERS='',.''')), 3) AS X1";
    QTest::newRow("real column")
        << "V" << "PESO" << "990D00" << TTipoColuna::Real
        << "RPAD(TRIM(TO_CHAR(\"PESO\", '990D00', 'NLS_NUMERIC_CHARACTERS='',.''')), 3) AS X1";
    QTest::newRow("date column") << "V" << "DATA_ABATE" << "DD/MM/YYYY" << TTipoColuna::DataHora
                                 << "RPAD(TO_CHAR(\"DATA_ABATE\" , 'DD/MM/YYYY'), 3) AS X1";
    // The kind Outro matters only for columns: a constant row passes it too and still gets its
    // RPAD, while a column of that kind yields an empty expression.
    QTest::newRow("other kinds print nothing") << "V" << "FLAG" << "" << TTipoColuna::Outro << "";
}

void TstStationRegras::colunaLayout()
{
    QFETCH(QString, tipo);
    QFETCH(QString, conteudo);
    QFETCH(QString, formato);
    QFETCH(TTipoColuna, coluna);
    QFETCH(QString, expressao);
    // Filled by position, with the format before the length and the content after it. Format and
    // content are both strings, so exchanging them would compile. The final 1 is the register,
    // which gives the alias X1.
    const TCampoLayout campo{tipo, formato, TVariante(3), conteudo, 1};
    QCOMPARE(montaColunaLayout(campo, coluna), expressao);
}

void TstStationRegras::colunaLayoutRecusada_data()
{
    // The length is written into the SQL as a bare number, so it can't be quoted like the other
    // parts. Anything that isn't a whole, non-negative number has to be refused with
    // std::invalid_argument before any text is built, including an unset value.
    QTest::addColumn<TVariante>("tamanho");
    QTest::newRow("fraction") << TVariante(2.5);
    QTest::newRow("negative") << TVariante(-1);
    QTest::newRow("text") << TVariante("3) || (SELECT 1");
    QTest::newRow("unset") << TVariante();
}

void TstStationRegras::colunaLayoutRecusada()
{
    QFETCH(TVariante, tamanho);
    const TCampoLayout campo{QStringLiteral("C"), QString(), tamanho, QStringLiteral("X"), 1};
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument, montaColunaLayout(campo, TTipoColuna::Outro));
}

void TstStationRegras::selectLayout()
{
    QCOMPARE(montaSelectLayout({QStringLiteral("RPAD('A', 1) AS X1"), QStringLiteral("RPAD('B', 1) AS X2")},
                               QStringLiteral("SELECT 1 FROM DUAL")),
             QStringLiteral("SELECT RPAD('A', 1) AS X1, RPAD('B', 1) AS X2   FROM (SELECT 1 FROM DUAL)"));
    // A layout without fields must still give a statement that runs. Its single column LINHA
    // matches the last row of linhasEtiqueta_data, where that name with an empty value becomes one
    // empty line.
    QCOMPARE(montaSelectLayout({}, QStringLiteral("SELECT 1 FROM DUAL")),
             QStringLiteral("SELECT NULL LINHA FROM (SELECT 1 FROM DUAL)"));
}

void TstStationRegras::linhasEtiqueta_data()
{
    // Names and values are parallel lists, one entry for each column of the result. The name tells
    // the register, and a suffix added to keep names unique, as in X1_1, must not separate that
    // column from X1.
    QTest::addColumn<QStringList>("nomes");
    QTest::addColumn<QStringList>("valores");
    QTest::addColumn<QStringList>("linhas");
    // Register 1: a constant of 3 and the ear tag padded to 15; register 2: a constant.
    QTest::newRow("two registers, as the layer names them")
        << QStringList{"X1", "X1_1", "X2"} << QStringList{"LT:", "105100000020001", "FIM"}
        << QStringList{"LT:105100000020001", "FIM"};
    // The value is padded to 15 characters, and the blanks at the end of the finished line are
    // dropped, leaving "LT:1234".
    QTest::newRow("padding trimmed from the line")
        << QStringList{"X1", "X1", "X2"} << QStringList{"LT:", "1234           ", "FIM"}
        << QStringList{"LT:1234", "FIM"};
    // A line ends as soon as the register changes, by comparison with the column before it. The
    // later X1 isn't added to the first line, so the order of the columns determines the label.
    QTest::newRow("a register again starts a new line")
        << QStringList{"X1", "X2", "X1"} << QStringList{"A", "B", "C"} << QStringList{"A", "B", "C"};
    QTest::newRow("empty layout: one empty line") << QStringList{"LINHA"} << QStringList{""} << QStringList{""};
}

void TstStationRegras::linhasEtiqueta()
{
    QFETCH(QStringList, nomes);
    QFETCH(QStringList, valores);
    QFETCH(QStringList, linhas);
    QCOMPARE(linhasDaEtiqueta(nomes, valores), linhas);
}

void TstStationRegras::ecoTrace()
{
    QCOMPARE(identificadorCorrelacionamento(QStringLiteral("4711-3"), 27), QStringLiteral("Lote 4711-3 - Sequêncial 27"));
    QCOMPARE(identificadorCorrelacionamento(QString(), 0), QStringLiteral("Lote  - Sequêncial 0"));
    QCOMPARE(portaEcoTrace(QStringLiteral("8085")), 8085);
    // The whole text has to be a number: "8443/api" is not cut down to 8443 but gives 0, the same
    // answer as an empty setting. A caller can treat 0 as "no port".
    QCOMPARE(portaEcoTrace(QStringLiteral("8443/api")), 0);
    QCOMPARE(portaEcoTrace(QString()), 0);
}

// Creates no application object, so the functions tested here must go on working without widgets
// or an event loop. A rule that comes to need either belongs in a test with another main macro.
QTEST_APPLESS_MAIN(TstStationRegras)
#include "tst_station_regras.moc"
