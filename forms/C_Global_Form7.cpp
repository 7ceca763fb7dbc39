/*
 * Builds the common screen, a fixed tool strip above a body area, and gives it a first look at key
 * presses. An event filter on the window and its descendants hands a press to previewKey, which
 * runs FormKeyDown and then FormKeyPress and lets the key go on, swallows it or sends a
 * replacement to the same widget. The base FormKeyPress turns Enter into a move to the next field,
 * or to the next column in a grid.
 */
#include "forms/C_Global_Form7.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QChildEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace rastro::forms {

// ---------------------------------------------------------------- preview

KeyPreviewFilter::KeyPreviewFilter(QWidget *window, Handler handler)
    : QObject(window), window_(window), handler_(std::move(handler))
{
    watch(window);
}

void KeyPreviewFilter::watch(QObject *object)
{
    // The filter is itself a child of the window, so the walk over the children meets it and must
    // step over it.
    if (object == this) return;
    // Qt keeps one installation per filter and object, so reaching an object twice does not make
    // it report its events twice.
    object->installEventFilter(this);
    for (QObject *child : object->children()) watch(child);
}

void KeyPreviewFilter::deliver(QWidget *receiver, QKeyEvent *event)
{
    // sendEvent returns only after the receiver has handled the key, so the flag covers the whole
    // delivery. Without it the replacement key would come back through eventFilter and be
    // previewed again.
    delivering_ = true;
    QCoreApplication::sendEvent(receiver, event);
    delivering_ = false;
}

bool KeyPreviewFilter::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::ChildAdded) {
        // The child may still be under construction, which is enough for installing a filter.
        // Children it gains later arrive through its own ChildAdded events.
        watch(static_cast<QChildEvent *>(event)->child());
        return false;
    }
    if (event->type() != QEvent::KeyPress || delivering_) return false;
    auto *w = qobject_cast<QWidget *>(watched);
    if (!w || w->window() != window_) return false;
    // A key the focused control ignored travels up to its parents; it was
    // seen already.
    QWidget *focus = window_->focusWidget();
    if (focus && focus != w && w->isAncestorOf(focus)) return false;
    return handler_(w, static_cast<QKeyEvent *>(event));
}

QChar keyChar(const QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return QChar(13);
    case Qt::Key_Backspace:
        return QChar(8);
    case Qt::Key_Escape:
        return QChar(27);
    // Tab and Delete can carry a text of their own, so they are ruled out by key code before the
    // text is read.
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Delete:
        return QChar();
    default:
        break;
    }
    const QString text = event->text();
    if (text.isEmpty() || text.at(0) == QChar(0x7f)) return QChar();
    return text.at(0);
}

namespace {
// The way back from keyChar, for a replaced character. The three control characters get their
// named keys and the others below 32 no known key; 'a' (97) becomes 65, which is Qt::Key_A.
int keyForChar(QChar c)
{
    switch (c.unicode()) {
    case 13: return Qt::Key_Return;
    case 8: return Qt::Key_Backspace;
    case 27: return Qt::Key_Escape;
    default: break;
    }
    if (c.unicode() < 32) return Qt::Key_unknown;
    // Latin-1 keys carry their upper-case code.
    return c.toUpper().unicode();
}
} // namespace

// ---------------------------------------------------------------- screen

TCF_Global_Form7::TCF_Global_Form7(QWidget *parent) : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint)
{
    setWindowTitle(QStringLiteral("<Inserir um Título>"));
    QFont f(QStringLiteral("MS Sans Serif"));
    f.setPointSize(8);
    setFont(f);
    QPalette pal = palette();
    pal.setColor(QPalette::WindowText, Qt::black);
    setPalette(pal);

    auto white = [](QWidget *w) {
        QPalette p = w->palette();
        p.setColor(QPalette::Window, Qt::white);
        p.setColor(QPalette::Button, Qt::white);
        w->setPalette(p);
        w->setAutoFillBackground(true);
    };

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    Panel_ToolBar = new QFrame(this);
    Panel_ToolBar->setObjectName(QStringLiteral("Panel_ToolBar"));
    Panel_ToolBar->setFrameShape(QFrame::NoFrame);
    Panel_ToolBar->setFixedHeight(37);
    white(Panel_ToolBar);
    auto *strip = new QVBoxLayout(Panel_ToolBar);
    strip->setContentsMargins(0, 0, 0, 0);
    strip->setSpacing(0);

    Panel_TopToolBar = new QFrame(Panel_ToolBar);
    Panel_TopToolBar->setObjectName(QStringLiteral("Panel_TopToolBar"));
    Panel_TopToolBar->setFixedHeight(5);
    white(Panel_TopToolBar);
    strip->addWidget(Panel_TopToolBar);

    ToolBar1 = new QFrame(Panel_ToolBar);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    ToolBar1->setFixedHeight(30);
    white(ToolBar1);
    strip->addWidget(ToolBar1);

    Template_Separator1 = new QFrame(ToolBar1);
    Template_Separator1->setObjectName(QStringLiteral("Template_Separator1"));
    Template_Separator1->setGeometry(0, 2, 4, 26);
    Panel_Separator_1 = new QFrame(ToolBar1);
    Panel_Separator_1->setObjectName(QStringLiteral("Panel_Separator_1"));
    Panel_Separator_1->setGeometry(4, 2, 1, 26);
    white(Panel_Separator_1);

    Bevel_Panel = new QFrame(Panel_ToolBar);
    Bevel_Panel->setObjectName(QStringLiteral("Bevel_Panel"));
    Bevel_Panel->setFrameShape(QFrame::HLine);
    Bevel_Panel->setFrameShadow(QFrame::Sunken);
    // 5 + 30 + 2: the strip keeps its 37 px.
    Bevel_Panel->setFixedHeight(2);
    strip->addWidget(Bevel_Panel);

    layout->addWidget(Panel_ToolBar);
    body_ = new QWidget(this);
    body_->setObjectName(QStringLiteral("Body"));
    layout->addWidget(body_, 1);

    // The strip and the body exist by now, so the filter's first walk reaches them.
    keyPreview_ = new KeyPreviewFilter(this, [this](QWidget *r, QKeyEvent *e) { return previewKey(r, e); });
}

QToolButton *TCF_Global_Form7::AddToolButton(const QString &objectName, const QString &caption, const QString &hint)
{
    auto *b = new QToolButton(ToolBar1);
    b->setObjectName(objectName);
    b->setText(caption);
    b->setToolTip(hint);
    b->setFixedSize(70, 26);
    // Tool-strip buttons are clicked, never tabbed to.
    b->setFocusPolicy(Qt::NoFocus);
    b->move(ToolBarEnd(), 2);
    return b;
}

int TCF_Global_Form7::ToolBarEnd() const
{
    // Tests isHidden and not isVisible, because before the screen is shown no control is visible
    // yet. right() is the last pixel inside: a control at x 4 with width 1 gives 4, so the next
    // free x is 5.
    int x = 0;
    for (QObject *child : ToolBar1->children())
        if (auto *w = qobject_cast<QWidget *>(child); w && !w->isHidden()) x = qMax(x, w->geometry().right() + 1);
    return x;
}

void TCF_Global_Form7::SetFlagField(TDataSet &DataSet, const QStringList &Field, TProviderFlags Flags)
{
    // The qualifier picks the free function; a plain call would find this member and recurse
    // without end.
    forms::SetFlagField(DataSet, Field, Flags);
}

void TCF_Global_Form7::SetFlagKey(TDataSet &DataSet, const QStringList &Keys)
{
    forms::SetFlagKey(DataSet, Keys);
}

bool TCF_Global_Form7::previewKey(QWidget *receiver, QKeyEvent *event)
{
    if (!KeyPreview) return false;
    int key = event->key();
    FormKeyDown(this, key, event->modifiers());
    const QChar typed = keyChar(event);
    // A key without a character ends here, and FormKeyPress does not run for it. Of the changes
    // FormKeyDown can make to key, only zero has an effect.
    if (typed.isNull()) return key == 0;
    QChar ch = typed;
    FormKeyPress(this, ch);
    if (ch.isNull()) return true;
    if (ch != typed) {
        // If a descendant turns '.' into ',', the receiver gets a new press for ',' and the true
        // returned below stops the original, so one character is typed and not two.
        QKeyEvent changed(QEvent::KeyPress, keyForChar(ch), event->modifiers(), QString(ch));
        keyPreview_->deliver(receiver, &changed);
        return true;
    }
    return false;
}

void TCF_Global_Form7::FormKeyDown(QObject *, int &, Qt::KeyboardModifiers) {}

void TCF_Global_Form7::keyPressEvent(QKeyEvent *event)
{
    // Comes after the preview, so FormKeyDown has had its chance to act on Esc.
    if (event->matches(QKeySequence::Cancel)) {
        event->ignore();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TCF_Global_Form7::FormKeyPress(QObject *, QChar &Key)
{
    if (Key != QChar(13)) return;
    if (auto *grid = qobject_cast<QTableView *>(focusWidget())) {
        // The grid keeps the Enter: only its selected column moves on.
        QAbstractItemModel *model = grid->model();
        if (!model || model->rowCount() == 0 || model->columnCount() == 0) return;
        const QModelIndex current = grid->currentIndex();
        const int row = current.isValid() ? current.row() : 0;
        const int column = current.isValid() ? current.column() : 0;
        // Wraps within the same row: with three columns, 0 goes to 1, 1 to 2 and 2 back to 0. A
        // grid without a current cell counts as being at row 0, column 0.
        const int next = column >= model->columnCount() - 1 ? 0 : column + 1;
        grid->setCurrentIndex(model->index(row, next));
        return;
    }
    // The null char makes previewKey swallow the Enter, so it cannot also press a button of the
    // dialog.
    Key = QChar();
    focusNextPrevChild(true);
}

} // namespace rastro::forms
