#pragma once
// The numeric field's rules on plain text, caret and selection: reading the
// number, writing it, and what one typed character does.

#include <QChar>
#include <QString>

namespace rastro::forms {

// Every digit and the first decimal separator, after a leading 0, read as a
// number; negative when more than that 0 was collected and the text starts
// with a minus sign. "1.234,56" (comma decimal) is 1234.56, "-" and "" are 0.
double numEditValue(const QString &text, QChar decimalSeparator);

// The value in fixed notation with the given decimals, no thousands
// separators, with the given decimal separator.
QString numEditFixed(double value, int decimals, QChar decimalSeparator);

struct NumEditState {
    QString text;
    int caret = 0;          // the caret, or the start of the selection
    int selLength = 0;
};

struct NumEditKey {
    bool beep = false;      // refused: beep and swallow
    bool swallow = false;   // the character goes no further
    bool changed = false;   // text and caret set before the character is typed
    QString text;
    int caret = 0;
    QChar key;              // the character to type when not swallowed
};

// Backspace (8) and the clipboard keys Ctrl+C, Ctrl+V, Ctrl+X (3, 22, 24)
// are characters here, as the field receives them.
NumEditKey numEditTypeChar(const NumEditState &state, QChar key, int decimals, QChar decimalSeparator);

} // namespace rastro::forms
