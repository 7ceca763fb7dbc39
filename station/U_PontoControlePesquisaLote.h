#pragma once
// The lot search dialog: the company's lots of the slaughter date, in
// schedule order, one picked with OK (F12, Enter, a double click) or none
// with Cancel (F11, Esc).

#include "forms/C_Single_Form.h"

#include <QDate>
#include <QVariant>

class QPushButton;
class QTableView;

namespace rastro::forms {
class TDataSetColumnsModel;
}

namespace rastro::station {

class TF_PontoControlePesquisaLote : public forms::TCF_Single_Form7 {
    Q_OBJECT

public:
    explicit TF_PontoControlePesquisaLote(QWidget *parent = nullptr);
    ~TF_PontoControlePesquisaLote() override;

    QTableView *gridLotes = nullptr;
    QPushButton *B_Ok = nullptr;

    // Opens Q_PesquisaLote for the company and date. Database errors reach
    // the caller.
    void abre(double empresa, const QDate &dataAbate);
    int quantidadeLotes() const;
    // A column of the grid's current row; null when there is none.
    QVariant valor(const QString &campo) const;

    void B_OkClick();
    void B_SairClick(QObject *Sender) override;
    void gridLotesDblClick();

protected:
    void FormKeyDown(QObject *Sender, int &Key, Qt::KeyboardModifiers Shift) override;

private:
    forms::TDataSetColumnsModel *modelo_ = nullptr;
};

} // namespace rastro::station
