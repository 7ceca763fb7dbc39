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
    void sequenciaPorLote();
    void sequenciaPorDiaDaEmpresaEDeTodas();
    void pais5860();
    void siglasDoDestino();
    void loteEncerrado();
    void escKeepsThePreviousLot();
    void okNaGradeVaziaMantemOLote();
    void gradeDaPesquisa();
    void generosSemIdadeSempreListados();
    void generoInvalidoLimpaAIdade();
    void carimboUnicoEscolhido();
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

void TstStationLote::sequenciaPorLote()
{
    EstacaoFixture f(OpcoesEstacao::comLeitores(4, {QStringLiteral("lot-sequence")}));
    auto &t = f.tela();
    QCOMPARE(t.RegistroAbate.idLoteAbate, station::TVariante(1402));
    QCOMPARE(t.RegistroAbate.sequenciaAbate, station::TVariante(13));
    // A lot without records starts at its block, whatever the others did.
    t.RegistroAbate.idLoteAbate = 1403;
    t.CalculaSequenciaAbate();
    QCOMPARE(t.RegistroAbate.sequenciaAbate, station::TVariante(16));
    QCOMPARE(f.texto("lblDescricaoSeqAbate"), QStringLiteral("16"));
}

void TstStationLote::sequenciaPorDiaDaEmpresaEDeTodas()
{
    {
        EstacaoFixture f(OpcoesEstacao::comLeitores(1));
        f.escolheLote(1002);
        QCOMPARE(f.tela().RegistroAbate.sequenciaAbate, station::TVariante(4));
    }
    {
        // Across companies: plant 4 has recorded up to 12 today.
        EstacaoFixture f(OpcoesEstacao::comLeitores(1, {QStringLiteral("day-sequence-all")}));
        f.escolheLote(1002);
        QCOMPARE(f.tela().RegistroAbate.sequenciaAbate, station::TVariante(13));
        QCOMPARE(f.texto("lblDescricaoSeqAbate"), QStringLiteral("13"));
    }
}

void TstStationLote::pais5860()
{
    EstacaoFixture f(OpcoesEstacao::comLeitores(1, {QStringLiteral("country-5860")}));
    f.escolheLote(1002);
    QCOMPARE(f.tela().RegistroAbate.numeroBrinco, station::TVariante("4"));
}

void TstStationLote::siglasDoDestino()
{
    EstacaoFixture f(OpcoesEstacao::teclado(1));
    auto &s = f.tela().SiglaRastreabilidade;
    f.escolheLote(1005);   // MI: no identification texts
    QCOMPARE(s, (station::TSiglaRastreabilidade{"NR", "SB-EX", "SB"}));
    f.escolheLote(1002);   // CN: only an SB text
    QCOMPARE(s, (station::TSiglaRastreabilidade{"NR", "SB-EX", "SB-CN"}));
    f.escolheLote(1001);   // UE: all three
    QCOMPARE(s, (station::TSiglaRastreabilidade{"NR", "SBXUE", "SB-UE"}));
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

void TstStationLote::motivosAposF8ECartoes()
{
    EstacaoFixture f(OpcoesEstacao::comLeitores(1));
    auto &t = f.tela();
    f.escolheLote(1001);
    f.leitor1()->envia(QStringLiteral("1051000000200051"));
    QTRY_VERIFY(t.operacaoTela.leuBrinco);
    auto *motivos = f.w<forms::TCheckListComboBox>("dblkDesclassificacao");
    f.tecla(Qt::Key_F8);
    QCOMPARE(motivos->count(), 10);
    QVERIFY(motivos->checkedItems().isEmpty());
    QVERIFY(t.RegistroAbate.anomalias.desclassificadoCanaleta);
    // Cards read meanwhile: the first empties the full list and ticks its motive.
    f.leitor1()->envia(QStringLiteral("DMCONTUS"));
    QTRY_COMPARE(motivos->count(), 1);
    QCOMPARE(motivos->checkedItems(), QStringList{"CONTUS"});
    f.leitor1()->envia(QStringLiteral("DMABSCES"));
    QTRY_COMPARE(motivos->count(), 2);
    QCOMPARE(motivos->checkedItems(), (QStringList{"CONTUS", "ABSCES"}));
    // A code that is not a line motive adds nothing.
    f.leitor1()->envia(QStringLiteral("DMVAC"));
    f.leitor1()->envia(QStringLiteral("DMGORD"));
    QTRY_COMPARE(motivos->count(), 3);
    QCOMPARE(motivos->checkedItems(), (QStringList{"CONTUS", "ABSCES", "GORD"}));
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
