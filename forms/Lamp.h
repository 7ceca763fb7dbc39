#pragma once
// A small round lamp: green while lit, dark otherwise. The station shows
// with it whether a reader's port is open.

#include <QWidget>

namespace rastro::forms {

class TComLed : public QWidget {
    Q_OBJECT

public:
    explicit TComLed(QWidget *parent = nullptr);

    void setLit(bool lit);
    bool isLit() const { return lit_; }

    QSize sizeHint() const override { return {18, 18}; }

    static QColor litColor() { return QColor(0, 220, 0); }
    static QColor darkColor() { return QColor(0, 64, 0); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    bool lit_ = false;
};

} // namespace rastro::forms
