// Creation of the station screen, its one error path and the plumbing that
// turns widget events into the screen's operations.
#include "station/U_PontoControleRastreabilidade1.h"

#include "data/U_Global_Library.h"
#include "forms/DataSetColumns.h"
#include "forms/Lamp.h"
#include "forms/LookupCombo.h"
#include "forms/TickListCombo.h"
#include "platform/serial/packet_reader.h"
#include "platform/serial/serial_port.h"
#include "station/U_PontoControleRastreabilidade1_Regras.h"
#include "station/U_PontoControleRastreabilidade1_Registro.h"
#include "ui_U_PontoControleRastreabilidade1.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFile>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QtDebug>

namespace rastro::station {

namespace {
// Shown when the first showing fails and again for each operation refused after that.
const QString kTelaIncompleta = QStringLiteral("A tela não abriu por completo: feche e reabra a tela.");
} // namespace

TF_PontoControleRastreabilidade1::TF_PontoControleRastreabilidade1(QWidget *parent)
    : forms::TCF_Single_Form7(parent), ui(std::make_unique<Ui::PontoControleRastreabilidade1View>())
{
    setObjectName(QStringLiteral("F_PontoControleRastreabilidade1"));
    setWindowTitle(QStringLiteral("Ponto de Controle da Rastreabilidade #1"));
    // Minimise and maximise only: the screen is left through its exit button.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowMinMaxButtonsHint);
    B_Sair->setText(QStringLiteral("Sair"));
    Sair1->setText(QStringLiteral("Sair"));
    // Ctrl+F4, F9 and F10 are the station's own keys, not the menu's.
    Localizar->setShortcut(QKeySequence());
    LimparFiltro->setShortcut(QKeySequence());
    Sair1->setShortcut(QKeySequence());

    ui->setupUi(body());
    resize(1194, 713);
    // Read straight after setupUi, while the label still has the size given by the form's design.
    pontosMensagem_ = ui->lblMensagem->font().pointSizeF();

    // Zero by zero pixels, yet able to take the focus, so it can hold the keyboard without being
    // seen.
    focoNeutro_ = new QWidget(body());
    focoNeutro_->setObjectName(QStringLiteral("focoNeutro"));
    focoNeutro_->setFocusPolicy(Qt::StrongFocus);
    focoNeutro_->setGeometry(0, 0, 0, 0);

    montaBarraFerramentas();

    TimerLimpaMensagem = new QTimer(this);
    TimerLimpaMensagem->setObjectName(QStringLiteral("TimerLimpaMensagem"));
    // The timer repeats, so once started it ticks every two seconds until it is stopped.
    TimerLimpaMensagem->setInterval(2000);
    connect(TimerLimpaMensagem, &QTimer::timeout, this, [this] { Agenda([this] { TimerLimpaMensagemTimer(); }); });

    // Both readers start as 9600 baud, "COM1", 8N1, no flow control.
    ComPort = new serial::SerialPort(this);
    ComPort->setObjectName(QStringLiteral("ComPort"));
    ComDataPacket = new serial::PacketReader(this);
    ComDataPacket->setObjectName(QStringLiteral("ComDataPacket"));
    ComPortRFID = new serial::SerialPort(this);
    ComPortRFID->setObjectName(QStringLiteral("ComPortRFID"));
    ComDataPacketRFID = new serial::PacketReader(this);
    ComDataPacketRFID->setObjectName(QStringLiteral("ComDataPacketRFID"));
    for (serial::SerialPort *porta : {ComPort, ComPortRFID}) porta->setDeviceResolver(&peripherals::dispositivoSerial);
    ComDataPacket->setPort(ComPort);
    ComDataPacketRFID->setPort(ComPortRFID);
    // The packet is logged on arrival, before Agenda, so the log keeps the order of reading even
    // when the processing has to wait. The text is captured by value because the signal's
    // reference may be gone by the time a queued operation runs.
    connect(ComDataPacket, &serial::PacketReader::packet, this, [this](const QString &p) {
        registra(QStringLiteral("R1"), {}, p);
        Agenda([this, p] { ComDataPacketPacket(p); });
    });
    connect(ComDataPacketRFID, &serial::PacketReader::packet, this, [this](const QString &p) {
        registra(QStringLiteral("R2"), {}, p);
        Agenda([this, p] { ComDataPacketRFIDPacket(p); });
    });
    timerReabreLeitores_ = new QTimer(this);
    timerReabreLeitores_->setInterval(2000);
    connect(timerReabreLeitores_, &QTimer::timeout, this, [this] { Agenda([this] { reabreLeitores(); }); });
    // Both ports share one handler; capturing porta by value in each turn tells leitorPerdido
    // which reader was lost.
    for (serial::SerialPort *porta : {ComPort, ComPortRFID})
        connect(porta, &serial::SerialPort::lost, this,
                [this, porta](const QString &motivo) { Agenda([this, porta, motivo] { leitorPerdido(porta, motivo); }); });

    // Needs the widgets from setupUi, since it installs filters and connections on them.
    ligaEventos();

    // The log is optional: without the global library or a file name, registroMensagens_ stays
    // null. A file that cannot be opened gives a warning and the same null pointer, and the screen
    // still opens.
    if (data::Global_Library) {
        const QString arquivo = data::Global_Library->settings().stationMessageLog();
        if (!arquivo.isEmpty()) {
            registroMensagens_ = std::make_unique<QFile>(arquivo);
            if (!registroMensagens_->open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text)) {
                qWarning("station: message log %s: %s", qPrintable(arquivo),
                         qPrintable(registroMensagens_->errorString()));
                registroMensagens_.reset();
            } else {
                // Installed on the application, the filter sees the events of other windows too,
                // such as notices and dialogs. It is a child of the screen, so it is deleted with
                // it and Qt then drops it from the application.
                qApp->installEventFilter(new RegistroDeEventos(
                    [this](const QString &oque, const QString &janela, const QString &texto) {
                        registra(oque, janela, texto);
                    },
                    this));
            }
        }
    }

    // FormCreate.
    vDIAOld.clear();
    // Taken after the resize above, so this is 713 unless a size limit changed it.
    vAlturaForm = height();
    LoteCorrelacionamentoEcoTrace = 0;
}

TF_PontoControleRastreabilidade1::~TF_PontoControleRastreabilidade1()
{
    // A screen freed without closing (LibExit) still closes its readers.
    if (!fechado_) {
        // An exception leaving a destructor would end the program, so a failure here is only
        // logged. FormClose is called directly, not through the guard, which would try to show the
        // error on a screen that is being destroyed.
        try {
            FormClose();
        } catch (const std::exception &e) {
            qWarning("station: closing: %s", e.what());
        }
    }
}

void TF_PontoControleRastreabilidade1::montaBarraFerramentas()
{
    // botao is a reference to the member pointer, so filling a row's button in the loop below sets
    // the member itself.
    struct Botao {
        QToolButton *&botao;
        const char *nome;
        const char *legenda;
        const char *dica;
        int tag;
        void (TF_PontoControleRastreabilidade1::*acao)();
    };
    const Botao botoes[] = {
        {btnLeitorRFID, "btnLeitorRFID", "Leitor RFID", "Leitor de Código de Barras", 1,
         &TF_PontoControleRastreabilidade1::btnLeitorRFIDClick},
        {SpeedButton1, "SpeedButton1", "Leitor CodBar", "Leitor de Código de Barras", 2,
         &TF_PontoControleRastreabilidade1::B_PortaClick},
        {SpeedButton2, "SpeedButton2", "Segunda Via", "Emitir segunda Via", 3,
         &TF_PontoControleRastreabilidade1::B_SegundaViaClick},
        {B_UltimaEtiqueta, "B_UltimaEtiqueta", "Ultima Etiqueta", "Emitir Última Etiqueta", 4,
         &TF_PontoControleRastreabilidade1::B_UltimaEtiquetaClick},
        {B_Impressora, "B_Impressora", "Impressora", "Configurar Impressora", 5,
         &TF_PontoControleRastreabilidade1::B_ImpressoraClick},
        {B_CarregarGRF, "B_CarregarGRF", "Carregar GRF", "Carregar Arquivos GRF", 6,
         &TF_PontoControleRastreabilidade1::B_CarregarGRFClick},
    };
    // Tags are 0 for the exit button, 1 to 6 for the buttons in the table and 9 and 10 for the two
    // lamps.
    B_Sair->setProperty("Tag", 0);
    for (const Botao &b : botoes) {
        // Captions and hints are decoded as UTF-8 because some hold accents, as in "Emitir Última
        // Etiqueta"; the object names are plain ASCII.
        b.botao = AddToolButton(QString::fromLatin1(b.nome), QString::fromUtf8(b.legenda), QString::fromUtf8(b.dica));
        // Wide enough for its caption.
        b.botao->setFixedWidth(qMax(b.botao->width(), b.botao->fontMetrics().horizontalAdvance(b.botao->text()) + 14));
        b.botao->setProperty("Tag", b.tag);
        // Copied out of the row because the table is a local array, gone long before the first
        // click.
        const auto acao = b.acao;
        connect(b.botao, &QToolButton::clicked, this, [this, acao] { Executa([this, acao] { (this->*acao)(); }); });
    }
    const auto lampada = [this](const char *nome, int tag) {
        auto *led = new forms::TComLed(ToolBar1);
        led->setObjectName(QString::fromLatin1(nome));
        led->setToolTip(QStringLiteral("Leitor Ativado"));
        led->setProperty("Tag", tag);
        // The strip's end is asked for when the lamp is made, which is why the lamps come after
        // the buttons.
        led->setGeometry(ToolBarEnd(), 7, 16, 16);
        return led;
    };
    ComLed1 = lampada("ComLed1", 9);
    ComLedRFID = lampada("ComLedRFID", 10);
}

// These are the same eleven widgets on which ligaEventos installs the event filter. A new field
// has to be added in both places: missing here, its events go to the base class's filter; missing
// there, they do not reach this screen's field handling.
bool TF_PontoControleRastreabilidade1::ehCampo(const QObject *o) const
{
    return o == ui->edtBrinco || o == ui->edtCracha || o == ui->edtIdentificadorRFID || o == ui->edtSexo ||
           o == ui->edtIdade || o == ui->dblkRaca || o == ui->DBLkGenero || o == ui->dblkCarimbo ||
           o == ui->DBLkTipificacao || o == ui->DBLkQualidade || o == ui->dblkDesclassificacao;
}

void TF_PontoControleRastreabilidade1::ligaEventos()
{
    // The casts give the list a single element type, since the fields are of different widget
    // classes.
    for (QWidget *campo : {static_cast<QWidget *>(ui->edtBrinco), static_cast<QWidget *>(ui->edtCracha),
                           static_cast<QWidget *>(ui->edtIdentificadorRFID), static_cast<QWidget *>(ui->edtSexo),
                           static_cast<QWidget *>(ui->edtIdade), static_cast<QWidget *>(ui->dblkRaca),
                           static_cast<QWidget *>(ui->DBLkGenero), static_cast<QWidget *>(ui->dblkCarimbo),
                           static_cast<QWidget *>(ui->DBLkTipificacao), static_cast<QWidget *>(ui->DBLkQualidade),
                           static_cast<QWidget *>(ui->dblkDesclassificacao)})
        campo->installEventFilter(this);

    const struct {
        forms::TDBLookupComboBox *lista;
        const char *chave;
        const char *texto;
    } listas[] = {
        {ui->dblkRaca, "ID_RACA", "DESCRICAO"},
        {ui->DBLkGenero, "ID_ESPECIE_GADO", "DESCRICAO"},
        {ui->dblkCarimbo, "ID_RECEBIMENTO_GADO", "CARIMBO_RECEPCAO"},
        {ui->DBLkTipificacao, "ID_TIPIFICACAO_CARCACA", "DESCRICAO"},
        {ui->DBLkQualidade, "ID_QUALIDADE_CARCACA", "DESCRICAO"},
    };
    // A lookup holds the key and shows the text: for the breed, ID_RACA is the value and DESCRICAO
    // what the operator reads. dblkDesclassificacao is not in the table and gets only its number
    // of visible rows.
    for (const auto &l : listas) {
        l.lista->setKeyField(QString::fromLatin1(l.chave));
        l.lista->setListField(QString::fromLatin1(l.texto));
    }
    ui->dblkDesclassificacao->setDropDownRows(6);

    // The ear-tag field is upper case: "sb" typed is the special text "SB".
    connect(ui->edtBrinco, &QLineEdit::textEdited, this, [this](const QString &texto) {
        // textEdited fires for the operator's edits but not for setText, so the correction below
        // does not call this handler again. It does fire textChanged, which clears leuBrinco.
        const QString maiusculo = texto.toUpper();
        if (maiusculo == texto) return;
        // setText moves the cursor to the end; without putting it back, a letter typed in the
        // middle of the tag would send the next one to the end.
        const int cursor = ui->edtBrinco->cursorPosition();
        ui->edtBrinco->setText(maiusculo);
        ui->edtBrinco->setCursorPosition(cursor);
    });
    // edtBrincoChange and edtCrachaChange: any change of the text, typed or set.
    connect(ui->edtBrinco, &QLineEdit::textChanged, this, [this] { operacaoTela.leuBrinco = false; });
    // setText triggers this as well, so code that fills the field and wants the flag true must set
    // it after the text.
    connect(ui->edtCracha, &QLineEdit::textChanged, this, [this] { operacaoTela.leuCracha = false; });
    // Enter is the step machine's, never a default button's.
    ui->btnConfirma->setAutoDefault(false);
    ui->btnConfirma->setDefault(false);
    connect(ui->btnConfirma, &QAbstractButton::clicked, this, [this] { Executa([this] { btnConfirmaClick(); }); });
}

// ---------------------------------------------------------------- the one error path

void TF_PontoControleRastreabilidade1::Executa(const std::function<void()> &operacao)
{
    // A nested call opens no guard of its own, so an exception in it also ends the operation that
    // called it.
    if (profundidade_ > 0) {
        operacao();
        return;
    }
    // A showing that failed left parameters unset: nothing may write.
    if (!falhaAoMostrar_.isEmpty()) {
        recusaTelaIncompleta();
        return;
    }
    executaGuardado(operacao);
}

void TF_PontoControleRastreabilidade1::recusaTelaIncompleta()
{
    Mensagem(kTelaIncompleta, Cor::Vermelho);
    MensagemTecnica(QStringLiteral("Mensagem Técnica: ") + falhaAoMostrar_, 11);
}

// Runs the operation and then the waiting ones, each under its own guard, so that one failing does
// not drop those behind it. Unlike Executa it does not look at falhaAoMostrar_, which is what lets
// closeEvent close a screen that failed to show.
void TF_PontoControleRastreabilidade1::executaGuardado(const std::function<void()> &operacao)
{
    const auto roda = [this](const std::function<void()> &op) {
        // While this is above zero, Executa runs its argument directly and Agenda puts it in the
        // queue.
        ++profundidade_;
        try {
            op();
        } catch (const EAbort &) {
            // The operator cancelled after a notice: nothing more to say.
        } catch (const std::exception &e) {
            // A statement that failed may have left the scratch list half made.
            clausula10_.conhecida = false;
            // The library may be missing when the error comes; the null pointer then skips the
            // rollback and the message is still shown.
            db::Connection *conexao = data::Global_Library ? &data::DBXConnection() : nullptr;
            // Rolling back can fail too, for instance on a dead connection. That second error is
            // only logged, so the operator still reads the first one.
            try {
                if (conexao && conexao->inTransaction()) conexao->rollback();
            } catch (const std::exception &r) {
                qWarning("station: rollback after an error failed: %s", r.what());
            }
            qWarning("station: %s", e.what());
            // Comes after the rollback, so the failed transaction has been dealt with before the
            // message is put together.
            MostraErro(QString::fromUtf8(e.what()));
        }
        --profundidade_;
    };
    // If packets A and B arrive while the operation runs, A runs when it ends and then B. A packet
    // C arriving during A goes behind B, because the depth is 1 again. Each entry leaves the list
    // before it runs, so a failing one is not repeated.
    roda(operacao);
    while (!pendentes_.isEmpty()) roda(pendentes_.takeFirst());
}

QString TF_PontoControleRastreabilidade1::verificaConexao()
{
    if (!data::Global_Library) return {};
    db::Connection &conexao = data::DBXConnection();
    if (conexao.isAlive()) return {};
    // This serves the error path, so a failed reconnection becomes text for the operator instead
    // of a new exception.
    try {
        data::Global_Library->reconecta();
        return kSessaoRestabelecida;
    } catch (const std::exception &e) {
        qWarning("station: reconnecting: %s", e.what());
        return QStringLiteral("Sem conexão com o banco de dados (%1); a próxima operação tenta de novo.")
            .arg(QString::fromUtf8(e.what()));
    }
}

void TF_PontoControleRastreabilidade1::Agenda(std::function<void()> operacao)
{
    // With nothing running the operation goes through Executa, and so is refused like any other
    // after a failed showing.
    if (profundidade_ > 0) {
        pendentes_.append(std::move(operacao));
        return;
    }
    Executa(operacao);
}

// ---------------------------------------------------------------- events

void TF_PontoControleRastreabilidade1::showEvent(QShowEvent *event)
{
    forms::TCF_Single_Form7::showEvent(event);
    // A restored window is shown again: the start-up steps run once.
    if (mostrado_ || event->spontaneous()) return;
    // Set before FormShow runs, so a show event that arrives during it, or after it failed, does
    // not start it a second time.
    mostrado_ = true;
    Executa([this] {
        try {
            FormShow();
        } catch (const std::exception &e) {
            // The reason is kept for the later refusals, then the error is thrown on so that the
            // guard still rolls back and shows it.
            falhaAoMostrar_ = QString::fromUtf8(e.what());
            throw;
        }
    });
    // The technical line already holds the error.
    if (!falhaAoMostrar_.isEmpty())
        Mensagem(kTelaIncompleta, Cor::Vermelho);
}

void TF_PontoControleRastreabilidade1::closeEvent(QCloseEvent *event)
{
    // Closing is what a screen that did not open may still do.
    if (!fechado_) executaGuardado([this] { FormClose(); });
    // Reached also when FormClose throws a standard exception, because the guard catches it; the
    // base class then handles the event as usual.
    forms::TCF_Single_Form7::closeEvent(event);
}

bool TF_PontoControleRastreabilidade1::eventFilter(QObject *watched, QEvent *event)
{
    if (!ehCampo(watched)) return forms::TCF_Single_Form7::eventFilter(watched, event);
    auto *campo = static_cast<QWidget *>(watched);
    switch (event->type()) {
    case QEvent::FocusIn:
    case QEvent::FocusOut: {
        // Another window or a drop-down taking the focus is not leaving the
        // field; coming back to the window is not entering it again.
        const Qt::FocusReason motivo = static_cast<QFocusEvent *>(event)->reason();
        // Leaving the switch ends in the return of false, so the widget itself still handles its
        // focus change.
        if (motivo == Qt::PopupFocusReason) break;
        if (motivo == Qt::ActiveWindowFocusReason) {
            // campoEntrou is skipped on this path, so the preview is turned off here; otherwise
            // the screen would go on seeing the field's keys first.
            if (event->type() == QEvent::FocusIn) KeyPreview = false;
            break;
        }
        // Qt tells the old field before the new one: moving from the badge to the sex field runs
        // campoSaiu for the first, then campoEntrou for the second.
        if (event->type() == QEvent::FocusIn)
            Executa([this, campo] { campoEntrou(campo); });
        else
            Executa([this, campo] { campoSaiu(campo); });
        break;
    }
    case QEvent::KeyPress: {
        // With the preview on, the screen sees the key first.
        if (KeyPreview) break;
        auto *tecla = static_cast<QKeyEvent *>(event);
        const int k = tecla->key();
        // Enter and F1-F12 are the field's own, also when its handler fails:
        // the screen must not run the key a second time.
        if (k == Qt::Key_Return || k == Qt::Key_Enter || atalhoDaTecla(k)) {
            // Capturing by reference works because Executa runs the lambda before it returns; an
            // operation given to Agenda needs copies.
            Executa([&] { teclaNoCampo(campo, k); });
            return true;
        }
        if (campo == ui->edtSexo || campo == ui->edtIdade) {
            const QChar ch = forms::keyChar(tecla);
            // Keys that give no character, such as the arrows, go on to the field.
            if (ch.isNull()) break;
            // True swallows the key, hence the negation: an accepted character returns false and
            // the field inserts it itself.
            if (campo == ui->edtIdade) return !teclaIdadeAceita(ch);
            // There are three outcomes: a null character means the key is refused and swallowed, 8
            // is the backspace and is left to the field, and anything else replaces the whole
            // text, so the field holds one character at most by typing.
            const QChar aceito = teclaSexo(ch);
            if (aceito.isNull()) return true;
            if (aceito == QChar(8)) break;
            ui->edtSexo->setText(aceito);
            // The record follows the field at once. The true returned next keeps the field from
            // inserting the typed character a second time.
            RegistroAbate.sexo.value = QString(aceito);
            return true;
        }
        // Any key that gets this far, even an arrow, marks the ear tag as entered by hand; Enter
        // and the function keys have returned above. Text set by the program sends no key event
        // and leaves the mark alone.
        if (campo == ui->edtBrinco) operacaoTela.brincoManual = 1;
        break;
    }
    default: break;
    }
    // False passes the event on to the field, which then does its normal work with it.
    return false;
}

} // namespace rastro::station
