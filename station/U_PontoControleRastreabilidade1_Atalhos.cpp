// The step machine and the keys: which field each step activates, the
// screen's shortcut keys, the keyboard-wedge reader, and the fields' own key,
// enter and exit handlers.
#include "station/U_PontoControleRastreabilidade1.h"

#include "data/RotinasComuns.h"
#include "data/U_Global_Library.h"
#include "forms/LookupCombo.h"
#include "forms/NumEdit.h"
#include "forms/TickListCombo.h"
#include "forms/U_Aviso.h"
#include "platform/host/formats.h"
#include "station/U_PontoControleRastreabilidade1_Regras.h"
#include "station/U_PontoControleRastreabilidade1_Sql.h"
#include "ui_U_PontoControleRastreabilidade1.h"

#include <QDateEdit>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace rastro::station {

namespace {
const QString kLerBrinco = QStringLiteral("É necessário LER O BRINCO antes !");

void ativa(QWidget *painel, QWidget *campo)
{
    // The panel comes first: Qt gives no focus to a widget whose parent is disabled.
    painel->setEnabled(true);
    campo->setFocus(Qt::OtherFocusReason);
}
} // namespace

// Callers write the step into operacaoTela.atalhoAcionado and then call this. A step whose
// condition is not met may write another one there, which is not run now but waits for the next
// call; the exception is the F12 test at the end, which reads the value as the switch left it.
// Steps that leave by break share the closing work, and those that return skip it.
void TF_PontoControleRastreabilidade1::AcionaAtalho()
{
    FechaListas();
    ResetaTela();
    TOperacao &op = operacaoTela;
    const TParametros &p = Parametros;
    // Without an ear tag the operator is sent back to it.
    const auto voltaAoBrinco = [this, &op] {
        op.atalhoAcionado = atF2;
        Mensagem(kLerBrinco, Cor::Branco);
    };

    switch (op.atalhoAcionado) {
    case atNenhum:
        op.leuCracha = false;
        LimpaRegistro();
        LimpaTagRFID();
        op.atalhoAcionado = atF3;
        op.selecionouLoteAbate = false;
        for (QLabel *l : {ui->lblDescricaoLote, ui->lblDescricaoQtd, ui->lblDescricaoDestino})
            l->setText(QStringLiteral("?"));
        // When the last identification was a special one, the tag text and the previous animal's
        // fields are not cleared here.
        if (!ultimoFoiEspecial(vDIAOld, SiglaRastreabilidade)) {
            ui->edtBrinco->setText(QStringLiteral("?"));
            limpaCamposAnimalAnterior(true);
        }
        break;
    // Unlike atNenhum, this step keeps the lot selected, so the next animal begins at F2 and not
    // at F3.
    case atConfirmado:
        op.leuCracha = false;
        LimpaMensagens();
        LimpaRegistro();
        ui->edtBrinco->setText(QStringLiteral("?"));
        ui->pnlAguardandoBrinco->show();
        limpaCamposAnimalAnterior(true);
        PassoAposConfirmacao();
        op.leuCracha = false;
        op.atalhoAcionado = atF2;
        break;
    case atF1:
    case atF11: {
        // isVisibleTo asks whether the panel would show along with the form, so a form not yet on
        // screen does not count as a hidden panel. The return leaves atalhoAcionado as it was.
        if (!ui->pnlTipificacaoQualidade->isVisibleTo(this)) return;
        if (!op.leuBrinco) {
            voltaAoBrinco();
            break;
        }
        const bool tipificacao = op.atalhoAcionado == atF1;
        forms::TDBLookupComboBox *lista = tipificacao ? ui->DBLkTipificacao : ui->DBLkQualidade;
        db::Query q(data::DBXConnection(), QString::fromUtf8(tipificacao ? sql::Q_Tipificacao : sql::Q_Qualidade));
        q.open();
        lista->loadFrom(q);
        LimpaMensagemTecnica();
        ativa(tipificacao ? ui->pnlEdtTipificacao : ui->pnlEdtQualidade, lista);
        if (tipificacao)
            ConfirmaTipificacao();
        else
            ConfirmaQualidade();
        break;
    }
    case atF2:
        if (op.selecionouLoteAbate) {
            ui->pnlAguardandoBrinco->hide();
            ativa(ui->pnlEdtBrinco, ui->edtBrinco);
            ui->edtBrinco->selectAll();
        } else {
            op.atalhoAcionado = atF3;
            Mensagem(QStringLiteral("Selecione o Lote para informar o Brinco!"), Cor::Branco);
        }
        break;
    case atF3:
        PassoLote();
        break;
    // The reading point decides first: pontoLeituraCracha 1 means here. Then comes the method: "C"
    // reads a card, "E" prints a label and has no field to open. With pontoLeituraCracha 2, method
    // "C" and a tag read, the notice is shown and atF5 is left as the next step, passing over the
    // card.
    case atF4:
        if (p.pontoLeituraCracha == 1) {
            if (p.metodoIdentificaAnimalAbate == "C") {
                if (op.leuBrinco) {
                    ativa(ui->pnlEdtCracha, ui->edtCracha);
                    ui->edtCracha->selectAll();
                } else {
                    op.atalhoAcionado = atF2;
                    Mensagem(QStringLiteral("É necessário LER O BRINCO antes!"), Cor::Branco);
                }
            } else if (p.metodoIdentificaAnimalAbate == "E") {
                Mensagem(QStringLiteral("A Etiqueta será impressa ao CONFIRMAR com F12!"), Cor::Branco);
            }
        } else if (p.metodoIdentificaAnimalAbate == "C") {
            forms::MostraAviso(QStringLiteral("O Crachá será lido no 2º Ponto de Controle!"), 15, false);
            if (op.leuBrinco) {
                op.atalhoAcionado = atF5;
            } else {
                Mensagem(QStringLiteral("É necessário LER O BRINCO antes!"), Cor::Branco);
                op.atalhoAcionado = atF2;
            }
        } else {
            Mensagem(QStringLiteral("A Etiqueta será impressa no 2º PONTO!"), Cor::Branco);
        }
        break;
    case atF5:
        if (op.leuBrinco) {
            ativa(ui->pnlEdtSexo, ui->edtSexo);
            // While cartaoEmCurso_ is set the field is only opened: neither its value nor its
            // evaluation is touched. F6 and F7 keep the same rule.
            if (!cartaoEmCurso_) {
                // The key itself flips the sex: F becomes M, and anything else, unset included,
                // becomes F. Two presses from an unset sex give F, then M.
                RegistroAbate.sexo.value = RegistroAbate.sexo.value == "F" ? QStringLiteral("M") : QStringLiteral("F");
                ui->edtSexo->setText(RegistroAbate.sexo.value.texto());
                // Runs after setText, since AvaliaSexo takes the sex from the field's text and not
                // from the record.
                AvaliaSexo();
            }
        } else {
            Mensagem(kLerBrinco, Cor::Branco);
        }
        break;
    case atF6:
        if (!op.leuBrinco) {
            voltaAoBrinco();
            break;
        }
        ativa(ui->pnlEdtIdade, ui->edtIdade);
        ui->edtIdade->selectAll();
        // In a mode other than 2 AvaliaIdade flips the age mark, so there each press of F6 sets or
        // lifts it.
        if (!cartaoEmCurso_) AvaliaIdade();
        break;
    case atF7:
        if (!op.leuBrinco) {
            voltaAoBrinco();
            break;
        }
        ativa(ui->pnlEdtRaca, ui->dblkRaca);
        if (!cartaoEmCurso_) AvaliaRaca();
        break;
    case atF8: {
        if (!op.leuBrinco) {
            voltaAoBrinco();
            break;
        }
        forms::TCheckListComboBox *lista = ui->dblkDesclassificacao;
        ativa(ui->pnlEdtDesclassificacao, lista);
        if (lista->isDroppedDown())
            lista->hidePopup();
        else
            lista->showPopup();
        // A motive card ticks its own motive after this: the ticks of the
        // cards read before stay, and no other motive is ticked for it.
        if (!cartaoEmCurso_) {
            // Tested before MarcaDesclassificacaoManual, which sets this same flag. If it was set
            // already, the list gets the motive from the parameters; if not, it starts with no
            // tick.
            if (RegistroAbate.anomalias.desclassificadoCanaleta)
                lista->setText(p.motivoDesclassificacaoCanaleta.texto());
            else
                DesmarcaMotivos();
        }
        MarcaDesclassificacaoManual();
        break;
    }
    case atF9:
        if (!ui->pnlGeneroContainer->isVisibleTo(this) || !ui->pnlGeneroCarimbo->isVisibleTo(this)) return;
        // The genus list depends on the age band, so the age is checked first: a missing or
        // unknown one makes F6 the next step even when no tag was read.
        if (ui->edtIdade->text().trimmed().isEmpty()) {
            op.atalhoAcionado = atF6;
            MensagemTecnica(QStringLiteral("É necessário informar a Idade antes !"), 15);
        } else if (!ExisteIdade(ui->edtIdade->text())) {
            op.atalhoAcionado = atF6;
            MensagemTecnica(QStringLiteral("IDADE informada não cadastrada!!"), 15);
        } else if (!op.leuBrinco) {
            voltaAoBrinco();
        } else {
            CarregaGeneros();
            LimpaMensagemTecnica();
            ativa(ui->pnlEdtGenero, ui->DBLkGenero);
            ConfirmaGenero();
        }
        break;
    case atF10:
        if (!ui->pnlCarimboContainer->isVisibleTo(this) || !ui->pnlGeneroCarimbo->isVisibleTo(this)) return;
        if (!op.leuBrinco) {
            voltaAoBrinco();
            break;
        }
        ui->pnlEdtCarimbo->setEnabled(true);
        // A single row leaves nothing to choose: the ID_RECEBIMENTO_GADO of row 0 becomes the key
        // at once.
        if (ui->dblkCarimbo->recordCount() == 1) {
            ui->dblkCarimbo->setKeyValue(ui->dblkCarimbo->dataSet().value(0, ui->dblkCarimbo->dataSet().indexOf(
                                                                                 QStringLiteral("ID_RECEBIMENTO_GADO"))));
            ConfirmaCarimbo();
            KeyPreview = true;
        }
        ui->dblkCarimbo->setFocus(Qt::OtherFocusReason);
        ConfirmaCarimbo();
        break;
    default:
        break;
    }

    PintaAnomalias();
    HabilitaConfirma();
    // The confirmation makes its own checks, whatever the button's state.
    if (op.atalhoAcionado == atF12) btnConfirmaClick();
    repaint();
}

// ---------------------------------------------------------------- screen keys

void TF_PontoControleRastreabilidade1::FormKeyDown(QObject *Sender, int &Key, Qt::KeyboardModifiers Shift)
{
    forms::TCF_Single_Form7::FormKeyDown(Sender, Key, Shift);
    // Copied after the base handler, which may have changed Key, and before Key is zeroed below;
    // the lambda works on the copy.
    const int tecla = Key;
    const bool ctrlShift = (Shift & Qt::ControlModifier) && (Shift & Qt::ShiftModifier);
    // Zeroed before the work starts, so the key counts as taken even if the work fails.
    if (tecla == Qt::Key_F8 || atalhoDaTecla(tecla) || (ctrlShift && (tecla == Qt::Key_B || tecla == Qt::Key_D)))
        Key = 0;
    Executa([this, tecla, ctrlShift] {
        if (tecla == Qt::Key_F8) {
            // F8 refreshes what the lot read once: a configuration changed
            // meanwhile is seen from here on.
            cacheLote_.esquece();
            // Lowered before the step runs: with it set, the F8 step would put the motive of the
            // parameters back instead of clearing the ticks.
            RegistroAbate.anomalias.desclassificadoCanaleta = false;
            AtualizaMotivosDesclassificacao();
        }
        if (const int atalho = atalhoDaTecla(tecla)) {
            operacaoTela.atalhoAcionado = atalho;
            AcionaAtalho();
        } else if (ctrlShift && tecla == Qt::Key_B) {
            bool ok = false;
            const QString codigo = QInputDialog::getText(this, QStringLiteral("Código de Barras - MANUAL"),
                                                         QStringLiteral("Código de Barras:"), QLineEdit::Normal,
                                                         QString(), &ok);
            if (ok && !codigo.trimmed().isEmpty()) ComDataPacketPacket(codigo.toUpper());
        } else if (ctrlShift && tecla == Qt::Key_D) {
            bool ok = false;
            const QString texto = QInputDialog::getText(this, QStringLiteral("Alteração Data Abate"),
                                                        QStringLiteral("Data Abate:"), QLineEdit::Normal, QString(), &ok);
            if (ok && !texto.trimmed().isEmpty()) {
                // A text that is no date changes nothing: taking the server's
                // date instead would move the day without a word.
                if (const std::optional<QDate> dia = host::leDataCurta(texto))
                    ui->edtDataAbate->setDate(*dia);
                else
                    Mensagem(QStringLiteral("Data inválida: \"%1\". Informe a data como dd/mm/aaaa.")
                                 .arg(texto.trimmed()),
                             Cor::Vermelho);
            }
        } else if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
            // Enter on the screen answers the label panel: a number above 0 prints, anything else
            // closes the request.
            if (ui->edtSequenciaAbate->Value() > 0) {
                ImprimeEtiqueta();
            } else {
                // The request ends here: the next confirmation prints its own label.
                segundaVia = false;
                ui->PanelSequenciaAbate->hide();
                ui->edtSequenciaAbate->clear();
            }
        }
    });
}

void TF_PontoControleRastreabilidade1::FormKeyPress(QObject *Sender, QChar &Key)
{
    const bool enter = Key == QChar(13);
    forms::TCF_Single_Form7::FormKeyPress(Sender, Key);
    // An X begins a code, but once the buffer starts with X another one is a character of the
    // code. The keys x, a, 1, x, 2 and Enter collect "xa1x2" and pass on "A1X2". The buffer is
    // emptied before Executa, so a code whose processing fails does not run into the next one.
    if ((Key == QLatin1Char('x') || Key == QLatin1Char('X')) &&
        !vCodigoBarraUSB.toUpper().startsWith(QLatin1Char('X'))) {
        vCodigoBarraUSB = Key;
        Key = QChar();
        return;
    }
    if (vCodigoBarraUSB.isEmpty()) return;
    if (enter) {
        const QString codigo = vCodigoBarraUSB.mid(1).toUpper();
        vCodigoBarraUSB.clear();
        Executa([this, codigo] { ProcessaCodigoLido(codigo); });
    } else if (!Key.isNull() && Key.unicode() >= 32) {
        // Key is emptied for each character kept, so the code does not also land in the focused
        // control. Control characters are not collected.
        vCodigoBarraUSB += Key;
        Key = QChar();
    }
}

// ---------------------------------------------------------------- fields

void TF_PontoControleRastreabilidade1::campoEntrou(QWidget *campo)
{
    KeyPreview = false;
    if (campo == ui->edtBrinco) {
        if (!operacaoTela.leuBrinco) ui->edtBrinco->clear();
    } else if (campo == ui->edtCracha) {
        ui->edtCracha->clear();
        // The focus may come by mouse instead of F4, so the step is set to match the field.
        operacaoTela.atalhoAcionado = atF4;
        DestacaAtalho();
    }
}

void TF_PontoControleRastreabilidade1::campoSaiu(QWidget *campo)
{
    KeyPreview = true;
    // In mode 2 an evaluation compares, so repeating it changes nothing. In the other modes it can
    // flip the mark, so leaving the sex or age field must not call it; the age still has its band
    // looked up.
    const bool modo2 = Parametros.modoDesclassificacaoRastreab == 2;
    if (campo == ui->edtSexo) {
        if (modo2) AvaliaSexo();
    } else if (campo == ui->edtIdade) {
        if (modo2)
            AvaliaIdade();
        else
            BuscaFaixaIdade();
    } else if (campo == ui->dblkRaca) {
        GuardaRaca();
    } else if (campo == ui->DBLkGenero) {
        ValidaGeneroIdade();
    } else if (campo == ui->DBLkTipificacao) {
        GuardaTipificacao();
    } else if (campo == ui->DBLkQualidade) {
        GuardaQualidade();
    } else if (campo == ui->dblkDesclassificacao) {
        // The F8 step sets the flag when it opens the list; leaving with nothing ticked lowers it
        // again.
        RegistroAbate.anomalias.desclassificadoCanaleta = !ui->dblkDesclassificacao->checkedItems().isEmpty();
    }
}

// A key that is neither Enter nor a shortcut returns false with nothing done. For the rest the
// field's content is dealt with first and the step runs after it, so the step sees the value just
// entered.
bool TF_PontoControleRastreabilidade1::teclaNoCampo(QWidget *campo, int tecla)
{
    const bool enter = tecla == Qt::Key_Return || tecla == Qt::Key_Enter;
    const int atalho = atalhoDaTecla(tecla);
    if (!enter && !atalho) return false;
    TOperacao &op = operacaoTela;

    if (campo == ui->edtBrinco || campo == ui->edtCracha) {
        const bool brinco = campo == ui->edtBrinco;
        try {
            if (!(brinco ? op.leuBrinco : op.leuCracha)) ValidaDigitacao();
        } catch (...) {
            // The reading failed (the database): the field is left, so F2 or
            // F4 opens it again empty instead of adding to the old text.
            estacionaFoco();
            KeyPreview = true;
            throw;
        }
        // A text refused keeps the field and its keys: the corrected text's
        // Enter is read, not taken by the screen for the next field.
        KeyPreview = !campo->hasFocus();
        // The field's own key (F2 for the tag, F4 for the card) counts as Enter and starts no
        // step. Another shortcut goes on even when the text was refused: with F6 and no tag read,
        // AcionaAtalho then turns the step back to F2.
        if (!enter && atalho != (brinco ? atF2 : atF4)) {
            KeyPreview = true;
            op.atalhoAcionado = atalho;
            AcionaAtalho();
        }
        return true;
    }

    // Outside mode 2 a second evaluation could undo the mark that the field's shortcut key has
    // just set.
    const bool modo2 = Parametros.modoDesclassificacaoRastreab == 2;
    if (campo == ui->edtSexo) {
        if (modo2) AvaliaSexo();
    } else if (campo == ui->edtIdade) {
        if (modo2)
            AvaliaIdade();
        else
            BuscaFaixaIdade();
    } else if (campo == ui->dblkRaca) {
        if (modo2) AvaliaRaca();
    } else if (campo == ui->DBLkGenero) {
        ConfirmaGenero();
    } else if (campo == ui->dblkCarimbo) {
        ConfirmaCarimbo();
    } else if (campo == ui->DBLkTipificacao) {
        ConfirmaTipificacao();
    } else if (campo == ui->DBLkQualidade) {
        ConfirmaQualidade();
    } else if (campo == ui->dblkDesclassificacao) {
        MarcaDesclassificacaoManual();
    }
    KeyPreview = true;
    // AcionaAtalho has no case for atEnter, so Enter does just its opening and closing work.
    op.atalhoAcionado = enter ? int(atEnter) : atalho;
    AcionaAtalho();
    return true;
}

} // namespace rastro::station
