#pragma once
// A drop-down of codes, each with a tick. The field shows the ticked codes
// joined with commas. Space ticks the entry under the cursor of the open
// list; a click on an entry ticks it and leaves the list open. Enter and
// F1-F12 are left to the screen. While it has the focus the field is red
// with white text, so the operator sees at once that it takes the keys.

#include <QComboBox>

namespace rastro::forms {

class TCheckListComboBox : public QComboBox {
    Q_OBJECT
    Q_PROPERTY(int dropDownRows READ dropDownRows WRITE setDropDownRows)

public:
    explicit TCheckListComboBox(QWidget *parent = nullptr);

    // Items and ticks; count() and itemText() are the combo's.
    void clear();
    void addItem(const QString &text);
    bool isChecked(int index) const;
    void setChecked(int index, bool checked);
    void uncheckAll();
    void checkAll();
    QStringList checkedItems() const;

    // The ticked items joined with "," in list order.
    QString text() const;
    // Ticks exactly the items named among the comma-separated codes (codes
    // not in the list are ignored) and shows codes as given.
    void setText(const QString &codes);
    // What the closed field shows.
    QString displayText() const { return shown_; }

    int dropDownRows() const { return maxVisibleItems(); }
    void setDropDownRows(int rows) { setMaxVisibleItems(rows); }

    bool isDroppedDown() const;

signals:
    // A tick was set or removed.
    void ticksChanged();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void toggle(int index);
    void showTicks();

    QString shown_;
};

} // namespace rastro::forms
