// The slaughter lot and the attribute lists on the demo day: the lot picked
// in its search dialog or taken from the schedule, the sequence blocks, the
// special texts, the closed lot; the genus, stamp, motive, typification and
// quality lists with their keyboard search. Real key presses throughout.

#include "forms/LookupCombo.h"
#include "forms/TickListCombo.h"
#include "station/U_PontoControlePesquisaLote.h"
#include "tests/station/station_fixture.h"

#include <QApplication>
#include <QDateEdit>
#include <QInputDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

using namespace rastro;
using rastro::test::EstacaoFixture;
using rastro::test::OpcoesEstacao;

namespace {
// Answers the next modal dialog with keys: Esc, or Enter (OK) on the lot
// search; a text and Enter on an input dialog.
void responde(std::function<void(QWidget *)> acao)
{
    auto *timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, acao] {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible()) return;
        timer->stop();
        timer->deleteLater();
        acao(modal);
    });
    timer->start();
}

QStringList itens(const forms::TDBLookupComboBox *lista)
{
    QStringList r;
    for (int i = 0; i < lista->count(); ++i) r << lista->itemText(i);
    return r;
}
} // namespace

class TstStationLote : public QObject {
    Q_OBJECT

private slots:
    void escalaTomaOSegundoLote();
    void escalaTrocaOsCarimbosComOLote();
    void sequencia_data();
    void sequencia();
    void siglasDoDestino();
    void loteEncerrado();
    void escKeepsThePreviousLot();
    void okNaGradeVaziaMantemOLote();
    void dataDoDialogo();
    void gradeDaPesquisa();
    void generosSemIdadeSempreListados();
    void generoInvalidoLimpaAIdade();
    void carimboUnicoEscolhido();
    void motivosAposF8ECartoes_data();
    void motivosAposF8ECartoes();
    void tipificacaoSoComParametro();
    void buscaPorTeclado_data();
    void buscaPorTeclado();
};

void TstStationLote::escalaTomaOSegundoLote()
{
    // Plant 4 follows the schedule: blocks 1-10, 11-15, 16-35; 1-12 recorded.
    EstacaoFixture f(OpcoesEstacao::comLeitores(4));
    auto &t = f.tela();
    QCOMPARE(t.RegistroAbate.idLoteAbate, station::TVariante(1402));
    QVERIFY(t.operacaoTela.selecionouLoteAbate);
    QCOMPARE(f.mensagem(), QStringLiteral("Está parametrizado para seguir a sequência da ESCALA DE ABATE."));
    QCOMPARE(f.texto("lblDescricaoLote"), QStringLiteral("2"));
    QCOMPARE(f.texto("lblDescricaoQtd"), QStringLiteral("2 - 5"));
    QCOMPARE(f.texto("lblDescricaoDestino"), QStringLiteral("CN"));
    // The day-based sequence of plant 4.
    QCOMPARE(f.texto("lblDescricaoSeqAbate"), QStringLiteral("13"));
}

// Plant 5 switched to the schedule, on its keyboard workstation. Lot 1501 (two
// trucks, six heads) has five recorded: the sixth closes it and the schedule
// moves to lot 1502 by itself, whose one truck's stamp is the only one its
// animals may carry.
void TstStationLote::escalaTrocaOsCarimbosComOLote()
{
    QTemporaryDir pasta;
    OpcoesEstacao o = OpcoesEstacao::teclado(5, {QStringLiteral("ecotrace-off")});
    o.iniExtra = QStringLiteral("[station]\nlabel_port=LPT1\n[printer_ports]\nLPT1=%1/LPT1.prn\n").arg(pasta.path());
    o.sqlAntes << QStringLiteral("UPDATE korva_pec.parametros SET utiliza_seq_escala_abate = 1 WHERE codigo_empresa = 5")
               << QStringLiteral("DELETE FROM korva_pec.historico_anomalia WHERE id_registro_abate IN (SELECT "
                                 "id_registro_abate FROM korva_pec.registro_abate WHERE codigo_empresa = 5)")
               << QStringLiteral("DELETE FROM korva_pec.registro_abate WHERE codigo_empresa = 5")
               << QStringLiteral("INSERT INTO korva_pec.registro_abate (id_registro_abate, data_abate, codigo_empresa, "
                                 "cracha, numero_brinco, id_lote_abate, sequencia_abate, resultado_classificacao, manual) "
                                 "SELECT nextval('korva_pec.sq_registro_abate'), current_date, 5, lpad(n::text, 4, '0'), "
                                 "'SB', 1501, n, 'NR', 0 FROM generate_series(1, 5) n");
    EstacaoFixture f(o);
    auto &t = f.tela();
    // The schedule picked the lot at once, and the ear tag has the keys.
    QCOMPARE(t.RegistroAbate.idLoteAbate, station::TVariante(1501));
    QCOMPARE(f.foco(), f.w("edtBrinco"));
    f.digitaBrinco(QStringLiteral("510006"));
    QVERIFY2(t.operacaoTela.leuBrinco, qPrintable(f.mensagem()));
    f.tecla(Qt::Key_F10);
    f.digita(QStringLiteral("C-02"));
    f.tecla(Qt::Key_F12);
    const QString recebimento = QStringLiteral("SELECT id_recebimento_gado FROM korva_pec.registro_abate WHERE "
                                               "codigo_empresa = 5 AND sequencia_abate = %1");
    QCOMPARE(f.valor(recebimento.arg(6)).toInt(), 6501);

    // Lot 1502 now, with its own stamp list and none chosen.
    QCOMPARE(t.RegistroAbate.idLoteAbate, station::TVariante(1502));
    QVERIFY(t.RegistroAbate.id_recebimento_gado.vazio());
    const auto *carimbo = f.w<forms::TDBLookupComboBox>("dblkCarimbo");
    QCOMPARE(itens(carimbo), QStringList{QStringLiteral("C-0623")});
    QVERIFY(carimbo->keyValue().isNull());
    QCOMPARE(f.foco(), f.w("edtBrinco"));
    f.digitaBrinco(QStringLiteral("520001"));
    QVERIFY2(t.operacaoTela.leuBrinco, qPrintable(f.mensagem()));
    f.tecla(Qt::Key_F12);
    QCOMPARE(f.mensagem(), QStringLiteral("Informe o CARIMBO para poder CONFIRMAR!"));
    QVERIFY(f.valor(recebimento.arg(7)).isNull());
    f.tecla(Qt::Key_F10);
    f.tecla(Qt::Key_F12);
    QCOMPARE(f.valor(recebimento.arg(7)).toInt(), 6503);
}

void TstStationLote::sequencia_data()
{
    QTest::addColumn<int>("empresa");
    QTest::addColumn<QStringList>("chaves");
    QTest::addColumn<int>("lote");            // picked with F3; 0: the schedule's (plant 4)
    QTest::addColumn<int>("loteEscolhido");
    QTest::addColumn<int>("sequencia");
    QTest::addColumn<int>("outroLote");       // then the sequence of this lot, when not 0
    QTest::addColumn<int>("sequenciaOutro");
    QTest::addColumn<bool>("brincoESequencia");   // country 5860: the ear tag is the sequence
    // Plant 4: blocks 1-10, 11-15, 16-35; 1-12 recorded.
    QTest::newRow("day-based, per company") << 1 << QStringList() << 1002 << 1002 << 4 << 0 << 0 << false;
    QTest::newRow("day-based, across companies (plant 4 has 12)")
        << 1 << QStringList{"day-sequence-all"} << 1002 << 1002 << 13 << 0 << 0 << false;
    QTest::newRow("lot-based: the lot's next, or its block's first")
        << 4 << QStringList{"lot-sequence"} << 0 << 1402 << 13 << 1403 << 16 << false;
    QTest::newRow("country 5860") << 1 << QStringList{"country-5860"} << 1002 << 1002 << 4 << 0 << 0 << true;
}

void TstStationLote::sequencia()
{
    QFETCH(int, empresa);
    QFETCH(QStringList, chaves);
    QFETCH(int, lote);
    QFETCH(int, loteEscolhido);
    QFETCH(int, sequencia);
    QFETCH(int, outroLote);
    QFETCH(int, sequenciaOutro);
    QFETCH(bool, brincoESequencia);
    EstacaoFixture f(OpcoesEstacao::comLeitores(empresa, chaves));
    auto &t = f.tela();
    if (lote) f.escolheLote(lote);
    QCOMPARE(t.RegistroAbate.idLoteAbate, station::TVariante(loteEscolhido));
    QCOMPARE(t.RegistroAbate.sequenciaAbate, station::TVariante(sequencia));
    QCOMPARE(f.texto("lblDescricaoSeqAbate"), QString::number(sequencia));
    if (brincoESequencia) QCOMPARE(t.RegistroAbate.numeroBrinco, station::TVariante(QString::number(sequencia)));
    if (outroLote) {
        t.RegistroAbate.idLoteAbate = outroLote;
        t.CalculaSequenciaAbate();
        QCOMPARE(t.RegistroAbate.sequenciaAbate, station::TVariante(sequenciaOutro));
        QCOMPARE(f.texto("lblDescricaoSeqAbate"), QString::number(sequenciaOutro));
    }
}

void TstStationLote::siglasDoDestino()
{
    EstacaoFixture f(OpcoesEstacao::teclado(1));
    auto &s = f.tela().SiglaRastreabilidade;
    f.escolheLote(1001);   // UE: all three
    QCOMPARE(s, (station::TSiglaRastreabilidade{"NR", "SBXUE", "SB-UE"}));
    // CN has only an SB text: the other two are the defaults, not UE's.
    f.escolheLote(1002);
    QCOMPARE(s, (station::TSiglaRastreabilidade{"NR", "SB-EX", "SB-CN"}));
    // So UE's text is no special identification in lot 1002: typed, it is
    // an invalid ear tag, not an exportable animal without one.
    f.digitaBrinco(QStringLiteral("SBXUE"));
    QCOMPARE(f.mensagem(), QStringLiteral("NÚMERO DO BRINCO INVÁLIDO!"));
    QVERIFY(!f.tela().operacaoTela.leuBrinco);
    f.escolheLote(1005);   // MI: no identification texts
    QCOMPARE(s, (station::TSiglaRastreabilidade{"NR", "SB-EX", "SB"}));
}

void TstStationLote::loteEncerrado()
{
    EstacaoFixture f(OpcoesEstacao::teclado(1));
    auto &t = f.tela();
    f.escolheLote(1002);
    // The other workstations fill lot 1002 (5 heads) meanwhile.
    f.sql(QStringLiteral("INSERT INTO korva_pec.registro_abate (id_registro_abate, data_abate, codigo_empresa, "
                         "id_lote_abate, sequencia_abate) SELECT 900 + g, current_date, 1, 1002, 100 + g "
                         "FROM generate_series(1, 5) g"));
    t.PassoAposConfirmacao();
    QCOMPARE(f.texto("lblDescricaoQtd"), QStringLiteral("5 - 5"));
    QCOMPARE(f.mensagem(), QStringLiteral("LOTE ENCERRADO!"));
    QCOMPARE(f.corMensagem(), QColor(Qt::red));
    t.HabilitaConfirma();
    QVERIFY(!f.w<QPushButton>("btnConfirma")->isEnabled());
    // An ear tag is refused.
    f.digitaBrinco(QStringLiteral("10510000120001"));
    QCOMPARE(f.mensagem(), QStringLiteral("Lote Esgotado !"));
    QVERIFY(!t.operacaoTela.leuBrinco);
}

void TstStationLote::escKeepsThePreviousLot()
{
    EstacaoFixture f(OpcoesEstacao::teclado(1));
    auto &t = f.tela();
    f.escolheLote(1003);
    const station::TRegistroAbate antes = t.RegistroAbate;
    const QString quantidade = f.texto("lblDescricaoQtd");
    responde([](QWidget *dialogo) { QTest::keyClick(dialogo->focusWidget(), Qt::Key_Escape); });
    f.tecla(Qt::Key_F3);
    QVERIFY(t.operacaoTela.selecionouLoteAbate);
    QCOMPARE(t.RegistroAbate.idLoteAbate, antes.idLoteAbate);
    QCOMPARE(t.RegistroAbate.quantidadeCbLote, antes.quantidadeCbLote);
    QCOMPARE(t.RegistroAbate.destino, antes.destino);
    QCOMPARE(f.texto("lblDescricaoQtd"), quantidade);
}

void TstStationLote::okNaGradeVaziaMantemOLote()
{
    // A serial workstation waits for the reader: no field has the keys.
    EstacaoFixture f(OpcoesEstacao::comLeitores(1));
    auto &t = f.tela();
    f.escolheLote(1002);
    // A slaughter date without lots: the search lists nothing.
    responde([](QWidget *dialogo) {
        auto *entrada = dialogo->findChild<QLineEdit *>();
        QTest::keyClicks(entrada, QStringLiteral("01/01/2000"));
        QTest::keyClick(entrada, Qt::Key_Return);
    });
    f.tecla(Qt::Key_D, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(f.w<QDateEdit>("edtDataAbate")->date(), QDate(2000, 1, 1));
    int linhas = -1;
    responde([&linhas](QWidget *dialogo) {
        auto *pesquisa = qobject_cast<station::TF_PontoControlePesquisaLote *>(dialogo);
        linhas = pesquisa->quantidadeLotes();
        QTest::keyClick(pesquisa->gridLotes, Qt::Key_Return);
    });
    f.tecla(Qt::Key_F3);
    QCOMPARE(linhas, 0);
    QVERIFY(t.operacaoTela.selecionouLoteAbate);
    QCOMPARE(t.RegistroAbate.idLoteAbate, station::TVariante(1002));
}

// The slaughter date typed as the workstations type dates; a text that is no
// date is refused and the day stays, never silently the server's.
void TstStationLote::dataDoDialogo()
{
    EstacaoFixture f(OpcoesEstacao::comLeitores(1));
    const auto digitaData = [&f](const QString &texto) {
        responde([texto](QWidget *dialogo) {
            auto *entrada = dialogo->findChild<QLineEdit *>();
            QTest::keyClicks(entrada, texto);
            QTest::keyClick(entrada, Qt::Key_Return);
        });
        f.tecla(Qt::Key_D, Qt::ControlModifier | Qt::ShiftModifier);
    };
    const QDate hoje = f.w<QDateEdit>("edtDataAbate")->date();
    digitaData(QStringLiteral("5/3/25"));
    QCOMPARE(f.w<QDateEdit>("edtDataAbate")->date(), QDate(2025, 3, 5));
    digitaData(QStringLiteral("31/02/2025"));
    QCOMPARE(f.w<QDateEdit>("edtDataAbate")->date(), QDate(2025, 3, 5));
    QCOMPARE(f.mensagem(), QStringLiteral("Data inválida: \"31/02/2025\". Informe a data como dd/mm/aaaa."));
    QCOMPARE(f.corMensagem(), QColor(Qt::red));
    digitaData(hoje.toString(QStringLiteral("dd/MM/yyyy")));
    QCOMPARE(f.w<QDateEdit>("edtDataAbate")->date(), hoje);
}

void TstStationLote::gradeDaPesquisa()
{
    EstacaoFixture f(OpcoesEstacao::teclado(1));
    QStringList titulos;
    QString primeira;
    responde([&](QWidget *dialogo) {
        auto *pesquisa = qobject_cast<station::TF_PontoControlePesquisaLote *>(dialogo);
        QCOMPARE(pesquisa->windowTitle(), QStringLiteral("Pesquisa Lote"));
        QCOMPARE(pesquisa->B_Ok->text(), QStringLiteral("<F12> &Ok"));
        const QAbstractItemModel *m = pesquisa->gridLotes->model();
        for (int c = 0; c < m->columnCount(); ++c) titulos << m->headerData(c, Qt::Horizontal).toString();
        for (int c = 0; c < m->columnCount(); ++c) primeira += m->index(0, c).data().toString() + QLatin1Char('|');
        QTest::keyClick(pesquisa->gridLotes, Qt::Key_F12);
    });
    f.tecla(Qt::Key_F3);
    QCOMPARE(titulos, (QStringList{"Seq", "Lote", "Curral", "O.C.", "Pecuarista", "Cidade", "Quantidade", "",
                                   "Procedência", "Espécie"}));
    QVERIFY2(primeira.startsWith(QStringLiteral("1|1|C-01, C-02|")), qPrintable(primeira));
    QVERIFY2(primeira.contains(QStringLiteral("|10|RASTR.|UE|BOI GORDO|")), qPrintable(primeira));
    // F12 is OK: the first lot is chosen.
    QCOMPARE(f.tela().RegistroAbate.idLoteAbate, station::TVariante(1001));
}

void TstStationLote::generosSemIdadeSempreListados()
{
    // Plant 4 allows every active species; its lot 1402 is the schedule's.
    EstacaoFixture f(OpcoesEstacao::teclado(4));
    auto &t = f.tela();
    f.tecla(Qt::Key_F2);
    f.digitaBrinco(QStringLiteral("420003"));
    QVERIFY(t.operacaoTela.leuBrinco);
    auto *generos = f.w<forms::TDBLookupComboBox>("DBLkGenero");
    // Band 1 (up to 12 months): NOVILHA and NOVILHO by their links, TOURO without any.
    // The cow of lot 1402, band 1 (up to 12 months): NOVILHA by its link.
    f.cunha(QStringLiteral("I1"));
    QCOMPARE(itens(generos), QStringList{"NOVILHA PRECOCE"});
    // With the sex field empty, every sex: NOVILHO by its link, TOURO (no link at all) too.
    f.w<QLineEdit>("edtSexo")->clear();
    f.cunha(QStringLiteral("I1"));
    QCOMPARE(itens(generos), (QStringList{"NOVILHA PRECOCE", "NOVILHO PRECOCE", "TOURO REPRODUTOR"}));
    // A code that is no band: no genus at all.
    f.cunha(QStringLiteral("I9"));
    QCOMPARE(generos->count(), 0);
}

void TstStationLote::generoInvalidoLimpaAIdade()
{
    EstacaoFixture f(OpcoesEstacao::teclado(4));
    auto &t = f.tela();
    f.tecla(Qt::Key_F2);
    f.digitaBrinco(QStringLiteral("420003"));
    QVERIFY(t.operacaoTela.leuBrinco);
    f.cunha(QStringLiteral("I3"));
    QCOMPARE(t.RegistroAbate.idade.idFaixa, station::TVariante(23));
    // The list holds BOI for band 3; NOVILHO is chosen anyway from a fresh list.
    f.w<QLineEdit>("edtIdade")->clear();
    t.RegistroAbate.idade.idFaixa = 23;
    f.tecla(Qt::Key_F9);
    QCOMPARE(f.tecnica(), QStringLiteral("É necessário informar a Idade antes !"));
    QCOMPARE(t.operacaoTela.atalhoAcionado, int(station::atF6));
    f.w<QLineEdit>("edtIdade")->setText(QStringLiteral("3"));
    f.tecla(Qt::Key_F9);
    auto *generos = f.w<forms::TDBLookupComboBox>("DBLkGenero");
    QCOMPARE(QApplication::focusWidget(), generos);
    generos->locate(QStringLiteral("ID_ESPECIE_GADO"), 45);   // TOURO: valid for any band
    f.tecla(Qt::Key_F5);                                        // leaving the field keeps the age
    QCOMPARE(f.w<QLineEdit>("edtIdade")->text(), QStringLiteral("3"));
    f.tecla(Qt::Key_F9);
    // NOVILHO PRECOCE is not linked to band 3: leaving the field clears the age.
    generos->clearRows();
    db::Query todos(data::DBXConnection(),
                    QStringLiteral("SELECT ID_ESPECIE_GADO, DESCRICAO FROM KORVA_PEC.ESPECIE_GADO WHERE ID_ESPECIE_GADO = 44"));
    todos.open();
    generos->loadFrom(todos);
    generos->locate(QStringLiteral("ID_ESPECIE_GADO"), 44);
    f.tecla(Qt::Key_F5);
    QCOMPARE(f.w<QLineEdit>("edtIdade")->text(), QString());
    QVERIFY(t.RegistroAbate.idade.idFaixa.vazio());
    QVERIFY(t.RegistroAbate.idade.codigoFaixa.vazio());
}

void TstStationLote::carimboUnicoEscolhido()
{
    // Plant 5: lot 1502 has one stamp from two receivings of one truck.
    EstacaoFixture f(OpcoesEstacao::teclado(5));
    auto &t = f.tela();
    f.escolheLote(1502);
    f.digitaBrinco(QStringLiteral("520001"));
    QVERIFY(t.operacaoTela.leuBrinco);
    f.tecla(Qt::Key_F10);
    QCOMPARE(t.RegistroAbate.id_recebimento_gado, station::TVariante(6503));
    QCOMPARE(f.w<forms::TDBLookupComboBox>("dblkCarimbo")->text(), QStringLiteral("C-0623"));
    // Two stamps: nothing is chosen for the operator.
    f.escolheLote(1501);
    QVERIFY(t.RegistroAbate.id_recebimento_gado.vazio());
    f.digitaBrinco(QStringLiteral("510001"));
    f.tecla(Qt::Key_F10);
    QVERIFY(t.RegistroAbate.id_recebimento_gado.vazio());
    QCOMPARE(f.w<forms::TDBLookupComboBox>("dblkCarimbo")->count(), 2);
}

void TstStationLote::motivosAposF8ECartoes_data()
{
    QTest::addColumn<QStringList>("ocultos");    // line motives not shown at this plant
    QTest::addColumn<QList<int>>("contagens");   // items of the list after each card
    QTest::addColumn<QStringList>("marcados");   // ticked after each card, joined by ","
    // More than 8: the first card empties the full list and ticks its motive.
    QTest::newRow("ten motives") << QStringList() << QList<int>{1, 2, 2, 3}
                                 << QStringList{"CONTUS", "CONTUS,ABSCES", "CONTUS,ABSCES", "CONTUS,ABSCES,GORD"};
    // 8 or fewer: the list F8 filled stays, and a card ticks its own motive only.
    QTest::newRow("five motives") << QStringList{"CISTIC", "TUBERC", "HEMATO", "FRATUR", "GORD"}
                                  << QList<int>{5, 5, 5, 5}
                                  << QStringList{"CONTUS", "ABSCES,CONTUS", "ABSCES,CONTUS", "ABSCES,CONTUS"};
}

void TstStationLote::motivosAposF8ECartoes()
{
    QFETCH(QStringList, ocultos);
    QFETCH(QList<int>, contagens);
    QFETCH(QStringList, marcados);
    OpcoesEstacao o = OpcoesEstacao::comLeitores(1);
    for (const QString &m : ocultos)
        o.sqlAntes << QStringLiteral("UPDATE korva_pec.motivo_desclassificacao SET visib_calha = 0 WHERE sigla = '%1'").arg(m);
    EstacaoFixture f(o);
    auto &t = f.tela();
    f.escolheLote(1001);
    f.leituras({QStringLiteral("1051000000200051")});
    QVERIFY(t.operacaoTela.leuBrinco);
    auto *motivos = f.w<forms::TCheckListComboBox>("dblkDesclassificacao");
    f.tecla(Qt::Key_F8);
    QCOMPARE(motivos->count(), 10 - ocultos.size());
    QVERIFY(motivos->checkedItems().isEmpty());
    QVERIFY(t.RegistroAbate.anomalias.desclassificadoCanaleta);
    // Cards read meanwhile; one that is not a line motive (VAC) adds nothing.
    const QStringList cartoes{"DMCONTUS", "DMABSCES", "DMVAC", "DMGORD"};
    for (int i = 0; i < cartoes.size(); ++i) {
        f.leituras({cartoes.at(i)});
        QCOMPARE(motivos->count(), contagens.at(i));
        QCOMPARE(motivos->checkedItems().join(QLatin1Char(',')), marcados.at(i));
    }
}

void TstStationLote::tipificacaoSoComParametro()
{
    {
        EstacaoFixture f(OpcoesEstacao::teclado(1));
        auto &t = f.tela();
        f.escolheLote(1001);
        f.digitaBrinco(QStringLiteral("1051000000200051"));
        f.cunha(QStringLiteral("T52"));
        QCOMPARE(t.RegistroAbate.Tipificacao.idTipificacao, station::TVariante(52));
        f.cunha(QStringLiteral("Q62"));
        QCOMPARE(t.RegistroAbate.Qualidade.idQualidade, station::TVariante(62));
    }
    {
        // Plant 2 does not show the row: the values stay unset.
        EstacaoFixture f(OpcoesEstacao::teclado(2));
        auto &t = f.tela();
        t.operacaoTela.leuBrinco = true;
        t.ProcessaCodigoLido(QStringLiteral("T52"));
        t.ProcessaCodigoLido(QStringLiteral("Q62"));
        QVERIFY(t.RegistroAbate.Tipificacao.idTipificacao.vazio());
        QVERIFY(t.RegistroAbate.Qualidade.idQualidade.vazio());
    }
}

void TstStationLote::buscaPorTeclado_data()
{
    QTest::addColumn<int>("empresa");
    QTest::addColumn<int>("lote");
    QTest::addColumn<QString>("brinco");
    QTest::addColumn<int>("atalho");
    QTest::addColumn<QString>("lista");
    QTest::addColumn<QString>("letras");
    QTest::addColumn<QString>("escolhido");
    QTest::newRow("breed") << 1 << 1001 << "1051000000200051" << int(Qt::Key_F7) << "dblkRaca" << "gu" << "GUZERÁ";
    QTest::newRow("genus") << 4 << 0 << "420003" << int(Qt::Key_F9) << "DBLkGenero" << "VA" << "VACA DE DESCARTE";
    QTest::newRow("stamp") << 5 << 1501 << "510001" << int(Qt::Key_F10) << "dblkCarimbo" << "C-05" << "C-0519";
    QTest::newRow("typification") << 1 << 1001 << "1051000000200051" << int(Qt::Key_F1) << "DBLkTipificacao" << "MACHO C"
                                  << "MACHO CASTRADO";
    QTest::newRow("quality") << 1 << 1001 << "1051000000200051" << int(Qt::Key_F11) << "DBLkQualidade" << "2"
                             << "2 - GORDURA ESCASSA";
}

void TstStationLote::buscaPorTeclado()
{
    QFETCH(int, empresa);
    QFETCH(int, lote);
    QFETCH(QString, brinco);
    QFETCH(int, atalho);
    QFETCH(QString, lista);
    QFETCH(QString, letras);
    QFETCH(QString, escolhido);
    EstacaoFixture f(OpcoesEstacao::teclado(empresa));
    auto &t = f.tela();
    if (lote) {
        f.escolheLote(lote);
        f.digitaBrinco(brinco);
    } else {
        f.tecla(Qt::Key_F2);
        f.digitaBrinco(brinco);
        f.cunha(QStringLiteral("I3"));
    }
    QVERIFY(t.operacaoTela.leuBrinco);
    f.tecla(atalho);
    auto *campo = t.findChild<forms::TDBLookupComboBox *>(lista);
    QCOMPARE(QApplication::focusWidget(), campo);
    f.digita(letras);
    QCOMPARE(campo->text(), escolhido);
}

QTEST_MAIN(TstStationLote)
#include "tst_station_lote.moc"
