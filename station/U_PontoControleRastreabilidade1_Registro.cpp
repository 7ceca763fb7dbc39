#include "station/U_PontoControleRastreabilidade1_Registro.h"

#include "forms/U_Aviso.h"

#include <QAbstractButton>
#include <QEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace rastro::station {

namespace {
QString idDa(const QWidget *janela)
{
    return janela->internalWinId() ? QString::number(janela->internalWinId()) : QString();
}

// The text a notice or message box shows; null for any other window.
QString textoDoAviso(const QWidget *janela)
{
    if (const auto *caixa = qobject_cast<const QMessageBox *>(janela)) return caixa->text();
    if (const auto *aviso = qobject_cast<const forms::TF_Aviso *>(janela)) return aviso->lblAviso->text();
    return {};
}

bool modificador(int tecla)
{
    return tecla == Qt::Key_Shift || tecla == Qt::Key_Control || tecla == Qt::Key_Alt || tecla == Qt::Key_Meta ||
           tecla == Qt::Key_AltGr;
}
} // namespace

RegistroDeEventos::RegistroDeEventos(Saida saida, QObject *parent) : QObject(parent), saida_(std::move(saida)) {}

bool RegistroDeEventos::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::MouseButtonRelease: {
        // An input event reaches the native window once, before the widget
        // that takes it; it is told once that widget is done with it (or has
        // opened a dialog that waits for the operator).
        if (!watched->isWindowType()) break;
        QString nome = QStringLiteral("click");
        if (event->type() == QEvent::KeyPress) {
            const auto *tecla = static_cast<QKeyEvent *>(event);
            if (tecla->isAutoRepeat() || modificador(tecla->key())) break;
            nome = QKeySequence(tecla->key()).toString();
        }
        QTimer::singleShot(0, this, [this, nome] { saida_(QStringLiteral("K"), QString(), nome); });
        break;
    }
    case QEvent::Show:
    case QEvent::Hide:
    case QEvent::Move:
    case QEvent::Resize: {
        auto *widget = qobject_cast<QWidget *>(watched);
        if (!widget) break;
        QWidget *janela = widget->window();
        if (widget == janela && event->type() == QEvent::Hide) {
            if (!textoDoAviso(janela).isNull()) saida_(QStringLiteral("N"), idDa(janela), QString());
        } else if (widget == janela || qobject_cast<QAbstractButton *>(widget)) {
            // Layouts move the buttons after the window's own events: where
            // they are is told once they are placed, and a notice after its
            // buttons, so that both are there when a replay reads it.
            agenda(janela, widget == janela && event->type() == QEvent::Show);
        }
        break;
    }
    default:
        break;
    }
    return false;
}

void RegistroDeEventos::agenda(QWidget *janela, bool aoMostrar)
{
    if (aoMostrar) mostradas_.insert(janela);
    if (agendadas_.contains(janela)) return;
    agendadas_.insert(janela);
    QTimer::singleShot(0, this, [this, janela, vigia = QPointer<QWidget>(janela)] {
        agendadas_.remove(janela);
        const bool mostrada = mostradas_.remove(janela);
        if (!vigia || !vigia->isVisible()) return;
        botoes(vigia);
        const QString texto = textoDoAviso(vigia);
        if (mostrada && !texto.isNull()) saida_(QStringLiteral("N"), idDa(vigia), texto.simplified());
    });
}

void RegistroDeEventos::botoes(QWidget *janela)
{
    const QString id = idDa(janela);
    for (QAbstractButton *botao : janela->findChildren<QAbstractButton *>()) {
        QString legenda = botao->text();
        legenda.remove(QLatin1Char('&'));
        legenda = legenda.simplified();
        if (legenda.isEmpty() || !botao->isVisibleTo(janela) || botao->window() != janela) continue;
        const QPoint canto = botao->mapTo(janela, QPoint(0, 0));
        saida_(QStringLiteral("B"), id,
               QStringLiteral("%1 %2 %3 %4 %5")
                   .arg(canto.x())
                   .arg(canto.y())
                   .arg(botao->width())
                   .arg(botao->height())
                   .arg(legenda));
    }
}

} // namespace rastro::station
