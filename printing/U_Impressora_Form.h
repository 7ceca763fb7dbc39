#pragma once
// The station's printer port dialog: the label port, kept in memory only.

#include "forms/C_Single_Form.h"

class QComboBox;
class QLabel;
class QPushButton;

namespace rastro::printing {

class TF_Impressora : public forms::TCF_Single_Form7 {
    Q_OBJECT

public:
    explicit TF_Impressora(QWidget *parent = nullptr);

    QFrame *Panel1 = nullptr;
    QLabel *Label1 = nullptr;
    QComboBox *cbPortaImpressao = nullptr;
    QPushButton *btnOk = nullptr;

    void btnOkClick(QObject *Sender);

protected:
    void showEvent(QShowEvent *event) override;
};

// The opening protocol of the station's printer button: the current port
// selected (ignoring case), and replaced by the choice when the dialog ends
// with OK. True when it did.
bool EscolhePortaImpressora(QString &portaImpressora, QWidget *parent = nullptr);

} // namespace rastro::printing
