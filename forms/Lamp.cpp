/*
 * Paints a circle coloured by one flag, repainting only when the flag changes.
 */
#include "forms/Lamp.h"

#include <QPainter>

namespace rastro::forms {

TComLed::TComLed(QWidget *parent) : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
}

void TComLed::setLit(bool lit)
{
    if (lit_ == lit) return;
    lit_ = lit;
    update();
}

void TComLed::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The margin leaves room for the outline: 18 by 18 gives a side of 16, starting at 1.
    const int side = qMin(width(), height()) - 2;
    const QRectF r((width() - side) / 2.0, (height() - side) / 2.0, side, side);
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(lit_ ? litColor() : darkColor());
    p.drawEllipse(r);
}

} // namespace rastro::forms
