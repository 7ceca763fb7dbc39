#pragma once
// The blocking notice with a large centred message, and the system beep the
// forms sound when they refuse something.

#include <QDialog>

#include <functional>

class QFrame;
class QLabel;
class QPushButton;
class QSoundEffect;

namespace rastro::forms {

// The system's default beep. A handler set here replaces it (tests count
// beeps); an empty handler restores it. Returns the previous handler.
void SystemBeep();
std::function<void()> setBeepHandler(std::function<void()> handler);

// Answers of the notice, as modal results.
enum TModalResult { mrNone = 0, mrOk = 1, mrYes = 6, mrNo = 7 };

class TF_Aviso : public QDialog {
    Q_OBJECT

public:
    explicit TF_Aviso(QWidget *parent = nullptr);

    QFrame *pnlAviso = nullptr;
    QLabel *lblAviso = nullptr;
    QPushButton *btnSim = nullptr;
    QPushButton *btnOk = nullptr;
    QPushButton *btnNao = nullptr;
    // Made when a sound is played; the file is the module's notice sound
    // setting.
    QSoundEffect *PlayerErro = nullptr;
    QString soundFile;

    int resposta = mrNone;
    bool DisparaSomErro = false;

    void btnOkClick();
    void btnSimClick();
    void btnNaoClick();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void FormShow();
};

// Shows the notice modally with the trimmed message at the given font size
// (points), only the OK button, and the error sound when asked.
void MostraAviso(const QString &Mensagem, int TamanhoFonte, bool DisparaSom);

} // namespace rastro::forms
