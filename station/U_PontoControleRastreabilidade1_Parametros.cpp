// Showing the station: its parameters, the workstation's readers, the lists,
// the layout the parameters ask for; and closing it.
#include "station/U_PontoControleRastreabilidade1.h"

#include "data/RotinasComuns.h"
#include "data/U_Global_Library.h"
#include "forms/Lamp.h"
#include "forms/LookupCombo.h"
#include "forms/TickListCombo.h"
#include "platform/serial/serial_port.h"
#include "station/U_PontoControleRastreabilidade1_Regras.h"
#include "station/U_PontoControleRastreabilidade1_Sql.h"
#include "ui_U_PontoControleRastreabilidade1.h"

#include <QDateEdit>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTimer>
#include <QToolButton>
#include <QtDebug>

namespace rastro::station {

namespace {
void defineLegenda(QWidget *w, const QString &texto)
{
    // A widget that is not a QLabel, or a null pointer, fails the cast and is left as it was,
    // without an error.
    if (auto *l = qobject_cast<QLabel *>(w)) l->setText(texto);
}
} // namespace

// Creates the query on first use and keeps it in the caller's pointer, so sql counts only on the
// first call; later calls return the same object in whatever state it was left. Opening and
// closing it is up to the caller.
db::Query &TF_PontoControleRastreabilidade1::consulta(std::unique_ptr<db::Query> &q, const char *sql)
{
    if (!q) q = std::make_unique<db::Query>(data::DBXConnection(), QString::fromUtf8(sql));
    return *q;
}

QDateTime TF_PontoControleRastreabilidade1::dataAbate() const
{
    // The first moment of the chosen day in local time, so the time of day at which the operator
    // works never enters the value.
    return ui->edtDataAbate->date().startOfDay();
}

// The order matters: CarregaParametros supplies the company for the peripheral lookup, and
// AjustaLayoutTela needs the results of both. Only the legend and the graphics packages catch
// their errors; an exception from another step ends the showing there.
void TF_PontoControleRastreabilidade1::FormShow()
{
    vCodigoBarraUSB.clear();
    consulta(Q_TestaMetodo, sql::Q_TestaMetodo).open();
    // The day comes from the database server, so a wrong clock on the workstation does not shift
    // the slaughter date.
    ui->edtDataAbate->setDate(data::DataHoraServidor().date());
    segundaVia = false;
    ultimaEtiqueta = false;
    ui->PanelSequenciaAbate->hide();
    CarregaParametros();
    B_Impressora->setVisible(Parametros.metodoIdentificaAnimalAbate == "E" && Parametros.pontoLeituraCracha == 1);

    db::Query racas(data::DBXConnection(), QString::fromUtf8(sql::Q_Raca));
    racas.open();
    ui->dblkRaca->loadFrom(racas);
    // The query object outlives a showing, so it is closed first to make open() read the reasons
    // afresh.
    consulta(Q_MotivoDesclassificacao, sql::Q_MotivoDesclassificacao).close();
    Q_MotivoDesclassificacao->open();

    // Kept in a member because abreLeitores, AjustaLayoutTela and FormClose all decide by it.
    parametroPeriferico =
        peripherals::CarregaParametrizacaoPeriferico(qint32(Parametros.defaultCompany.inteiro()), data::NomeEstacao());
    if (parametroPeriferico.TerminalSemPortaSerial == 0) abreLeitores();

    AtualizaMotivosDesclassificacao();
    ExibeQuadroSequencias();

    // Any method other than "C", including none when the plant has no parameters, is captioned as
    // a label and shows no shortcut key.
    if (Parametros.metodoIdentificaAnimalAbate.texto() == QLatin1String("C")) {
        ui->lblTopoCracha->setText(QStringLiteral("Crachá"));
        defineLegenda(ui->pnlAtalhoCracha, QStringLiteral("F4"));
    } else {
        ui->lblTopoCracha->setText(QStringLiteral("Etiqueta"));
        defineLegenda(ui->pnlAtalhoCracha, QString());
    }

    // The legend is a help: a failure leaves it as far as it got.
    ui->mmLegendaIdade->clear();
    try {
        db::Query legenda(data::DBXConnection(), QString::fromUtf8(sql::SQL_LegendaIdade));
        legenda.open();
        // After open() the query already stands on its first row, so next() is called only once
        // that row has been appended; an empty result skips the loop.
        for (bool ok = !legenda.isEmpty(); ok; ok = legenda.next())
            ui->mmLegendaIdade->appendPlainText(legenda.value(QStringLiteral("LEGENDA")).toString());
    } catch (const std::exception &e) {
        qWarning("station: age legend: %s", e.what());
    }
    // Appending can leave the view at the last line; this brings the start of the legend back into
    // sight.
    ui->mmLegendaIdade->moveCursor(QTextCursor::Start);

    // AcionaAtalho takes no argument: the field tells it which shortcut to run, so it is set
    // before each call. Automatic lot sequencing runs F3 this way without a key press.
    operacaoTela.atalhoAcionado = atNenhum;
    AcionaAtalho();
    CarregaGeneros();
    if (Parametros.utilizaSeqLoteAutomatica == 1) {
        operacaoTela.atalhoAcionado = atF3;
        AcionaAtalho();
    }
    AjustaLayoutTela();
    if (!Q_TestaMetodo->isOpen()) Q_TestaMetodo->open();
    data::OrdenaBarraFerramentas(ToolBar1);

    // Without its packages the graphics button has nothing to send.
    try {
        Q_GrfBeforeOpen();
    } catch (const std::exception &e) {
        qWarning("station: GRF packages: %s", e.what());
        B_CarregarGRF->hide();
        // The toolbar was arranged while this button still counted, so it is arranged again to
        // close the gap.
        data::OrdenaBarraFerramentas(ToolBar1);
    }
}

void TF_PontoControleRastreabilidade1::abreLeitores()
{
    const peripherals::TParametrizacaoPeriferico &p = parametroPeriferico;
    if (p.TipoLeitor == QLatin1String("S")) peripherals::AbrePortaLeitor(ComPort, ComDataPacket, p);
    // The second reader needs both the serial type "S" and its activation flag; the first needs
    // only the type. FormClose repeats these conditions, so change them together.
    if (p.TipoLeitor2 == QLatin1String("S") && p.AtivaLeitor2 == 1)
        peripherals::AbrePortaLeitor2(ComPortRFID, ComDataPacketRFID, p);
    // The lamps follow the real state of the ports, not the configuration: a port that was not
    // asked for stays dark.
    ComLed1->setLit(ComPort->isOpen());
    ComLedRFID->setLit(ComPortRFID->isOpen());
}

void TF_PontoControleRastreabilidade1::CarregaParametros()
{
    TParametros &p = Parametros;
    p.defaultCompany = TVariante(qint64(data::EmpresaAtual()));
    p.estacao = data::NomeEstacao();
    // Emptied before the query because the company may have no row, and these fields would then
    // keep the values of an earlier showing.
    for (TVariante *m : {&p.pontoLeituraCracha, &p.metodoIdentificaAnimalAbate, &p.idLayoutEtqIdentificaAbate,
                         &p.modoDesclassificacaoRastreab, &p.motivoDesclassificacaoCanaleta,
                         &p.utilizaSeqLoteAutomatica, &p.permiteAlterarSeq, &p.limpa_brinco_primeiro_ponto,
                         &p.tolerancia_mes, &p.utiliza_tolerancia_descl_idade, &p.layout_etiqueta_ativo,
                         &p.ponto_desclass_cronologia, &p.novo_layout, &p.NaoAlteraClassifPontoAnt})
        *m = {};
    // "TSPRN" unless the workstation's settings name another label port.
    p.portaImpressora = data::Global_Library->settings().stationLabelPort();
    // These two come from the general configuration, not from the parameter row, so they are
    // filled even when that row does not exist.
    p.buscaSequenciaRastreabilidade = TVariante::deVariant(data::ValorConfiguracao(QStringLiteral("BUSCAR_SEQ_RASTREABILIDADE")));
    p.tipo_sequencia_abate = TVariante::deVariant(data::ValorConfiguracao(QStringLiteral("TIPO_SEQUENCIA_ABATE")));

    // A plant without parameters is a configuration the station works with;
    // a database error here is not, and ends the showing with its message.
    db::Query q(data::DBXConnection(), QString::fromUtf8(sql::SQL_CarregaParametros));
    q.bind(QStringLiteral("EMPRESA"), p.defaultCompany.numero(), db::ParamType::Float);
    q.open();
    if (!q.isEmpty()) {
        // Reads the row q stands on at the moment of the call, so q must not move or close while
        // the fields are being filled.
        const auto col = [&q](const char *nome) { return TVariante::deVariant(q.value(QString::fromLatin1(nome))); };
        p.pontoLeituraCracha = col("PONTO_LEITURA_CRACHA_RASTREAB");
        p.metodoIdentificaAnimalAbate = col("METODO_IDENTIFICA_ANIMAL_ABATE");
        p.idLayoutEtqIdentificaAbate = col("ID_LAYOUT_ETQ_IDENTIFICA_ABATE");
        SetLayout_EXP_GRF(p.idLayoutEtqIdentificaAbate.numero());
        p.modoDesclassificacaoRastreab = col("MODO_DESCLASSIFICACAO_RASTREAB");
        p.motivoDesclassificacaoCanaleta = col("MOTIVO_DESCLASSIFICA_CANALETA");
        p.utilizaSeqLoteAutomatica = col("UTILIZA_SEQ_ESCALA_ABATE");
        p.permiteAlterarSeq = col("PERMITE_ALTERAR_SEQ_ABATE");
        p.limpa_brinco_primeiro_ponto = col("LIMPA_BRINCO_PRIMEIRO_PONTO");
        p.obriga_raca_primeiro_ponto = col("OBRIGA_RACA_PRIMEIRO_PONTO");
        p.informa_genero_primeiro_ponto = col("INFORMA_GENERO_PRIMEIRO_PONTO");
        p.tolerancia_mes = col("TOLERANCIA_MES");
        p.utiliza_tolerancia_descl_idade = col("UTILIZA_TOLERANCIA_DESCL_IDADE");
        p.layout_etiqueta_ativo = col("LAYOUT_ATIVO");
        p.exibi_quadro_sequencia_gerada = col("EXIBIR_QUADRO_PONTO1");
        p.informar_veiculo_ponto1 = col("INFORMAR_VEICULO_PONTO1");
        p.ponto_desclass_cronologia = col("PONTO_DESCLASS_CRONOLOGIA");
        p.novo_layout = col("NOVO_LAYOUT");
        p.NaoAlteraClassifPontoAnt = col("NAO_ALTERA_CLASSIF_PONTO_ANT");
    }

    // Looked up by company and workstation together. Unlike the parameter query, a failure here is
    // only logged and the loading goes on.
    try {
        db::Query leitor(data::DBXConnection(), QString::fromUtf8(sql::SQL_TipoLeitor));
        leitor.bind(QStringLiteral("codigo_empresa"), p.defaultCompany.numero(), db::ParamType::Float);
        leitor.bind(QStringLiteral("estacao"), p.estacao.texto(), db::ParamType::String);
        leitor.open();
        if (!leitor.isEmpty()) p.tipo_leitor = TVariante::deVariant(leitor.value(QStringLiteral("tipo_leitor")));
    } catch (const std::exception &e) {
        qWarning("station: reader type: %s", e.what());
    }

    // The sex anomaly has two sources sharing the prefix "S#"; only the rest of the code, "D.I.A."
    // or "RECEB", tells them apart.
    TAnomalia &a = RegistroAbate.anomalias;
    a.DIA.siglaMotivo = QStringLiteral("B#D.I.A.");
    a.sexo.siglaMotivo = QStringLiteral("S#D.I.A.");
    a.idade.siglaMotivo = QStringLiteral("I#D.I.A.");
    a.raca.siglaMotivo = QStringLiteral("R#D.I.A.");
    a.sexoRecebimento.siglaMotivo = QStringLiteral("S#RECEB");
}

void TF_PontoControleRastreabilidade1::AjustaLayoutTela()
{
    const TVariante &genero = Parametros.informa_genero_primeiro_ponto;
    const TVariante &carimbo = Parametros.informar_veiculo_ponto1;
    // With genus 0 and stamp 1 the stamp area spreads; with 1 and 0 the genus area does; with 1
    // and 1 both keep their designed sizes.
    if (genero != 1 && carimbo != 1) {
        ui->pnlGeneroCarimbo->hide();
    } else if (genero == 0) {
        // The stamp alone takes the genus area's place, its panels under the breed's.
        const int w = ui->pnlGeneroContainer->width();
        ui->pnlGeneroContainer->hide();
        QWidget *area = ui->pnlCarimboContainer;
        // With a stamp area 200 wide and a genus area 150 wide, the result is 353 wide, starting
        // where the genus area did.
        area->setGeometry(ui->pnlGeneroContainer->x(), area->y(), area->width() + w + 3, area->height());
        // The breed's panels have another parent, so their position goes through window
        // coordinates into the area's own. It must run after the area has moved: a breed panel at
        // 40 in the window and an area at 10 give 30.
        const auto xSobRaca = [this, area](QWidget *daRaca) {
            return area->mapFrom(this, daRaca->mapTo(this, QPoint(0, 0))).x();
        };
        ui->pnlAtalhoCarimbo->move(xSobRaca(ui->pnlAtalhoRaca), ui->pnlAtalhoCarimbo->y());
        ui->pnlCarimbo->setGeometry(xSobRaca(ui->pnlRaca), ui->pnlCarimbo->y(), ui->pnlCarimbo->width() + w + 3,
                                    ui->pnlCarimbo->height());
        // The list's own frame grows with it, or it would cut the list.
        ui->pnlEdtCarimbo->resize(ui->pnlEdtCarimbo->width() + w + 3, ui->pnlEdtCarimbo->height());
        // The list grows 10 less than its frame: for a width of 150, the frame gains 153 and the
        // list 143.
        ui->dblkCarimbo->resize(ui->dblkCarimbo->width() + w - 7, ui->dblkCarimbo->height());
    } else if (carimbo == 0) {
        const int w = ui->pnlCarimboContainer->width();
        ui->pnlCarimboContainer->hide();
        ui->pnlGenero->resize(ui->pnlGenero->width() + w, ui->pnlGenero->height());
        ui->pnlEdtGenero->resize(ui->pnlEdtGenero->width() + w, ui->pnlEdtGenero->height());
        ui->DBLkGenero->resize(ui->DBLkGenero->width() + w, ui->DBLkGenero->height());
        // Within its row: the row itself is as wide as both areas.
        ui->pnlGeneroContainer->resize(qMin(ui->pnlGeneroContainer->width() + w + 10, ui->pnlGeneroCarimbo->width()),
                                       ui->pnlGeneroContainer->height());
    }

    operacaoTela.erroLeituraRFID = false;

    // Only the activation flag counts here, not the reader type, so the RFID controls can be
    // visible while their lamp is dark.
    const bool rfid = parametroPeriferico.AtivaLeitor2 == 1;
    ui->pnlIdentificadorRFIDContainer->setVisible(rfid);
    btnLeitorRFID->setVisible(rfid);
    btnLeitorRFID->setEnabled(rfid);
    ComLedRFID->setVisible(rfid);
    // Without RFID, these two panels widen by 128 into the room its container leaves.
    if (!rfid) {
        for (QWidget *w : {static_cast<QWidget *>(ui->pnlCracha), static_cast<QWidget *>(ui->pnlAvisoPontoCracha)})
            w->resize(w->width() + 128, w->height());
    }

    const bool classificacao = Parametros.NaoAlteraClassifPontoAnt == 1;
    ui->pnlTipificacaoQualidade->setVisible(classificacao);
    // The window height goes with the classification panel, so both must depend on the same flag.
    setAlturaJanela(classificacao ? kAlturaComClassificacao : kAlturaSemClassificacao);
}

void TF_PontoControleRastreabilidade1::FormClose()
{
    fechado_ = true;
    // Both timers stop before the ports close, so no timeout is left to fire on a closed station.
    TimerLimpaMensagem->stop();
    timerReabreLeitores_->stop();
    // The pointer is null if the form was never shown, since consulta creates the query only in
    // FormShow.
    if (Q_TestaMetodo) Q_TestaMetodo->close();
    const peripherals::TParametrizacaoPeriferico &p = parametroPeriferico;
    // TerminalSemPortaSerial is not consulted here, so FechaPorta can be handed a port that
    // abreLeitores never opened.
    if (p.TipoLeitor == QLatin1String("S")) peripherals::FechaPorta(ComPort);
    if (p.TipoLeitor2 == QLatin1String("S") && p.AtivaLeitor2 == 1) peripherals::FechaPorta(ComPortRFID);
    ComLed1->setLit(ComPort->isOpen());
    ComLedRFID->setLit(ComPortRFID->isOpen());
}

} // namespace rastro::station
