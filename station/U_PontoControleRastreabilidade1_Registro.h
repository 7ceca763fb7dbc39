#pragma once
// What a replay needs to drive the station without fixed pauses, written to
// the message log beside the two lines: each key or click once the station
// has handled it, each notice or message box it shows (with its text), and
// where the buttons of each window are, by caption.

#include <QObject>
#include <QSet>
#include <QString>

#include <functional>

class QWidget;

namespace rastro::station {

class RegistroDeEventos : public QObject {
public:
    // Receives (what, window, text) for the log: "K" a key or click handled
    // (text: the key, or "click"); "N" a notice shown (text: its message) or
    // closed (empty text); "B" a button ("X Y W H caption", from the
    // window's top left corner). window: the native window id, when it has one.
    using Saida = std::function<void(const QString &oque, const QString &janela, const QString &texto)>;

    RegistroDeEventos(Saida saida, QObject *parent);

    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void agenda(QWidget *janela, bool mostrada);
    void botoes(QWidget *janela);
    Saida saida_;
    QSet<QWidget *> agendadas_, mostradas_;
};

} // namespace rastro::station
