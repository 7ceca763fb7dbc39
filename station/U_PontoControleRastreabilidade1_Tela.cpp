// Screen state: the look reset before each step, the highlighted shortcut,
// the confirm button, the record reset between animals, the RFID field and
// its timer, and the two message lines.
#include "station/U_PontoControleRastreabilidade1.h"

#include "forms/LookupCombo.h"
#include "forms/TickListCombo.h"
#include "station/U_PontoControleRastreabilidade1_Regras.h"
#include "ui_U_PontoControleRastreabilidade1.h"

#include <QApplication>
#include <QDateTime>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTimer>

namespace rastro::station {

namespace {
const QColor kPrata(192, 192, 192);
const QColor kFaceBotao(240, 240, 240);
const QColor kDestaque(247, 234, 164);

void pinta(QWidget *w, const QColor &fundo, const QColor &texto)
{
    QPalette p = w->palette();
    for (QPalette::ColorRole r : {QPalette::Window, QPalette::Base, QPalette::Button}) p.setColor(r, fundo);
    for (QPalette::ColorRole r : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) p.setColor(r, texto);
    w->setPalette(p);
    w->setAutoFillBackground(true);
}

void corDaFonte(QWidget *w, const QColor &cor)
{
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText, cor);
    w->setPalette(p);
}

// A message is read whole: it wraps, and its font shrinks from the line's
// own size until every line and every word shows in the label.
void cabeNaLinha(QLabel *l, qreal pontos)
{
    QStringList palavras = l->text().split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
    QFont f = l->font();
    for (qreal t = pontos;; t -= 0.5) {
        f.setPointSizeF(t);
        l->setFont(f);
        const QFontMetrics fm(f);
        int larga = 0;
        for (const QString &p : std::as_const(palavras)) larga = qMax(larga, fm.horizontalAdvance(p));
        if (t <= 6 || (larga <= l->contentsRect().width() && l->heightForWidth(l->width()) <= l->height())) break;
    }
}
} // namespace

QWidget *TF_PontoControleRastreabilidade1::painelAtalho(int atalho) const
{
    switch (atalho) {
    case atF1: return ui->pnlAtalhoTipificacao;
    case atF2: return ui->pnlAtalhoBrinco;
    case atF3: return ui->pnlAtalhoLote;
    case atF4: return ui->pnlAtalhoCracha;
    case atF5: return ui->pnlAtalhoSexo;
    case atF6: return ui->pnlAtalhoIdade;
    case atF7: return ui->pnlAtalhoRaca;
    case atF8: return ui->pnlAtalhoDesclassificacao;
    case atF9: return ui->pnlAtalhoGenero;
    case atF10: return ui->pnlAtalhoCarimbo;
    case atF11: return ui->pnlAtalhoQualidade;
    case atF12: return ui->pnlAtalhoConfirma;
    default: return nullptr;
    }
}

void TF_PontoControleRastreabilidade1::setPainelAtalho(int atalho, const QColor &cor)
{
    if (QWidget *p = painelAtalho(atalho)) pinta(p, cor, Qt::black);
}

void TF_PontoControleRastreabilidade1::setAlturaJanela(int altura)
{
    // The design's heights counted the title bar; here the window's height is
    // its inside, under the tool strip. It grows to hold every row shown.
    int fundo = 0;
    for (QWidget *linha : body()->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        if (linha->isVisibleTo(body()) && linha != focoNeutro_ && linha != ui->pnlSequenciaGerada)
            fundo = qMax(fundo, linha->geometry().bottom() + 1);
    resize(width(), qMax(altura, Panel_ToolBar->height() + fundo + 3));
}

void TF_PontoControleRastreabilidade1::estacionaFoco()
{
    QWidget *foco = focusWidget();
    while (foco && !ehCampo(foco) && foco != this) foco = foco->parentWidget();
    if (foco && ehCampo(foco)) focoNeutro_->setFocus(Qt::OtherFocusReason);
}

void TF_PontoControleRastreabilidade1::ResetaTela()
{
    // The field losing the focus is left first, as the operator would leave it.
    estacionaFoco();
    for (int a = atF1; a <= atF12; ++a) setPainelAtalho(a, kPrata);
    QWidget *const camposPaineis[][2] = {
        {ui->pnlEdtBrinco, ui->edtBrinco},       {ui->pnlEdtCracha, ui->edtCracha},
        {ui->pnlEdtSexo, ui->edtSexo},           {ui->pnlEdtIdade, ui->edtIdade},
        {ui->pnlEdtRaca, ui->dblkRaca},          {ui->pnlEdtGenero, ui->DBLkGenero},
        {ui->pnlEdtCarimbo, ui->dblkCarimbo},    {ui->pnlEdtDesclassificacao, ui->dblkDesclassificacao},
        {ui->pnlEdtTipificacao, ui->DBLkTipificacao}, {ui->pnlEdtQualidade, ui->DBLkQualidade},
    };
    for (QWidget *const *par : camposPaineis) {
        pinta(par[0], kFaceBotao, Qt::blue);
        pinta(par[1], kFaceBotao, Qt::blue);
        par[0]->setEnabled(false);
    }
    // A rejected RFID tag stays red until its timer clears it.
    const QColor fundoRFID = operacaoTela.erroLeituraRFID ? QColor(Qt::red) : kFaceBotao;
    const QColor textoRFID = operacaoTela.erroLeituraRFID ? QColor(Qt::white) : QColor(Qt::blue);
    pinta(ui->pnlEdtIdentificadorRFID, fundoRFID, textoRFID);
    pinta(ui->edtIdentificadorRFID, fundoRFID, textoRFID);
    ui->pnlEdtIdentificadorRFID->setEnabled(false);
    ui->pnlAguardandoBrinco->hide();

    // A message on the line keeps its colour until another replaces it: a
    // refusal stays red through the steps that follow it.
    if (ui->lblMensagem->text().isEmpty()) corDaFonte(ui->lblMensagem, Qt::white);

    ui->pnlCracha->setEnabled(Parametros.pontoLeituraCracha == 1);
    ui->pnlAvisoPontoCracha->setVisible(Parametros.pontoLeituraCracha == 2);

    const bool classificacao = Parametros.NaoAlteraClassifPontoAnt == 1;
    ui->pnlTipificacaoQualidade->setVisible(classificacao);
    setAlturaJanela(classificacao ? kAlturaComClassificacao : kAlturaSemClassificacao);
}

void TF_PontoControleRastreabilidade1::FechaListas()
{
    for (forms::TDBLookupComboBox *lista :
         {ui->dblkRaca, ui->DBLkGenero, ui->dblkCarimbo, ui->DBLkTipificacao, ui->DBLkQualidade})
        if (lista->isDroppedDown()) lista->closeUp();
    ui->dblkDesclassificacao->hidePopup();
}

void TF_PontoControleRastreabilidade1::DestacaAtalho()
{
    for (int a : {atF3, atF2, atF4, atF5, atF6, atF7, atF12, atF9}) setPainelAtalho(a, kPrata);
    if (const int destaque = atalhoDestacado(operacaoTela.atalhoAcionado, ui->btnConfirma->isEnabled()))
        setPainelAtalho(destaque, kDestaque);
    if (registroPronto(operacaoTela, RegistroAbate, Parametros, parametroPeriferico.AtivaLeitor2))
        for (int a : atalhosProntos()) setPainelAtalho(a, kDestaque);
}

void TF_PontoControleRastreabilidade1::HabilitaConfirma()
{
    ui->btnConfirma->setEnabled(confirmaHabilitado(operacaoTela, RegistroAbate, Parametros));
    DestacaAtalho();
}

void TF_PontoControleRastreabilidade1::LimpaRegistro()
{
    const bool vao = limpaRegistro(RegistroAbate, operacaoTela, vDIAOld, SiglaRastreabilidade,
                                   Parametros.limpa_brinco_primeiro_ponto);
    if (vao) {
        // Stamp, typification and quality keep their values, so their fields
        // keep showing them: what is written is what the operator sees. The
        // genus goes with the animal.
        ui->dblkRaca->clearChoice();
        ui->DBLkGenero->clearChoice();
        ui->edtCracha->setText(QStringLiteral("?"));
        ui->edtSexo->clear();
        ui->edtIdade->clear();
        ui->lblDescricaoIdadeMeses->clear();
    }
    ui->dblkDesclassificacao->clear();
    DesmarcaMotivos();
}

void TF_PontoControleRastreabilidade1::limpaCamposAnimalAnterior(bool incluiIdadeMeses)
{
    if (ultimoFoiEspecial(vDIAOld, SiglaRastreabilidade)) return;
    ui->edtCracha->setText(QStringLiteral("?"));
    ui->edtIdentificadorRFID->setText(QStringLiteral("?"));
    ui->edtSexo->clear();
    ui->edtIdade->clear();
    // A field emptied takes its value with it.
    ui->dblkRaca->clearChoice();
    RegistroAbate.raca = {};
    ui->DBLkTipificacao->clearChoice();
    RegistroAbate.Tipificacao = {};
    ui->DBLkQualidade->clearChoice();
    RegistroAbate.Qualidade = {};
    DesmarcaMotivos();
    if (incluiIdadeMeses) ui->lblDescricaoIdadeMeses->clear();
}

void TF_PontoControleRastreabilidade1::LimpaTagRFID()
{
    RegistroAbate.tagRFID = {};
    ui->edtIdentificadorRFID->setText(QStringLiteral("?"));
    operacaoTela.erroLeituraRFID = false;
    TimerLimpaMensagem->stop();
}

void TF_PontoControleRastreabilidade1::DesmarcaMotivos()
{
    ui->dblkDesclassificacao->uncheckAll();
}

void TF_PontoControleRastreabilidade1::TimerLimpaMensagemTimer()
{
    // Only the refusal's own message goes: one that replaced it since (the
    // next ear tag's, a confirmation's) stays.
    if (ui->lblMensagem->text() == mensagemRFID_) Mensagem(QString(), Cor::Branco);
    operacaoTela.erroLeituraRFID = false;
    TimerLimpaMensagem->stop();
    ui->edtIdentificadorRFID->clear();
    pinta(ui->pnlEdtIdentificadorRFID, kFaceBotao, Qt::blue);
    pinta(ui->edtIdentificadorRFID, kFaceBotao, Qt::blue);
    HabilitaConfirma();
}

void TF_PontoControleRastreabilidade1::pintaCampo(QWidget *painel, QWidget *controle, bool anomalia)
{
    const QColor fundo = anomalia ? QColor(Qt::red) : kFaceBotao;
    const QColor texto = anomalia ? QColor(Qt::white) : QColor(Qt::blue);
    pinta(painel, fundo, texto);
    pinta(controle, fundo, texto);
}

// ---------------------------------------------------------------- messages

void TF_PontoControleRastreabilidade1::Mensagem(const QString &texto, Cor cor)
{
    if (cor != Cor::Atual) corDaFonte(ui->lblMensagem, cor == Cor::Vermelho ? QColor(Qt::red) : QColor(Qt::white));
    ui->lblMensagem->setText(texto);
    cabeNaLinha(ui->lblMensagem, pontosMensagem_);
    registraMensagem(QStringLiteral("M"), ui->lblMensagem);
}

void TF_PontoControleRastreabilidade1::MensagemTecnica(const QString &texto, int tamanhoPontos)
{
    corDaFonte(ui->lblMensagemTecnica, Qt::white);
    ui->lblMensagemTecnica->setText(texto);
    cabeNaLinha(ui->lblMensagemTecnica, tamanhoPontos);
    registraMensagem(QStringLiteral("T"), ui->lblMensagemTecnica);
}

void TF_PontoControleRastreabilidade1::LimpaMensagemTecnica()
{
    if (ui->lblMensagemTecnica->text().isEmpty()) return;
    ui->lblMensagemTecnica->clear();
    registraMensagem(QStringLiteral("T"), ui->lblMensagemTecnica);
}

void TF_PontoControleRastreabilidade1::LimpaMensagens()
{
    if (!ui->lblMensagem->text().isEmpty()) {
        ui->lblMensagem->clear();
        registraMensagem(QStringLiteral("M"), ui->lblMensagem);
    }
    corDaFonte(ui->lblMensagem, Qt::white);
    LimpaMensagemTecnica();
}

void TF_PontoControleRastreabilidade1::registraMensagem(const QString &linha, const QLabel *label)
{
    registra(linha, label->palette().color(QPalette::WindowText) == Qt::red ? QStringLiteral("red")
                                                                            : QStringLiteral("white"),
             label->text());
}

void TF_PontoControleRastreabilidade1::registra(const QString &linha, const QString &cor, QString texto)
{
    if (!registroMensagens_) return;
    // One line per entry: time, what (M main line, T technical line, R1 or
    // R2 a reading of reader 1 or 2; K, N, B: RegistroDeEventos), colour
    // (for N and B the window; none for a reading or K), text.
    texto.replace(QLatin1Char('\n'), QLatin1String(" / ")).replace(QLatin1Char('\t'), QLatin1Char(' '));
    const QByteArray entrada = (QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz")) +
                                QLatin1Char('\t') + linha + QLatin1Char('\t') + cor + QLatin1Char('\t') + texto +
                                QLatin1Char('\n'))
                                   .toUtf8();
    registroMensagens_->write(entrada);
    registroMensagens_->flush();
}

void TF_PontoControleRastreabilidade1::MostraErro(const QString &mensagem)
{
    // A driver's text breaks its lines and indents them: on the panel it is
    // one paragraph, so more of it shows.
    const QString sessao = verificaConexao();
    MensagemTecnica(QStringLiteral("Mensagem Técnica: ") + mensagem.simplified() +
                        (sessao.isEmpty() ? QString() : u'\n' + sessao.simplified()),
                    11);
}

} // namespace rastro::station
