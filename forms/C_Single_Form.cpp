/*
 * Gives a screen its exit button and context menu and leads the ways of leaving it through one
 * virtual step, B_SairClick. The button calls that step, which calls close(); a close request from
 * outside arrives at closeEvent first, which calls the step itself. Two flags tell these
 * directions apart: exiting_ says the step has agreed to close, closeRequested_ that closeEvent is
 * already running. Without them the step and the event would call each other in a loop.
 */
#include "forms/C_Single_Form.h"

#include <QCloseEvent>
#include <QFrame>
#include <QMenu>
#include <QScopeGuard>
#include <QStyle>
#include <QToolButton>

#include <utility>

namespace rastro::forms {

TCF_Single_Form7::TCF_Single_Form7(QWidget *parent) : TCF_Global_Form7(parent)
{
    setWindowTitle(QStringLiteral("<coloque um título aqui>"));

    B_Sair = new QToolButton(ToolBar1);
    B_Sair->setObjectName(QStringLiteral("B_Sair"));
    B_Sair->setText(QStringLiteral("&Sair"));
    B_Sair->setToolTip(QStringLiteral("Fechar a janela"));
    B_Sair->setAutoRaise(true);
    B_Sair->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    B_Sair->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
    B_Sair->setIconSize(QSize(10, 10));
    B_Sair->setFixedSize(65, 26);
    B_Sair->setFocusPolicy(Qt::NoFocus);
    QFont bold = B_Sair->font();
    bold.setBold(true);
    B_Sair->setFont(bold);
    QPalette navy = B_Sair->palette();
    navy.setColor(QPalette::ButtonText, QColor(0, 0, 128));
    B_Sair->setPalette(navy);
    // First button of the strip: right after the template separator, the
    // divider after it.
    B_Sair->move(Template_Separator1->geometry().right() + 1, 2);
    // QRect::right() is the last pixel inside, hence the + 1: a button 65 wide at x = 12 ends at
    // 76, and the divider starts at 77.
    Panel_Separator_1->move(B_Sair->geometry().right() + 1, 2);
    connect(B_Sair, &QToolButton::clicked, this, [this] { B_SairClick(B_Sair); });

    Main_PopupMenu = new QMenu(this);
    Main_PopupMenu->setObjectName(QStringLiteral("Main_PopupMenu"));
    Localizar = Main_PopupMenu->addAction(QStringLiteral("Localizar"));
    Localizar->setObjectName(QStringLiteral("Localizar"));
    Localizar->setShortcut(QKeySequence(Qt::Key_F9));
    LimparFiltro = Main_PopupMenu->addAction(QStringLiteral("Limpar Filtro"));
    LimparFiltro->setObjectName(QStringLiteral("LimparFiltro"));
    LimparFiltro->setShortcut(QKeySequence(Qt::Key_F10));
    N2 = Main_PopupMenu->addSeparator();
    N2->setObjectName(QStringLiteral("N2"));
    Sair1 = Main_PopupMenu->addAction(QStringLiteral("&Sair"));
    Sair1->setObjectName(QStringLiteral("Sair1"));
    Sair1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F4));
    connect(Sair1, &QAction::triggered, this, [this] { Sair1Click(Sair1); });
    // The menu's shortcuts are live while the screen has the focus.
    addActions({Localizar, LimparFiltro, Sair1});
    for (QAction *a : {Localizar, LimparFiltro, Sair1}) a->setShortcutContext(Qt::WindowShortcut);
    setContextMenuPolicy(Qt::CustomContextMenu);
    // The signal gives the point in the screen's own coordinates, while popup() expects global
    // ones.
    connect(this, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &at) { Main_PopupMenu->popup(mapToGlobal(at)); });

    FormCreate(this);
}

void TCF_Single_Form7::FormCreate(QObject *)
{
    // A hidden action's shortcut never fires, so F9 and F10 reach the screen.
    Localizar->setVisible(LocalizaFiltro());
    LimparFiltro->setVisible(Localizar->isVisible());
}

bool TCF_Single_Form7::LocalizaFiltro()
{
    return false;
}

// An override that returns without calling this leaves exiting_ false, and closeEvent takes that
// as a refusal.
void TCF_Single_Form7::B_SairClick(QObject *)
{
    exiting_ = true;
    // Inside closeEvent a nested close() is a no-op: that close goes on
    // once the exit step returns.
    if (closeRequested_) return;
    close();
    // Cleared even when the close was refused, so that the next request runs the exit step again.
    exiting_ = false;
}

void TCF_Single_Form7::closeEvent(QCloseEvent *event)
{
    // A hidden screen has nothing to leave.
    if (exiting_ || !isVisible()) {
        TCF_Global_Form7::closeEvent(event);
        return;
    }
    closeRequested_ = true;
    // The guard also clears the flag if the exit step throws; left set, it would keep the button
    // from ever calling close().
    auto reset = qScopeGuard([this] { closeRequested_ = false; });
    B_SairClick(B_Sair);
    // Reads the answer and clears it at once, so an old agreement cannot let a later request
    // through.
    if (!std::exchange(exiting_, false)) {
        event->ignore();
        return;
    }
    TCF_Global_Form7::closeEvent(event);
}

void TCF_Single_Form7::Sair1Click(QObject *)
{
    // Goes through click() so that everything connected to the button runs, and nothing does while
    // it is disabled.
    B_Sair->click();
}

} // namespace rastro::forms
