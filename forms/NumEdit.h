#pragma once
// The numeric input field: digits, one decimal separator and a sign, a
// limit on decimals, the value drawn formatted while the field is not
// focused, and a range the operator cannot leave.

#include <QLineEdit>

#include <functional>

namespace rastro::forms {

enum TAlignment { taLeftJustify, taRightJustify, taCenter };

class TNumEdit : public QLineEdit {
    Q_OBJECT

public:
    explicit TNumEdit(QWidget *parent = nullptr);

    TAlignment Alignment() const { return alignment_; }
    void SetAlignment(TAlignment a);
    int Decimals() const { return decimals_; }
    void SetDecimals(int d);
    bool ShowSeparator() const { return showSeparator_; }
    void SetShowSeparator(bool on);
    // Worked out from the text on every read.
    double Value() const;
    void SetValue(double v);

    // Inclusive bounds; both 0 means no range.
    double MaxValue = 0;
    double MinValue = 0;

    // The field's own key-press event, run before its typing rules; it may
    // change the character or swallow it (null).
    std::function<void(QObject *Sender, QChar &Key)> OnKeyPress;

    // What the field shows while it does not have the focus.
    QString DisplayText() const;

signals:
    // The value left the range on leaving the field; without a receiver the
    // field beeps instead.
    void OnOutOfRange(QObject *Sender);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QChar decimalSeparator() const;
    bool fits(const QString &text) const;

    TAlignment alignment_ = taRightJustify;
    int decimals_ = 2;
    bool showSeparator_ = true;
    bool refocusing_ = false;
    bool selectOnClick_ = false;
};

} // namespace rastro::forms
