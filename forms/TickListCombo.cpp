/*
 * Keeps each entry's tick in the item model under the check-state role, and the closed field's
 * text in shown_, which paintEvent draws instead of the current entry. Ticks change through
 * setChecked, which refreshes shown_ and signals; setText afterwards overrides shown_ with the
 * codes it was given. While the list is open, keys and clicks go to its view, so the event filter
 * turns them into ticks, or closes the list and hands screen keys to the combo, which ignores them
 * so that they climb to its parent.
 */
#include "forms/TickListCombo.h"

#include "forms/LookupCombo.h"

#include <QAbstractItemView>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QProxyStyle>
#include <QStandardItemModel>
#include <QStyledItemDelegate>
#include <QStylePainter>

namespace rastro::forms {

namespace {
// Styles that open a combo's list as a menu size it to every entry; the tick
// list shows dropDownRows rows and scrolls.
class ScrollingListStyle : public QProxyStyle {
public:
    int styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                  QStyleHintReturn *returned) const override
    {
        if (hint == SH_ComboBox_Popup) return 0;
        return QProxyStyle::styleHint(hint, option, widget, returned);
    }
};
} // namespace

TCheckListComboBox::TCheckListComboBox(QWidget *parent) : QComboBox(parent)
{
    setEditable(false);
    auto *style = new ScrollingListStyle;
    // setStyle takes no ownership, so the combo, as parent, frees the style.
    style->setParent(this);
    setStyle(style);
    setMaxVisibleItems(6);
    // The combo's own delegate draws a tick only beside the current entry;
    // this one draws each entry's own.
    view()->setItemDelegate(new QStyledItemDelegate(view()));
    // Keys arrive at the view but mouse events at its viewport, so both are watched.
    view()->installEventFilter(this);
    view()->viewport()->installEventFilter(this);
}

void TCheckListComboBox::clear()
{
    QComboBox::clear();
    showTicks();
}

void TCheckListComboBox::addItem(const QString &text)
{
    QComboBox::addItem(text);
    QStandardItem *item = qobject_cast<QStandardItemModel *>(model())->item(count() - 1);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
    // The delegate draws a tick box only where a check state is set, so an unticked entry needs
    // one too.
    item->setCheckState(Qt::Unchecked);
}

bool TCheckListComboBox::isChecked(int index) const
{
    return itemData(index, Qt::CheckStateRole).toInt() == Qt::Checked;
}

void TCheckListComboBox::setChecked(int index, bool checked)
{
    // An unchanged tick returns early, so ticksChanged means a real change.
    if (index < 0 || index >= count() || isChecked(index) == checked) return;
    setItemData(index, checked ? Qt::Checked : Qt::Unchecked, Qt::CheckStateRole);
    showTicks();
    emit ticksChanged();
}

void TCheckListComboBox::uncheckAll()
{
    for (int i = 0; i < count(); ++i) setChecked(i, false);
    // Needed even when no tick changed: after setText("Z") with no Z in the list, each setChecked
    // returns early and shown_ would stay "Z".
    showTicks();
}

void TCheckListComboBox::checkAll()
{
    for (int i = 0; i < count(); ++i) setChecked(i, true);
    showTicks();
}

QStringList TCheckListComboBox::checkedItems() const
{
    QStringList out;
    for (int i = 0; i < count(); ++i)
        if (isChecked(i)) out << itemText(i);
    return out;
}

QString TCheckListComboBox::text() const
{
    return checkedItems().join(u',');
}

void TCheckListComboBox::setText(const QString &codes)
{
    QStringList wanted;
    for (const QString &c : codes.split(u',')) wanted << c.trimmed();
    // Each change here rewrites shown_, so the given codes are stored after the loop. With A but
    // not Z in the list, "A, Z" ticks A and shows "A, Z", while text() gives "A".
    for (int i = 0; i < count(); ++i) setChecked(i, wanted.contains(itemText(i)));
    shown_ = codes;
    update();
}

void TCheckListComboBox::toggle(int index)
{
    setChecked(index, !isChecked(index));
}

void TCheckListComboBox::showTicks()
{
    shown_ = text();
    update();
}

bool TCheckListComboBox::isDroppedDown() const
{
    const QWidget *popup = view()->parentWidget();
    return popup && popup->isVisible();
}

void TCheckListComboBox::keyPressEvent(QKeyEvent *event)
{
    if (isScreenKey(event->key())) {
        event->ignore();
        return;
    }
    QComboBox::keyPressEvent(event);
}

void TCheckListComboBox::focusInEvent(QFocusEvent *event)
{
    QComboBox::focusInEvent(event);
    update();
}

void TCheckListComboBox::focusOutEvent(QFocusEvent *event)
{
    QComboBox::focusOutEvent(event);
    update();
}

void TCheckListComboBox::paintEvent(QPaintEvent *)
{
    QStylePainter p(this);
    QStyleOptionComboBox opt;
    initStyleOption(&opt);
    opt.currentText = shown_;
    opt.currentIcon = QIcon();
    if (!hasFocus()) {
        p.drawComplexControl(QStyle::CC_ComboBox, opt);
        p.drawControl(QStyle::CE_ComboBoxLabel, opt);
        return;
    }
    // Painted here rather than through the palette: the screen repaints its
    // fields' palettes between steps, and the focus colour must survive.
    p.fillRect(rect(), Qt::red);
    const QRect arrow = style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxArrow, this);
    QStyleOption arrowOpt = opt;
    arrowOpt.rect = arrow;
    // Both roles are white, so the arrow is too, whichever of them the style draws it with.
    arrowOpt.palette.setColor(QPalette::ButtonText, Qt::white);
    arrowOpt.palette.setColor(QPalette::WindowText, Qt::white);
    p.drawPrimitive(QStyle::PE_IndicatorArrowDown, arrowOpt);
    const QRect label = style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, this);
    p.setPen(Qt::white);
    p.drawText(label.adjusted(2, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
               fontMetrics().elidedText(shown_, Qt::ElideRight, label.width() - 2));
}

bool TCheckListComboBox::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == view()->viewport() && event->type() == QEvent::MouseButtonRelease) {
        // A click ticks the entry and keeps the list open for the next one.
        const QModelIndex at = view()->indexAt(static_cast<QMouseEvent *>(event)->position().toPoint());
        if (at.isValid()) toggle(at.row());
        // Consumed even outside an entry; passed on, a release on an entry would make the combo
        // choose it and close the list.
        return true;
    }
    if (watched != view()) return QComboBox::eventFilter(watched, event);

    if (event->type() == QEvent::ShortcutOverride) {
        auto *ke = static_cast<QKeyEvent *>(event);
        if (isScreenKey(ke->key()) || ke->key() == Qt::Key_Space) {
            // Accepting the override makes Qt deliver the key as the key press handled below
            // instead of firing a shortcut bound to it.
            ke->accept();
            return true;
        }
        return false;
    }
    if (event->type() != QEvent::KeyPress) return false;
    auto *ke = static_cast<QKeyEvent *>(event);
    if (ke->key() == Qt::Key_Space) {
        // The cursor's row in the open list, which can differ from the combo's currentIndex()
        // until an entry is chosen.
        const QModelIndex current = view()->currentIndex();
        if (current.isValid()) toggle(current.row());
        return true;
    }
    if (isScreenKey(ke->key())) {
        // The list is closed first, so the screen acts on the key with the drop-down gone.
        hidePopup();
        QKeyEvent copy(QEvent::KeyPress, ke->key(), ke->modifiers(), ke->text(), ke->isAutoRepeat(), ke->count());
        QCoreApplication::sendEvent(this, &copy);
        return true;
    }
    return false;
}

} // namespace rastro::forms
