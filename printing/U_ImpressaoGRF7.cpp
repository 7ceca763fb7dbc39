/*
 * Shows the GRF packages in a grid, sends the files of the ticked ones to the printer port and
 * logs each file sent. AbreImpressaoGRF puts a layout under scratch key 99 and runs the dialog;
 * showing it calls carrega, which fills both grids and ticks the packages that layout needs. After
 * the operator confirms, enviaArquivos copies the ticked ids to scratch key 1, where Q_GrfItem
 * finds them, then writes and logs file by file. The form does not hold the port name: each send
 * reads it again from the port file.
 */
#include "printing/U_ImpressaoGRF7.h"

#include "data/RotinasComuns.h"
#include "data/U_Global_Library.h"
#include "forms/MostraErro.h"
#include "platform/db/query.h"
#include "platform/printer/port_output.h"
#include "printing/U_ImpressaoGRF7_Sql.h"
#include "printing/U_Impressora.h"
#include "printing/U_PortaImpressao7.h"
#include "printing/U_PortaImpressao7_Arquivo.h"

#include <QFile>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMessageBox>
#include <QPushButton>
#include <QSet>
#include <QShowEvent>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace rastro::printing {

using db::ParamType;
using db::Query;

namespace {
// Column positions in grdGRF. Items are placed and read by these numbers, so the order must match
// the header labels set in the constructor.
enum ColunaPacote { cSelecionado, cIdPacote, cDescricao };

// Leaving out the editable and checkable flags makes the cell read-only. The caller passes the
// item to setItem, and from then on the table owns it.
QTableWidgetItem *somenteLeitura(const QString &text)
{
    auto *item = new QTableWidgetItem(text);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    return item;
}

QString texto(const Query &q, const char *coluna)
{
    const QVariant v = q.value(QLatin1String(coluna));
    return v.isNull() ? QString() : v.toString();
}
} // namespace

// Builds both tabs with empty grids; the rows come when the dialog is shown. The clicks go through
// lambdas because the handlers take the sender as an argument, which the clicked signal does not
// carry.
TF_ImpressaoGRF7::TF_ImpressaoGRF7(QWidget *parent) : TCF_Single_Form7(parent)
{
    setObjectName(QStringLiteral("F_ImpressaoGRF7"));
    setWindowTitle(QStringLiteral("Impressão Etiquetas GRF"));

    btnConfirmar = AddToolButton(QStringLiteral("btnConfirmar"), QStringLiteral("&Enviar"),
                                 QStringLiteral("Envia .GRF para a Impressora"));
    btnPorta = AddToolButton(QStringLiteral("btnPorta"), QStringLiteral("&Porta"), QStringLiteral("Porta Impressora"));
    connect(btnConfirmar, &QToolButton::clicked, this, [this] { btnConfirmarClick(btnConfirmar); });
    connect(btnPorta, &QToolButton::clicked, this, [this] { btnPortaClick(btnPorta); });

    PageControl1 = new QTabWidget(body());
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    tabPacotes = new QWidget;
    tabPacotes->setObjectName(QStringLiteral("tabPacotes"));
    tabLayoutsUtilizados = new QWidget;
    tabLayoutsUtilizados->setObjectName(QStringLiteral("tabLayoutsUtilizados"));
    PageControl1->addTab(tabPacotes, QStringLiteral("Pacotes"));
    PageControl1->addTab(tabLayoutsUtilizados, QStringLiteral("Layouts Utilizados"));

    grdGRF = new QTableWidget(0, 3, tabPacotes);
    grdGRF->setObjectName(QStringLiteral("grdGRF"));
    grdGRF->setHorizontalHeaderLabels({QString(), QStringLiteral("Código Pacote"), QStringLiteral("Descrição Pacote")});
    grdGRF->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdGRF->verticalHeader()->hide();
    grdGRF->horizontalHeader()->setStretchLastSection(true);
    grdGRF->setColumnWidth(cSelecionado, 28);
    b_SelecionarTodos = new QPushButton(QStringLiteral("Todos"), tabPacotes);
    b_SelecionarTodos->setObjectName(QStringLiteral("b_SelecionarTodos"));
    b_SelecionarTodos->setToolTip(QStringLiteral("Selecionar Todos"));
    b_DesmarcarTodos = new QPushButton(QStringLiteral("Nenhum"), tabPacotes);
    b_DesmarcarTodos->setObjectName(QStringLiteral("b_DesmarcarTodos"));
    b_DesmarcarTodos->setToolTip(QStringLiteral("Desmarcar Todos"));
    b_InverterSelecao = new QPushButton(QStringLiteral("Inverter"), tabPacotes);
    b_InverterSelecao->setObjectName(QStringLiteral("b_InverterSelecao"));
    b_InverterSelecao->setToolTip(QStringLiteral("Inverter Seleção"));
    connect(b_SelecionarTodos, &QPushButton::clicked, this, [this] { b_SelecionarTodosClick(b_SelecionarTodos); });
    connect(b_DesmarcarTodos, &QPushButton::clicked, this, [this] { b_DesmarcarTodosClick(b_DesmarcarTodos); });
    connect(b_InverterSelecao, &QPushButton::clicked, this, [this] { b_InverterSelecaoClick(b_InverterSelecao); });
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(b_SelecionarTodos);
    buttons->addWidget(b_DesmarcarTodos);
    buttons->addWidget(b_InverterSelecao);
    buttons->addStretch();
    auto *pacotes = new QVBoxLayout(tabPacotes);
    pacotes->addWidget(grdGRF);
    pacotes->addLayout(buttons);

    cxGridLayout = new QTableWidget(0, 2, tabLayoutsUtilizados);
    cxGridLayout->setObjectName(QStringLiteral("cxGridLayout"));
    cxGridLayout->setHorizontalHeaderLabels({QStringLiteral("Código"), QStringLiteral("Descrição")});
    cxGridLayout->setEditTriggers(QAbstractItemView::NoEditTriggers);
    cxGridLayout->verticalHeader()->hide();
    cxGridLayout->horizontalHeader()->setStretchLastSection(true);
    auto *layouts = new QVBoxLayout(tabLayoutsUtilizados);
    layouts->addWidget(cxGridLayout);

    auto *layout = new QVBoxLayout(body());
    layout->addWidget(PageControl1);
    resize(560, 380);
}

// Needs a row that carrega has filled, since the tick is the check state of the item in that row's
// first column.
bool TF_ImpressaoGRF7::selecionado(int row) const
{
    return grdGRF->item(row, cSelecionado)->checkState() == Qt::Checked;
}

void TF_ImpressaoGRF7::setSelecionado(int row, bool on)
{
    grdGRF->item(row, cSelecionado)->setCheckState(on ? Qt::Checked : Qt::Unchecked);
}

// Reads the number kept under Qt::UserRole, not the cell text, so the way the id is displayed
// cannot change the value that is compared or sent to the scratch rows.
double TF_ImpressaoGRF7::idPacote(int row) const
{
    return grdGRF->item(row, cIdPacote)->data(Qt::UserRole).toDouble();
}

void TF_ImpressaoGRF7::showEvent(QShowEvent *event)
{
    TCF_Single_Form7::showEvent(event);
    // Restored from minimised (a spontaneous show): the ticks are the
    // operator's, not to be reloaded.
    if (event->spontaneous()) return;
    // An exception must not escape from a Qt event handler, so a failed load is reported here and
    // the dialog stays open.
    try {
        carrega();
    } catch (const std::exception &e) {
        forms::MostraErro(this, e);
    }
}

void TF_ImpressaoGRF7::carrega()
{
    db::Connection &conn = data::DBXConnection();
    // Both grids are emptied first because the rows below are appended; a second load would
    // otherwise double them.
    grdGRF->setRowCount(0);
    cxGridLayout->setRowCount(0);
    Query grf(conn, QString::fromUtf8(sql::Q_Grf));
    grf.open();
    for (bool more = grf.first(); more; more = grf.next()) {
        const int row = grdGRF->rowCount();
        grdGRF->insertRow(row);
        auto *check = new QTableWidgetItem;
        // ItemIsUserCheckable lets the operator toggle the box with a click even though the grid
        // has no edit triggers.
        check->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        // Q_Grf selects a constant 0 as SELECIONADO, so the boxes start clear here; the ticks for
        // needed packages come from Q_ExpGRF further down.
        check->setCheckState(grf.value(QStringLiteral("SELECIONADO")).toInt() == 1 ? Qt::Checked : Qt::Unchecked);
        grdGRF->setItem(row, cSelecionado, check);
        auto *id = somenteLeitura(texto(grf, "ID_PACOTE_GRF"));
        // The id is stored as a number next to its text, for idPacote to read back.
        id->setData(Qt::UserRole, grf.value(QStringLiteral("ID_PACOTE_GRF")).toDouble());
        grdGRF->setItem(row, cIdPacote, id);
        grdGRF->setItem(row, cDescricao, somenteLeitura(texto(grf, "DESCRICAO")));
    }
    Query layouts(conn, QString::fromUtf8(sql::Q_Layout));
    layouts.open();
    for (bool more = layouts.first(); more; more = layouts.next()) {
        const int row = cxGridLayout->rowCount();
        cxGridLayout->insertRow(row);
        cxGridLayout->setItem(row, 0, somenteLeitura(texto(layouts, "ID_LAYOUT_EXP")));
        cxGridLayout->setItem(row, 1, somenteLeitura(texto(layouts, "DESCRICAO")));
    }

    btnConfirmar->move(1, 2);
    // QRect::right() is left plus width minus 1, so adding 1 puts the next control edge to edge.
    // With btnConfirmar at x 1 and 60 wide, right() is 60 and btnPorta starts at 61. The exit
    // button and the separator follow by the same sum, so each move relies on the one before it.
    btnPorta->move(btnConfirmar->geometry().right() + 1, 2);
    B_Sair->move(btnPorta->geometry().right() + 1, 2);
    Panel_Separator_1->move(B_Sair->geometry().right() + 1, 2);

    btnConfirmar->setEnabled(grdGRF->rowCount() > 0);
    if (grdGRF->rowCount() > 0) {
        Query exp(conn, QString::fromUtf8(sql::Q_ExpGRF));
        exp.open();
        QSet<double> usados;
        for (bool more = exp.first(); more; more = exp.next())
            usados.insert(exp.value(QStringLiteral("ID_PACOTE_GRF")).toDouble());
        // Repainting is held back while the ticks change, and must be turned on again below or the
        // grid would stay frozen.
        grdGRF->setUpdatesEnabled(false);
        for (int row = 0; row < grdGRF->rowCount(); ++row)
            if (usados.contains(idPacote(row))) setSelecionado(row, true);
        grdGRF->setCurrentCell(0, cIdPacote);
        grdGRF->setUpdatesEnabled(true);
    }
    PageControl1->setCurrentWidget(tabPacotes);
}

void TF_ImpressaoGRF7::b_SelecionarTodosClick(QObject *)
{
    for (int row = 0; row < grdGRF->rowCount(); ++row) setSelecionado(row, true);
}

void TF_ImpressaoGRF7::b_DesmarcarTodosClick(QObject *)
{
    for (int row = 0; row < grdGRF->rowCount(); ++row) setSelecionado(row, false);
}

void TF_ImpressaoGRF7::b_InverterSelecaoClick(QObject *)
{
    // Each row's state is read just before it is replaced, so ticked, clear, ticked becomes clear,
    // ticked, clear.
    for (int row = 0; row < grdGRF->rowCount(); ++row) setSelecionado(row, !selecionado(row));
}

void TF_ImpressaoGRF7::btnPortaClick(QObject *)
{
    // Nothing needs to be taken from the dialog: it saves the port to the file that enviaArquivos
    // reads at the next send.
    TF_PortaImpressao7 dialog(this);
    dialog.exec();
}

void TF_ImpressaoGRF7::btnConfirmarClick(QObject *)
{
    // Closing the question without an answer does not count as Yes, so nothing is sent then
    // either.
    if (QMessageBox::question(this, QStringLiteral("Confirmação"),
                              QStringLiteral("Deseja enviar os arquivos selecionados para a impressora ?"),
                              QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
        return;
    try {
        enviaArquivos();
    } catch (const std::exception &e) {
        // Files already sent stay sent and logged; the dialog stays open.
        forms::MostraErro(this, e);
    }
}

void TF_ImpressaoGRF7::enviaArquivos()
{
    // Ids left under key 1 by an earlier send would be picked up by Q_GrfItem and printed again,
    // so the key is emptied before the ticked rows are added.
    data::LimpaClausulaIn(1);
    const QString arquivo = arquivoPortaImpressao();
    if (!QFile::exists(arquivo)) {
        QMessageBox::critical(this, QStringLiteral("Erro"), QStringLiteral("A porta de impressão não foi selecionada!"));
        return;
    }
    // The file was just found, so the empty default applies only if it disappears between the
    // check and the read.
    const QString porta = LePortaImpressao(arquivo).value_or(QString());
    for (int row = 0; row < grdGRF->rowCount(); ++row)
        if (selecionado(row)) data::InsereClausulaIn(1, idPacote(row));

    db::Connection &conn = data::DBXConnection();
    Query itens(conn, QString::fromUtf8(sql::Q_GrfItem));
    itens.open();
    // This covers two cases: no package is ticked, or the ticked packages have no files.
    if (itens.isEmpty()) {
        QMessageBox::warning(this, QStringLiteral("Aviso"), QStringLiteral("É Necessário selecionar ao menos um arquivo!"));
        return;
    }
    const QString usuario = conn.database().userName().trimmed();
    const QString estacao = data::IdentificacaoEstacao();
    // One statement serves all files; the loop binds its six parameters anew before each execute.
    Query log(conn, QString::fromUtf8(sql::Q_InsereLogGrf));
    for (bool more = itens.first(); more; more = itens.next()) {
        // "PRN" goes to the printer device like any other name, so every
        // GRF text reaches the printer before it is logged. No label
        // deadline here: a graphics upload may take minutes on a serial
        // printer, and only the write timeout stops a printer that takes
        // nothing.
        std::unique_ptr<printer::PortOutput> out =
            printer::preparePort(porta, printer::Encoding::Ansi, &dispositivoCargaGRF);
        // The port is prepared, opened and closed once per file, so a failure at the third file
        // leaves the first two fully sent and logged.
        out->open();
        try {
            out->writeLine(texto(itens, "ARQUIVO"));
        } catch (...) {
            // The port is closed before the error goes on. An exception from close is swallowed
            // here, so the bare throw below still passes on the write's own exception.
            try {
                out->close();
            } catch (...) {
                // The write's failure is the one to report.
            }
            throw;
        }
        // Closing comes before logging because it can fail too; its exception leaves the loop and
        // no log row is written for this file.
        out->close();

        log.bind(QStringLiteral("id_arquivos_grf"), itens.value(QStringLiteral("ID_ARQUIVOS_GRF")).toDouble(),
                 ParamType::Float);
        log.bind(QStringLiteral("descricao_pacote"), texto(itens, "DESCRICAO_PACOTE"), ParamType::String);
        log.bind(QStringLiteral("nome_arquivo"), texto(itens, "NOME_ARQUIVO").trimmed(), ParamType::String);
        log.bind(QStringLiteral("usuario_impressao"), usuario, ParamType::String);
        log.bind(QStringLiteral("estacao_trabalho"), estacao, ParamType::String);
        log.bind(QStringLiteral("porta_impressao"), porta, ParamType::String);
        // The statement commits by itself, so this row remains even if a later file fails.
        log.execute();
    }
    // Reached only when every file went through; any exception has already left for
    // btnConfirmarClick, which shows it.
    QMessageBox::information(this, QStringLiteral("Informação"), QStringLiteral("Registros Enviados com Sucesso!"));
    accept();
}

void TF_ImpressaoGRF7::B_SairClick(QObject *Sender)
{
    TCF_Single_Form7::B_SairClick(Sender);
    try {
        // Key 99 is emptied after the base exit, and a database error here is shown instead of
        // escaping from the click handler.
        data::LimpaClausulaIn(99);
    } catch (const std::exception &e) {
        forms::MostraErro(this, e);
    }
}

void AbreImpressaoGRF(double idLayoutGrf, QWidget *parent)
{
    // Key 99 is cleared first so that layouts from an earlier opening do not join this one. It
    // must be filled before exec, because showing the dialog runs the queries that read it.
    data::LimpaClausulaIn(99);
    data::InsereClausulaIn(99, idLayoutGrf);
    TF_ImpressaoGRF7 dialog(parent);
    dialog.exec();
}

} // namespace rastro::printing
