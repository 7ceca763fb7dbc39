// The confirmation on the demo day, from ear tag to committed row, read back
// from the database: each refusal, what a record holds, its anomaly history,
// the sequence two workstations draw, the EcoTrace report (the fake service
// on loopback) and the label after the commit.

#include "forms/DataSetColumns.h"
#include "forms/LookupCombo.h"
#include "printing/U_Impressora_Form.h"
#include "data/U_Global_Library.h"
#include "tests/station/station_fixture.h"
#include "tools/fake_ecotrace.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QProcess>
#include <QTableView>
#include <QPushButton>
#include <QToolButton>
#include <QtTest>

using namespace rastro;
using rastro::station::TVariante;
using rastro::test::CapturaAvisos;
using rastro::test::EstacaoFixture;
using rastro::test::OpcoesEstacao;

namespace {
using Linhas = QList<QList<QVariant>>;

// The keyboard workstation of a plant, EcoTrace off unless asked, labels to
// LPT1 = a file of the test (LPT2 = another, LPT3 = a device that fails).
OpcoesEstacao estacao(double empresa, bool ecotrace = false)
{
    // Starts from the keyboard preset of the plant and switches EcoTrace off unless the second
    // argument is true. Tests that need label ports or SQL of their own extend the returned
    // options before the fixture is built from them.
    OpcoesEstacao o = OpcoesEstacao::teclado(empresa);
    if (!ecotrace) o.chaves << QStringLiteral("ecotrace-off");
    return o;
}

// Assigns iniExtra instead of appending to it, so further ini text has to be added after this
// call, as leiturasUmaVezPorLote does with its [station] section. The folder replaces both %1
// markers: "/tmp/x" gives /tmp/x/LPT1.prn and /tmp/x/LPT2.prn. /dev/full can be opened, but writes
// to it fail with "no space left on device", which gives a print error without a printer.
void portasDeEtiqueta(OpcoesEstacao &o, const QString &pasta)
{
    o.iniExtra = QStringLiteral("[printer_ports]\nLPT1=%1/LPT1.prn\nLPT2=%1/LPT2.prn\nLPT3=/dev/full\n").arg(pasta);
}

// A file that is missing or cannot be opened reads as an empty array. A label that was not printed
// therefore shows up in the caller's contains() check, not here.
QByteArray leia(const QString &arquivo)
{
    QFile f(arquivo);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The printer button: the dialog answered with the port given.
void escolhePorta(EstacaoFixture &f, const QString &porta)
{
    // The capture has to exist, with its handler set, before the button is clicked: the dialog is
    // answered from inside click(), and nothing after that line could press its OK button.
    CapturaAvisos respostas;
    bool escolheu = false;
    respostas.outroDialogo = [&](QWidget *d) {
        // QVERIFY in a lambda returns from the lambda alone, so a dialog of another type leaves
        // escolheu false and the check after the click reports it. A port that is not in the list
        // makes findText return -1, which selects nothing, and the comparison of portaImpressora
        // at the end then fails.
        auto *dialogo = qobject_cast<printing::TF_Impressora *>(d);
        QVERIFY(dialogo);
        dialogo->cbPortaImpressao->setCurrentIndex(dialogo->cbPortaImpressao->findText(porta));
        dialogo->btnOk->click();
        escolheu = true;
    };
    f.w<QToolButton>("B_Impressora")->click();
    QVERIFY(escolheu);
    QCOMPARE(f.tela().Parametros.portaImpressora, porta);
}

int registrosDeHoje(EstacaoFixture &f, int empresa)
{
    // Counts by the database's current_date and by plant, whatever the lot. Plant 1 starts the day
    // with three records, so the tests expect 4 after one confirmation and 3 when it was refused.
    return f.contagem(QStringLiteral("SELECT count(*) FROM korva_pec.registro_abate WHERE data_abate = current_date "
                                     "AND codigo_empresa = %1").arg(empresa));
}

// Plant 1, lot 1001 (UE, BOI GORDO, one stamp): the ear tag typed, the genus
// card, the stamp; ready for F12.
void animalPlanta1(EstacaoFixture &f, const QString &brinco, const QStringList &cartoes = {})
{
    // Cards for sex, age and breed go in before the genus card, so an animal without a DIA is
    // complete by the time G41 is chosen. A failed check here returns from this helper only: the
    // test is marked as failed, but its function carries on with the next line.
    f.digitaBrinco(brinco);
    QVERIFY2(f.tela().operacaoTela.leuBrinco, qPrintable(f.mensagem()));
    for (const QString &c : cartoes) f.cunha(c);
    f.cunha(QStringLiteral("G41"));
    f.tecla(Qt::Key_F10);
    // F10 must have put the lot's single stamp into the record. Without it F12 would be refused
    // for the stamp, and the calling test would fail later for a reason that is harder to read.
    QCOMPARE(f.tela().RegistroAbate.id_recebimento_gado, TVariante(6001));
}

// Returns result, reason and control point in id order, the order in which the expected lists are
// written. A record without anomalies gives an empty list, which compares equal to Linhas().
Linhas historicoDe(EstacaoFixture &f, const QVariant &idRegistro)
{
    return f.linhas(QStringLiteral("SELECT resultado_classificacao, motivo_desclassificacao, ponto_controle "
                                   "FROM korva_pec.historico_anomalia WHERE id_registro_abate = %1 "
                                   "ORDER BY id_historico_anomalia")
                        .arg(idRegistro.toLongLong()));
}

// Highest id of the whole table, whatever the plant or day. Tests take it before and after F12: a
// changed value means a record was written, the same value means the confirmation was refused.
QVariant ultimoRegistro(EstacaoFixture &f)
{
    return f.valor(QStringLiteral("SELECT max(id_registro_abate) FROM korva_pec.registro_abate"));
}
} // namespace

// Linhas is a column of the data table of historico, so its values travel through Qt's meta-type
// system. The macro specialises a Qt template and has to stand at global scope, hence its place
// after the anonymous namespace.
Q_DECLARE_METATYPE(Linhas)

class TstStationConfirmacao : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs the private slots in the order they are declared, and a slot ending in _data
    // supplies the rows for the one of the same name. Each test builds its own EstacaoFixture, so
    // the counts and sequences it expects start from the seeded day and not from what the previous
    // test recorded.
    void recusas_data();
    void recusas();
    void registroDoPlanta1();
    void pontoZeroSemSexoEIdade();
    void crachaDaSequencia();
    void historico_data();
    void historico();
    void motivoManualQueNaoDesclassifica();
    void mesmoMotivoPreAbateDuasVezes();
    void oQueSeGravaEOQueSeVe();
    void leiturasUmaVezPorLote();
    void sequenciaZeroRecusada();
    void duasEstacoesUmaSequencia();
    void quadroDeSequenciasSoComAsNovas();
    void ecoTraceFalha_data();
    void ecoTraceFalha();
    void ecoTraceNaoReportado();
    void ecoTraceSemCorrelacionamento();
    void falhaDeImpressaoAposOCommit();
    void etiquetasPorResolucao_data();
    void etiquetasPorResolucao();
    void etiquetaLayoutAntigo();
    void segundaViaEUltimaEtiqueta();
    void pedidoDeSegundaViaTermina_data();
    void pedidoDeSegundaViaTermina();
    void ultimaEtiquetaDestaEstacao();
    void loteFechadoPelaConfirmacao();
};

// ---------------------------------------------------------------- refusals

void TstStationConfirmacao::recusas_data()
{
    QTest::addColumn<int>("empresa");
    QTest::addColumn<int>("lote");
    QTest::addColumn<QString>("brinco");
    QTest::addColumn<QStringList>("passos");   // cards or keys ("F10", "C-03" typed)
    QTest::addColumn<QString>("mensagem");
    QTest::addColumn<bool>("vermelho");
    // The shortcut that must be active after the refusal, so that the operator is led to the field
    // that is missing. The rows are built so that what comes earlier in the numbering is already
    // filled in, and the refusal under test is the first one that F12 can meet.
    QTest::addColumn<int>("atalho");

    const QString boi = QStringLiteral("0105520036543217");   // DIA 20010, lot 1001
    // Lot 0 and an empty ear tag mean that recusas skips both steps, so F12 is pressed on an
    // untouched screen and the lot is the first thing asked for.
    QTest::newRow("3 no lot") << 1 << 0 << "" << QStringList() << "Selecione o LOTE para poder CONFIRMAR!" << false
                              << int(station::atF3);
    // The reading itself accepts "A": recusas waits for leuBrinco to become true before it goes
    // on. With sex, age, breed, genus and stamp all given, the length of the ear tag is the one
    // thing left for the confirmation to refuse.
    QTest::newRow("4 one-character ear tag") << 1 << 1001 << "A" << QStringList{"R1", "I3", "S1", "G41", "F10"}
                                             << "Informe o BRINCO para poder CONFIRMAR!" << false << int(station::atF2);
    // No lot is chosen by the test, yet the refusal is about the badge and not about the lot.
    // After the ear tag was read on plant 2 the lot check is therefore already satisfied.
    QTest::newRow("5 no badge (method C)") << 2 << 0 << "0105510222200011" << QStringList()
                                           << "Informe o CRACHÁ para poder CONFIRMAR!" << false << int(station::atF4);
    // This ear tag has no DIA, so nothing fills in sex, age or breed. The rows for checks 6, 7 and
    // 8 add one card more at a time (S1, then I3) and leave out the one whose message they expect.
    QTest::newRow("6 no sex") << 1 << 1001 << "0105520031199999" << QStringList{"G41", "F10"}
                              << "Informe o SEXO para poder CONFIRMAR!" << false << int(station::atF5);
    QTest::newRow("7 no age band") << 1 << 1001 << "0105520031199999" << QStringList{"S1", "G41", "F10"}
                                   << "Informe a IDADE para poder CONFIRMAR!" << false << int(station::atF6);
    // A card was read here, but its code has no age band. The text differs from the one for a
    // missing age, while the shortcut is the same because the same field has to be corrected.
    QTest::newRow("7 age code that does not exist") << 1 << 1001 << "0105520031199999"
                                                    << QStringList{"S1", "I9", "G41", "F10"}
                                                    << "IDADE informada não cadastrada!!" << false << int(station::atF6);
    QTest::newRow("8 no breed") << 1 << 1001 << "0105520031199999" << QStringList{"S1", "I3", "G41", "F10"}
                                << "Informe a RAÇA para poder CONFIRMAR!" << false << int(station::atF7);
    // DIA 20010 supplies sex, age band and breed, so no cards are needed and the genus is the
    // first gap.
    QTest::newRow("9 no genus") << 1 << 1001 << boi << QStringList{"F10"} << "Informe o GÊNERO para poder CONFIRMAR!"
                                << false << int(station::atF9);
    QTest::newRow("10 no weighing class") << 1 << 1005 << "150015" << QStringList{"G45", "F10"}
                                          << "Não existe Classificação Pesagem para o Gênero Selecionado!" << true
                                          << int(station::atF9);
    // The genus chosen while the sex was still empty lists every sex.
    QTest::newRow("11 sex against the genus") << 1 << 1003 << "0105520041399999"
                                              << QStringList{"I3", "R1", "G42", "S1", "F10", "C-03"}
                                              << "Sexo informado difere do Sexo do Gênero Selecionado!" << true
                                              << int(station::atF5);
    // The steps stop before F10, so the stamp is the one field still empty. Unlike the refusals
    // for an empty field further up, this one is shown in red.
    QTest::newRow("12 no stamp") << 1 << 1001 << boi << QStringList{"G41"} << "Informe o CARIMBO para poder CONFIRMAR!"
                                 << true << int(station::atF10);
}

void TstStationConfirmacao::recusas()
{
    QFETCH(int, empresa);
    QFETCH(int, lote);
    QFETCH(QString, brinco);
    QFETCH(QStringList, passos);
    QFETCH(QString, mensagem);
    QFETCH(bool, vermelho);
    QFETCH(int, atalho);
    // The preset with readers is needed because the ear tag arrives through reader 1 and the cards
    // go in as readings, not as typed keys.
    OpcoesEstacao o = OpcoesEstacao::comLeitores(empresa);
    o.chaves << QStringLiteral("ecotrace-off");
    EstacaoFixture f(o);
    auto &t = f.tela();
    // The count covers the whole table, so a record written by mistake under another plant or date
    // would be noticed as well.
    const int antes = f.contagem(QStringLiteral("SELECT count(*) FROM korva_pec.registro_abate"));
    if (lote) f.escolheLote(lote);
    if (!brinco.isEmpty()) {
        f.leitor1()->envia(brinco);
        // The reader delivers its text through the event loop, so the flag has to be waited for.
        // Feeding the cards before leuBrinco is set would mix them with an ear tag that is still
        // being processed.
        QTRY_VERIFY2(t.operacaoTela.leuBrinco, qPrintable(f.mensagem()));
    }
    // The steps run in the order listed, and the order can be the case itself. In row 11, I3, R1
    // and G42 are read while the sex is empty, S1 then sets a sex that differs from the genus, F10
    // goes to the stamp and "C-03" is typed to find it, so that the stamp is not what F12 refuses.
    for (const QString &p : passos) {
        if (p == QLatin1String("F10"))
            f.tecla(Qt::Key_F10);
        else if (p.startsWith(QLatin1String("C-")))
            f.digita(p);   // a stamp found by its first characters
        else
            f.leituras({p});
    }
    f.tecla(Qt::Key_F12);
    QTRY_COMPARE(f.mensagem(), mensagem);
    QCOMPARE(f.corMensagem(), vermelho ? QColor(Qt::red) : QColor(Qt::white));
    QCOMPARE(t.operacaoTela.atalhoAcionado, atalho);
    QCOMPARE(f.contagem(QStringLiteral("SELECT count(*) FROM korva_pec.registro_abate")), antes);
}

// ---------------------------------------------------------------- records

void TstStationConfirmacao::registroDoPlanta1()
{
    OpcoesEstacao o = estacao(1);
    EstacaoFixture f(o);
    auto &t = f.tela();
    t.Parametros.portaImpressora = QStringLiteral("LPT9");   // not mapped: the label fails, the record stays
    f.escolheLote(1001);
    animalPlanta1(f, QStringLiteral("0105520036543217"));
    f.tecla(Qt::Key_F12);
    // Three seeded records plus this one. The label port is unmapped, so the count also shows that
    // a failed label does not take the record back.
    QCOMPARE(registrosDeHoje(f, 1), 4);
    const Linhas r = f.linhas(QStringLiteral(
        "SELECT sequencia_abate, cracha, numero_brinco, id_dia, id_lote_abate, sexo, id_idade, idade_meses, id_raca, "
        "resultado_classificacao, manual, id_linha_abate, id_especie, id_recebimento_gado, codigo_empresa "
        "FROM korva_pec.registro_abate WHERE id_registro_abate = (SELECT max(id_registro_abate) FROM korva_pec.registro_abate)"));
    QCOMPARE(r.size(), 1);
    const QList<QVariant> &v = r.first();
    // Sequence 4 follows the three seeded ones, and plant 1 derives the badge from it, padded to
    // four digits: 4 becomes "0004". crachaDaSequencia checks the same rule with another number.
    QCOMPARE(v.at(0).toInt(), 4);
    QCOMPARE(v.at(1).toString(), QStringLiteral("0004"));
    QCOMPARE(v.at(2).toString(), QStringLiteral("0105520036543217"));
    QCOMPARE(v.at(3).toInt(), 20010);
    QCOMPARE(v.at(4).toInt(), 1001);
    // No card for sex, age or breed was read in this test. These values were filled in from DIA
    // 20010 when the ear tag was read, so they show that the DIA reaches the stored record.
    QCOMPARE(v.at(5).toString(), QStringLiteral("M"));
    QCOMPARE(v.at(6).toInt(), 23);
    QCOMPARE(v.at(7).toInt(), 31);
    QCOMPARE(v.at(8).toInt(), 11);
    QCOMPARE(v.at(9).toString(), QStringLiteral("EX"));
    QCOMPARE(v.at(10).toInt(), 1);    // typed by hand
    QCOMPARE(v.at(11).toInt(), 1);    // NELORE's line
    QCOMPARE(v.at(12).toInt(), 41);
    QCOMPARE(v.at(13).toInt(), 6001);
    QCOMPARE(v.at(14).toInt(), 1);
    // Committed, then the label failed: the screen is ready for the next animal anyway.
    QVERIFY(f.tecnica().contains(QStringLiteral("LPT9")));
    QCOMPARE(f.w<QLineEdit>("edtBrinco")->text().isEmpty() || f.w<QLineEdit>("edtBrinco")->text() == QStringLiteral("?"),
             true);
    QVERIFY(!t.operacaoTela.leuBrinco);
    QCOMPARE(t.operacaoTela.atalhoAcionado, int(station::atF2));
    // Heads recorded, then heads of the lot; loteFechadoPelaConfirmacao shows the two meeting at
    // "2 - 2". The sequence shown next to it is already the one for the next animal, one past the
    // 4 just written.
    QCOMPARE(f.texto("lblDescricaoQtd"), QStringLiteral("4 - 10"));
    QCOMPARE(f.texto("lblDescricaoSeqAbate"), QStringLiteral("5"));
    // F12 again writes nothing more.
    f.tecla(Qt::Key_F12);
    QCOMPARE(registrosDeHoje(f, 1), 4);
}

void TstStationConfirmacao::pontoZeroSemSexoEIdade()
{
    OpcoesEstacao o = estacao(6);
    portasDeEtiqueta(o, QString());
    EstacaoFixture f(o);
    auto &t = f.tela();
    t.Parametros.portaImpressora = QStringLiteral("LPT9");
    f.escolheLote(1601);
    f.digitaBrinco(QStringLiteral("0105520031199999"));   // no DIA: no sex, no band
    QVERIFY(t.operacaoTela.leuBrinco);
    // F12 comes straight after the ear tag, with no cards and no F10. Plant 1 refuses this same
    // ear tag for lack of a sex, as recusas shows, whereas plant 6 must store it.
    f.tecla(Qt::Key_F12);
    const Linhas r = f.linhas(QStringLiteral("SELECT sexo, id_idade, numero_brinco FROM korva_pec.registro_abate "
                                             "WHERE codigo_empresa = 6 AND numero_brinco = '0105520031199999'"));
    QCOMPARE(r.size(), 1);
    // Sex and age band have to be stored as NULL, not as an empty text or a zero: a reader of the
    // table could otherwise take them for values that were entered.
    QVERIFY(r.first().at(0).isNull());
    QVERIFY(r.first().at(1).isNull());
}

void TstStationConfirmacao::crachaDaSequencia()
{
    // Three more records of plant 1 today: the next sequence is 7.
    OpcoesEstacao o = estacao(1);
    // generate_series(4, 6) adds ids 804 to 806 with sequences 4 to 6, all in lot 1006. The animal
    // confirmed below goes to lot 1001 and must still get 7: the sequence runs per company and
    // day, not per lot.
    o.sqlAntes << QStringLiteral(
        "INSERT INTO korva_pec.registro_abate (id_registro_abate, data_abate, codigo_empresa, id_lote_abate, "
        "sequencia_abate) SELECT 800 + g, current_date, 1, 1006, g FROM generate_series(4, 6) g");
    EstacaoFixture f(o);
    portasDeEtiqueta(o, f.pasta());
    f.tela().Parametros.portaImpressora = QStringLiteral("LPT9");
    f.escolheLote(1001);
    animalPlanta1(f, QStringLiteral("0105520036543217"));
    f.tecla(Qt::Key_F12);
    QCOMPARE(f.valor(QStringLiteral("SELECT cracha FROM korva_pec.registro_abate WHERE sequencia_abate = 7 AND "
                                    "codigo_empresa = 1 AND data_abate = current_date"))
                 .toString(),
             QStringLiteral("0007"));
}

// ---------------------------------------------------------------- anomaly history

void TstStationConfirmacao::historico_data()
{
    QTest::addColumn<int>("empresa");
    QTest::addColumn<int>("lote");
    QTest::addColumn<QString>("brinco");
    QTest::addColumn<QStringList>("cartoes");
    QTest::addColumn<QString>("resultado");
    QTest::addColumn<Linhas>("linhas");

    // Builds one history row in the column order of historicoDe: result, reason, control point.
    const auto l = [](const char *r, const char *m, const char *p) { return QList<QVariant>{r, m, p}; };
    QTest::newRow("a: no DIA in UE") << 1 << 1001 << "0105520031199999" << QStringList{"S1", "I3", "R1"} << "NE"
                                     << Linhas{l("NE", "B#D.I.A.", "CAL")};
    // The record and its history row carry different results here, NR on the animal and NE on the
    // row. That is why resultado is a column of its own and is not derived from linhas.
    QTest::newRow("b: without ear tag, UE's SB text") << 1 << 1001 << "SB 1" << QStringList{"S1", "I3", "R1"} << "NR"
                                                      << Linhas{l("NE", "SB-UE", "CAL")};
    // Card S2 contradicts the sex in the DIA. The row brings its own genus card, G42, which keeps
    // historico from adding G41, and lot 1003 makes it type the stamp.
    QTest::newRow("c: sex against the DIA (CN)") << 1 << 1003 << "0105520041300012" << QStringList{"S2", "G42"}
                                                 << "NE" << Linhas{l("NE", "S#D.I.A.", "CAL")};
    QTest::newRow("f: chronology, 38 months in UE") << 1 << 1001 << "0105520031100086" << QStringList() << "NE"
                                                    << Linhas{l("NE", "CRONOL", "CAL")};
    // Both reasons come from before the slaughter, hence control point CUR instead of CAL. The
    // lists are compared as a whole, so the order, TRANSIT before VAC, is part of what is
    // expected.
    QTest::newRow("i: pre-slaughter VAC and TRANSIT") << 1 << 1001 << "0105520031100042" << QStringList() << "NE"
                                                      << Linhas{l("NE", "TRANSIT", "CUR"), l("NE", "VAC", "CUR")};
    QTest::newRow("clean animal: no row") << 1 << 1001 << "0105520036543217" << QStringList() << "EX" << Linhas();
}

void TstStationConfirmacao::historico()
{
    QFETCH(int, empresa);
    QFETCH(int, lote);
    QFETCH(QString, brinco);
    QFETCH(QStringList, cartoes);
    QFETCH(QString, resultado);
    QFETCH(Linhas, linhas);
    OpcoesEstacao o = OpcoesEstacao::comLeitores(empresa);
    o.chaves << QStringLiteral("ecotrace-off");
    EstacaoFixture f(o);
    auto &t = f.tela();
    t.Parametros.portaImpressora = QStringLiteral("LPT9");
    f.escolheLote(lote);
    f.leitor1()->envia(brinco);
    QTRY_VERIFY2(t.operacaoTela.leuBrinco, qPrintable(f.mensagem()));
    QStringList lidos = cartoes;
    // The genus card goes last, after sex, age and breed. A row that already holds G42 keeps it,
    // since a second genus card would replace the first.
    if (!cartoes.contains(QStringLiteral("G42"))) lidos << QStringLiteral("G41");
    f.leituras(lidos);
    f.tecla(Qt::Key_F10);
    // In lot 1001 F10 settles the stamp by itself because there is only one. In lot 1003 it has to
    // be picked by typing the first characters of its name.
    if (lote == 1003) f.digita(QStringLiteral("C-03"));
    const QVariant antes = ultimoRegistro(f);
    f.tecla(Qt::Key_F12);
    const QVariant id = ultimoRegistro(f);
    // Without this check a refused confirmation would go unnoticed at this point, and the
    // comparisons below would read the result and history of the previous record.
    QVERIFY2(id != antes, qPrintable(f.mensagem() + QStringLiteral(" / ") + f.tecnica()));
    QCOMPARE(f.valor(QStringLiteral("SELECT resultado_classificacao FROM korva_pec.registro_abate WHERE "
                                    "id_registro_abate = %1")
                         .arg(id.toLongLong()))
                 .toString(),
             resultado);
    QCOMPARE(historicoDe(f, id), linhas);
}

void TstStationConfirmacao::motivoManualQueNaoDesclassifica()
{
    EstacaoFixture f(estacao(1));
    f.tela().Parametros.portaImpressora = QStringLiteral("LPT9");
    f.escolheLote(1001);
    // CONTUS counts for UE but does not disqualify; ABSCES does.
    animalPlanta1(f, QStringLiteral("0105520036543217"), {QStringLiteral("DMCONTUS"), QStringLiteral("DMABSCES")});
    f.tecla(Qt::Key_F12);
    const QVariant id = ultimoRegistro(f);
    // The animal stays EX although one of its two history rows says NE. The result in the history
    // belongs to the reason, and manual reasons do not change the result of the record at this
    // point. The rows follow the order in which the cards were read.
    QCOMPARE(f.valor(QStringLiteral("SELECT resultado_classificacao FROM korva_pec.registro_abate WHERE "
                                    "id_registro_abate = %1").arg(id.toLongLong())).toString(),
             QStringLiteral("EX"));
    QCOMPARE(historicoDe(f, id), (Linhas{{"EX", "CONTUS", "CAL"}, {"NE", "ABSCES", "CAL"}}));
}

void TstStationConfirmacao::mesmoMotivoPreAbateDuasVezes()
{
    // DIA 20004 carries VAC twice (once per result) and TRANSIT.
    OpcoesEstacao o = estacao(1);
    // Adds a second VAC with result EX to the one the DIA already has. The ids are fixed, and the
    // row must be there before the station starts and reads the animal.
    o.sqlAntes << QStringLiteral(
        "INSERT INTO korva_pec.historico_anomalia_dia (id_historico_anomalia_dia, id_dia, motivo_desclassificacao, "
        "resultado_classificacao, data_anomalia) VALUES (99901, 20004, 'VAC', 'EX', current_date)");
    EstacaoFixture f(o);
    f.tela().Parametros.portaImpressora = QStringLiteral("LPT9");
    f.escolheLote(1001);
    animalPlanta1(f, QStringLiteral("0105520031100042"));
    // The screen keeps the entries as the DIA has them: VAC, VAC and TRANSIT make at least three.
    // The merging is expected in what is written, where the same three become two rows, one per
    // reason, so VAC is counted once.
    QVERIFY(f.tela().RegistroAbate.anomalias.preAbate.size() >= 3);
    f.tecla(Qt::Key_F12);
    const Linhas h = historicoDe(f, ultimoRegistro(f));
    QCOMPARE(h.size(), 2);
    QCOMPARE(f.contagem(QStringLiteral("SELECT count(*) FROM korva_pec.historico_anomalia WHERE id_registro_abate = %1 "
                                       "AND motivo_desclassificacao = 'VAC'").arg(ultimoRegistro(f).toLongLong())),
             1);
}

void TstStationConfirmacao::oQueSeGravaEOQueSeVe()
{
    EstacaoFixture f(estacao(1));
    auto &t = f.tela();
    t.Parametros.portaImpressora = QStringLiteral("LPT9");
    f.escolheLote(1001);
    animalPlanta1(f, QStringLiteral("0105520036543217"), {QStringLiteral("T52"), QStringLiteral("Q62")});
    f.tecla(Qt::Key_F12);
    // Kept so that the record of the second animal can be told from this one. Card T52 must have
    // ended up as id_tipificacao 52.
    const QVariant primeiro = ultimoRegistro(f);
    QCOMPARE(f.valor(QStringLiteral("SELECT id_tipificacao FROM korva_pec.registro_abate WHERE id_registro_abate = %1")
                         .arg(primeiro.toLongLong())).toInt(), 52);
    // The next animal: what its screen shows is what its record holds.
    f.digitaBrinco(QStringLiteral("0105520031100097"));
    // No typification or quality card is read for this animal. Whether the screen keeps the values
    // of the first animal or clears them is left open: the test asks that the record agrees with
    // whatever is shown.
    f.cunha(QStringLiteral("G41"));
    f.cunha(QStringLiteral("I3"));
    f.tecla(Qt::Key_F10);
    const auto *tipificacao = f.w<forms::TDBLookupComboBox>("DBLkTipificacao");
    const auto *qualidade = f.w<forms::TDBLookupComboBox>("DBLkQualidade");
    const auto *carimbo = f.w<forms::TDBLookupComboBox>("dblkCarimbo");
    const auto *genero = f.w<forms::TDBLookupComboBox>("DBLkGenero");
    // The key values are copied before F12, because a successful confirmation prepares the screen
    // for the next animal and the combos no longer hold what was confirmed.
    const QVariant naTelaTipificacao = tipificacao->keyValue();
    const QVariant naTelaQualidade = qualidade->keyValue();
    const QVariant naTelaCarimbo = carimbo->keyValue();
    const QVariant naTelaGenero = genero->keyValue();
    f.tecla(Qt::Key_F12);
    const QVariant segundo = ultimoRegistro(f);
    QVERIFY(segundo != primeiro);
    const QList<QVariant> gravado = f.linhas(QStringLiteral(
        "SELECT id_tipificacao, id_qualidade, id_recebimento_gado, id_especie FROM korva_pec.registro_abate "
        "WHERE id_registro_abate = %1").arg(segundo.toLongLong())).first();
    // A NULL converts to 0 with toLongLong(), so comparing numbers alone would take an empty field
    // for a stored 0. An empty field therefore matches nothing but NULL, and a filled one needs a
    // stored value equal to it.
    const auto igual = [](const QVariant &tela, const QVariant &banco) {
        return tela.isNull() ? banco.isNull() : !banco.isNull() && tela.toLongLong() == banco.toLongLong();
    };
    QVERIFY2(igual(naTelaTipificacao, gravado.at(0)), qPrintable(gravado.at(0).toString()));
    QVERIFY2(igual(naTelaQualidade, gravado.at(1)), qPrintable(gravado.at(1).toString()));
    QVERIFY(igual(naTelaCarimbo, gravado.at(2)));
    QVERIFY(igual(naTelaGenero, gravado.at(3)));
    // The genus is the animal's own: a third animal of the same age band
    // without its card shows none and is refused, not written with the
    // second one's genus.
    f.digitaBrinco(QStringLiteral("0105520031100042"));
    QVERIFY2(t.operacaoTela.leuBrinco, qPrintable(f.mensagem()));
    // The second animal was given band 3 with card I3. With the same band here, the genus cannot
    // have gone blank merely because the age band changed: it has to be cleared for the new animal
    // itself.
    QCOMPARE(t.RegistroAbate.idade.codigoFaixa, TVariante("3"));
    QVERIFY(genero->keyValue().isNull());
    f.tecla(Qt::Key_F12);
    QCOMPARE(f.mensagem(), QStringLiteral("Informe o GÊNERO para poder CONFIRMAR!"));
    QCOMPARE(ultimoRegistro(f), segundo);
}

// What does not depend on the animal is read once per lot: the second animal
// asks none of it again. An edit of the destination's rules made during the
// lot is seen after F8's refresh (or at the next lot).
void TstStationConfirmacao::leiturasUmaVezPorLote()
{
    // The serial workstation: after each record no field has the keys, and
    // F2 gives them to the ear tag. Labels to a file, EcoTrace the fake one.
    tools::FakeEcoTrace servico;
    // start() returns the port the fake service listens on. The SQL below writes it over ':8085'
    // in the stored addresses, both places at once because arg() replaces each %1: with port
    // 40123, ':8085' becomes ':40123'. It runs before the station starts, so the station reads the
    // changed addresses.
    const int porta = servico.start();
    QTemporaryDir pasta;
    OpcoesEstacao o = OpcoesEstacao::comLeitores(1);
    portasDeEtiqueta(o, pasta.path());
    // Appended after portasDeEtiqueta, which assigns iniExtra and would wipe this section if it
    // were called later. It selects LPT1 from the start, so no printer dialog is needed.
    o.iniExtra += QStringLiteral("[station]\nlabel_port=LPT1\n");
    o.sqlAntes << QStringLiteral("UPDATE korva_mat.integracao_recurso SET stored_procedure = replace(stored_procedure, "
                                 "':8085', ':%1'); UPDATE korva_mat.integracao_api SET url = replace(url, ':8085', ':%1')")
                      .arg(porta);
    EstacaoFixture f(o);
    auto &t = f.tela();
    f.escolheLote(1001);
    const QStringList cartoes{QStringLiteral("S1"), QStringLiteral("I3"), QStringLiteral("R1")};
    const auto animal = [&](const QString &brinco) {
        f.tecla(Qt::Key_F2);
        animalPlanta1(f, brinco, cartoes);
        f.tecla(Qt::Key_F12);
    };
    // The first animal makes the station read whatever it keeps for the lot, and it is not
    // observed. Its ear tag has no DIA and the destination counts that, so DIA.validar must be
    // true.
    animal(QStringLiteral("0105520039700001"));
    QCOMPARE(registrosDeHoje(f, 1), 4);
    QVERIFY(t.RegistroAbate.anomalias.DIA.validar);

    // Statements of the lot's rules, age bands, genera, genus list, lines,
    // weighing classes, species' sexes and GTA totals; of the label layout
    // (its SQL, the resolution, its templates, the record of its use); of the
    // EcoTrace credentials and resources.
    const QStringList doLote{"DM.DESCLASSIFICA", "G.ID_GENERO", "I.MESES_INICIO", "CLAUSULA_IN", "L.PADRAO",
                             "CLASSIFICACAO_PESAGEM", "SEXO_GENERO", "FAIXA1_M", "SELECT SQL FROM",
                             "RESOLUCAO_IMPRESSORA_ZEBRA", "LAYOUT_ETIQUETA_300dpi", "setar_data_utilizacao",
                             "SELECT CGC", "USUARIO, SENHA", "R.NOME_RECURSO"};
    QStringList instrucoes;
    const auto anota = [&instrucoes](const QString &sql) { instrucoes << sql; };
    // Collects the markers found, not the statements, so that a failure names the reading that was
    // repeated. The markers are pieces of SQL text, compared without regard to case: whoever
    // rewords one of those queries has to change its marker too, since a marker that occurs
    // nowhere finds nothing.
    const auto lidasDoLote = [&] {
        QStringList lidas;
        for (const QString &sql : std::as_const(instrucoes))
            for (const QString &marca : doLote)
                if (sql.contains(marca, Qt::CaseInsensitive)) lidas << marca;
        lidas.removeDuplicates();
        return lidas;
    };
    // The observer is on for the second animal only. It has to be taken off afterwards, both to
    // leave the later statements out of the list and because it writes to a local variable of this
    // test.
    data::DBXConnection().setStatementObserver(anota);
    animal(QStringLiteral("0105520039700002"));
    data::DBXConnection().setStatementObserver({});
    QCOMPARE(registrosDeHoje(f, 1), 5);
    // No marker may turn up for the second animal. Joining them into one text makes the failure
    // message list them.
    QCOMPARE(lidasDoLote().join(QLatin1Char(' ')), QString());
    // Its label and its report went as the first one's did.
    QVERIFY(leia(pasta.path() + QStringLiteral("/LPT1.prn")).contains("0105520039700002"));
    // One report per animal, so two in all: keeping credentials and resources for the lot must not
    // keep the second animal from being reported.
    QCOMPARE(servico.requestsTo("/Ecotrace/CorrelacionamentoAbate").size(), size_t(2));

    // The destination stops counting a missing DIA: not seen within the lot...
    f.sql(QStringLiteral("UPDATE korva_pec.destino_abate_motivo SET desclassifica = 0 WHERE motivo_desclassificacao = "
                         "'B#D.I.A.' AND id_destino_abate = (SELECT id_destino_abate FROM korva_pec.destino_abate "
                         "WHERE sigla = 'UE')"));
    // The rule has changed in the database, but the lot goes on with what it read, so DIA.validar
    // is still true for the third animal.
    animal(QStringLiteral("0105520039700003"));
    QCOMPARE(registrosDeHoje(f, 1), 6);
    QVERIFY(t.RegistroAbate.anomalias.DIA.validar);
    // ...and seen once F8 has refreshed what the lot read.
    instrucoes.clear();
    data::DBXConnection().setStatementObserver(anota);
    // F8 is pressed while the observer is on, because the rules may be read again by the refresh
    // itself or by the animal that follows. Either way DM.DESCLASSIFICA must show up in the list.
    f.tecla(Qt::Key_F8);
    animal(QStringLiteral("0105520039700004"));
    data::DBXConnection().setStatementObserver({});
    QCOMPARE(registrosDeHoje(f, 1), 7);
    QVERIFY(!t.RegistroAbate.anomalias.DIA.validar);
    QVERIFY(lidasDoLote().contains(QStringLiteral("DM.DESCLASSIFICA")));
}

// ---------------------------------------------------------------- sequence

void TstStationConfirmacao::sequenciaZeroRecusada()
{
    // Lot-based sequences, and the lot's order dated another day: no block for it.
    OpcoesEstacao o = estacao(1);
    o.chaves << QStringLiteral("lot-sequence");
    // Moves the order of lot 1002 one day back. With sequences taken per lot, today's schedule
    // then has no block for it, and the station cannot find a number to give.
    o.sqlAntes << QStringLiteral("UPDATE korva_pec.ordem_compra_gado SET data_abate = data_abate - interval '1 day' WHERE "
                                 "id_ordem_compra_gado = (SELECT id_ordem_compra_gado FROM korva_pec.lote_abate "
                                 "WHERE id_lote_abate = 1002)");
    EstacaoFixture f(o);
    f.escolheLote(1002);
    f.digitaBrinco(QStringLiteral("10552011200018"));
    f.cunha(QStringLiteral("G42"));
    f.tecla(Qt::Key_F10);
    // Taken just before F12, when the ear tag, genus and stamp are complete, so that the sequence
    // is the one thing left to refuse. The test also looks for records with sequence 0, the value
    // a failed search could leave behind.
    const int antes = f.contagem(QStringLiteral("SELECT count(*) FROM korva_pec.registro_abate"));
    f.tecla(Qt::Key_F12);
    QCOMPARE(f.mensagem(), QStringLiteral("Sequência de abate não encontrada para o lote! Confira a escala de abate."));
    QCOMPARE(f.corMensagem(), QColor(Qt::red));
    QCOMPARE(f.contagem(QStringLiteral("SELECT count(*) FROM korva_pec.registro_abate")), antes);
    QCOMPARE(f.contagem(QStringLiteral("SELECT count(*) FROM korva_pec.registro_abate WHERE sequencia_abate = 0")), 0);
}

void TstStationConfirmacao::duasEstacoesUmaSequencia()
{
    EstacaoFixture f(estacao(1));
    auto &t = f.tela();
    t.Parametros.portaImpressora = QStringLiteral("LPT9");
    f.escolheLote(1001);
    animalPlanta1(f, QStringLiteral("0105520036543217"));
    // The other workstation of plant 1 is confirming at this moment: it holds
    // the company's sequence and commits sequence 4 a moment later.
    QProcess outra;
    // The psql session locks the row of the company, sleeps two seconds, and only then inserts its
    // record with the highest sequence plus one. Its transaction stays open the whole time, so the
    // station cannot see that record until the COMMIT.
    outra.start(qEnvironmentVariable("RASTRO_CLUSTER"),
                {QStringLiteral("psql"), f.banco(), QStringLiteral("-v"), QStringLiteral("ON_ERROR_STOP=1"),
                 QStringLiteral("-qc"),
                 QStringLiteral("BEGIN; SELECT 1 FROM korva_fis.empresa WHERE codigo_empresa = 1 FOR UPDATE; "
                                "SELECT pg_sleep(2); "
                                "INSERT INTO korva_pec.registro_abate (id_registro_abate, data_abate, codigo_empresa, "
                                "id_lote_abate, sequencia_abate) VALUES (777, current_date, 1, 1006, "
                                "(SELECT max(sequencia_abate) + 1 FROM korva_pec.registro_abate WHERE data_abate = "
                                "current_date AND codigo_empresa = 1)); COMMIT;")});
    // Clones of one template share table oids: only this database's locks count.
    QTRY_COMPARE(f.contagem(QStringLiteral("SELECT count(*) FROM pg_locks WHERE mode = 'RowShareLock' AND "
                                           "relation = 'korva_fis.empresa'::regclass AND database = (SELECT oid FROM pg_database WHERE "
                                           "datname = current_database())")),
                 1);
    // Pressed once the lock on korva_fis.empresa is visible in pg_locks, so the other session
    // already holds the row. The confirmation has to wait for that COMMIT before it works out its
    // own sequence: if it read the highest number earlier, both sides would arrive at 4.
    f.tecla(Qt::Key_F12);
    QVERIFY(outra.waitForFinished(10000));
    // psql ends with a non-zero status when a statement fails. Zero shows that the other record
    // was really committed, without which the sequences below would prove nothing.
    QCOMPARE(outra.exitCode(), 0);
    const Linhas s = f.linhas(QStringLiteral("SELECT sequencia_abate, count(*) FROM korva_pec.registro_abate WHERE "
                                             "data_abate = current_date AND codigo_empresa = 1 GROUP BY 1 ORDER BY 1"));
    // Three seeded records and two new ones give five groups, and a count of 1 in each shows that
    // no sequence was drawn twice. The session that held the lock has 4, the station that waited
    // has 5.
    QCOMPARE(s.size(), 5);
    for (const QList<QVariant> &linha : s) QCOMPARE(linha.at(1).toInt(), 1);
    QCOMPARE(f.valor(QStringLiteral("SELECT sequencia_abate FROM korva_pec.registro_abate WHERE id_registro_abate = 777"))
                 .toInt(),
             4);
    QCOMPARE(f.valor(QStringLiteral("SELECT sequencia_abate FROM korva_pec.registro_abate WHERE numero_brinco = "
                                    "'0105520036543217'")).toInt(),
             5);
}

QList<qlonglong> idsDoQuadro(EstacaoFixture &f)
{
    // The cast is unchecked and relies on the grid using this model directly: with a proxy model
    // in between it would be undefined behaviour. The ids come out in the order of the rows on the
    // screen, top row first.
    auto *m = static_cast<forms::TDataSetColumnsModel *>(f.w<QTableView>("gridSequenciaGerada")->model());
    QList<qlonglong> ids;
    for (int linha = 0; linha < m->rowCount(); ++linha)
        ids << m->valor(linha, QStringLiteral("ID_REGISTRO_ABATE")).toLongLong();
    return ids;
}

// After a record the grid reads only the newest rows; it must show what
// reading the whole day shows, also a record of another workstation whose id
// was drawn before the newest shown but committed after it.
void TstStationConfirmacao::quadroDeSequenciasSoComAsNovas()
{
    EstacaoFixture f(estacao(1));
    auto &t = f.tela();
    t.Parametros.portaImpressora = QStringLiteral("LPT9");
    // After setval to 1000, the next value drawn is 1001. That makes the ids below predictable
    // (1001, 1002, 1003, 1004) and leaves 1000 free for the record of the other workstation.
    f.sql(QStringLiteral("SELECT setval('korva_pec.sq_registro_abate', 1000)"));
    f.escolheLote(1001);
    // The grid is told of rows that come and go, not reset.
    QTableView *grade = f.w<QTableView>("gridSequenciaGerada");
    // The tester checks that the signals of the model agree with its contents, and reports a
    // mismatch as a test failure. The counter beside it catches a full reset, which would be
    // consistent in itself but is not wanted here.
    QAbstractItemModelTester modelo(grade->model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    int reinicios = 0;
    connect(grade->model(), &QAbstractItemModel::modelReset, this, [&] { ++reinicios; });
    animalPlanta1(f, QStringLiteral("0105520036543217"));
    f.tecla(Qt::Key_F12);
    QCOMPARE(idsDoQuadro(f).value(0), 1001);
    // Id 1000 lies below the 1001 already on top of the grid, so reading just the ids above the
    // newest one shown would miss it. The deletion of 1001 after it adds the opposite case, a row
    // that is shown but no longer exists.
    f.sql(QStringLiteral("INSERT INTO korva_pec.registro_abate (id_registro_abate, data_abate, codigo_empresa, "
                         "id_lote_abate, sequencia_abate, id_idade, numero_brinco) VALUES (1000, current_date, 1, "
                         "1001, 99, 23, 'OUTRA')"));
    f.sql(QStringLiteral("DELETE FROM korva_pec.historico_anomalia WHERE id_registro_abate = 1001; "
                         "DELETE FROM korva_pec.registro_abate WHERE id_registro_abate = 1001"));
    animalPlanta1(f, QStringLiteral("0105520031100042"));
    f.tecla(Qt::Key_F12);
    // Taken after the short reading that follows a record: 1002 on top, 1000 present, 1001 gone.
    // The full reading forced with true further down must give the same list.
    const QList<qlonglong> parcial = idsDoQuadro(f);
    QCOMPARE(parcial.value(0), 1002);
    QVERIFY(parcial.contains(1000));
    QVERIFY(!parcial.contains(1001));
    QCOMPARE(reinicios, 0);
    QCOMPARE(grade->verticalHeader()->count(), parcial.size());
    t.AtualizaSequenciasGeradas(true);
    QCOMPARE(parcial, idsDoQuadro(f));
    QVERIFY(parcial.size() > 2);

    // Two rows gone and one new: the grid loses a row at the top.
    f.sql(QStringLiteral("DELETE FROM korva_pec.historico_anomalia WHERE id_registro_abate IN (1000, 1002); "
                         "DELETE FROM korva_pec.registro_abate WHERE id_registro_abate IN (1000, 1002)"));
    // Draws id 1003. Compared with the previous list, 1000 and 1002 are gone and 1003 is new, so
    // the grid ends up one row shorter. The header count is checked too, since the view must
    // follow what the model announced.
    animalPlanta1(f, QStringLiteral("0105520031100043"), {QStringLiteral("S1"), QStringLiteral("I3"), QStringLiteral("R1")});
    f.tecla(Qt::Key_F12);
    const QList<qlonglong> menos = idsDoQuadro(f);
    QCOMPARE(menos.value(0), 1003);
    QCOMPARE(menos.size(), parcial.size() - 1);
    QCOMPARE(grade->verticalHeader()->count(), menos.size());
    QCOMPARE(grade->model()->index(0, 2).data().toString(), QStringLiteral("0105520031100043"));

    // Nothing else changed: the new record's row is the only one read and
    // the only one the grid is told of.
    QList<QPair<int, int>> entraram, sairam;
    // Connected after the earlier changes, so the two lists hold just the signals of the next
    // confirmation.
    connect(grade->model(), &QAbstractItemModel::rowsInserted, this,
            [&](const QModelIndex &, int de, int ate) { entraram << qMakePair(de, ate); });
    connect(grade->model(), &QAbstractItemModel::rowsRemoved, this,
            [&](const QModelIndex &, int de, int ate) { sairam << qMakePair(de, ate); });
    animalPlanta1(f, QStringLiteral("0105520031100044"), {QStringLiteral("S1"), QStringLiteral("I3"), QStringLiteral("R1")});
    // The window's look and the new row come in one statement.
    int leiturasDoQuadro = 0;
    // Matches either of the two things the grid needs, the look at the window and the row itself.
    // A statement that holds both adds 1, so a total of 1 means they came together; two separate
    // statements would give 2.
    const QRegularExpression doQuadro(QStringLiteral("QTDE_ATE|Sequencia numero_lote"),
                                      QRegularExpression::CaseInsensitiveOption);
    data::DBXConnection().setStatementObserver([&](const QString &sql) { leiturasDoQuadro += sql.contains(doQuadro); });
    f.tecla(Qt::Key_F12);
    data::DBXConnection().setStatementObserver({});
    QCOMPARE(leiturasDoQuadro, 1);
    QCOMPARE(idsDoQuadro(f), QList<qlonglong>{1004} + menos);
    // One insertion covering rows 0 to 0, and no removals: the new record enters at the top and
    // the rows below it are left alone.
    QCOMPARE(entraram, (QList<QPair<int, int>>{{0, 0}}));
    QVERIFY(sairam.isEmpty());
    t.AtualizaSequenciasGeradas(true);
    QCOMPARE(idsDoQuadro(f), QList<qlonglong>{1004} + menos);
}

// ---------------------------------------------------------------- EcoTrace

void TstStationConfirmacao::ecoTraceFalha_data()
{
    QTest::addColumn<QString>("falha");
    // Whether the service still lets the station log in: only then does the
    // next F12 take the sequence lock while the service stays as it is.
    QTest::addColumn<bool>("entra");
    QTest::newRow("refusing") << "recusa" << true;
    QTest::newRow("silent") << "silencio" << false;
    QTest::newRow("absent") << "ausente" << false;
}

void TstStationConfirmacao::ecoTraceFalha()
{
    QFETCH(QString, falha);
    QFETCH(bool, entra);
    tools::FakeEcoTrace servico;
    const int porta = servico.start();
    OpcoesEstacao o = estacao(1, true);
    o.sqlAntes << QStringLiteral("UPDATE korva_mat.integracao_recurso SET stored_procedure = replace(stored_procedure, "
                                 "':8085', ':%1'); UPDATE korva_mat.integracao_api SET url = replace(url, ':8085', ':%1')")
                      .arg(porta);
    EstacaoFixture f(o);
    auto &t = f.tela();
    t.Parametros.portaImpressora = QStringLiteral("LPT9");
    f.escolheLote(1001);
    animalPlanta1(f, QStringLiteral("0105520036543217"));
    // Counted after the lot and the animal are in place. Whatever the station logged while it was
    // starting up is thus left out of the comparison.
    const int logAntes = f.contagem(QStringLiteral("SELECT count(*) FROM korva_mat.integracao_log"));
    // The fault is set up when the screen is ready, so F12 is what meets it. "recusa" answers 500
    // on the correlation address alone, which leaves the login working; "silencio" leaves requests
    // without an answer; "ausente" stops the service altogether.
    if (falha == QLatin1String("recusa"))
        servico.setReply("/Ecotrace/CorrelacionamentoAbate", tools::Reply{500, R"({"success":false,"msg":"recusado"})"});
    else if (falha == QLatin1String("silencio"))
        servico.setSilent(true);
    else
        servico.stop();
    f.tecla(Qt::Key_F12);
    QCOMPARE(f.mensagem(), QStringLiteral("Falha na Integração Ecotrace - Correlacionamento"));
    QCOMPARE(f.corMensagem(), QColor(Qt::red));
    QVERIFY2(f.tecnica().startsWith(QStringLiteral("Mensagem Técnica: ")), qPrintable(f.tecnica()));
    // Still the three seeded records: a report that fails takes the confirmation with it, and no
    // row of it stays behind in integracao_log either.
    QCOMPARE(registrosDeHoje(f, 1), 3);
    QCOMPARE(f.contagem(QStringLiteral("SELECT count(*) FROM korva_mat.integracao_log")), logAntes);
    // The animal stays on the screen. F12 again with the service as it was:
    // a station that saw it fail logs in first, and takes the sequence lock,
    // which holds the other workstations back, only when the login works.
    QVERIFY(t.operacaoTela.leuBrinco);
    // Counts the statements with FOR UPDATE during the second F12. With the refusing service the
    // login works and the lock is taken once; with the silent or absent one the login fails first
    // and the count stays 0, so the other workstations are not held up by a service that is down.
    int travas = 0;
    data::DBXConnection().setStatementObserver(
        [&](const QString &sql) { travas += sql.contains(QLatin1String("FOR UPDATE"), Qt::CaseInsensitive); });
    f.tecla(Qt::Key_F12);
    data::DBXConnection().setStatementObserver({});
    QCOMPARE(travas, entra ? 1 : 0);
    QCOMPARE(f.mensagem(), QStringLiteral("Falha na Integração Ecotrace - Correlacionamento"));
    QVERIFY2(f.tecnica().startsWith(QStringLiteral("Mensagem Técnica: ")), qPrintable(f.tecnica()));
    QCOMPARE(registrosDeHoje(f, 1), 3);
    QVERIFY(t.operacaoTela.leuBrinco);
    // Once the service answers, F12 records it.
    servico.setSilent(false);
    servico.resetReplies();
    // Restarted on the same port, because the addresses in the database were changed to that port
    // before the station opened. The other two cases left the service running, and for them
    // clearing the replies and the silence is enough.
    if (!servico.isRunning()) servico.start(porta);
    f.tecla(Qt::Key_F12);
    QCOMPARE(registrosDeHoje(f, 1), 4);
    // At least one and not exactly one, since the refusing service has already received the
    // earlier attempts.
    QCOMPARE(servico.requestsTo("/Ecotrace/CorrelacionamentoAbate").size() >= 1, true);
    QVERIFY(f.contagem(QStringLiteral("SELECT count(*) FROM korva_mat.integracao_log")) > logAntes);
}

void TstStationConfirmacao::ecoTraceNaoReportado()
{
    // The correlation's resource is missing: the record is stored, the operator told.
    OpcoesEstacao o = estacao(1, true);
    // Removed before the station starts. In contrast to a service that fails, a resource that is
    // not configured does not hold back the record: it is stored, and the technical line tells the
    // operator that it was not sent.
    o.sqlAntes << QStringLiteral("DELETE FROM korva_mat.integracao_recurso WHERE nome_recurso = 'EnviaCorrelacionamentoAbate'");
    EstacaoFixture f(o);
    f.tela().Parametros.portaImpressora = QStringLiteral("LPT9");
    f.escolheLote(1001);
    animalPlanta1(f, QStringLiteral("0105520036543217"));
    f.tecla(Qt::Key_F12);
    QCOMPARE(registrosDeHoje(f, 1), 4);
    QVERIFY2(f.tecnica().contains(QStringLiteral("Registro gravado, mas não enviado ao EcoTrace: ")), qPrintable(f.tecnica()));
}

void TstStationConfirmacao::ecoTraceSemCorrelacionamento()
{
    // Plant 2 does not ask for the genus: a record without species has no
    // correlation row, and no body of nulls goes to the service.
    tools::FakeEcoTrace servico;
    const int porta = servico.start();
    OpcoesEstacao o = OpcoesEstacao::comLeitores(2);
    o.sqlAntes << QStringLiteral("UPDATE korva_mat.integracao_recurso SET stored_procedure = replace(stored_procedure, "
                                 "':8085', ':%1')").arg(porta);
    EstacaoFixture f(o);
    auto &t = f.tela();
    f.leitor1()->envia(QStringLiteral("0105510222200011"));
    // Ear tag and badge come through the same reader, so the test waits for the first to be
    // processed before sending the second; otherwise the station could not tell which of the two
    // it is reading.
    QTRY_VERIFY(t.operacaoTela.leuBrinco);
    f.leitor1()->envia(QStringLiteral("5100"));
    QTRY_VERIFY(t.operacaoTela.leuCracha);
    f.tecla(Qt::Key_F12);
    // The badge read, 5100, is what identifies the record here. It must be stored although no
    // genus was given.
    QCOMPARE(f.contagem(QStringLiteral("SELECT count(*) FROM korva_pec.registro_abate WHERE cracha = '5100'")), 1);
    QVERIFY(servico.requestsTo("/Ecotrace/CorrelacionamentoAbate").empty());
    QVERIFY2(f.tecnica().contains(QStringLiteral("não enviado ao EcoTrace")), qPrintable(f.tecnica()));
    // Nothing went to the service, yet the log has one entry for the lot, so the omission can be
    // found afterwards.
    QCOMPARE(f.contagem(QStringLiteral("SELECT count(*) FROM korva_mat.integracao_log WHERE identificador LIKE 'Lote %'")),
             1);
}

// ---------------------------------------------------------------- labels

void TstStationConfirmacao::falhaDeImpressaoAposOCommit()
{
    OpcoesEstacao o = estacao(1);
    QTemporaryDir pasta;
    portasDeEtiqueta(o, pasta.path());
    EstacaoFixture f(o);
    auto &t = f.tela();
    escolhePorta(f, QStringLiteral("LPT3"));   // a device that takes no bytes
    f.escolheLote(1001);
    animalPlanta1(f, QStringLiteral("0105520036543217"));
    f.tecla(Qt::Key_F12);
    // The print error comes after the commit, so the record stays. The operator must not confirm
    // the animal again, and the message sends them to the reprint button instead.
    QCOMPARE(registrosDeHoje(f, 1), 4);
    QVERIFY2(f.tecnica().contains(QStringLiteral("Problemas ao")), qPrintable(f.tecnica()));
    // The carcass without its label is on the main line, in red.
    QCOMPARE(f.mensagem(), QStringLiteral("CONFIRMADO! Etiqueta NÃO impressa: imprima com \"Ultima Etiqueta\"."));
    QCOMPARE(f.corMensagem(), QColor(Qt::red));
    QVERIFY(!t.operacaoTela.leuBrinco);
    QCOMPARE(t.operacaoTela.atalhoAcionado, int(station::atF2));
    // Reprinted on a port that works.
    escolhePorta(f, QStringLiteral("LPT2"));
    // The port was changed after the failure, so the reprint goes to LPT2 and its file is the one
    // to read. ^XA opens a label in ZPL. The record count below it must stay at 4, as a reprint
    // records nothing.
    f.w<QToolButton>("B_UltimaEtiqueta")->click();
    const QByteArray etiqueta = leia(pasta.path() + QStringLiteral("/LPT2.prn"));
    QVERIFY2(etiqueta.contains("^XA") && etiqueta.contains("0105520036543217"), etiqueta.constData());
    QCOMPARE(registrosDeHoje(f, 1), 4);
}

void TstStationConfirmacao::etiquetasPorResolucao_data()
{
    QTest::addColumn<QString>("estacao");
    QTest::addColumn<QByteArray>("marca");   // what only that resolution's template holds
    // ^PW is the ZPL command for the print width in dots, and the width grows with the resolution:
    // 1218 is 1.5 times 812, and 2436 is 3 times. Finding the right value shows which template was
    // used, since the three are otherwise meant to print the same label.
    QTest::newRow("203 dpi") << "ABATE04" << QByteArray("^PW812");
    QTest::newRow("300 dpi") << "ABATE02" << QByteArray("^PW1218");
    QTest::newRow("600 dpi") << "ABATE03" << QByteArray("^PW2436");
}

void TstStationConfirmacao::etiquetasPorResolucao()
{
    QFETCH(QString, estacao);
    QFETCH(QByteArray, marca);
    // The test column is also called estacao and hides the helper of that name inside this
    // function, so the helper has to be called with a leading ::.
    OpcoesEstacao o = ::estacao(1);
    o.estacao = estacao;
    // The reader settings go with the workstation named in the row: ABATE02 has no reader 1,
    // ABATE03 has it on COM5 and ABATE04 on COM3.
    o.leitor1 = estacao != QLatin1String("ABATE02");
    o.portaLeitor1 = estacao == QLatin1String("ABATE03") ? QStringLiteral("COM5") : QStringLiteral("COM3");
    QTemporaryDir pasta;
    portasDeEtiqueta(o, pasta.path());
    EstacaoFixture f(o);
    escolhePorta(f, QStringLiteral("LPT1"));
    f.escolheLote(1001);
    // A serial workstation waits for its reader: F2 gives the field the keys.
    if (o.leitor1) f.tecla(Qt::Key_F2);
    animalPlanta1(f, QStringLiteral("0105520036543217"));
    f.tecla(Qt::Key_F12);
    QCOMPARE(registrosDeHoje(f, 1), 4);
    const QByteArray etiqueta = leia(pasta.path() + QStringLiteral("/LPT1.prn"));
    QVERIFY2(etiqueta.startsWith("^XA"), etiqueta.left(200).constData());
    QVERIFY2(etiqueta.contains(marca), etiqueta.constData());
    // The badge written, "0004", is what the first label carries.
    QVERIFY2(etiqueta.contains("0004"), etiqueta.constData());
    QVERIFY(etiqueta.contains("0105520036543217"));
}

void TstStationConfirmacao::etiquetaLayoutAntigo()
{
    // Plant 5 prints old-style layout 2: registers of constants and columns,
    // one line each, in the workstation's code page.
    OpcoesEstacao o = estacao(5);
    QTemporaryDir pasta;
    portasDeEtiqueta(o, pasta.path());
    EstacaoFixture f(o);
    escolhePorta(f, QStringLiteral("LPT1"));
    f.escolheLote(1501);
    f.digitaBrinco(QStringLiteral("510001"));
    QVERIFY(f.tela().operacaoTela.leuBrinco);
    f.tecla(Qt::Key_F10);
    // F10 goes to the stamp, and typing its first characters picks it. The lot offers no single
    // stamp that F10 could settle by itself, unlike lot 1001 in the other label tests.
    f.digita(QStringLiteral("C-02"));
    f.tecla(Qt::Key_F12);
    QCOMPARE(f.contagem(QStringLiteral("SELECT count(*) FROM korva_pec.registro_abate WHERE codigo_empresa = 5 AND "
                                       "id_lote_abate = 1501")), 1);
    const QByteArray etiqueta = leia(pasta.path() + QStringLiteral("/LPT1.prn"));
    const QList<QByteArray> linhas = etiqueta.split('\n');
    // The lines must end in CR LF, and splitting at LF into three or more parts means at least two
    // line ends. The check after it makes sure that this plant did not get a ZPL label.
    QVERIFY2(linhas.size() >= 3 && etiqueta.contains("\r\n"), etiqueta.constData());
    QVERIFY2(!etiqueta.contains("^XA"), etiqueta.constData());
    // The ear tag is read back from the record, not taken from what was typed, because the label
    // has to carry the number as it was stored.
    const QString brinco = f.valor(QStringLiteral("SELECT numero_brinco FROM korva_pec.registro_abate WHERE "
                                                  "codigo_empresa = 5 AND id_lote_abate = 1501")).toString();
    QVERIFY2(etiqueta.contains(brinco.toLatin1()), etiqueta.constData());
    // Printing must also have set the date of use on layout 2.
    QVERIFY(f.contagem(QStringLiteral("SELECT count(*) FROM korva_ven.layout_exp WHERE id_layout_exp = 2 AND "
                                      "data_utilizacao IS NOT NULL")) == 1);
}

void TstStationConfirmacao::segundaViaEUltimaEtiqueta()
{
    OpcoesEstacao o = estacao(1);
    QTemporaryDir pasta;
    portasDeEtiqueta(o, pasta.path());
    EstacaoFixture f(o);
    auto &t = f.tela();
    escolhePorta(f, QStringLiteral("LPT1"));
    // Second copy of today's sequence 2, typed in its field.
    f.w<QToolButton>("SpeedButton2")->click();
    QVERIFY(f.w("PanelSequenciaAbate")->isVisible());
    // The field must have the focus when the panel opens: the digits and Enter below go to
    // whichever widget has it.
    QCOMPARE(f.foco(), f.w("edtSequenciaAbate"));
    f.digita(QStringLiteral("2"));
    f.tecla(Qt::Key_Return);
    // Sequence 2 is one of the seeded records, so the label must show its badge, "0002", and its
    // own ear tag. Nothing has been confirmed by this station yet.
    QByteArray etiqueta = leia(pasta.path() + QStringLiteral("/LPT1.prn"));
    QVERIFY2(etiqueta.contains("0002") && etiqueta.contains("0105520031100020"), etiqueta.constData());
    QVERIFY(!f.w("PanelSequenciaAbate")->isVisible());
    QVERIFY(!t.segundaVia);
    // A sequence that does not exist: the box, nothing printed.
    QFile::remove(pasta.path() + QStringLiteral("/LPT1.prn"));
    CapturaAvisos avisos;
    f.w<QToolButton>("SpeedButton2")->click();
    f.digita(QStringLiteral("99"));
    f.tecla(Qt::Key_Return);
    // The comparison takes the whole list, so exactly one message box may have appeared. The label
    // file was removed beforehand; if it exists again, something was printed.
    QCOMPARE(avisos.textos, QStringList{QStringLiteral("Etiqueta não encontrada")});
    QVERIFY(!QFile::exists(pasta.path() + QStringLiteral("/LPT1.prn")));
    // The last label of the day: sequence 3.
    f.w<QToolButton>("B_UltimaEtiqueta")->click();
    // This station has recorded nothing itself, so the last label is that of the highest sequence
    // of the day, 3. ultimaEtiquetaDestaEstacao covers the case in which it has a record of its
    // own.
    etiqueta = leia(pasta.path() + QStringLiteral("/LPT1.prn"));
    QVERIFY2(etiqueta.contains("0003") && etiqueta.contains("0105520031100031"), etiqueta.constData());
}

// A second copy asked for and then given up, or failed, never decides what
// the next confirmation prints.
void TstStationConfirmacao::pedidoDeSegundaViaTermina_data()
{
    QTest::addColumn<QString>("sequencia");   // typed in the second-copy field
    QTest::addColumn<bool>("erroDoBanco");    // the second copy's read fails
    QTest::newRow("Enter without a sequence") << QString() << false;
    QTest::newRow("database error") << QStringLiteral("2") << true;
}

void TstStationConfirmacao::pedidoDeSegundaViaTermina()
{
    QFETCH(QString, sequencia);
    QFETCH(bool, erroDoBanco);
    OpcoesEstacao o = estacao(1);
    QTemporaryDir pasta;
    portasDeEtiqueta(o, pasta.path());
    EstacaoFixture f(o);
    auto &t = f.tela();
    escolhePorta(f, QStringLiteral("LPT1"));
    f.w<QToolButton>("SpeedButton2")->click();
    QCOMPARE(f.foco(), f.w("edtSequenciaAbate"));
    // In the first case the text is empty, so nothing is typed and Enter is pressed in a blank
    // field. In the second, renaming the column makes the reading of the second copy fail in the
    // database.
    f.digita(sequencia);
    if (erroDoBanco)
        f.sql(QStringLiteral("ALTER TABLE korva_pec.registro_abate RENAME COLUMN sequencia_abate TO sequencia_fora"));
    f.tecla(Qt::Key_Return);
    if (erroDoBanco) {
        QVERIFY2(f.tecnica().startsWith(QStringLiteral("Mensagem Técnica: ")), qPrintable(f.tecnica()));
        // The column has to get its name back before the next animal, whose confirmation reads and
        // writes it.
        f.sql(QStringLiteral("ALTER TABLE korva_pec.registro_abate RENAME COLUMN sequencia_fora TO sequencia_abate"));
    }
    QVERIFY(!f.w("PanelSequenciaAbate")->isVisible());
    // Both cases must end with the request cleared and the panel closed. If segundaVia stayed set,
    // the next confirmation would still count as a request for a copy.
    QVERIFY(!t.segundaVia);
    QVERIFY(!QFile::exists(pasta.path() + QStringLiteral("/LPT1.prn")));
    // The next animal gets its own label.
    f.escolheLote(1001);
    animalPlanta1(f, QStringLiteral("0105520036543217"));
    f.tecla(Qt::Key_F12);
    QCOMPARE(registrosDeHoje(f, 1), 4);
    const QByteArray etiqueta = leia(pasta.path() + QStringLiteral("/LPT1.prn"));
    QVERIFY2(etiqueta.contains("0105520036543217") && etiqueta.contains("0004"), etiqueta.constData());
    // The plain text, without the addition about a missing label, shows that the animal was
    // recorded and its label printed.
    QCOMPARE(f.mensagem(), QStringLiteral("CONFIRMADO!"));
}

// "Ultima Etiqueta" reprints this workstation's last animal, not the day's
// highest sequence, which is another workstation's as soon as two record.
void TstStationConfirmacao::ultimaEtiquetaDestaEstacao()
{
    OpcoesEstacao o = estacao(1);
    QTemporaryDir pasta;
    portasDeEtiqueta(o, pasta.path());
    EstacaoFixture f(o);
    escolhePorta(f, QStringLiteral("LPT1"));
    f.escolheLote(1001);
    animalPlanta1(f, QStringLiteral("0105520036543217"));
    f.tecla(Qt::Key_F12);
    QCOMPARE(registrosDeHoje(f, 1), 4);
    // Another workstation records sequence 5 meanwhile.
    f.sql(QStringLiteral("INSERT INTO korva_pec.registro_abate (id_registro_abate, data_abate, codigo_empresa, "
                         "cracha, numero_brinco, id_lote_abate, sequencia_abate, resultado_classificacao, manual) "
                         "VALUES (nextval('korva_pec.sq_registro_abate'), current_date, 1, '0005', "
                         "'0105520031100097', 1001, 5, 'EX', 0)"));
    // The file still holds the label from the confirmation, with the same ear tag. Without
    // removing it, the checks below would pass even if the button printed nothing.
    QFile::remove(pasta.path() + QStringLiteral("/LPT1.prn"));
    f.w<QToolButton>("B_UltimaEtiqueta")->click();
    const QByteArray etiqueta = leia(pasta.path() + QStringLiteral("/LPT1.prn"));
    // The other record has both the higher id, drawn from the same sequence generator, and the
    // higher slaughter sequence, 5. Going by either of them would print its ear tag; the label
    // must be the one for sequence 4, recorded here.
    QVERIFY2(etiqueta.contains("0105520036543217") && etiqueta.contains("0004"), etiqueta.constData());
    QVERIFY2(!etiqueta.contains("0105520031100097"), etiqueta.constData());
}

void TstStationConfirmacao::loteFechadoPelaConfirmacao()
{
    // Lot 1503 of plant 5: 2 heads, 1 recorded.
    OpcoesEstacao o = estacao(5);
    QTemporaryDir pasta;
    portasDeEtiqueta(o, pasta.path());
    EstacaoFixture f(o);
    auto &t = f.tela();
    escolhePorta(f, QStringLiteral("LPT1"));
    f.escolheLote(1503);
    f.digitaBrinco(QStringLiteral("530002"));
    QVERIFY(t.operacaoTela.leuBrinco);
    f.tecla(Qt::Key_F10);
    f.tecla(Qt::Key_F12);
    // This confirmation brings the count from 1 to 2 and so fills the lot. The closing message
    // then takes the place of the usual "CONFIRMADO!", and the button is disabled so that no third
    // head goes into the lot.
    QCOMPARE(f.texto("lblDescricaoQtd"), QStringLiteral("2 - 2"));
    QCOMPARE(f.mensagem(), QStringLiteral("LOTE ENCERRADO!"));
    QCOMPARE(f.corMensagem(), QColor(Qt::red));
    QVERIFY(!f.w<QPushButton>("btnConfirma")->isEnabled());
}

// Creates the QApplication that the widgets need and runs the slots of the class. The moc file is
// included after it because a class with Q_OBJECT that is defined in a .cpp file needs its
// generated code in the same translation unit.
QTEST_MAIN(TstStationConfirmacao)
#include "tst_station_confirmacao.moc"
