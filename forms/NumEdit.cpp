/*
 * Keeps plain editable text in a line edit as the one source of the number: Value reads the text,
 * SetValue writes it, and the formatted look is only painted while the field lacks the focus. A
 * key press passes through keyChar, then OnKeyPress, then numEditTypeChar, whose text and caret
 * are applied before the character itself is inserted. Entering the field rewrites the text with
 * the set decimals and selects it; leaving checks the range and may take the focus back.
 */
#include "forms/NumEdit.h"

#include "forms/C_Global_Form7.h"
#include "forms/NumEdit_Rules.h"
#include "forms/U_Aviso.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QLocale>
#include <QMetaMethod>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>

namespace rastro::forms {

namespace {
Qt::Alignment toQt(TAlignment a)
{
    switch (a) {
    case taLeftJustify: return Qt::AlignLeft;
    case taCenter: return Qt::AlignHCenter;
    case taRightJustify: break;
    }
    return Qt::AlignRight;
}

// Focus that moves because a window or a popup came and went is no
// entering or leaving of the field.
bool windowOnly(Qt::FocusReason reason)
{
    return reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason;
}
} // namespace

TNumEdit::TNumEdit(QWidget *parent) : QLineEdit(parent)
{
    setAlignment(toQt(alignment_) | Qt::AlignVCenter);
}

QChar TNumEdit::decimalSeparator() const
{
    const QString p = QLocale().decimalPoint();
    return p.isEmpty() ? QChar(u'.') : p.at(0);
}

void TNumEdit::SetAlignment(TAlignment a)
{
    alignment_ = a;
    setAlignment(toQt(a) | Qt::AlignVCenter);
    if (hasFocus()) selectAll();
    update();
}

// Value is read before decimals_ changes and written back with the new count, so the number is
// rounded for good: 12.34 set to 1 decimal becomes 12.3, and going back to 2 gives 12.30.
void TNumEdit::SetDecimals(int d)
{
    const double v = Value();
    decimals_ = qBound(0, d, 255);
    SetValue(v);
}

void TNumEdit::SetShowSeparator(bool on)
{
    showSeparator_ = on;
    update();
}

double TNumEdit::Value() const
{
    return numEditValue(text(), decimalSeparator());
}

void TNumEdit::SetValue(double v)
{
    setText(numEditFixed(v, decimals_, decimalSeparator()));
    if (hasFocus()) selectAll();
    update();
}

QString TNumEdit::DisplayText() const
{
    // Rounded as the fixed text would be, so no "-0" shows.
    const double shown = numEditValue(numEditFixed(Value(), decimals_, u'.'), u'.');
    QLocale locale;
    locale.setNumberOptions(showSeparator_ ? QLocale::DefaultNumberOptions : QLocale::OmitGroupSeparator);
    return locale.toString(shown, 'f', decimals_);
}

bool TNumEdit::fits(const QString &candidate) const
{
    QStyleOptionFrame opt;
    initStyleOption(&opt);
    const QRect r = style()->subElementRect(QStyle::SE_LineEditContents, &opt, this).marginsRemoved(textMargins());
    // QLineEdit keeps 2 px free on either side of its text.
    return fontMetrics().horizontalAdvance(candidate) <= r.width() - 4;
}

void TNumEdit::keyPressEvent(QKeyEvent *event)
{
    QChar ch = keyChar(event);
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
        // Cleared so that these keys reach QLineEdit untouched, past OnKeyPress and the typing
        // rules.
        ch = QChar();
        break;
    case Qt::Key_C:
    case Qt::Key_V:
    case Qt::Key_X:
        // These are the characters by which numEditTypeChar knows the clipboard keys.
        if (event->modifiers() & Qt::ControlModifier)
            ch = QChar(event->key() == Qt::Key_C ? 3 : event->key() == Qt::Key_V ? 22 : 24);
        break;
    default:
        break;
    }
    if (ch.isNull()) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    event->accept();
    if (OnKeyPress) {
        OnKeyPress(this, ch);
        if (ch.isNull()) return;
    }
    NumEditState state;
    state.text = text();
    state.caret = hasSelectedText() ? selectionStart() : cursorPosition();
    state.selLength = hasSelectedText() ? int(selectedText().size()) : 0;
    const NumEditKey k = numEditTypeChar(state, ch, decimals_, decimalSeparator());
    if (k.beep) SystemBeep();
    // Comes before the swallow test, because a sign change or a jump to the separator alters text
    // or caret and still swallows the key.
    if (k.changed) {
        setText(k.text);
        setCursorPosition(k.caret);
    }
    if (k.swallow) return;
    switch (k.key.unicode()) {
    case 8: backspace(); return;
    case 3: copy(); return;
    case 22: paste(); return;
    case 24: cut(); return;
    default: break;
    }
    // The field does not scroll: typing stops when the text fills it.
    QString after = text();
    // The text as it would be after the key, with a selection replaced, is measured before the key
    // is inserted.
    if (hasSelectedText()) after.replace(selectionStart(), selectedText().size(), k.key);
    else after.insert(cursorPosition(), k.key);
    if (!fits(after)) return;
    insert(QString(k.key));
}

void TNumEdit::focusInEvent(QFocusEvent *event)
{
    QLineEdit::focusInEvent(event);
    if (windowOnly(event->reason())) return;
    // When the range check takes the focus back, the text stays as the operator typed it.
    if (!refocusing_) setText(numEditFixed(Value(), decimals_, decimalSeparator()));
    selectAll();
    // The press that gave the focus reaches mousePressEvent after this and would drop the
    // selection there; the flag makes that one press select all again.
    selectOnClick_ = event->reason() == Qt::MouseFocusReason;
}

void TNumEdit::mousePressEvent(QMouseEvent *event)
{
    QLineEdit::mousePressEvent(event);
    if (selectOnClick_) selectAll();
    selectOnClick_ = false;
}

void TNumEdit::focusOutEvent(QFocusEvent *event)
{
    QLineEdit::focusOutEvent(event);
    // Losing the focus changes no text, only the painting, which now shows DisplayText.
    update();
    // A hidden field cannot keep the focus.
    if (windowOnly(event->reason()) || refocusing_ || !isVisible()) return;
    const double v = Value();
    // With a range of 1 to 10, a value of 10 may leave; 12 goes on to the refusal below.
    if ((MinValue == 0 && MaxValue == 0) || (v >= MinValue && v <= MaxValue)) return;
    static const QMetaMethod outOfRange = QMetaMethod::fromSignal(&TNumEdit::OnOutOfRange);
    if (isSignalConnected(outOfRange)) emit OnOutOfRange(this);
    else SystemBeep();
    // Take the focus back at once: the operator cannot leave the value.
    refocusing_ = true;
    // Focus events run inside this call; refocusing_ keeps them from rewriting the text or
    // checking the range again.
    setFocus(Qt::OtherFocusReason);
    refocusing_ = false;
    selectAll();
}

void TNumEdit::paintEvent(QPaintEvent *event)
{
    if (hasFocus()) {
        QLineEdit::paintEvent(event);
        return;
    }
    QPainter p(this);
    QStyleOptionFrame opt;
    initStyleOption(&opt);
    style()->drawPrimitive(QStyle::PE_PanelLineEdit, &opt, &p, this);
    QRect r = style()->subElementRect(QStyle::SE_LineEditContents, &opt, this).marginsRemoved(textMargins());
    r.adjust(2, 0, -2, 0);
    p.setFont(font());
    p.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::Text));
    p.drawText(r, int(toQt(alignment_) | Qt::AlignVCenter), DisplayText());
}

} // namespace rastro::forms
