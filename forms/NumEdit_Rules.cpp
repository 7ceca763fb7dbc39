/*
 * Works out what one typed character does to a number's text without touching a widget. The caller
 * passes text, caret and selection, and gets back the text and caret to set first and the
 * character still to insert, or a refusal. The sign rule reads the number through numEditValue to
 * know which way to flip.
 */
#include "forms/NumEdit_Rules.h"

namespace rastro::forms {

namespace {
const QChar kMinus(u'-');

bool isDigit(QChar c) { return c >= u'0' && c <= u'9'; }
bool isClipboardKey(QChar c) { return c == QChar(3) || c == QChar(22) || c == QChar(24); }
} // namespace

double numEditValue(const QString &text, QChar decimalSeparator)
{
    // The leading 0 makes an empty text readable and, with a comma separator, turns ",5" into 0.5.
    QString collected = QStringLiteral("0");
    bool separatorSeen = false;
    for (QChar c : text) {
        if (isDigit(c)) {
            collected += c;
        } else if (c == decimalSeparator && !separatorSeen) {
            collected += u'.';
            separatorSeen = true;
        }
    }
    double value = collected.toDouble();
    if (collected.size() > 1 && text.startsWith(kMinus)) value = -value;
    return value;
}

QString numEditFixed(double value, int decimals, QChar decimalSeparator)
{
    // -0.004 with 2 decimals gives "-0.00" here; nothing is left once zeros and point are removed,
    // so the sign goes.
    QString s = QString::number(value, 'f', decimals);
    // A value that rounds to zero is written without a sign.
    if (s.startsWith(u'-') && s.mid(1).remove(u'0').remove(u'.').isEmpty()) s.remove(0, 1);
    s.replace(u'.', decimalSeparator);
    return s;
}

NumEditKey numEditTypeChar(const NumEditState &state, QChar key, int decimals, QChar decimalSeparator)
{
    NumEditKey r;
    r.text = state.text;
    r.caret = state.caret;
    const bool wholeSelected = state.selLength > 0 && state.selLength == state.text.size();
    auto refuse = [&r] {
        r.beep = true;
        r.swallow = true;
        return r;
    };

    if (key == u',' || key == u'.') key = decimalSeparator;
    r.key = key;

    const bool allowed = isDigit(key) || key == decimalSeparator || key == kMinus || key == QChar(8)
                         || isClipboardKey(key);
    if (!allowed) return refuse();
    // A key typed in front of the minus sign would push the sign inside the number; only another
    // minus may act there.
    if (key != kMinus && state.text.startsWith(kMinus) && state.caret == 0 && state.selLength == 0) return refuse();
    if (key == decimalSeparator && decimals == 0) return refuse();

    if (key == kMinus) {
        if (wholeSelected || state.text.isEmpty()) return r;
        r.swallow = true;
        // The caret keeps its place among the digits: "12" with caret 1 becomes "-12" with caret
        // 2. A zero value changes nothing, and the key is still swallowed.
        const double value = numEditValue(state.text, decimalSeparator);
        if (value > 0) {
            r.text = kMinus + state.text;
            r.caret = state.caret + 1;
            r.changed = true;
        } else if (value < 0) {
            r.text = state.text.mid(1);
            r.caret = qMax(0, state.caret - 1);
            r.changed = true;
        }
        return r;
    }

    if (key == decimalSeparator) {
        if (wholeSelected) return r;
        const qsizetype at = state.text.indexOf(decimalSeparator);
        if (at >= 0) {
            r.swallow = true;
            r.caret = int(at) + 1;
            r.changed = true;
            return r;
        }
        // Digits after the caret become decimals, so the surplus is cut first: with 2 decimals,
        // "12345" and caret 1 leave "123", and the inserted separator then makes "1,23".
        if (state.text.size() - state.caret > decimals) {
            r.text = state.text.left(state.caret + decimals);
            r.changed = true;
        }
        return r;
    }

    // The decimal part is full: a character typed inside it replaces the
    // last decimal; at the end nothing more fits.
    if (key != QChar(8) && state.selLength == 0) {
        // With 2 decimals, a 9 typed right after the comma of "1,23" first cuts the text to "1,2",
        // then makes it "1,92".
        const qsizetype at = state.text.indexOf(decimalSeparator);
        if (at >= 0 && state.caret > at && state.text.size() - at - 1 >= decimals) {
            if (state.caret >= state.text.size()) return refuse();
            r.text = state.text.left(state.text.size() - 1);
            r.changed = true;
        }
    }
    return r;
}

} // namespace rastro::forms
