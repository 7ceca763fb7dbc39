#pragma once
// GRF graphics loading: the operator ticks packages of GRF files (those the
// station's label layout needs come ticked) and sends their texts to the
// port of ".\PORT.INI"; each file sent is logged in the database.

#include "forms/C_Single_Form.h"

class QPushButton;
class QTabWidget;
class QTableWidget;
class QToolButton;

namespace rastro::printing {

class TF_ImpressaoGRF7 : public forms::TCF_Single_Form7 {
    Q_OBJECT

public:
    explicit TF_ImpressaoGRF7(QWidget *parent = nullptr);

    QToolButton *btnConfirmar = nullptr;
    QToolButton *btnPorta = nullptr;
    QTabWidget *PageControl1 = nullptr;
    QWidget *tabPacotes = nullptr;
    QWidget *tabLayoutsUtilizados = nullptr;
    QTableWidget *grdGRF = nullptr;        // SELECIONADO, ID_PACOTE_GRF, DESCRICAO
    QTableWidget *cxGridLayout = nullptr;  // ID_LAYOUT_EXP, DESCRICAO
    QPushButton *b_SelecionarTodos = nullptr;
    QPushButton *b_DesmarcarTodos = nullptr;
    QPushButton *b_InverterSelecao = nullptr;

    void btnConfirmarClick(QObject *Sender);
    void btnPortaClick(QObject *Sender);
    void b_SelecionarTodosClick(QObject *Sender);
    void b_DesmarcarTodosClick(QObject *Sender);
    void b_InverterSelecaoClick(QObject *Sender);
    // The base exit, then scratch key 99 is emptied.
    void B_SairClick(QObject *Sender) override;

    // SELECIONADO and ID_PACOTE_GRF of a package row.
    bool selecionado(int row) const;
    void setSelecionado(int row, bool on);
    double idPacote(int row) const;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void carrega();
    void enviaArquivos();
};

// The station's "Carregar GRF": the layout under scratch key 99, then the
// dialog shown modally and freed.
void AbreImpressaoGRF(double idLayoutGrf, QWidget *parent = nullptr);

} // namespace rastro::printing
