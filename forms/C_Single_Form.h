#pragma once
// The base screen with an exit button and a context menu; every screen of
// the module that is not a search dialog or a notice derives from it.

#include "forms/C_Global_Form7.h"

class QMenu;
class QToolButton;

namespace rastro::forms {

class TCF_Single_Form7 : public TCF_Global_Form7 {
    Q_OBJECT

public:
    explicit TCF_Single_Form7(QWidget *parent = nullptr);

    QToolButton *B_Sair = nullptr;
    QMenu *Main_PopupMenu = nullptr;
    QAction *Localizar = nullptr;     // F9, hidden: no search filter here
    QAction *LimparFiltro = nullptr;  // F10, hidden with it
    QAction *N2 = nullptr;
    QAction *Sair1 = nullptr;         // Ctrl+F4: presses B_Sair

    // Whether the screen holds a search-filter component. None of this
    // module's screens does, so it is always false.
    bool LocalizaFiltro();

    // Closes the screen. Descendants that add steps call it first. Every
    // way out but an accepted result comes here: the exit button, Ctrl+F4
    // and a close request of the window itself.
    virtual void B_SairClick(QObject *Sender);
    // Presses B_Sair: runs whatever the screen bound to it.
    void Sair1Click(QObject *Sender);

protected:
    // Runs from the constructor, so a descendant's constructor body comes
    // after it, as its own creation hook would.
    void FormCreate(QObject *Sender);

    // A close request (the window manager, close()) runs B_SairClick; the
    // screen closes only when the exit step closes it.
    void closeEvent(QCloseEvent *event) override;

private:
    bool exiting_ = false;          // B_SairClick is closing the screen
    bool closeRequested_ = false;   // B_SairClick runs inside closeEvent
};

} // namespace rastro::forms
