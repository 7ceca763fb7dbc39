// Identification input on the demo day: ear tags and command cards from
// reader 1, the keyboard wedge and the manual dialog, SISBOV short numbers,
// badges, RFID tags from reader 2, the refusals with their texts, colours
// and pending steps; and the attribute checks each reading triggers. Real
// key presses and real reader ptys.

#include "data/U_Global_Library.h"
#include "forms/Lamp.h"
#include "forms/LookupCombo.h"
#include "forms/U_Aviso.h"
#include "peripherals/U_Rotinas7.h"
#include "platform/serial/packet_reader.h"
#include "platform/serial/serial_port.h"
#include "platform/serial/serial_setup_dialog.h"
#include "tests/station/station_fixture.h"

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QInputDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

#include <chrono>
#include <thread>

using namespace rastro;
using rastro::station::TVariante;
using rastro::test::CapturaAvisos;
using rastro::test::EstacaoFixture;
using rastro::test::OpcoesEstacao;

namespace {
const QString kAmbiguo = QStringLiteral("Operação não permitida! \nIdentificado mais de um brinco com o número "
                                        "informado.\nInforme o brinco inteiro.");
} // namespace

class TstStationIdentificacao : public QObject {
    Q_OBJECT

private slots:
    void sisbov_data();
    void sisbov();
    void jaLido_data();
    void jaLido();
    void semBrinco();
    void digitadoComLetra();
    void digitadoEmMinusculas();
    void brincoLongoDemais_data();
    void brincoLongoDemais();
    void sessaoPerdidaNoBrincoDigitado();
    void f5DuasVezes();
    void f9SemIdade();
    void f4SemBrinco();
    void crachaJaLido();
    void cunhaChegaAoDespachante();
    void codigoManual();
    void leitor1ELeitor2();
    void configuracaoDoLeitor();
    void semDiaNoDestinoQueValida();
    void preAbateJuntosECortados();
    void destinoSemMotivos();
    void modoSemDiaAlternaComCartoes();
    void correcaoDoCurral();
    void pacoteDuranteCarregaDadosDIA();
    void pacoteDuranteUmAviso();
    void pontoDoisAviso();
};

void TstStationIdentificacao::sisbov_data()
{
    QTest::addColumn<int>("lote");
    QTest::addColumn<QString>("leitura");
    QTest::addColumn<QStringList>("antes");   // run on the database before the station opens
    QTest::addColumn<QString>("brinco");      // the ear tag it becomes; empty: the ambiguity notice
    QTest::addColumn<int>("dia");

    QTest::newRow("two DIAs of the date") << 1001 << "654321" << QStringList() << QString() << 0;
    // Today's 14-digit DIA 20103; yesterday's 29206 shares the short number.
    QTest::newRow("once") << 1002 << "120003" << QStringList() << "10552011200030" << 20103;
    QTest::newRow("15 digits, one in the lot") << 1004 << "150015" << QStringList() << "0105520050150015" << 20408;
    // DIAs 20408 (lot 1004) and 20501 (lot 1005), neither in lot 1001.
    QTest::newRow("several, none in the lot") << 1001 << "150015" << QStringList() << QString() << 0;
    QTest::newRow("several in the lot")
        << 1004 << "150015" << QStringList{QStringLiteral("UPDATE korva_pec.dia SET id_gta = 9005 WHERE id_dia = 20501")}
        << QString() << 0;
    // 29206 on tomorrow's order ranks first; the animal on the line is today's.
    QTest::newRow("a later day's DIA")
        << 1002 << "120003"
        << QStringList{QStringLiteral(
               "UPDATE korva_pec.ordem_compra_gado SET data_abate = current_date + 1 WHERE id_ordem_compra_gado = "
               "(SELECT r.id_ordem_compra_gado FROM korva_pec.recebimento_gado r JOIN korva_pec.gta g "
               "ON g.id_recebimento_gado = r.id_recebimento_gado WHERE g.id_gta = 9902)")}
        << "10552011200030" << 20103;
}

// A short number names one animal or none: never a guess among several, never
// an animal of another day.
void TstStationIdentificacao::sisbov()
{
    QFETCH(int, lote);
    QFETCH(QString, leitura);
    QFETCH(QStringList, antes);
    QFETCH(QString, brinco);
    QFETCH(int, dia);
    OpcoesEstacao o = OpcoesEstacao::comLeitores(1);
    o.sqlAntes = antes;
    EstacaoFixture f(o);
    CapturaAvisos avisos;
    auto &t = f.tela();
    f.escolheLote(lote);
    QCOMPARE(t.operacaoTela.atalhoAcionado, int(station::atF2));
    const QString mensagem = f.mensagem();
    f.leituras({leitura});
    if (!brinco.isEmpty()) {
        QVERIFY2(t.operacaoTela.leuBrinco, qPrintable(f.mensagem()));
        QCOMPARE(f.w<QLineEdit>("edtBrinco")->text(), brinco);
        QCOMPARE(t.RegistroAbate.DIA.idDIA, TVariante(dia));
        QVERIFY(avisos.textos.isEmpty());
        // Then the badge rule: method "E" at this point goes to the sex.
        QCOMPARE(t.operacaoTela.atalhoAcionado, int(station::atF5));
        return;
    }
    // The notice, and the reading abandoned whole.
    QCOMPARE(avisos.textos, QStringList{kAmbiguo});
    QVERIFY(!t.operacaoTela.leuBrinco);
    QVERIFY(t.RegistroAbate.DIA.idDIA.vazio());
    QCOMPARE(f.w<QLineEdit>("edtBrinco")->text(), QStringLiteral("?"));
    QCOMPARE(t.operacaoTela.atalhoAcionado, int(station::atF2));
    QCOMPARE(f.mensagem(), mensagem);
    // A reading after it is the next one taken: nothing of the abandoned one
    // comes late.
    f.leituras({QStringLiteral("NR")});
    QVERIFY(t.operacaoTela.leuBrinco);
    QCOMPARE(f.w<QLineEdit>("edtBrinco")->text(), QStringLiteral("NR"));
    QVERIFY(t.RegistroAbate.DIA.idDIA.vazio());
    QCOMPARE(avisos.textos, QStringList{kAmbiguo});
}

void TstStationIdentificacao::jaLido_data()
{
    QTest::addColumn<QString>("brinco");
    QTest::addColumn<int>("loteDoRegistro");   // a record of today with this ear tag and no DIA, in this lot; 0: none
    QTest::addColumn<QString>("mensagem");
    // DIA 20001 was recorded this morning (sequence 1).
    QTest::newRow("its DIA recorded today") << "0105520031100019" << 0 << "Brinco já foi lido";
    QTest::newRow("an ear tag without DIA, recorded in the lot")
        << "0105520039888888" << 1001 << "Brinco já foi lido";
    QTest::newRow("the same ear tag recorded in another lot")
        << "0105520039888888" << 1002 << "D.I.A. Não Localizado!";
}

// An animal is recorded once: by its DIA on the slaughter date, or, without
// one, by its ear tag in the lot.
void TstStationIdentificacao::jaLido()
{
    QFETCH(QString, brinco);
    QFETCH(int, loteDoRegistro);
    QFETCH(QString, mensagem);
    OpcoesEstacao o = OpcoesEstacao::comLeitores(1);
    if (loteDoRegistro)
        o.sqlAntes << QStringLiteral("INSERT INTO korva_pec.registro_abate (id_registro_abate, data_abate, codigo_empresa, "
                                     "numero_brinco, id_lote_abate, sequencia_abate, resultado_classificacao, manual) "
                                     "VALUES (nextval('korva_pec.sq_registro_abate'), current_date, 1, '%1', %2, 99, "
                                     "'NE', 0)")
                              .arg(brinco)
                              .arg(loteDoRegistro);
    EstacaoFixture f(o);
    auto &t = f.tela();
    f.escolheLote(1001);
    f.leituras({brinco});
    QCOMPARE(f.mensagem(), mensagem);
    QCOMPARE(t.operacaoTela.leuBrinco, mensagem != QStringLiteral("Brinco já foi lido"));
}

void TstStationIdentificacao::semBrinco()
{
    EstacaoFixture f(OpcoesEstacao::comLeitores(1));
    auto &t = f.tela();
    f.escolheLote(1001);
    f.leitor1()->envia(QStringLiteral("SB 12"));
    QTRY_VERIFY(t.operacaoTela.leuBrinco);
    QCOMPARE(f.w<QLineEdit>("edtBrinco")->text(), QStringLiteral("SB-UE"));
    QCOMPARE(f.mensagem(), QStringLiteral("Animal Sem Brinco!"));
    QCOMPARE(f.corMensagem(), QColor(Qt::white));
    t.ClassificaRegistro();
    QCOMPARE(t.RegistroAbate.resultadoClassificacao, TVariante("NR"));
    // A second animal without ear tag in the same lot is not "already read".
    f.leitor1()->envia(QStringLiteral("SB 13"));
    QTRY_COMPARE(f.mensagem(), QStringLiteral("Animal Sem Brinco!"));
    QVERIFY(t.operacaoTela.leuBrinco);
}

void TstStationIdentificacao::digitadoComLetra()
{
    EstacaoFixture f(OpcoesEstacao::teclado(1));
    auto &t = f.tela();
    f.escolheLote(1001);
    QCOMPARE(f.foco(), f.w("edtBrinco"));
    f.digitaBrinco(QStringLiteral("105520031100A64"));
    QCOMPARE(f.mensagem(), QStringLiteral("NÚMERO DO BRINCO INVÁLIDO!"));
    QCOMPARE(f.corMensagem(), QColor(Qt::white));
    QVERIFY(!t.operacaoTela.leuBrinco);
    QCOMPARE(t.operacaoTela.atalhoAcionado, int(station::atF2));
    QCOMPARE(t.operacaoTela.brincoManual, 1);
    // The refused text stays in the field with the keys: corrected, its Enter
    // reads it.
    QCOMPARE(f.foco(), f.w("edtBrinco"));
    f.w<QLineEdit>("edtBrinco")->clear();
    f.digitaBrinco(QStringLiteral("010552003110006A"));
    QCOMPARE(f.mensagem(), QStringLiteral("NÚMERO DO BRINCO INVÁLIDO!"));
    f.tecla(Qt::Key_Backspace);
    f.digita(QStringLiteral("4"));
    f.tecla(Qt::Key_Return);
    QVERIFY2(t.operacaoTela.leuBrinco, qPrintable(f.mensagem()));
    QCOMPARE(t.RegistroAbate.numeroBrinco, TVariante("0105520031100064"));
    QCOMPARE(f.mensagem(), QStringLiteral("Brinco OK"));
}

// The ear-tag field is upper case, as its special texts are.
void TstStationIdentificacao::digitadoEmMinusculas()
{
    EstacaoFixture f(OpcoesEstacao::teclado(1));
    auto &t = f.tela();
    f.escolheLote(1005);   // MI: the default texts
    f.digitaBrinco(QStringLiteral("sb"));
    QCOMPARE(f.w<QLineEdit>("edtBrinco")->text(), QStringLiteral("SB"));
    QVERIFY2(t.operacaoTela.leuBrinco, qPrintable(f.mensagem()));
    QCOMPARE(f.mensagem(), QStringLiteral("Animal Sem Brinco!"));
}

void TstStationIdentificacao::brincoLongoDemais_data()
{
    QTest::addColumn<bool>("digitado");
    QTest::newRow("typed") << true;
    QTest::newRow("from reader 1") << false;
}

// An ear tag longer than any the database holds is bad input, refused as
// such; it never reaches a statement.
void TstStationIdentificacao::brincoLongoDemais()
{
    QFETCH(bool, digitado);
    EstacaoFixture f(digitado ? OpcoesEstacao::teclado(1) : OpcoesEstacao::comLeitores(1));
    auto &t = f.tela();
    f.escolheLote(1001);
    const QString longo = QStringLiteral("01055200311000640105520031100064");
    QStringList instrucoes;
    data::DBXConnection().setStatementObserver([&instrucoes](const QString &sql) { instrucoes << sql; });
    if (digitado)
        f.digitaBrinco(longo);
    else
        f.leituras({longo});
    data::DBXConnection().setStatementObserver({});
    QCOMPARE(f.mensagem(), QStringLiteral("NÚMERO DO BRINCO INVÁLIDO!"));
    QVERIFY(f.tecnica().isEmpty());
    QVERIFY(!t.operacaoTela.leuBrinco);
    QCOMPARE(t.operacaoTela.atalhoAcionado, int(station::atF2));
    for (const QString &sql : std::as_const(instrucoes))
        QVERIFY2(!sql.contains(QStringLiteral("numero_dia"), Qt::CaseInsensitive), qPrintable(sql));
    // 20 characters is still an ear tag the station looks up.
    if (!digitado) {
        f.leituras({QStringLiteral("01055200311000640000")});
        QCOMPARE(f.mensagem(), QStringLiteral("D.I.A. Não Localizado!"));
        QVERIFY(t.operacaoTela.leuBrinco);
    }
}

// The session lost while a typed ear tag is read (a database restart): the
// station reconnects, and F2 opens the field empty again, so the next tag
// typed is read alone, not glued to the old one.
void TstStationIdentificacao::sessaoPerdidaNoBrincoDigitado()
{
    EstacaoFixture f(OpcoesEstacao::teclado(1));
    auto &t = f.tela();
    f.escolheLote(1001);
    f.encerraSessao(f.pidDaSessao());
    f.digitaBrinco(QStringLiteral("0105520031100064"));
    QVERIFY2(f.tecnica().contains(QStringLiteral("Conexão com o banco de dados restabelecida.")),
             qPrintable(f.tecnica()));
    QVERIFY(!t.operacaoTela.leuBrinco);
    f.tecla(Qt::Key_F2);
    QCOMPARE(f.foco(), f.w("edtBrinco"));
    QCOMPARE(f.w<QLineEdit>("edtBrinco")->text(), QString());
    f.digitaBrinco(QStringLiteral("0105520031100097"));
    QVERIFY2(t.operacaoTela.leuBrinco, qPrintable(f.mensagem() + u' ' + f.tecnica()));
    QCOMPARE(t.RegistroAbate.numeroBrinco, TVariante("0105520031100097"));
}

void TstStationIdentificacao::f5DuasVezes()
{
    EstacaoFixture f(OpcoesEstacao::comLeitores(1));
    auto &t = f.tela();
    f.escolheLote(1001);
    f.leitor1()->envia(QStringLiteral("0105520031100064"));
    QTRY_VERIFY(t.operacaoTela.leuBrinco);
    QCOMPARE(f.w<QLineEdit>("edtSexo")->text(), QStringLiteral("M"));
    f.tecla(Qt::Key_F5);
    QCOMPARE(f.w<QLineEdit>("edtSexo")->text(), QStringLiteral("F"));
    QCOMPARE(f.foco(), f.w("edtSexo"));
    // The field has the key now: its handler runs the step machine again.
    f.tecla(Qt::Key_F5);
    QCOMPARE(f.w<QLineEdit>("edtSexo")->text(), QStringLiteral("M"));
    QCOMPARE(t.RegistroAbate.sexo.value, TVariante("M"));
    // Typed: only M and F, upper case.
    f.w<QLineEdit>("edtSexo")->clear();
    f.digita(QStringLiteral("xf"));
    QCOMPARE(f.w<QLineEdit>("edtSexo")->text(), QStringLiteral("F"));
}

void TstStationIdentificacao::f9SemIdade()
{
    EstacaoFixture f(OpcoesEstacao::comLeitores(1));
    auto &t = f.tela();
    f.escolheLote(1001);
    f.leitor1()->envia(QStringLiteral("0105520031100097"));   // birth date only
    QTRY_VERIFY(t.operacaoTela.leuBrinco);
    f.w<QLineEdit>("edtIdade")->clear();
    f.tecla(Qt::Key_F9);
    QCOMPARE(f.tecnica(), QStringLiteral("É necessário informar a Idade antes !"));
    QCOMPARE(t.operacaoTela.atalhoAcionado, int(station::atF6));
    f.w<QLineEdit>("edtIdade")->setText(QStringLiteral("9"));
    f.tecla(Qt::Key_F9);
    QCOMPARE(f.tecnica(), QStringLiteral("IDADE informada não cadastrada!!"));
    QCOMPARE(t.operacaoTela.atalhoAcionado, int(station::atF6));
}

void TstStationIdentificacao::f4SemBrinco()
{
    EstacaoFixture f(OpcoesEstacao::comLeitores(2));
    auto &t = f.tela();
    QCOMPARE(t.RegistroAbate.idLoteAbate, TVariante(1102));
    f.tecla(Qt::Key_F4);
    QCOMPARE(f.mensagem(), QStringLiteral("É necessário LER O BRINCO antes!"));
    QCOMPARE(f.corMensagem(), QColor(Qt::white));
    QCOMPARE(t.operacaoTela.atalhoAcionado, int(station::atF2));
    // F6 and F7 send back to the ear tag too.
    f.tecla(Qt::Key_F6);
    QCOMPARE(f.mensagem(), QStringLiteral("É necessário LER O BRINCO antes !"));
    QCOMPARE(t.operacaoTela.atalhoAcionado, int(station::atF2));
}

void TstStationIdentificacao::crachaJaLido()
{
    EstacaoFixture f(OpcoesEstacao::comLeitores(2));
    auto &t = f.tela();
    f.leitor1()->envia(QStringLiteral("0105510222200011"));
    QTRY_VERIFY(t.operacaoTela.leuBrinco);
    // Method "C": the badge is asked for next.
    QCOMPARE(t.operacaoTela.atalhoAcionado, int(station::atF4));
    f.leitor1()->envia(QStringLiteral("5001"));
    QTRY_VERIFY(f.mensagem().startsWith(QStringLiteral("Crachá já lido")));
    QCOMPARE(f.mensagem(), QStringLiteral("Crachá já lido nesta data de abate (%1) !")
                               .arg(QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"))));
    QVERIFY(!t.operacaoTela.leuCracha);
    QVERIFY(t.RegistroAbate.numeroCracha.vazio());
    QVERIFY(!f.w<QPushButton>("btnConfirma")->isEnabled());
    // A new one is taken and the sex comes next.
    f.leitor1()->envia(QStringLiteral("5100"));
    QTRY_VERIFY(t.operacaoTela.leuCracha);
    QCOMPARE(t.RegistroAbate.numeroCracha, TVariante("5100"));
    QCOMPARE(t.operacaoTela.atalhoAcionado, int(station::atF5));
    QVERIFY(f.w<QPushButton>("btnConfirma")->isEnabled());
}

void TstStationIdentificacao::cunhaChegaAoDespachante()
{
    EstacaoFixture f(OpcoesEstacao::teclado(2));
    auto &t = f.tela();
    f.tecla(Qt::Key_F2);
    f.digitaBrinco(QStringLiteral("0105510222200011"));
    QVERIFY(t.operacaoTela.leuBrinco);
    QCOMPARE(t.operacaoTela.atalhoAcionado, int(station::atF4));
    // No field has the keys: X, 1, 2, 3, Enter reach the dispatcher as "123".
    QCOMPARE(f.tela().KeyPreview, true);
    f.cunha(QStringLiteral("123"));
    QVERIFY(t.operacaoTela.leuCracha);
    QCOMPARE(t.RegistroAbate.numeroCracha, TVariante("123"));
    QCOMPARE(f.w<QLineEdit>("edtCracha")->text(), QStringLiteral("123"));
}

void TstStationIdentificacao::codigoManual()
{
    EstacaoFixture f(OpcoesEstacao::comLeitores(1));
    auto &t = f.tela();
    f.escolheLote(1001);
    CapturaAvisos respostas;
    respostas.outroDialogo = [](QWidget *d) {
        auto *dialogo = qobject_cast<QInputDialog *>(d);
        QCOMPARE(dialogo->windowTitle(), QStringLiteral("Código de Barras - MANUAL"));
        QCOMPARE(dialogo->labelText(), QStringLiteral("Código de Barras:"));
        auto *entrada = dialogo->findChild<QLineEdit *>();
        QTest::keyClicks(entrada, QStringLiteral("bc0105520031100064"));
        QTest::keyClick(entrada, Qt::Key_Return);
    };
    f.tecla(Qt::Key_B, Qt::ControlModifier | Qt::ShiftModifier);
    // Upper-cased, then the "BC" card: the ear tag as it is.
    QVERIFY(t.operacaoTela.leuBrinco);
    QCOMPARE(t.RegistroAbate.numeroBrinco, TVariante("0105520031100064"));
    QCOMPARE(t.operacaoTela.brincoManual, 0);
}

void TstStationIdentificacao::leitor1ELeitor2()
{
    EstacaoFixture f(OpcoesEstacao::comLeitores(1));
    auto &t = f.tela();
    f.escolheLote(1001);
    f.leitor1()->envia(QStringLiteral("0105520031100064"));
    QTRY_VERIFY(t.operacaoTela.leuBrinco);
    f.leitor2()->envia(QStringLiteral("1234567") + QStringLiteral("982000100099999") + QString(18, QLatin1Char('9')));
    QTRY_COMPARE(f.w<QLineEdit>("edtIdentificadorRFID")->text(), QStringLiteral("982000100099999"));
    QCOMPARE(t.RegistroAbate.tagRFID, TVariante("982000100099999"));
    QVERIFY(!t.operacaoTela.erroLeituraRFID);
    QVERIFY(f.w<QPushButton>("btnConfirma")->isEnabled());
}

// Reader 1's set-up button: the port and speed chosen in its dialog are
// stored in PORT.INI and the reader reopened on them at once. A port that
// cannot open leaves the reader closed and its lamp off; the keyboard still
// reads ear tags.
void TstStationIdentificacao::configuracaoDoLeitor()
{
    QTemporaryDir pasta;
    test::LeitorVirtual outro(pasta.filePath(QStringLiteral("outro")));
    OpcoesEstacao o = OpcoesEstacao::comLeitores(1);
    // Lines that follow the fixture's own readers in the ports section.
    o.iniExtra = QStringLiteral("COM7=%1\nCOM8=%2/sem-leitor\n").arg(outro.dispositivo(), pasta.path());
    EstacaoFixture f(o);
    auto &t = f.tela();
    f.escolheLote(1001);
    const auto configura = [&](const QString &porta, const QString &velocidade) {
        f.respondeDialogo<serial::SerialSetupDialog>(
            [&] { QTest::mouseClick(f.w<QToolButton>("SpeedButton1"), Qt::LeftButton); },
            [&](serial::SerialSetupDialog *d) {
                for (auto [caixa, texto] : {std::pair{d->portBox(), porta}, std::pair{d->baudBox(), velocidade}}) {
                    caixa->lineEdit()->selectAll();
                    QTest::keyClicks(caixa->lineEdit(), texto);
                }
                QTest::mouseClick(d->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok), Qt::LeftButton);
            });
    };

    configura(QStringLiteral("COM7"), QStringLiteral("19200"));
    QVERIFY(t.ComPort->isOpen());
    QVERIFY(t.ComLed1->isLit());
    serial::SerialPort guardada;
    guardada.setObjectName(t.ComPort->objectName());
    guardada.loadSettings(peripherals::PastaConfiguracaoPorta() + QStringLiteral("PORT.INI"));
    QCOMPARE(guardada.port(), QStringLiteral("COM7"));
    QCOMPARE(guardada.baudRate(), 19200);
    outro.envia(QStringLiteral("0105520031100064"));
    QTRY_VERIFY(t.operacaoTela.leuBrinco);
    QCOMPARE(t.RegistroAbate.numeroBrinco, TVariante("0105520031100064"));

    configura(QStringLiteral("COM8"), QStringLiteral("9600"));
    QVERIFY(!t.ComPort->isOpen());
    QVERIFY(!t.ComLed1->isLit());
    f.tecla(Qt::Key_F2);
    f.digitaBrinco(QStringLiteral("0105520031100042"));
    QVERIFY(t.operacaoTela.leuBrinco);
    QCOMPARE(t.RegistroAbate.numeroBrinco, TVariante("0105520031100042"));
}

void TstStationIdentificacao::semDiaNoDestinoQueValida()
{
    EstacaoFixture f(OpcoesEstacao::comLeitores(1));
    auto &t = f.tela();
    f.escolheLote(1001);
    f.leitor1()->envia(QStringLiteral("0105520031199999"));
    QTRY_VERIFY(t.operacaoTela.leuBrinco);
    QCOMPARE(f.mensagem(), QStringLiteral("D.I.A. Não Localizado!"));
    QCOMPARE(f.fundo("pnlEdtBrinco"), QColor(Qt::red));
    QVERIFY(t.RegistroAbate.anomalias.DIA.desclassificado && t.RegistroAbate.anomalias.DIA.validar);
    t.ClassificaRegistro();
    QCOMPARE(t.RegistroAbate.resultadoClassificacao, TVariante("NE"));
}

void TstStationIdentificacao::preAbateJuntosECortados()
{
    EstacaoFixture f(OpcoesEstacao::comLeitores(1));
    auto &t = f.tela();
    f.escolheLote(1001);
    f.leitor1()->envia(QStringLiteral("0105520031100042"));   // DIA 20004: VAC and TRANSIT
    QTRY_VERIFY(t.operacaoTela.leuBrinco);
    const QString esperado = f.valor(QStringLiteral(
        "SELECT substr(string_agg(m.descricao, ',' ORDER BY h.id_historico_anomalia_dia), 1, 100) "
        "FROM korva_pec.historico_anomalia_dia h JOIN korva_pec.motivo_desclassificacao m "
        "ON m.sigla = h.motivo_desclassificacao WHERE h.id_dia = 20004")).toString();
    QVERIFY(esperado.contains(QLatin1Char(',')));
    QCOMPARE(f.mensagem(), esperado);
    QCOMPARE(f.corMensagem(), QColor(Qt::red));
    QVERIFY(f.mensagem().size() <= 100);
    QVERIFY(t.RegistroAbate.anomalias.desclassificadoPreAbate);
    QCOMPARE(t.RegistroAbate.anomalias.preAbate.size(), 2);
}

void TstStationIdentificacao::destinoSemMotivos()
{
    EstacaoFixture f(OpcoesEstacao::comLeitores(1));
    auto &t = f.tela();
    f.escolheLote(1005);   // MI: no motive counts
    f.leitor1()->envia(QStringLiteral("0105520031199999"));   // no DIA at all
    QTRY_VERIFY(t.operacaoTela.leuBrinco);
    const station::TAnomalia &a = t.RegistroAbate.anomalias;
    QVERIFY(!a.DIA.validar && !a.sexo.validar && !a.idade.validar && !a.raca.validar);
    QVERIFY(f.fundo("pnlEdtBrinco") != QColor(Qt::red));
    t.ClassificaRegistro();
    QCOMPARE(t.RegistroAbate.resultadoClassificacao, TVariante("EX"));
}

void TstStationIdentificacao::modoSemDiaAlternaComCartoes()
{
    // Plant 2 is mode 1: each age card flips the age flag.
    EstacaoFixture f(OpcoesEstacao::comLeitores(2));
    auto &t = f.tela();
    f.leitor1()->envia(QStringLiteral("0105510222200011"));
    QTRY_VERIFY(t.operacaoTela.leuBrinco);
    const bool antes = t.RegistroAbate.anomalias.idade.desclassificado;
    f.leitor1()->envia(QStringLiteral("I3"));
    QTRY_COMPARE(t.RegistroAbate.anomalias.idade.desclassificado, !antes);
    QCOMPARE(f.w<QLineEdit>("edtIdade")->text(), QStringLiteral("3"));
    f.leitor1()->envia(QStringLiteral("I3"));
    QTRY_COMPARE(t.RegistroAbate.anomalias.idade.desclassificado, antes);
}

void TstStationIdentificacao::correcaoDoCurral()
{
    EstacaoFixture f(OpcoesEstacao::comLeitores(1));
    auto &t = f.tela();
    f.escolheLote(1001);
    // DIA 20005 says F; the pen crew recorded M.
    f.leitor1()->envia(QStringLiteral("0105520031100053"));
    QTRY_VERIFY(t.operacaoTela.leuBrinco);
    QCOMPARE(f.w<QLineEdit>("edtSexo")->text(), QStringLiteral("M"));
    QCOMPARE(t.RegistroAbate.sexo.value, TVariante("M"));
    QVERIFY(t.RegistroAbate.anomalias.sexo.desclassificado);
    // DIA 20007 says ANGUS; the pen crew, NELORE. The next ear tag waits for F2.
    f.tecla(Qt::Key_F2);
    f.leitor1()->envia(QStringLiteral("0105520031100075"));
    QTRY_COMPARE(t.RegistroAbate.DIA.idDIA, TVariante(20007));
    QCOMPARE(t.RegistroAbate.raca.idRaca, TVariante(11));
    QVERIFY(t.RegistroAbate.anomalias.raca.desclassificado);
}

void TstStationIdentificacao::pacoteDuranteCarregaDadosDIA()
{
    EstacaoFixture f(OpcoesEstacao::comLeitores(1));
    auto &t = f.tela();
    f.escolheLote(1001);
    // The pen records are locked by another session: the DIA step waits there.
    QProcess bloqueio;
    bloqueio.start(qEnvironmentVariable("RASTRO_CLUSTER"),
                   {QStringLiteral("psql"), f.banco(), QStringLiteral("-qc"),
                    QStringLiteral("BEGIN; LOCK TABLE korva_pec.registro_curral IN ACCESS EXCLUSIVE MODE; "
                                   "SELECT pg_sleep(1.5); COMMIT;")});
    QTRY_COMPARE(f.contagem(QStringLiteral("SELECT count(*) FROM pg_locks WHERE mode = 'AccessExclusiveLock' AND "
                                           "relation = 'korva_pec.registro_curral'::regclass AND database = (SELECT oid FROM "
                                           "pg_database WHERE datname = current_database())")),
                 1);
    // DIA 20006: its pen record corrects the age band, which repaints the
    // fields in the middle of the step. An age card arrives meanwhile.
    std::thread cartao([&f] {
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        f.leitor1()->envia(QStringLiteral("I2"));
    });
    f.leitor1()->envia(QStringLiteral("0105520031100064"));
    QTRY_VERIFY(t.operacaoTela.leuBrinco);
    cartao.join();
    QVERIFY(bloqueio.waitForFinished(10000));
    // Handled after the ear tag's step: the card's F6 is what is pending, not
    // the badge rule's F5 that ended the ear tag.
    QTRY_COMPARE(f.w<QLineEdit>("edtIdade")->text(), QStringLiteral("2"));
    QCOMPARE(t.operacaoTela.atalhoAcionado, int(station::atF6));
}

void TstStationIdentificacao::pacoteDuranteUmAviso()
{
    // Plant 4 reads badges at point 2: F4 shows a notice, a nested loop.
    EstacaoFixture f(OpcoesEstacao::comLeitores(4));
    auto &t = f.tela();
    f.tecla(Qt::Key_F2);
    QString aviso;
    bool lidoDuranteOAviso = true;
    bool tomado = false;
    QObject::connect(t.ComDataPacket, &serial::PacketReader::packet, [&tomado] { tomado = true; });
    QTimer::singleShot(50, [&] {
        auto *notice = qobject_cast<forms::TF_Aviso *>(QApplication::activeModalWidget());
        QVERIFY(notice);
        aviso = notice->lblAviso->text();
        // An ear tag arrives while the notice is open: taken from the reader,
        // it waits for the notice.
        f.leitor1()->envia(QStringLiteral("420003"));
        QVERIFY(QTest::qWaitFor([&tomado] { return tomado; }, 5000));
        lidoDuranteOAviso = t.operacaoTela.leuBrinco;
        notice->btnOk->click();
    });
    f.tecla(Qt::Key_F4);
    QCOMPARE(aviso, QStringLiteral("O Crachá será lido no 2º Ponto de Controle!"));
    QVERIFY(!lidoDuranteOAviso);
    QTRY_VERIFY(t.operacaoTela.leuBrinco);
    QCOMPARE(t.RegistroAbate.numeroBrinco.texto().mid(9, 6), QStringLiteral("420003"));
}

void TstStationIdentificacao::pontoDoisAviso()
{
    EstacaoFixture f(OpcoesEstacao::comLeitores(6));
    auto &t = f.tela();
    // Badge point 0 with a printed label: the label goes to point 2.
    f.tecla(Qt::Key_F4);
    QCOMPARE(f.mensagem(), QStringLiteral("A Etiqueta será impressa no 2º PONTO!"));
    QCOMPARE(f.corMensagem(), QColor(Qt::white));
    Q_UNUSED(t);
}

QTEST_MAIN(TstStationIdentificacao)
#include "tst_station_identificacao.moc"
