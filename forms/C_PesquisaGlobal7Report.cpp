/*
 * Runs a modal search described by parametrosPesquisa and returns a list of texts, from one picked
 * row or from the ticked ones. Open reads the bare statement, ties its fields to a fixed set of
 * grid columns through binding and calls exec(); showing the dialog starts the first search. A
 * search rebuilds SQL from the parameters, adds the filter and the activity line, and reads
 * Resultado anew. Ticks live in the SEL field of Resultado, which the grid model, the tick buttons
 * and Open share. The parameters serve one Open and are then reset, so a caller has to fill them
 * before each call.
 */
#include "forms/C_PesquisaGlobal7Report.h"

#include "forms/MostraErro.h"
#include "platform/host/formats.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QMessageBox>
#include <QShowEvent>
#include <QStyle>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace rastro::forms {

TF_PesquisaGlobal7Report *F_PesquisaGlobal7Report = nullptr;

namespace {
// Compared with item texts turned to capitals, so it must stay in capitals itself.
const QString kSel = QStringLiteral("SEL");
const QColor kFocusedRow(10, 36, 106);
} // namespace

// ---------------------------------------------------------------- grid

ReportGridModel::ReportGridModel(TDataSet &dataSet, QObject *parent) : TDataSetModel(dataSet, parent)
{
    // -1 marks a grid column without a field, which is the state of them all until Open binds a
    // statement.
    std::fill(std::begin(binding), std::end(binding), -1);
}

// For use after values are written straight into the data set, which the view cannot notice by
// itself. dataChanged keeps the current row and the scroll position, where a model reset would
// lose them. Without rows there is no last row to name, so nothing is sent.
void ReportGridModel::rowsChanged()
{
    if (dataSet().RecordCount() > 0)
        emit dataChanged(index(0, 0), index(dataSet().RecordCount() - 1, kColumns - 1));
}

int ReportGridModel::rowCount(const QModelIndex &parent) const
{
    return TDataSetModel::rowCount(parent);
}

// The count is fixed whatever the statement returns; Open hides the columns left over.
int ReportGridModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : kColumns;
}

QVariant ReportGridModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid()) return {};
    const int field = binding[index.column()];
    // The colour is settled before the binding is looked at, so a row turns red across its whole
    // width, cells without a field included. Any activity value other than 1 counts as inactive.
    if (role == Qt::ForegroundRole) {
        if (activityField >= 0 && host::valueText(dataSet().value(index.row(), activityField)) != QLatin1String("1"))
            return QColor(Qt::red);
        return QColor(Qt::black);
    }
    if (field < 0) return {};
    const QVariant v = dataSet().value(index.row(), field);
    // The tick column gives a check state and no text; otherwise the 1 or 0 would be drawn beside
    // the box.
    if (index.column() == grdColunSelecionado && tickColumn) {
        if (role == Qt::CheckStateRole) return host::valueText(v) == QLatin1String("1") ? Qt::Checked : Qt::Unchecked;
        return {};
    }
    if (role == Qt::DisplayRole) return host::valueText(v);
    return {};
}

// Takes a change of the check box and refuses other edits. The tick is stored as 1 or 0 in the
// data set, where Open later looks for it. NoEditTriggers on the grid does not prevent this,
// because Qt's item delegate toggles a check box without opening an editor.
bool ReportGridModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || index.column() != grdColunSelecionado || !tickColumn || role != Qt::CheckStateRole)
        return false;
    const int field = binding[grdColunSelecionado];
    if (field < 0) return false;
    dataSet().setValue(index.row(), field, value.value<Qt::CheckState>() == Qt::Checked ? 1 : 0);
    emit dataChanged(index, index);
    return true;
}

Qt::ItemFlags ReportGridModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (index.column() == grdColunSelecionado && tickColumn) f |= Qt::ItemIsUserCheckable;
    return f;
}

QVariant ReportGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= kColumns) return {};
    if (role == Qt::FontRole) {
        QFont bold;
        bold.setBold(true);
        return bold;
    }
    if (role != Qt::DisplayRole) return {};
    if (section == grdColunSelecionado && tickColumn) return QString();
    const int field = binding[section];
    // The upper bound matters while Open reads a new statement: binding still belongs to the
    // previous one then. A column bound to field 5 has no name when the new result has 3 fields.
    return field >= 0 && field < dataSet().FieldCount() ? dataSet().Fields(field).FieldName : QString();
}

// ---------------------------------------------------------------- dialog

TF_PesquisaGlobal7Report::TF_PesquisaGlobal7Report(QWidget *parent) : PesquisaDialog(parent)
{
    setObjectName(QStringLiteral("F_PesquisaGlobal7Report"));
    resize(680, 460);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    buildSearchControls(layout);

    pnlAtivo = new QFrame(this);
    pnlAtivo->setObjectName(QStringLiteral("pnlAtivo"));
    auto *ativo = new QHBoxLayout(pnlAtivo);
    ativo->setContentsMargins(6, 2, 6, 2);
    chkAtivos = new QCheckBox(QStringLiteral("Ativos"), pnlAtivo);
    chkAtivos->setObjectName(QStringLiteral("chkAtivos"));
    chkAtivos->setChecked(true);
    chkInativos = new QCheckBox(QStringLiteral("Inativos"), pnlAtivo);
    chkInativos->setObjectName(QStringLiteral("chkInativos"));
    ativo->addWidget(chkAtivos);
    ativo->addWidget(chkInativos);
    ativo->addStretch();
    layout->addWidget(pnlAtivo);

    cxGrid1 = new QFrame(this);
    cxGrid1->setObjectName(QStringLiteral("cxGrid1"));
    auto *gridLayout = new QVBoxLayout(cxGrid1);
    gridLayout->setContentsMargins(0, 0, 0, 0);
    cxGrid1DBTableView1 = new QTableView(cxGrid1);
    cxGrid1DBTableView1->setObjectName(QStringLiteral("cxGrid1DBTableView1"));
    cxGrid1DBTableView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    cxGrid1DBTableView1->setSelectionBehavior(QAbstractItemView::SelectRows);
    cxGrid1DBTableView1->setSelectionMode(QAbstractItemView::SingleSelection);
    cxGrid1DBTableView1->verticalHeader()->hide();
    cxGrid1DBTableView1->verticalHeader()->setDefaultSectionSize(cxGrid1DBTableView1->fontMetrics().height() + 6);
    cxGrid1DBTableView1->setTabKeyNavigation(false);
    // The focused row: white on dark blue, whether or not the grid has the focus.
    QPalette pal = cxGrid1DBTableView1->palette();
    for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive}) {
        pal.setColor(g, QPalette::Highlight, kFocusedRow);
        pal.setColor(g, QPalette::HighlightedText, Qt::white);
    }
    cxGrid1DBTableView1->setPalette(pal);
    gridModel = new ReportGridModel(Resultado, this);
    cxGrid1DBTableView1->setModel(gridModel);
    // Row colours do not depend on this column, since the model takes them from activityField.
    cxGrid1DBTableView1->setColumnHidden(ReportGridModel::grdAtivo, true);
    gridLayout->addWidget(cxGrid1DBTableView1);
    layout->addWidget(cxGrid1, 1);

    pnlMultiplasSelecao = new QFrame(this);
    pnlMultiplasSelecao->setObjectName(QStringLiteral("pnlMultiplasSelecao"));
    auto *multi = new QHBoxLayout(pnlMultiplasSelecao);
    multi->setContentsMargins(4, 2, 4, 2);
    auto tickButton = [&](const char *name, const QString &hint, QStyle::StandardPixmap icon) {
        auto *b = new QToolButton(pnlMultiplasSelecao);
        b->setObjectName(QLatin1String(name));
        b->setToolTip(hint);
        b->setIcon(style()->standardIcon(icon));
        b->setFocusPolicy(Qt::NoFocus);
        multi->addWidget(b);
        return b;
    };
    b_SelecionarTodos = tickButton("b_SelecionarTodos", QStringLiteral("Selecionar Todos"), QStyle::SP_DialogApplyButton);
    b_DesmarcarTodos = tickButton("b_DesmarcarTodos", QStringLiteral("Desmarcar Todos"), QStyle::SP_DialogDiscardButton);
    b_InverterSelecao = tickButton("b_InverterSelecao", QStringLiteral("Inverter Seleção"), QStyle::SP_BrowserReload);
    multi->addStretch();
    layout->addWidget(pnlMultiplasSelecao);

    // clicked is not emitted by setChecked, so resetting the boxes in showEvent does not start a
    // search of its own.
    connect(chkAtivos, &QCheckBox::clicked, this, [this] { chkAtivosClick(); });
    connect(chkInativos, &QCheckBox::clicked, this, [this] { chkInativosClick(); });
    connect(b_SelecionarTodos, &QToolButton::clicked, this, [this] { b_SelecionarTodosClick(); });
    connect(b_DesmarcarTodos, &QToolButton::clicked, this, [this] { b_DesmarcarTodosClick(); });
    connect(b_InverterSelecao, &QToolButton::clicked, this, [this] { b_InverterSelecaoClick(); });
    connect(cxGrid1DBTableView1, &QAbstractItemView::doubleClicked, this, [this] { cxGrid1DBTableView1DblClick(); });
    attachGrid(cxGrid1DBTableView1);

    InicializaParametros();
}

// Assigning a fresh value drops the options of the last caller in one step, members added later
// included.
void TF_PesquisaGlobal7Report::InicializaParametros()
{
    parametrosPesquisa = TParametrosPesquisa();
}

int TF_PesquisaGlobal7Report::currentRow() const
{
    if (Resultado.IsEmpty()) return -1;
    const QModelIndex current = cxGrid1DBTableView1->currentIndex();
    return current.isValid() ? current.row() : 0;
}

void TF_PesquisaGlobal7Report::read()
{
    readResult(*gridModel);
    // Outside tick mode Open places the fields from grid column 1 on, so the current cell goes
    // there and not to the unbound column 0.
    if (Resultado.RecordCount() > 0)
        cxGrid1DBTableView1->setCurrentIndex(gridModel->index(0, parametrosPesquisa.utilizaMultiplasSelecao ? 0 : 1));
}

void TF_PesquisaGlobal7Report::closeResult()
{
    gridModel->beginChange();
    Resultado.clear();
    gridModel->endChange();
}

// Starting from the parameters drops what the last search added. Without that, B_LocalizaClick
// would append one more activity line each time.
void TF_PesquisaGlobal7Report::AbreConsultaBase()
{
    SQL = reportStatementLines(parametrosPesquisa.Sql);
    read();
}

// A cancel returns no list, while accepting with no row to return gives an empty one. Unlike the
// plain lookup, this Open lets no std::exception out to the caller.
std::optional<QStringList> TF_PesquisaGlobal7Report::Open()
{
    std::optional<QStringList> chosen;
    try {
        const bool multi = parametrosPesquisa.utilizaMultiplasSelecao;
        pnlMultiplasSelecao->setVisible(multi);
        cxGrid1DBTableView1->setColumnHidden(ReportGridModel::grdColunSelecionado, !multi);
        gridModel->tickColumn = multi;

        // The word ATIVO anywhere (INATIVO too) means an activity column of
        // that name.
        QString &ativo = parametrosPesquisa.nomeCampoAtivo;
        // ativo refers to the parameter itself, so a name filled in here also reaches the activity
        // line of the later searches.
        if (ativo.isEmpty() && parametrosPesquisa.Sql.toUpper().contains(QLatin1String("ATIVO")))
            ativo = QStringLiteral("ATIVO");
        pnlAtivo->setVisible(!ativo.isEmpty());
        // Cleared before the reading, because an index from the previous statement could point at
        // another field and colour the rows by it.
        gridModel->activityField = -1;

        closeResult();
        AbreConsultaBase();

        Panel1->show();
        B_Localiza->show();
        Localizar1->setEnabled(true);
        WordSearch = true;

        const QStringList names = Resultado.fieldNames();
        ComboBox1->clear();
        ComboBox1->addItems(names);
        // binding decides what cells and titles show, so it is replaced inside a model change. The
        // throw in the loop has to end that change first.
        gridModel->beginChange();
        std::fill(std::begin(gridModel->binding), std::end(gridModel->binding), -1);
        if (!ativo.isEmpty()) {
            gridModel->binding[ReportGridModel::grdAtivo] = Resultado.indexOf(ativo);
            gridModel->activityField = Resultado.indexOf(ativo);
        }
        for (int i = 0; i < names.size(); ++i) {
            // In tick mode field 0, which has to be SEL, lands on grid column 0. Otherwise the
            // fields move up by one and column 0 stays unbound: COD and NOME go to columns 1 and
            // 2.
            const int place = multi ? i : i + 1;
            if (place >= ReportGridModel::kColumns) {
                gridModel->endChange();
                throw std::runtime_error(
                    QStringLiteral("A pesquisa tem %1 colunas; a grade comporta %2")
                        .arg(names.size())
                        .arg(multi ? ReportGridModel::kColumns : ReportGridModel::kColumns - 1)
                        .toStdString());
            }
            gridModel->binding[place] = i;
        }
        gridModel->endChange();
        for (int i = ComboBox1->count() - 1; i >= 0; --i) {
            // Only the item is turned to capitals, so a name given by the caller has to be in
            // capitals to match.
            if (ComboBox1->itemText(i).toUpper() == ativo) {
                ComboBox1->removeItem(i);
                break;
            }
        }

        // Counted after the activity column has left the list but while SEL is still in it.
        // Without ticks, COD, NOME, ATIVO give 2, so columns 1 and 2 show and 3 to 9 are hidden.
        // With ticks, SEL, COD, NOME, ATIVO give 3, and again 3 to 9 are hidden. As this goes by
        // number and not by name, it fits a statement whose activity column comes last.
        const int used = ComboBox1->count();
        for (int place = 1; place <= 9; ++place)
            cxGrid1DBTableView1->setColumnHidden(place, place >= (multi ? used : used + 1));
        QHeaderView *header = cxGrid1DBTableView1->horizontalHeader();
        // Up to three columns share the full width; more are sized to their contents and can be
        // dragged.
        if (used > 3) {
            header->setSectionResizeMode(QHeaderView::Interactive);
            cxGrid1DBTableView1->resizeColumnsToContents();
        } else {
            header->setSectionResizeMode(QHeaderView::Stretch);
        }
        if (multi) {
            header->setSectionResizeMode(ReportGridModel::grdColunSelecionado, QHeaderView::ResizeToContents);
            for (int i = ComboBox1->count() - 1; i >= 0; --i) {
                // Removed only now, since the count above had to include it; the operator is not
                // offered SEL as a search column.
                if (ComboBox1->itemText(i).toUpper() == kSel) {
                    ComboBox1->removeItem(i);
                    break;
                }
            }
        }
        // Applied after the removals, so unlike in the plain lookup the position counts neither
        // SEL nor the activity column. With SEL, COD, NOME, ATIVO in tick mode, 2 becomes index 1,
        // which is NOME. Text that is not a number converts to 0, and index -1 leaves the box
        // without a choice.
        ComboBox1->setCurrentIndex(parametrosPesquisa.DefaultField.toInt() - 1);
        ComboBox2->setCurrentIndex(parametrosPesquisa.DefaultOperator.toInt() - 1);

        // Showing the dialog runs a search in showEvent, so the rows read above have normally been
        // replaced before the operator can pick one.
        if (exec() == QDialog::Accepted) {
            chosen = QStringList();
            // ResultField counts from 0 and leaves SEL out, so 0 means field 1 in tick mode and
            // field 0 otherwise.
            const int field = ResultField + (multi ? 1 : 0);
            if (field < 0 || field >= Resultado.FieldCount())
                throw std::runtime_error(QStringLiteral("ResultField %1 fora das colunas").arg(ResultField).toStdString());
            if (multi) {
                const int sel = Resultado.indexOf(kSel);
                // A lone row is returned even without a tick, which is why a search with one hit
                // can accept itself in tick mode.
                if (Resultado.RecordCount() == 1) {
                    chosen->append(host::valueText(Resultado.value(0, field)));
                } else {
                    for (int row = 0; row < Resultado.RecordCount(); ++row)
                        if (sel >= 0 && host::valueText(Resultado.value(row, sel)) == QLatin1String("1"))
                            chosen->append(host::valueText(Resultado.value(row, field)));
                }
            } else if (const int row = currentRow(); row >= 0) {
                chosen->append(host::valueText(Resultado.value(row, field)));
            }
            InicializaParametros();
        }
        closeResult();
    } catch (const std::exception &e) {
        // Callers never see the error; they start afresh next time.
        qWarning("TF_PesquisaGlobal7Report::Open: %s", e.what());
        InicializaParametros();
        closeResult();
    }
    return chosen;
}

// Cancel, Esc and closing the window arrive here through reject, so the parameters are dropped at
// once. On acceptance that is left to Open.
void TF_PesquisaGlobal7Report::done(int result)
{
    if (result != QDialog::Accepted) InicializaParametros();
    PesquisaDialog::done(result);
}

void TF_PesquisaGlobal7Report::showEvent(QShowEvent *event)
{
    PesquisaDialog::showEvent(event);
    // A window restored from minimised gets a spontaneous show: its search
    // and ticks are the operator's, not to be redone.
    if (event->spontaneous()) return;
    vAtualizandoCheck = false;
    chkAtivos->setChecked(true);
    chkInativos->setChecked(false);
    Word_Search->setFocus();
    Word_Search->selectAll();
    // The first search never closes the dialog, even on a single row.
    firstSearch_ = true;
    // Uses the boxes as just set and whatever text is still in the search box from an earlier
    // call.
    B_LocalizaClick(false);
    firstSearch_ = false;
}

void TF_PesquisaGlobal7Report::B_LocalizaClick(bool fromEnter)
{
    // isHidden gives the choice made by Open for this panel alone, whereas isVisible would also
    // depend on the dialog being shown.
    const bool activity = !pnlAtivo->isHidden();
    if (activity && !chkAtivos->isChecked() && !chkInativos->isChecked()) {
        QMessageBox::information(this, QStringLiteral("Informação"), QString::fromUtf8(kMensagemSituacao));
        return;
    }
    try {
        // This reads the bare statement as well, so a search queries the database twice. Ticks set
        // so far go with the old rows.
        AbreConsultaBase();
        putFilter(SQL, currentFilterLine());
        if (activity)
            SQL << activityLine(parametrosPesquisa.nomeCampoAtivo, chkAtivos->isChecked(), chkInativos->isChecked());
        read();
    } catch (const std::exception &e) {
        MostraErro(this, e);
        return;
    }
    // A single hit accepts itself only when the operator asked for a search; changing a box or
    // opening the dialog must not close it.
    if (!vAtualizandoCheck && !firstSearch_ && Resultado.RecordCount() == 1) {
        B_OKClick();
        return;
    }
    if (fromEnter && isVisible()) cxGrid1DBTableView1->setFocus();
}

void TF_PesquisaGlobal7Report::chkAtivosClick()
{
    // Held for the length of the search only, so the next search by button or key can accept a
    // single hit again.
    vAtualizandoCheck = true;
    B_LocalizaClick(false);
    vAtualizandoCheck = false;
}

void TF_PesquisaGlobal7Report::chkInativosClick()
{
    vAtualizandoCheck = true;
    B_LocalizaClick(false);
    vAtualizandoCheck = false;
}

// tick receives the old SEL value of a row and returns the new one. The values bypass the model,
// so the grid is told once after the loop.
void TF_PesquisaGlobal7Report::setTicks(const std::function<int(const QVariant &)> &tick)
{
    const int sel = Resultado.indexOf(kSel);
    if (Resultado.IsEmpty() || sel < 0) return;
    // The current row stays where it is: only SEL changes.
    for (int row = 0; row < Resultado.RecordCount(); ++row)
        Resultado.setValue(row, sel, tick(Resultado.value(row, sel)));
    gridModel->rowsChanged();
}

void TF_PesquisaGlobal7Report::b_SelecionarTodosClick()
{
    setTicks([](const QVariant &) { return 1; });
}

void TF_PesquisaGlobal7Report::b_DesmarcarTodosClick()
{
    setTicks([](const QVariant &) { return 0; });
}

void TF_PesquisaGlobal7Report::b_InverterSelecaoClick()
{
    // Null and 0 become 1, and any other value becomes 0.
    setTicks([](const QVariant &v) { return host::valueText(v) != QLatin1String("0") && !v.isNull() ? 0 : 1; });
}

// In tick mode the row is ticked first, because Open collects by ticks and would otherwise leave
// out the very row that was double-clicked. Rows ticked before are returned along with it.
void TF_PesquisaGlobal7Report::cxGrid1DBTableView1DblClick()
{
    const int row = currentRow();
    if (row < 0) return;
    if (parametrosPesquisa.utilizaMultiplasSelecao) {
        const int sel = Resultado.indexOf(kSel);
        if (sel >= 0) {
            Resultado.setValue(row, sel, 1);
            gridModel->rowsChanged();
        }
    }
    B_OKClick();
}

} // namespace rastro::forms
