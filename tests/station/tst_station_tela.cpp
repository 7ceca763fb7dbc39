// The station screen as each plant's parameters and each workstation show it,
// and its state between animals: the rows shown, the badge row, the readers,
// the highlight of the pending step, the RFID timer, and the one path errors
// take to the technical line. Real key presses, the demo day's plants.

#include "forms/Lamp.h"
#include "platform/serial/serial_port.h"
#include "tests/station/station_fixture.h"

#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>
#include <QtTest>

#include <functional>

using namespace rastro;
using rastro::test::EstacaoFixture;
using rastro::test::OpcoesEstacao;

namespace {
OpcoesEstacao planta(double empresa, const QString &estacao = QStringLiteral("ABATE02"))
{
    OpcoesEstacao o;
    o.empresa = empresa;
    o.estacao = estacao;
    return o;
}

const QColor kDestaque(247, 234, 164);
const QColor kPrata(192, 192, 192);
} // namespace

class TstStationTela : public QObject {
    Q_OBJECT

private slots:
    void porPlanta_data();
    void porPlanta();
    void leitoresPorEstacao_data();
    void leitoresPorEstacao();
    void legendaIdade();
    void f12DestacadoEmF8();
    void tagRFIDRecusadaLimpaEm2s_data();
    void tagRFIDRecusadaLimpaEm2s();
    void erroDoBancoNaLinhaTecnica();
    void falhaDosParametrosEncerraAExibicao();
    void registroDasMensagens();
    void registroDasLeituras();
};

void TstStationTela::leitoresPorEstacao_data()
{
    QTest::addColumn<QString>("estacao");
    QTest::addColumn<bool>("semPortaSerial");   // TERMINAL_SEM_PORTA_SERIAL 1: no port opened
    QTest::addColumn<bool>("leitor1");          // reader 1's port open, its lamp lit
    QTest::addColumn<bool>("leitor2");          // reader 2's
    QTest::newRow("serial readers on a terminal without serial port") << "ABATE05" << true << false << false;
    // Reader 2 in use but a keyboard one: its area shows, no port opens for it.
    QTest::newRow("reader 2 not serial") << "ABATE04" << false << true << false;
    QTest::newRow("both readers serial") << "ABATE01" << false << true << true;
}

void TstStationTela::leitoresPorEstacao()
{
    QFETCH(QString, estacao);
    QFETCH(bool, semPortaSerial);
    QFETCH(bool, leitor1);
    QFETCH(bool, leitor2);
    OpcoesEstacao o = planta(1, estacao);
    o.leitor1 = true;
    o.leitor2 = true;
    EstacaoFixture f(o);
    auto &t = f.tela();
    QCOMPARE(t.parametroPeriferico.TerminalSemPortaSerial == 1, semPortaSerial);
    QCOMPARE(t.parametroPeriferico.TipoLeitor, QStringLiteral("S"));
    QCOMPARE(t.ComPort->isOpen(), leitor1);
    QCOMPARE(t.ComLed1->isLit(), leitor1);
    QCOMPARE(t.ComPortRFID->isOpen(), leitor2);
    QCOMPARE(t.ComLedRFID->isLit(), leitor2);
    // Reader 2 is in use at all three: its area and button show.
    QVERIFY(f.w("pnlIdentificadorRFIDContainer")->isVisibleTo(&t));
    QVERIFY(f.w<QToolButton>("btnLeitorRFID")->isVisibleTo(&t));
    // Closing closes what is open and finds the rest closed.
    t.close();
    QVERIFY(!t.ComPort->isOpen());
    QVERIFY(!t.ComPortRFID->isOpen());
}

void TstStationTela::legendaIdade()
{
    EstacaoFixture f(planta(1));
    const QStringList linhas = f.w<QPlainTextEdit>("mmLegendaIdade")->toPlainText().split(QLatin1Char('\n'));
    QCOMPARE(linhas.size(), 5);
    QVERIFY2(linhas.first().startsWith(QStringLiteral("1 - ")), qPrintable(linhas.first()));
    QVERIFY2(linhas.last().startsWith(QStringLiteral("5 - ")), qPrintable(linhas.last()));
}

void TstStationTela::porPlanta_data()
{
    QTest::addColumn<int>("empresa");
    QTest::addColumn<QString>("topo");           // the badge row's caption
    QTest::addColumn<QString>("atalho");         // and its shortcut
    QTest::addColumn<bool>("crachaAqui");        // the badge field enabled
    QTest::addColumn<bool>("pontoDois");         // "Exec no Ponto de Ctrl #2" over it
    QTest::addColumn<bool>("impressora");        // the printer button
    QTest::addColumn<bool>("genero");
    QTest::addColumn<bool>("carimbo");
    QTest::addColumn<bool>("classificacao");     // typification and quality
    QTest::addColumn<bool>("quadro");            // the generated sequences
    QTest::newRow("plant 1: label printed here, every row")
        << 1 << "Etiqueta" << "" << true << false << true << true << true << true << true;
    QTest::newRow("plant 2: badge read here") << 2 << "Crachá" << "F4" << true << false << false << false << false
                                              << false << false;
    QTest::newRow("plant 3: no parameters") << 3 << "Etiqueta" << "" << false << false << false << false << false
                                            << false << false;
    QTest::newRow("plant 4: badge read at point 2, genus only")
        << 4 << "Crachá" << "F4" << false << true << false << true << false << false << true;
    QTest::newRow("plant 5: stamp only") << 5 << "Etiqueta" << "" << true << false << true << false << true << false
                                         << false;
    QTest::newRow("plant 6: label at point 2") << 6 << "Etiqueta" << "" << false << false << false << false << false
                                               << true << true;
}

// What each plant's configuration shows, and, at the height it gives the
// window, that every control shown lies whole inside it, every column of
// the sequences grid shows, and the message panel holds its longest messages.
void TstStationTela::porPlanta()
{
    QFETCH(int, empresa);
    QFETCH(QString, topo);
    QFETCH(QString, atalho);
    QFETCH(bool, crachaAqui);
    QFETCH(bool, pontoDois);
    QFETCH(bool, impressora);
    QFETCH(bool, genero);
    QFETCH(bool, carimbo);
    QFETCH(bool, classificacao);
    QFETCH(bool, quadro);
    EstacaoFixture f(planta(empresa));
    auto &t = f.tela();
    QCOMPARE(f.texto("lblTopoCracha"), topo);
    QCOMPARE(f.texto("pnlAtalhoCracha"), atalho);
    QCOMPARE(f.w("pnlCracha")->isEnabled(), crachaAqui);
    QCOMPARE(f.w("pnlAvisoPontoCracha")->isVisibleTo(&t), pontoDois);
    if (pontoDois) QCOMPARE(f.texto("pnlAvisoPontoCracha"), QStringLiteral("Exec no Ponto de Ctrl #2"));
    QCOMPARE(f.w<QToolButton>("B_Impressora")->isVisibleTo(&t), impressora);
    QCOMPARE(f.w("pnlGeneroContainer")->isVisibleTo(&t), genero);
    QCOMPARE(f.w("pnlCarimboContainer")->isVisibleTo(&t), carimbo);
    QCOMPARE(f.w("pnlTipificacaoQualidade")->isVisibleTo(&t), classificacao);
    QCOMPARE(f.w("pnlSequenciaGerada")->isVisibleTo(&t), quadro);
    if (carimbo && !genero) {
        // The stamp alone takes the genus area's place, its shortcut under the breed's.
        QCOMPARE(f.w("pnlCarimboContainer")->x(), f.w("pnlGeneroContainer")->x());
        QCOMPARE(f.w("pnlAtalhoCarimbo")->mapTo(&t, QPoint()).x(), f.w("pnlAtalhoRaca")->mapTo(&t, QPoint()).x());
    }
    if (empresa == 3) {
        QVERIFY(t.Parametros.pontoLeituraCracha.vazio() && t.Parametros.metodoIdentificaAnimalAbate.vazio());
        // The screen shows F3 pending.
        QCOMPARE(t.operacaoTela.atalhoAcionado, int(station::atF3));
        QCOMPARE(f.fundo("pnlAtalhoLote"), kDestaque);
    }

    QWidget *corpo = f.w("pnlMensagem")->parentWidget();
    int vistos = 0;
    for (QWidget *c : corpo->findChildren<QWidget *>()) {
        const QString nome = c->objectName();
        const QByteArray classe = c->parentWidget()->metaObject()->className();
        // What the form places (not the insides of lists, edits and grids).
        const bool daTela = c->parentWidget() == corpo || classe == "QFrame" || classe == "QWidget";
        if (nome.isEmpty() || nome.startsWith(QLatin1String("qt_")) || !daTela || !c->isVisibleTo(&t) ||
            c->size().isEmpty())
            continue;
        ++vistos;
        for (QWidget *p = c; p != &t; p = p->parentWidget()) {
            const QRect r(c->mapTo(p->parentWidget(), QPoint()), c->size());
            QVERIFY2(p->parentWidget()->rect().contains(r),
                     qPrintable(QStringLiteral("%1 cut by %2 (window %3 high)").arg(nome, p->parentWidget()->objectName())
                                    .arg(t.height())));
        }
    }
    QVERIFY(vistos > 40);

    auto *grade = f.w<QTableView>("gridSequenciaGerada");
    if (grade->isVisibleTo(&t)) {
        QVERIFY(grade->model() && grade->model()->rowCount() > 0);
        QHeaderView *cabecalho = grade->horizontalHeader();
        for (int i = 0; i < cabecalho->count(); ++i)
            QVERIFY2(cabecalho->sectionViewportPosition(i) + cabecalho->sectionSize(i) <= grade->viewport()->width(),
                     qPrintable(QStringLiteral("%1 ends at %2 of %3")
                                    .arg(grade->model()->headerData(i, Qt::Horizontal).toString())
                                    .arg(cabecalho->sectionViewportPosition(i) + cabecalho->sectionSize(i))
                                    .arg(grade->viewport()->width())));
        // Each caption shows inside its column, whole or ending in "…".
        const int margem = 2 * grade->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, cabecalho);
        for (int i = 0; i < cabecalho->count(); ++i) {
            const QString inteiro = grade->model()->headerData(i, Qt::Horizontal, Qt::ToolTipRole).toString();
            const QString visto = grade->model()->headerData(i, Qt::Horizontal).toString();
            QVERIFY2(cabecalho->fontMetrics().horizontalAdvance(visto) <= cabecalho->sectionSize(i) - margem &&
                         (visto == inteiro || (visto.endsWith(QChar(0x2026)) && inteiro.startsWith(visto.chopped(1)))),
                     qPrintable(QStringLiteral("'%1' shows as '%2' in %3 px").arg(inteiro, visto).arg(cabecalho->sectionSize(i))));
        }
    }

    // The longest messages: a DIA's joined motives, a carcass without its
    // label in a lot it closed; a lost database server's technical text.
    const QStringList principais{
        QStringLiteral("VACINAÇÃO CONTRA AFTOSA VENCIDA,PERMANÊNCIA NA PROPRIEDADE INFERIOR A 90 DIAS,PROPRIEDADE DE O"),
        QStringLiteral("CONFIRMADO! Etiqueta NÃO impressa: imprima com \"Ultima Etiqueta\".\nLOTE ENCERRADO!")};
    const QString tecnica = QStringLiteral(
        "FATAL:  terminating connection due to administrator command; server closed the "
        "connection unexpectedly\n\tThis probably means the server terminated abnormally before or while processing "
        "the request.\nSem conexão com o banco de dados (connection to server at \"127.0.0.1\", port 54329 failed: "
        "Connection refused\n\tIs the server running on that host and accepting TCP/IP connections?); a próxima "
        "operação tenta de novo.");
    const auto inteira = [](const QLabel *l) {
        const QRect area = l->contentsRect();
        const QRect precisa =
            QFontMetrics(l->font()).boundingRect(area, int(l->alignment()) | Qt::TextWordWrap, l->text());
        return precisa.width() <= area.width() && precisa.height() <= area.height()
                   ? QString()
                   : QStringLiteral("%1x%2 in %3x%4: %5").arg(precisa.width()).arg(precisa.height()).arg(area.width())
                         .arg(area.height()).arg(l->text());
    };
    for (const QString &m : principais) {
        t.Mensagem(m, station::TF_PontoControleRastreabilidade1::Cor::Vermelho);
        QCOMPARE(inteira(f.w<QLabel>("lblMensagem")), QString());
    }
    t.MostraErro(tecnica);
    QCOMPARE(inteira(f.w<QLabel>("lblMensagemTecnica")), QString());
    // A short one is back at the line's own size.
    t.Mensagem(QStringLiteral("Brinco OK"), station::TF_PontoControleRastreabilidade1::Cor::Branco);
    const QLabel *linha = f.w<QLabel>("lblMensagem");
    QCOMPARE(qRound(linha->font().pointSizeF() * linha->logicalDpiY() / 72.0), 29);
}

void TstStationTela::f12DestacadoEmF8()
{
    EstacaoFixture f(planta(2));
    auto &t = f.tela();
    t.operacaoTela.selecionouLoteAbate = true;
    t.operacaoTela.leuBrinco = true;
    t.operacaoTela.leuCracha = true;
    t.RegistroAbate.quantidadeCbLote = 6;
    t.RegistroAbate.quantidadeCbAbatidaLote = 4;
    t.operacaoTela.atalhoAcionado = station::atF8;
    t.HabilitaConfirma();
    QVERIFY(f.w<QPushButton>("btnConfirma")->isEnabled());
    QCOMPARE(f.fundo("pnlAtalhoConfirma"), kDestaque);
    QCOMPARE(f.fundo("pnlAtalhoDesclassificacao"), kPrata);
    // Without the button, nothing stands for F8.
    t.operacaoTela.leuCracha = false;
    t.HabilitaConfirma();
    QVERIFY(!f.w<QPushButton>("btnConfirma")->isEnabled());
    QCOMPARE(f.fundo("pnlAtalhoConfirma"), kPrata);
}

void TstStationTela::tagRFIDRecusadaLimpaEm2s_data()
{
    QTest::addColumn<QString>("brinco");     // read on reader 1 while the refusal shows; none when empty
    QTest::addColumn<QString>("mensagem");   // the main line once the timer has run
    QTest::newRow("nothing else") << QString() << QString();
    // A message that replaced the refusal is not the timer's to clear.
    QTest::newRow("an ear tag meanwhile") << QStringLiteral("0105520031100064") << QStringLiteral("Brinco OK");
}

void TstStationTela::tagRFIDRecusadaLimpaEm2s()
{
    QFETCH(QString, brinco);
    QFETCH(QString, mensagem);
    OpcoesEstacao o = planta(1, QStringLiteral("ABATE01"));
    o.leitor1 = true;
    o.leitor2 = true;
    EstacaoFixture f(o);
    auto &t = f.tela();
    f.escolheLote(1001);
    QTRY_VERIFY(t.operacaoTela.selecionouLoteAbate);
    // Record 39's tag, read again by reader 2 (a 40-character reading).
    const QString tag = f.valor(QStringLiteral("SELECT tag_rfid FROM korva_pec.registro_abate WHERE id_registro_abate = 39"))
                            .toString();
    QVERIFY(!tag.isEmpty());
    QElapsedTimer desdeALeitura;
    desdeALeitura.start();
    f.leitor2()->envia(QStringLiteral("ABCDEFG") + tag + QString(18, QLatin1Char('0')));
    QTRY_COMPARE(f.mensagem(), QStringLiteral("O Identificador RFID já foi lido neste lote!"));
    QVERIFY(t.operacaoTela.erroLeituraRFID);
    QCOMPARE(f.fundo("pnlEdtIdentificadorRFID"), QColor(Qt::red));
    QVERIFY(t.RegistroAbate.tagRFID.vazio());
    QVERIFY(!f.w<QPushButton>("btnConfirma")->isEnabled());
    if (!brinco.isEmpty()) {
        f.leituras({brinco});
        QCOMPARE(f.mensagem(), mensagem);
    }
    QTRY_VERIFY_WITH_TIMEOUT(!t.operacaoTela.erroLeituraRFID, 10000);
    // Two seconds from the refusal, which came after the reading was sent
    // (Qt's coarse timers may fire up to 5 % early).
    QVERIFY2(desdeALeitura.elapsed() >= 1900, qPrintable(QString::number(desdeALeitura.elapsed())));
    QCOMPARE(f.mensagem(), mensagem);
    QCOMPARE(f.w<QLineEdit>("edtIdentificadorRFID")->text(), QString());
    QVERIFY(f.fundo("pnlEdtIdentificadorRFID") != QColor(Qt::red));
}

void TstStationTela::erroDoBancoNaLinhaTecnica()
{
    EstacaoFixture f(planta(1));
    auto &t = f.tela();
    f.escolheLote(1002);
    // The lot search runs into a table that is gone.
    f.sql(QStringLiteral("ALTER TABLE korva_pec.lote_abate RENAME TO lote_abate_fora"));
    f.tecla(Qt::Key_F3);
    QTRY_VERIFY(f.tecnica().startsWith(QStringLiteral("Mensagem Técnica: ")));
    QVERIFY2(f.tecnica().contains(QStringLiteral("lote_abate")), qPrintable(f.tecnica()));
    // Nothing was picked: the lot chosen before is whole and stays.
    QVERIFY(t.operacaoTela.selecionouLoteAbate);
    QCOMPARE(t.RegistroAbate.idLoteAbate, station::TVariante(1002));
    QCOMPARE(f.texto("lblDescricaoLote"), QStringLiteral("2"));
    QCOMPARE(t.RegistroAbate.destino.siglaDestinoAbate, station::TVariante("CN"));
    // The screen goes on: the next key runs.
    f.sql(QStringLiteral("ALTER TABLE korva_pec.lote_abate_fora RENAME TO lote_abate"));
    f.escolheLote(1001);
    QTRY_COMPARE(t.RegistroAbate.idLoteAbate, station::TVariante(1001));
}

// A showing that failed leaves a screen that writes nothing: its parameters
// are unset (plant 2 reads badges: a record would lack its badge), so every
// operation is refused, with the error and what to do, until it is reopened.
void TstStationTela::falhaDosParametrosEncerraAExibicao()
{
    OpcoesEstacao o = planta(2);
    o.sqlAntes << QStringLiteral("REVOKE SELECT ON korva_pec.parametros FROM korva_user");
    EstacaoFixture f(o);
    auto &t = f.tela();
    // Not taken for "no parameters": the show step stops with the database's message.
    QVERIFY2(f.tecnica().startsWith(QStringLiteral("Mensagem Técnica: ")), qPrintable(f.tecnica()));
    QVERIFY2(f.tecnica().contains(QStringLiteral("parametros")), qPrintable(f.tecnica()));
    const QString reabra = QStringLiteral("A tela não abriu por completo: feche e reabra a tela.");
    QCOMPARE(f.mensagem(), reabra);
    QCOMPARE(f.corMensagem(), QColor(Qt::red));
    QVERIFY(!t.operacaoTela.selecionouLoteAbate);

    // The grant back does not make this showing whole.
    f.sql(QStringLiteral("GRANT SELECT ON korva_pec.parametros TO korva_user"));
    const int antes = f.contagem(QStringLiteral("SELECT count(*) FROM korva_pec.registro_abate"));
    const QList<std::function<void()>> operacoes{
        [&] { f.tecla(Qt::Key_F3); },
        [&] { f.tecla(Qt::Key_F8); },
        [&] { f.cunha(QStringLiteral("DMCONTUS")); },
        [&] { f.cunha(QStringLiteral("0105520031100064")); },
        [&] { f.tecla(Qt::Key_F12); },
        [&] { f.w<QToolButton>("B_UltimaEtiqueta")->click(); },
    };
    for (const auto &operacao : operacoes) {
        f.w<QLabel>("lblMensagem")->clear();
        operacao();
        QCOMPARE(QApplication::activeModalWidget(), nullptr);
        QCOMPARE(f.mensagem(), reabra);
        QVERIFY2(f.tecnica().contains(QStringLiteral("parametros")), qPrintable(f.tecnica()));
    }
    QVERIFY(!t.operacaoTela.selecionouLoteAbate);
    QCOMPARE(f.contagem(QStringLiteral("SELECT count(*) FROM korva_pec.registro_abate")), antes);
    // Closing still works.
    t.close();
    QVERIFY(!t.isVisible());
}

void TstStationTela::registroDasMensagens()
{
    QTemporaryDir pasta;
    const QString arquivo = pasta.filePath(QStringLiteral("mensagens.log"));
    OpcoesEstacao o = planta(2);
    o.iniExtra = QStringLiteral("[station]\nmessage_log=%1\n").arg(arquivo);
    EstacaoFixture f(o);
    f.tecla(Qt::Key_F4);
    f.tela().MostraErro(QStringLiteral("uma falha\nem duas linhas"));
    QFile log(arquivo);
    QVERIFY(log.open(QIODevice::ReadOnly));
    const QStringList linhas = QString::fromUtf8(log.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QVERIFY(linhas.size() >= 2);
    const QStringList aviso = linhas.at(linhas.size() - 2).split(QLatin1Char('\t'));
    QCOMPARE(aviso.mid(1), (QStringList{"M", "white", "É necessário LER O BRINCO antes!"}));
    const QStringList erro = linhas.last().split(QLatin1Char('\t'));
    QCOMPARE(erro.mid(1), (QStringList{"T", "white", "Mensagem Técnica: uma falha em duas linhas"}));
    QVERIFY(QDateTime::fromString(aviso.first(), QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz")).isValid());
}

// Each reading is logged as the station takes it, before what it makes the
// lines say: a replay waits on it before the keys that follow the reading.
void TstStationTela::registroDasLeituras()
{
    QTemporaryDir pasta;
    const QString arquivo = pasta.filePath(QStringLiteral("mensagens.log"));
    OpcoesEstacao o = OpcoesEstacao::comLeitores(1);
    o.iniExtra = QStringLiteral("[station]\nmessage_log=%1\n").arg(arquivo);
    EstacaoFixture f(o);
    f.escolheLote(1001);
    f.leitor1()->envia(QStringLiteral("0105520031100064"));
    QTRY_VERIFY(f.tela().operacaoTela.leuBrinco);
    f.leitor2()->envia(QStringLiteral("1234567") + QStringLiteral("982000100099999") + QString(18, QLatin1Char('9')));
    QTRY_COMPARE(f.w<QLineEdit>("edtIdentificadorRFID")->text(), QStringLiteral("982000100099999"));
    QFile log(arquivo);
    QVERIFY(log.open(QIODevice::ReadOnly));
    QStringList entradas;
    for (const QString &linha : QString::fromUtf8(log.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        entradas << linha.section(QLatin1Char('\t'), 1);
    const qsizetype brinco = entradas.indexOf(QStringLiteral("R1\t\t0105520031100064"));
    QVERIFY2(brinco >= 0, qPrintable(entradas.join(QLatin1Char('|'))));
    QCOMPARE(entradas.indexOf(QStringLiteral("M\twhite\tBrinco OK")), brinco + 1);
    QVERIFY2(entradas.mid(brinco).contains(QStringLiteral("R2\t\t1234567982000100099999") + QString(18, QLatin1Char('9'))),
             qPrintable(entradas.join(QLatin1Char('|'))));
}

QTEST_MAIN(TstStationTela)
#include "tst_station_tela.moc"
