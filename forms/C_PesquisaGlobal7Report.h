#pragma once
// The search dialog that picks the values filtering a report: like the
// global search it filters a caller's SELECT by a typed text, and it can
// also tick several rows (the SEL column), keep to active or inactive rows
// by an activity column, and return the chosen values as texts.

#include "forms/C_PesquisaGlobal7.h"

#include <functional>
#include <optional>

class QCheckBox;

namespace rastro::forms {

struct TParametrosPesquisa {
    QString Sql;
    QVariant ResultField = 1;       // not read: the dialog's own ResultField is
    QVariant DefaultField = 2;      // 1-based, in the search column list
    QVariant DefaultOperator = 3;   // 1-based: 3 is "Contendo"
    QString nomeCampoAtivo;         // activity column (1 active, 0 inactive)
    pgStyle Style = pgWordSearch;   // not read: the search controls always show
    bool utilizaMultiplasSelecao = false;
};

// The grid's eleven places: the tick column, nine data columns and the
// hidden activity column, each bound to a result column or to none.
class ReportGridModel : public TDataSetModel {
    Q_OBJECT

public:
    static constexpr int kColumns = 11;
    static constexpr int grdColunSelecionado = 0;
    static constexpr int grdAtivo = 10;

    explicit ReportGridModel(TDataSet &dataSet, QObject *parent = nullptr);

    // place -> index of the result column, -1 for none.
    int binding[kColumns];
    bool tickColumn = false;      // multiple selection
    int activityField = -1;       // red rows when >= 0
    void rowsChanged();

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
};

class TF_PesquisaGlobal7Report : public PesquisaDialog {
    Q_OBJECT

public:
    explicit TF_PesquisaGlobal7Report(QWidget *parent = nullptr);

    TParametrosPesquisa parametrosPesquisa;
    // 0-based position of the returned column among the data columns (with
    // multiple selection the column after SEL is 0). Callers set it.
    int ResultField = 0;
    // Set while a search runs because an activity option was clicked.
    bool vAtualizandoCheck = false;

    QFrame *pnlAtivo = nullptr;
    QCheckBox *chkAtivos = nullptr;
    QCheckBox *chkInativos = nullptr;
    QFrame *pnlMultiplasSelecao = nullptr;
    QToolButton *b_SelecionarTodos = nullptr;
    QToolButton *b_DesmarcarTodos = nullptr;
    QToolButton *b_InverterSelecao = nullptr;
    QFrame *cxGrid1 = nullptr;
    QTableView *cxGrid1DBTableView1 = nullptr;
    ReportGridModel *gridModel = nullptr;
    TDataSet Resultado;

    // Modal; fill parametrosPesquisa first. The chosen values as texts
    // (null as an empty text), or none on cancel. Errors are not passed on:
    // the parameters are reset and whatever was chosen so far comes back.
    std::optional<QStringList> Open();
    void InicializaParametros();
    void AbreConsultaBase();

    void B_LocalizaClick(bool fromEnter = false) override;
    void chkAtivosClick();
    void chkInativosClick();
    void b_SelecionarTodosClick();
    void b_DesmarcarTodosClick();
    void b_InverterSelecaoClick();
    void cxGrid1DBTableView1DblClick();
    int currentRow() const;

    static constexpr const char *kMensagemSituacao = "Informe uma das situações, \"Ativo\" ou \"Inativo\" !";

public slots:
    void done(int result) override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void read();
    void closeResult();
    void setTicks(const std::function<int(const QVariant &)> &tick);

    bool firstSearch_ = false;
};

// The shared instance: created at library load, freed by LibExit.
extern TF_PesquisaGlobal7Report *F_PesquisaGlobal7Report;

} // namespace rastro::forms
