/*
 * Builds a notice dialog whose three buttons store their answer in resposta and close it with the
 * same value, and lets the forms beep through a replaceable handler. MostraAviso sets message,
 * font, sound flag and visible buttons, then runs the dialog; showing it triggers FormShow, which,
 * when sound is asked for, plays the sound file or, without one, beeps. Closed other than by a
 * button, a fresh notice keeps resposta at mrNone.
 */
#include "forms/U_Aviso.h"

#include "data/U_Global_Library.h"

#include <QApplication>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSoundEffect>
#include <QStyle>
#include <QUrl>
#include <QVBoxLayout>

#include <memory>

namespace rastro::forms {

namespace {
std::function<void()> &beepHandler()
{
    // Created on first use, so it exists whatever the order in which other static objects are
    // built.
    static std::function<void()> handler;
    return handler;
}
} // namespace

void SystemBeep()
{
    if (beepHandler()) beepHandler()();
    else QApplication::beep();
}

std::function<void()> setBeepHandler(std::function<void()> handler)
{
    // The old handler is moved out before the new one takes its place; passing the result back to
    // setBeepHandler restores it.
    std::function<void()> previous = std::move(beepHandler());
    beepHandler() = std::move(handler);
    return previous;
}

TF_Aviso::TF_Aviso(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Aviso"));
    setFixedSize(605, 222);

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    pnlAviso = new QFrame(this);
    pnlAviso->setObjectName(QStringLiteral("pnlAviso"));
    pnlAviso->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    pnlAviso->setLineWidth(1);
    pnlAviso->setAutoFillBackground(true);
    QPalette menu = pnlAviso->palette();
    // With autoFillBackground the frame fills itself with its Window colour, set here to the
    // button colour.
    menu.setColor(QPalette::Window, menu.color(QPalette::Button));
    pnlAviso->setPalette(menu);
    outer->addWidget(pnlAviso);

    auto *inner = new QVBoxLayout(pnlAviso);
    inner->setContentsMargins(4, 4, 4, 4);
    lblAviso = new QLabel(QStringLiteral("Aviso"), pnlAviso);
    lblAviso->setObjectName(QStringLiteral("lblAviso"));
    lblAviso->setAlignment(Qt::AlignCenter);
    lblAviso->setWordWrap(true);
    QFont big(QStringLiteral("Microsoft Sans Serif"));
    big.setPixelSize(27);
    big.setBold(true);
    lblAviso->setFont(big);
    QPalette red = lblAviso->palette();
    red.setColor(QPalette::WindowText, QColor(191, 0, 0));
    lblAviso->setPalette(red);
    inner->addWidget(lblAviso, 1);

    auto *buttons = new QHBoxLayout;
    QFont times(QStringLiteral("Times New Roman"));
    times.setPixelSize(19);
    auto button = [&](const char *name, const QString &caption, QStyle::StandardPixmap icon) {
        auto *b = new QPushButton(style()->standardIcon(icon), caption, pnlAviso);
        b->setObjectName(QLatin1String(name));
        b->setFixedSize(138, 28);
        b->setFont(times);
        // Buttons in a dialog are auto-default unless told otherwise, and a focused one would then
        // take Enter; the default is set explicitly instead, as MostraAviso does.
        b->setAutoDefault(false);
        buttons->addWidget(b);
        return b;
    };
    // The stretches on both sides keep the visible buttons centred, also when only OK is shown.
    buttons->addStretch();
    btnSim = button("btnSim", QStringLiteral("&Sim"), QStyle::SP_DialogYesButton);
    btnOk = button("btnOk", QStringLiteral("&OK"), QStyle::SP_DialogOkButton);
    btnNao = button("btnNao", QStringLiteral("&Não"), QStyle::SP_DialogNoButton);
    buttons->addStretch();
    inner->addLayout(buttons);

    connect(btnOk, &QPushButton::clicked, this, &TF_Aviso::btnOkClick);
    connect(btnSim, &QPushButton::clicked, this, &TF_Aviso::btnSimClick);
    connect(btnNao, &QPushButton::clicked, this, &TF_Aviso::btnNaoClick);

    // Without the library object soundFile stays empty, and FormShow falls back to the beep.
    if (data::Global_Library) soundFile = data::Global_Library->settings().soundFile();
}

void TF_Aviso::btnOkClick()
{
    resposta = mrOk;
    done(resposta);
}

void TF_Aviso::btnSimClick()
{
    resposta = mrYes;
    done(resposta);
}

void TF_Aviso::btnNaoClick()
{
    resposta = mrNo;
    done(resposta);
}

void TF_Aviso::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    FormShow();
}

void TF_Aviso::FormShow()
{
    if (DisparaSomErro) {
        if (!soundFile.isEmpty() && QFileInfo(soundFile).isFile()) {
            // A player that fails stays silent: the notice still shows.
            if (!PlayerErro) PlayerErro = new QSoundEffect(this);
            PlayerErro->setSource(QUrl::fromLocalFile(soundFile));
            PlayerErro->play();
        } else {
            SystemBeep();
        }
    }
    // Lets the notice paint at once; clicks and keys are held back until the dialog's own loop
    // runs.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void MostraAviso(const QString &Mensagem, int TamanhoFonte, bool DisparaSom)
{
    auto aviso = std::make_unique<TF_Aviso>();
    QFont f = aviso->lblAviso->font();
    // Replaces the pixel size set in the constructor; the point size must be above 0.
    f.setPointSize(TamanhoFonte);
    aviso->lblAviso->setFont(f);
    aviso->lblAviso->setText(Mensagem.trimmed());
    // Set before exec, which shows the dialog and so runs FormShow.
    aviso->DisparaSomErro = DisparaSom;
    aviso->btnSim->hide();
    aviso->btnNao->hide();
    aviso->btnOk->show();
    aviso->btnOk->setDefault(true);
    aviso->exec();
}

} // namespace rastro::forms
