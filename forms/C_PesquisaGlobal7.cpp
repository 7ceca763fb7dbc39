/*
 * Runs a modal lookup: a statement is read in full into a grid, and one value of the accepted row
 * goes back to the caller. Open turns the caller's text into the lines of SQL and reads them; a
 * search or a title click then edits those same lines and reads again, so SQL holds the filter and
 * the order between steps. The base dialog has the search controls, the Enter handling and
 * readResult, while the derived one owns the grid and Resultado. A derived constructor must create
 * its grid before it calls attachGrid.
 */
#include "forms/C_PesquisaGlobal7.h"

#include "data/U_Global_Library.h"
#include "forms/C_Global_Form7.h"
#include "forms/MostraErro.h"

#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QShowEvent>
#include <QStyle>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace rastro::forms {

TF_PesquisaGlobal7 *F_PesquisaGlobal7 = nullptr;

namespace {
// The busy pointer while rows are read.
struct BusyCursor {
    BusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { QApplication::restoreOverrideCursor(); }
    // Qt keeps override cursors on a stack, so a copy would restore the pointer once more than it
    // was set.
    BusyCursor(const BusyCursor &) = delete;
    BusyCursor &operator=(const BusyCursor &) = delete;
};
} // namespace

// ---------------------------------------------------------------- shared

PesquisaDialog::PesquisaDialog(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Pesquisa "));
}

// Search, OK and cancel end in the virtual handlers whether they come from a button or a menu, so
// a derived dialog changes them by overriding and not by rewiring. B_LocalizaClick is pure virtual
// in this class; the lambdas call it later, once the derived object exists.
void PesquisaDialog::buildSearchControls(QVBoxLayout *layout)
{
    ToolBar1 = new QFrame(this);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    auto *strip = new QHBoxLayout(ToolBar1);
    strip->setContentsMargins(4, 2, 4, 2);
    strip->setSpacing(2);
    auto tool = [&](const char *name, const QString &caption, QStyle::StandardPixmap icon) {
        auto *b = new QToolButton(ToolBar1);
        b->setObjectName(QLatin1String(name));
        b->setText(caption);
        b->setIcon(style()->standardIcon(icon));
        b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        b->setAutoRaise(true);
        // A click leaves the keyboard focus in the search box or the grid, so Enter keeps the
        // meaning it had there.
        b->setFocusPolicy(Qt::NoFocus);
        QFont bold = b->font();
        bold.setBold(true);
        b->setFont(bold);
        strip->addWidget(b);
        return b;
    };
    B_OK = tool("B_OK", QStringLiteral("&OK"), QStyle::SP_DialogOkButton);
    B_Cancela = tool("B_Cancela", QStringLiteral("&Cancela"), QStyle::SP_DialogCancelButton);
    B_Localiza = tool("B_Localiza", QStringLiteral("&Localizar"), QStyle::SP_FileDialogContentsView);
    B_Localiza->setToolTip(QStringLiteral("Localiza um registro"));
    // The search box starts empty and textChanged fires only on a change, so the matching state is
    // set by hand.
    B_Localiza->setEnabled(false);
    B_Tabela = tool("B_Tabela", QStringLiteral("&Tabela"), QStyle::SP_FileDialogDetailedView);
    B_Tabela->hide();
    strip->addStretch();
    layout->addWidget(ToolBar1);

    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Raised);
    auto *panel = new QHBoxLayout(Panel1);
    auto *fields = new QVBoxLayout;
    auto *lbl = new QLabel(QStringLiteral("Pesquisar"), Panel1);
    Word_Search = new QLineEdit(Panel1);
    Word_Search->setObjectName(QStringLiteral("Word_Search"));
    lbl->setBuddy(Word_Search);
    fields->addWidget(lbl);
    fields->addWidget(Word_Search);
    auto *choices = new QHBoxLayout;
    ComboBox1 = new QComboBox(Panel1);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    ComboBox2 = new QComboBox(Panel1);
    ComboBox2->setObjectName(QStringLiteral("ComboBox2"));
    // Open picks an operator by its place in this list, while the filter line is built from its
    // text.
    ComboBox2->addItems(operadoresPesquisa());
    choices->addWidget(ComboBox1, 2);
    choices->addWidget(ComboBox2, 1);
    fields->addLayout(choices);
    panel->addLayout(fields, 1);

    auto *caseBox = new QGroupBox(Panel1);
    auto *cases = new QVBoxLayout(caseBox);
    cases->setContentsMargins(6, 2, 6, 2);
    RadioMaiuscula = new QRadioButton(QStringLiteral("&Maiúsculas"), caseBox);
    RadioMaiuscula->setObjectName(QStringLiteral("RadioMaiuscula"));
    // Radio buttons with the same parent exclude each other, so from here on one case option is
    // set.
    RadioMaiuscula->setChecked(true);
    RadioMinuscula = new QRadioButton(QStringLiteral("Mi&núsculas"), caseBox);
    RadioMinuscula->setObjectName(QStringLiteral("RadioMinuscula"));
    RadioIdentico = new QRadioButton(QStringLiteral("&Idêntico"), caseBox);
    RadioIdentico->setObjectName(QStringLiteral("RadioIdentico"));
    cases->addWidget(RadioMaiuscula);
    cases->addWidget(RadioMinuscula);
    cases->addWidget(RadioIdentico);
    panel->addWidget(caseBox);
    layout->addWidget(Panel1);

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    Localizar1 = PopupMenu1->addAction(QStringLiteral("&Localizar"));
    Localizar1->setShortcut(QKeySequence(Qt::Key_F3));
    PopupMenu1->addSeparator();
    // Enter is dispatched by previewKey (the search box keeps its own Enter),
    // so OK shows its key in the menu without owning it as a shortcut.
    OK1 = PopupMenu1->addAction(QStringLiteral("OK"));
    OK1->setShortcut(QKeySequence(Qt::Key_Return));
    Cancela1 = PopupMenu1->addAction(QStringLiteral("Cancela"));
    Cancela1->setShortcut(QKeySequence(Qt::Key_Escape));
    // Adding the actions to the dialog makes F3 and Esc work while the menu is closed. Disabling
    // Localizar1 therefore turns F3 off as well.
    addActions({Localizar1, Cancela1});
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &at) { PopupMenu1->popup(mapToGlobal(at)); });

    PopupMenuWord = new QMenu(Word_Search);
    LocalizarWord = PopupMenuWord->addAction(QStringLiteral("Localizar"));
    // Only a hint in the menu: the action belongs to the popup and is not added to the dialog, and
    // Enter in the search box is handled by previewKey.
    LocalizarWord->setShortcut(QKeySequence(Qt::Key_Return));
    Word_Search->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(Word_Search, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &at) { PopupMenuWord->popup(Word_Search->mapToGlobal(at)); });

    connect(Localizar1, &QAction::triggered, this, [this] { B_LocalizaClick(false); });
    connect(LocalizarWord, &QAction::triggered, this, [this] { B_LocalizaClick(false); });
    connect(OK1, &QAction::triggered, this, [this] { B_OKClick(); });
    connect(Cancela1, &QAction::triggered, this, [this] { B_CancelaClick(); });
    connect(B_OK, &QToolButton::clicked, this, [this] { B_OKClick(); });
    connect(B_Cancela, &QToolButton::clicked, this, [this] { B_CancelaClick(); });
    connect(B_Localiza, &QToolButton::clicked, this, [this] { B_LocalizaClick(false); });
    // Only the button follows the text. F3 and Enter call the search directly, so they also run
    // with an empty box.
    connect(Word_Search, &QLineEdit::textChanged, this,
            [this](const QString &text) { B_Localiza->setEnabled(!text.isEmpty()); });
}

void PesquisaDialog::attachGrid(QAbstractItemView *grid)
{
    grid->setContextMenuPolicy(Qt::CustomContextMenu);
    // A scroll area reports this position in viewport coordinates, so the viewport does the
    // mapping; mapping from the grid itself would be off by the height of the header.
    connect(grid, &QWidget::customContextMenuRequested, this,
            [this, grid](const QPoint &at) { PopupMenu1->popup(grid->viewport()->mapToGlobal(at)); });
    new KeyPreviewFilter(this, [this](QWidget *r, QKeyEvent *e) { return previewKey(r, e); });
}

// Reports true when it has dealt with the key; the keypad's Enter counts like Return. From the
// search box it passes fromEnter as true, which lets the search move the focus to the grid, so
// that a second Enter accepts the row.
bool PesquisaDialog::previewKey(QWidget *receiver, QKeyEvent *event)
{
    if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter) return false;
    if (receiver == Word_Search) B_LocalizaClick(true);
    else B_OKClick();
    return true;
}

QString PesquisaDialog::currentFilterLine() const
{
    // The third button needs no test: with the other two off, it is the one that is on.
    const CaseOption option = RadioMaiuscula->isChecked()   ? CaseOption::Maiusculas
                              : RadioMinuscula->isChecked() ? CaseOption::Minusculas
                                                            : CaseOption::Identico;
    return filterLine(ComboBox1->currentText(), option, ComboBox2->currentText(), Word_Search->text());
}

void PesquisaDialog::B_OKClick()
{
    accept();
}

void PesquisaDialog::B_CancelaClick()
{
    reject();
}

// Each way out calls endChange once, so the model is not left in the middle of a change. The error
// is passed on because the callers differ: Open in the plain lookup lets it out, while the search
// and sort handlers show it and keep the dialog open.
void PesquisaDialog::readResult(TDataSetModel &model)
{
    BusyCursor busy;
    model.beginChange();
    try {
        // Joining with newlines keeps the last word of one line apart from the first word of the
        // next.
        db::Query q(data::DBXConnection(), SQL.join(u'\n'));
        q.open();
        model.dataSet().loadFrom(q);
    } catch (...) {
        // No rows until a later reading succeeds; the columns stay, so a
        // title can still be clicked.
        model.dataSet().clearRows();
        model.endChange();
        throw;
    }
    model.endChange();
}

// ---------------------------------------------------------------- global

TF_PesquisaGlobal7::TF_PesquisaGlobal7(QWidget *parent) : PesquisaDialog(parent)
{
    setObjectName(QStringLiteral("F_PesquisaGlobal7"));
    resize(640, 440);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    buildSearchControls(layout);

    DBGrid1 = new QTableView(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid1->verticalHeader()->setDefaultSectionSize(DBGrid1->fontMetrics().height() + 6);
    DBGrid1->verticalHeader()->hide();
    DBGrid1->horizontalHeader()->setSectionsClickable(true);
    DBGrid1->horizontalHeader()->setHighlightSections(false);
    DBGrid1->horizontalHeader()->setStretchLastSection(true);
    DBGrid1->setTabKeyNavigation(false);
    // The model works on Resultado itself, so code that replaces the rows has to do it between
    // beginChange and endChange.
    model_ = new TDataSetModel(Resultado, this);
    DBGrid1->setModel(model_);
    layout->addWidget(DBGrid1, 1);

    connect(DBGrid1->horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this](int column) { DBGrid1TitleClick(column); });
    connect(DBGrid1, &QAbstractItemView::doubleClicked, this, [this] { B_OKClick(); });
    attachGrid(DBGrid1);
}

// When there are rows but no current cell, row 0 stands in, so accepting still yields a row.
int TF_PesquisaGlobal7::currentRow() const
{
    if (Resultado.IsEmpty()) return -1;
    const QModelIndex current = DBGrid1->currentIndex();
    return current.isValid() ? current.row() : 0;
}

// Called before a new statement and on the way out, so the dialog, which is reused, keeps no rows
// from an earlier lookup.
void TF_PesquisaGlobal7::closeResult()
{
    model_->beginChange();
    Resultado.clear();
    model_->endChange();
}

void TF_PesquisaGlobal7::reread()
{
    readResult(*model_);
    // Hiding belongs to the grid position and not to the field, so it is set for each column after
    // a reading. That also shows a column again when a new statement puts another field where
    // ROWID was.
    for (int i = 0; i < Resultado.FieldCount(); ++i)
        DBGrid1->setColumnHidden(i, Resultado.Fields(i).FieldName.toUpper() == QLatin1String("ROWID"));
    // The first row becomes current, so OK straight after a reading takes it.
    if (!Resultado.IsEmpty()) DBGrid1->setCurrentIndex(model_->index(0, 0));
}

// Whatever depends on Style is set again on each call, because the dialog may have served another
// style before. The search text and the case choice are not reset and stay as last used. By the
// time exec() returns, searches and sorts may have replaced the rows read here.
QVariant TF_PesquisaGlobal7::Open(const QString &sql, int ResultField, int DefaultField, int DefaultOperator,
                                  pgStyle Style, const QString &OrderField)
{
    closeResult();
    SQL = statementLines(sql, OrderField);
    reread();

    if (Style == pgWordSearch) {
        B_Localiza->show();
        Panel1->show();
        Localizar1->setEnabled(true);
        ComboBox1->clear();
        ComboBox1->addItems(Resultado.fieldNames());
        // Chosen while ROWID is still listed, because DefaultField counts it. With the columns
        // ROWID, CODE, NAME and DefaultField 3, index 2 is NAME; when ROWID is then removed, the
        // box keeps NAME selected, now at index 1.
        ComboBox1->setCurrentIndex(DefaultField - 1);
        for (int i = ComboBox1->count() - 1; i >= 0; --i) {
            if (ComboBox1->itemText(i).toUpper() == QLatin1String("ROWID")) {
                ComboBox1->removeItem(i);
                break;
            }
        }
        ComboBox2->setCurrentIndex(DefaultOperator - 1);
        // showEvent reads this to place the focus, so it has to be set before exec().
        WordSearch = true;
    } else {
        B_Localiza->hide();
        Panel1->hide();
        // Without this, F3 would still search with the values of the hidden panel.
        Localizar1->setEnabled(false);
        WordSearch = false;
    }

    QVariant result;
    if (exec() == QDialog::Accepted) {
        const int row = currentRow();
        // Checked only on acceptance, so a cancel returns null whatever ResultField is. The rows
        // are dropped before the throw, as on the normal way out.
        if (ResultField < 1 || ResultField > Resultado.FieldCount()) {
            closeResult();
            throw db::DbError(QStringLiteral("Field index out of range: %1").arg(ResultField).toStdString());
        }
        // Positions count from 1 and fields from 0, so ResultField 2 reads field 1. Accepting
        // without rows leaves the value null, just as a cancel does.
        if (row >= 0) result = Resultado.value(row, ResultField - 1);
    }
    closeResult();
    return result;
}

void TF_PesquisaGlobal7::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Restored from minimised (a spontaneous show): the focus stays where
    // the operator left it.
    if (event->spontaneous()) return;
    if (WordSearch) {
        Word_Search->setFocus();
        // Text left from an earlier lookup is selected, so typing replaces it.
        Word_Search->selectAll();
    } else {
        DBGrid1->setFocus();
    }
}

// The filter goes into SQL itself, where a later title click finds it. A single hit is accepted at
// once and ends the dialog; after an error the dialog stays open without rows.
void TF_PesquisaGlobal7::B_LocalizaClick(bool fromEnter)
{
    putFilter(SQL, currentFilterLine());
    try {
        reread();
    } catch (const std::exception &e) {
        MostraErro(this, e);
        return;
    }
    if (Resultado.RecordCount() == 1) {
        B_OKClick();
        return;
    }
    // After Enter the grid takes the focus, ready for the next Enter to accept; the button and F3
    // leave the focus where it was.
    if (fromEnter && isVisible()) DBGrid1->setFocus();
}

// Unlike a search, a sort does not accept the row when there is just one.
void TF_PesquisaGlobal7::DBGrid1TitleClick(int column)
{
    if (column < 0 || column >= Resultado.FieldCount()) return;
    putOrder(SQL, Resultado.Fields(column).FieldName);
    try {
        reread();
    } catch (const std::exception &e) {
        MostraErro(this, e);
    }
}

} // namespace rastro::forms
