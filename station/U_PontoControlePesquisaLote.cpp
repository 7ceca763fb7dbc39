/*
 * Shows the lots of one company and slaughter date in a read-only grid and lets the operator pick
 * one. The constructor builds the grid over modelo_; abre then runs the query and fills that
 * model, so it has to be called before the lot count or a column value is read. The pick is not
 * stored anywhere: valor reads it from the grid's current row. Enter, F12 and a double click are
 * turned into a click on B_Ok, which accepts the dialog, while Esc and F11 click B_Sair.
 */
#include "station/U_PontoControlePesquisaLote.h"

#include "data/U_Global_Library.h"
#include "forms/DataSetColumns.h"
#include "station/U_PontoControlePesquisaLote_Sql.h"

#include <QHeaderView>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace rastro::station {

TF_PontoControlePesquisaLote::TF_PontoControlePesquisaLote(QWidget *parent) : forms::TCF_Single_Form7(parent)
{
    setObjectName(QStringLiteral("F_PontoControlePesquisaLote"));
    setWindowTitle(QStringLiteral("Pesquisa Lote"));
    B_Sair->setText(QStringLiteral("<F11> &Cancela"));
    // Measured after the new caption is set: a size hint of 110 gives 118 pixels, one of 80 gives
    // the minimum of 100.
    B_Sair->setFixedWidth(qMax(100, B_Sair->sizeHint().width() + 8));
    // The button's width has just changed, so the separator moves to the first pixel past its
    // right edge.
    Panel_Separator_1->move(B_Sair->geometry().right() + 1, 2);

    // Each pair is a header caption and the query column shown under it; the tracing description
    // has no caption.
    modelo_ = new forms::TDataSetColumnsModel(
        {
            {QStringLiteral("Seq"), QStringLiteral("SEQUENCIA_LOTE")},
            {QStringLiteral("Lote"), QStringLiteral("NUMERO_LOTE")},
            {QStringLiteral("Curral"), QStringLiteral("CURRAL")},
            {QStringLiteral("O.C."), QStringLiteral("ID_ORDEM_COMPRA_GADO")},
            {QStringLiteral("Pecuarista"), QStringLiteral("PECUARISTA")},
            {QStringLiteral("Cidade"), QStringLiteral("PROCEDENCIA")},
            {QStringLiteral("Quantidade"), QStringLiteral("QUANTIDADE_CABECAS")},
            {QString(), QStringLiteral("DESCRICAO_RASTREADO")},
            {QStringLiteral("Procedência"), QStringLiteral("SIGLA_DESTINO_REBAIXADA")},
            {QStringLiteral("Espécie"), QStringLiteral("ESPECIE")},
        },
        this);

    auto *layout = new QVBoxLayout(body());
    gridLotes = new QTableView(body());
    gridLotes->setObjectName(QStringLiteral("gridLotes"));
    gridLotes->setModel(modelo_);
    gridLotes->setEditTriggers(QAbstractItemView::NoEditTriggers);
    gridLotes->setSelectionBehavior(QAbstractItemView::SelectRows);
    gridLotes->setSelectionMode(QAbstractItemView::SingleSelection);
    gridLotes->horizontalHeader()->setStretchLastSection(true);
    gridLotes->verticalHeader()->hide();
    layout->addWidget(gridLotes);

    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    B_Ok = new QPushButton(QStringLiteral("<F12> &Ok"), body());
    B_Ok->setObjectName(QStringLiteral("B_Ok"));
    B_Ok->setToolTip(QStringLiteral("Fechar a janela"));
    // Push buttons in a dialog are auto-default, and Enter would click this one besides the click
    // that FormKeyDown makes.
    B_Ok->setAutoDefault(false);
    botoes->addWidget(B_Ok);
    layout->addLayout(botoes);

    connect(B_Ok, &QPushButton::clicked, this, [this] { B_OkClick(); });
    connect(gridLotes, &QTableView::doubleClicked, this, [this] { gridLotesDblClick(); });
    resize(1260, 460);
}

TF_PontoControlePesquisaLote::~TF_PontoControlePesquisaLote() = default;

void TF_PontoControlePesquisaLote::abre(double empresa, const QDate &dataAbate)
{
    db::Query q(data::DBXConnection(), QString::fromUtf8(sql::Q_PesquisaLote));
    q.bind(QStringLiteral("EMPRESA"), empresa, db::ParamType::Float);
    q.bind(QStringLiteral("DATA_ABATE"), dataAbate.startOfDay(), db::ParamType::Date);
    q.open();
    modelo_->carrega(q);
    gridLotes->resizeColumnsToContents();
    // With no lots nothing is selected, and valor then asks the model for row -1.
    if (modelo_->rowCount() > 0) gridLotes->selectRow(0);
    gridLotes->setFocus();
}

int TF_PontoControlePesquisaLote::quantidadeLotes() const
{
    return modelo_->rowCount();
}

QVariant TF_PontoControlePesquisaLote::valor(const QString &campo) const
{
    return modelo_->valor(gridLotes->currentIndex().row(), campo);
}

void TF_PontoControlePesquisaLote::B_OkClick()
{
    accept();
}

void TF_PontoControlePesquisaLote::B_SairClick(QObject *Sender)
{
    forms::TCF_Single_Form7::B_SairClick(Sender);
    // Set after the base handler, so that whatever result it leaves, the caller reads a cancel.
    setResult(QDialog::Rejected);
}

void TF_PontoControlePesquisaLote::gridLotesDblClick()
{
    // Going through the button means a disabled B_Ok also blocks the double click.
    B_Ok->click();
}

void TF_PontoControlePesquisaLote::FormKeyDown(QObject *Sender, int &Key, Qt::KeyboardModifiers Shift)
{
    forms::TCF_Single_Form7::FormKeyDown(Sender, Key, Shift);
    // The captions name F12 and F11 beside Enter and Esc.
    if ((Key == Qt::Key_Return || Key == Qt::Key_Enter || Key == Qt::Key_F12) && B_Ok->isEnabled()) {
        // Key is a reference: it is cleared before the click, which closes the dialog, so the key
        // counts as used.
        Key = 0;
        B_Ok->click();
    } else if ((Key == Qt::Key_Escape || Key == Qt::Key_F11) && B_Sair->isEnabled()) {
        Key = 0;
        B_Sair->click();
    }
}

} // namespace rastro::station
