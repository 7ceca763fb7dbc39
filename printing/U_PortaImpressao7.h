#pragma once
// The GRF port dialog: the port name picked or typed, kept in ".\PORT.INI".

#include "forms/C_Single_Form.h"

class QComboBox;
class QGroupBox;
class QToolButton;

namespace rastro::printing {

class TF_PortaImpressao7 : public forms::TCF_Single_Form7 {
    Q_OBJECT

public:
    explicit TF_PortaImpressao7(QWidget *parent = nullptr);

    QFrame *ToolButton1 = nullptr;   // the separator after the exit button
    QToolButton *B_OK = nullptr;
    QGroupBox *GroupBox1 = nullptr;
    QComboBox *ComboBox1 = nullptr;

    void B_OKClick(QObject *Sender);

protected:
    void showEvent(QShowEvent *event) override;
};

} // namespace rastro::printing
