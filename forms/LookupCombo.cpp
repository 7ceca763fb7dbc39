/*
 * A drop-down list over a client-side result, where item r is row r of data_, so the current index
 * alone gives the key and the other fields. Changes of index end in noteChoice, which compares the
 * key with the last one reported and signals only a real difference; filling_ holds this back
 * while the items are rebuilt. Typed characters collect in search_ and pick the first entry
 * starting with them. The event filter gives the open list the same keyboard rules and takes over
 * the highlighted entry when it closes, unless it was cancelled.
 */
#include "forms/LookupCombo.h"

#include "platform/host/formats.h"

#include <QAbstractItemView>
#include <QCoreApplication>
#include <QItemSelectionModel>
#include <QKeyEvent>

namespace rastro::forms {

namespace {
bool isNumber(const QVariant &v)
{
    switch (v.metaType().id()) {
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Float:
    case QMetaType::Double: return true;
    default: return false;
    }
}

// long double holds every 64-bit integer and every double exactly, so one
// comparison serves all widths.
long double asNumber(const QVariant &v)
{
    // Unsigned and floating values are read separately: toLongLong() would turn a large unsigned
    // value negative and drop a fraction.
    switch (v.metaType().id()) {
    case QMetaType::UInt:
    case QMetaType::ULong:
    case QMetaType::ULongLong: return static_cast<long double>(v.toULongLong());
    case QMetaType::Float:
    case QMetaType::Double: return static_cast<long double>(v.toDouble());
    default: return static_cast<long double>(v.toLongLong());
    }
}

bool isArrow(int key)
{
    return key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Up || key == Qt::Key_Down;
}
} // namespace

// Width does not matter for numbers, so an int 5 equals a 64-bit 5, but a number never equals a
// text: 5 and "5" differ. Two nulls are equal, which lets noteChoice see "still nothing chosen" as
// no change.
bool sameFieldValue(const QVariant &a, const QVariant &b)
{
    const bool aNull = a.isNull() || !a.isValid();
    const bool bNull = b.isNull() || !b.isValid();
    if (aNull || bNull) return aNull && bNull;
    const bool aNumber = isNumber(a);
    if (aNumber != isNumber(b)) return false;
    if (aNumber) return asNumber(a) == asNumber(b);
    if (a.metaType() != b.metaType()) return false;
    return a == b;
}

bool isScreenKey(int key)
{
    return key == Qt::Key_Return || key == Qt::Key_Enter || (key >= Qt::Key_F1 && key <= Qt::Key_F12);
}

// A null QChar means the key is not for searching. Letters and digits come from the key code,
// already in upper case; other characters come from the event's text, so a space counts, while
// Backspace (8) and Delete (0x7f) do not.
QChar searchChar(const QKeyEvent *event)
{
    if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return QChar();
    const int key = event->key();
    if ((key >= Qt::Key_A && key <= Qt::Key_Z) || (key >= Qt::Key_0 && key <= Qt::Key_9)) return QChar(key);
    const QString text = event->text();
    if (text.isEmpty()) return QChar();
    const QChar c = text.at(0);
    if (c.unicode() < 32 || c.unicode() == 0x7f) return QChar();
    return c.isLetter() ? c.toUpper() : c;
}

TDBLookupComboBox::TDBLookupComboBox(QWidget *parent) : QComboBox(parent)
{
    setEditable(false);
    // Installed after the popup's own filters, so these run first and the
    // screen keys never reach them.
    view()->installEventFilter(this);
    view()->parentWidget()->installEventFilter(this);
    connect(this, &QComboBox::currentIndexChanged, this, [this] {
        if (!filling_) noteChoice();
    });
}

void TDBLookupComboBox::setListField(const QString &name)
{
    // Checked before listField_ is changed, so an unknown field throws and leaves the list as it
    // was. With no fields loaded yet, the name is taken unchecked.
    if (data_.FieldCount() > 0) columnOf(name);
    listField_ = name;
    if (data_.FieldCount() > 0) {
        const int row = currentIndex();
        fillItems();
        filling_ = true;
        setCurrentIndex(row);
        filling_ = false;
    }
}

int TDBLookupComboBox::columnOf(const QString &field) const
{
    const int i = data_.indexOf(field);
    if (i < 0) throw db::DbError(QStringLiteral("Field '%1' not found").arg(field).toStdString());
    return i;
}

// The first match wins when values repeat. A null is never looked for, even if some row holds one.
int TDBLookupComboBox::rowOf(int column, const QVariant &value) const
{
    if (column < 0 || value.isNull() || !value.isValid()) return -1;
    for (int r = 0; r < data_.RecordCount(); ++r)
        if (sameFieldValue(data_.value(r, column), value)) return r;
    return -1;
}

void TDBLookupComboBox::fillItems()
{
    filling_ = true;
    QComboBox::clear();
    const int list = data_.indexOf(listField_);
    for (int r = 0; r < data_.RecordCount(); ++r) addItem(host::valueText(data_.value(r, list)));
    // Qt chooses the first item of a list that was empty; the caller decides.
    setCurrentIndex(-1);
    // Ends the hold on signals, so a caller that sets the index afterwards has to raise filling_
    // again.
    filling_ = false;
}

void TDBLookupComboBox::loadFrom(db::Query &q)
{
    TDataSet fresh;
    fresh.loadFrom(q);
    loadFrom(std::move(fresh));
}

void TDBLookupComboBox::loadFrom(TDataSet fresh)
{
    // The results are not used. Both calls come before data_ is touched, so if either throws, the
    // old rows and choice remain.
    fresh.FieldByName(keyField_);
    fresh.FieldByName(listField_);

    // Has to be read before data_ is replaced, since keyValue looks in the current rows.
    const QVariant kept = keyValue();
    data_ = std::move(fresh);
    fillItems();
    filling_ = true;
    setCurrentIndex(rowOf(data_.indexOf(keyField_), kept));
    filling_ = false;
    // Reports the net effect only: key 7 moving from row 2 to row 4 gives no signal, while its
    // disappearance gives one.
    noteChoice();
}

void TDBLookupComboBox::clearRows()
{
    data_.clearRows();
    fillItems();
    noteChoice();
}

QVariant TDBLookupComboBox::keyValue() const
{
    const int row = currentIndex();
    const int key = data_.indexOf(keyField_);
    if (row < 0 || row >= data_.RecordCount() || key < 0) return {};
    return data_.value(row, key);
}

QString TDBLookupComboBox::text() const
{
    return currentIndex() < 0 ? QString() : itemText(currentIndex());
}

void TDBLookupComboBox::setKeyValue(const QVariant &key)
{
    choose(rowOf(data_.indexOf(keyField_), key));
}

void TDBLookupComboBox::clearChoice()
{
    choose(-1);
}

// With no row chosen the result is null even for an unknown field; with one chosen, an unknown
// field throws.
QVariant TDBLookupComboBox::fieldValue(const QString &field) const
{
    const int row = currentIndex();
    if (row < 0 || row >= data_.RecordCount()) return {};
    return data_.value(row, columnOf(field));
}

// On failure the present choice is kept. A null value is never found.
bool TDBLookupComboBox::locate(const QString &field, const QVariant &value)
{
    if (data_.FieldCount() == 0) return false;
    const int row = rowOf(columnOf(field), value);
    if (row < 0) return false;
    choose(row);
    return true;
}

void TDBLookupComboBox::choose(int row)
{
    setCurrentIndex(row);
    // The open list's highlight must follow, or closing it would adopt the entry highlighted
    // before and undo this choice.
    if (isDroppedDown()) view()->setCurrentIndex(row < 0 ? QModelIndex() : model()->index(row, modelColumn()));
}

void TDBLookupComboBox::noteChoice()
{
    const QVariant key = keyValue();
    if (sameFieldValue(key, lastKey_)) return;
    // Stored before the signal, so a handler that comes back here with the same key does not
    // signal again.
    lastKey_ = key;
    emit choiceChanged();
}

bool TDBLookupComboBox::isDroppedDown() const
{
    const QWidget *popup = view()->parentWidget();
    return popup && popup->isVisible();
}

void TDBLookupComboBox::closeUp()
{
    hidePopup();
}

void TDBLookupComboBox::showPopup()
{
    cancelled_ = false;
    QComboBox::showPopup();
}

void TDBLookupComboBox::hidePopup()
{
    // Done while the popup is still visible. The Hide event caused by the next call adopts again,
    // but by then the row is already current and nothing changes.
    if (isDroppedDown()) adoptEntryUnderCursor();
    QComboBox::hidePopup();
    search_.clear();
}

void TDBLookupComboBox::adoptEntryUnderCursor()
{
    if (cancelled_) return;
    // The highlighted entry: the view also keeps an unhighlighted current
    // row when the list opens without a choice.
    const QModelIndex under = view()->currentIndex();
    if (!under.isValid() || !view()->selectionModel()->isSelected(under)) return;
    if (under.row() != currentIndex()) setCurrentIndex(under.row());
}

void TDBLookupComboBox::typeAhead(QChar c)
{
    search_ += c;
    for (int r = 0; r < count(); ++r) {
        if (itemText(r).startsWith(search_, Qt::CaseInsensitive)) {
            choose(r);
            return;
        }
    }
}

void TDBLookupComboBox::keyPressEvent(QKeyEvent *event)
{
    const int key = event->key();
    if (isScreenKey(key)) {
        // An ignored key event goes on to the parent widget, which is how the screen receives
        // these keys.
        event->ignore();
        return;
    }
    if (isArrow(key)) {
        search_.clear();
        QComboBox::keyPressEvent(event);
        return;
    }
    const QChar c = searchChar(event);
    if (c.isNull()) {
        QComboBox::keyPressEvent(event);
        return;
    }
    typeAhead(c);
    event->accept();
}

void TDBLookupComboBox::focusInEvent(QFocusEvent *event)
{
    search_.clear();
    QComboBox::focusInEvent(event);
}

bool TDBLookupComboBox::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == view()->parentWidget() && event->type() == QEvent::Hide) {
        // The drop-down can close without hidePopup (the window loses the
        // focus, the popup is closed from outside).
        adoptEntryUnderCursor();
        search_.clear();
        return false;
    }
    if (watched != view()) return QComboBox::eventFilter(watched, event);

    if (event->type() == QEvent::ShortcutOverride) {
        auto *ke = static_cast<QKeyEvent *>(event);
        if (isScreenKey(ke->key())) {
            // Wanted as a key press, not as the popup's accept.
            ke->accept();
            return true;
        }
        // Noted already here, since the list may close before a key press arrives, and closing
        // would then adopt the highlighted entry.
        if (ke->matches(QKeySequence::Cancel)) cancelled_ = true;
        return false;
    }
    if (event->type() != QEvent::KeyPress) return false;
    auto *ke = static_cast<QKeyEvent *>(event);
    const int key = ke->key();
    if (isScreenKey(key)) {
        // Closing first adopts the highlighted entry, so the screen handles the key with the new
        // choice in place.
        closeUp();
        // The key then reaches the field as it would with the list closed,
        // and from there the screen.
        QKeyEvent copy(QEvent::KeyPress, key, ke->modifiers(), ke->text(), ke->isAutoRepeat(), ke->count());
        QCoreApplication::sendEvent(this, &copy);
        return true;
    }
    if (ke->matches(QKeySequence::Cancel)) {
        cancelled_ = true;
        return false;
    }
    if (isArrow(key)) {
        search_.clear();
        // The view moves the highlight itself; the choice follows when the list closes.
        return false;
    }
    const QChar c = searchChar(ke);
    if (c.isNull()) return false;
    typeAhead(c);
    // Consumed, so that the view's own keyboard search does not run as well and move the highlight
    // elsewhere.
    return true;
}

} // namespace rastro::forms
