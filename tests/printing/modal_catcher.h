#pragma once
// Answers the message boxes and dialogs a routine opens modally, and keeps
// what they said. It watches for the active modal window on a short timer,
// which keeps running inside the modal loop.

#include <QAbstractButton>
#include <QPushButton>
#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>

#include <functional>

namespace rastro::test {

struct CaughtBox {
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons;
};

class ModalCatcher : public QObject {
public:
    ModalCatcher()
    {
        connect(&timer_, &QTimer::timeout, this, &ModalCatcher::poll);
        timer_.start(10);
    }

    // The button each next box gets (in order); then each box gets its
    // default button, or OK.
    void answer(QList<QMessageBox::StandardButton> buttons) { answers_ = std::move(buttons); }
    // Runs for a modal window that is not a message box (a dialog the
    // routine opened); it must close it.
    void onDialog(std::function<void(QDialog *)> handler) { dialogHandler_ = std::move(handler); }

    QList<CaughtBox> boxes;

private:
    void poll()
    {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal || modal == handled_) return;
        if (auto *box = qobject_cast<QMessageBox *>(modal)) {
            handled_ = box;
            boxes << CaughtBox{box->windowTitle(), box->text(), box->icon(), box->standardButtons()};
            QMessageBox::StandardButton which = answers_.isEmpty() ? QMessageBox::NoButton : answers_.takeFirst();
            QAbstractButton *button = which != QMessageBox::NoButton ? box->button(which)
                                                                      : static_cast<QAbstractButton *>(box->defaultButton());
            if (!button) button = box->button(QMessageBox::Ok);
            if (button)
                button->click();
            else
                box->reject();
            return;
        }
        if (auto *dialog = qobject_cast<QDialog *>(modal); dialog && dialogHandler_ && dialog->isVisible()) {
            handled_ = dialog;
            dialogHandler_(dialog);
        }
    }

    QTimer timer_;
    QPointer<QWidget> handled_;
    QList<QMessageBox::StandardButton> answers_;
    std::function<void(QDialog *)> dialogHandler_;
};

} // namespace rastro::test
