/*
 * Lets the operator pick a printer port from a fixed list and hands the choice back through a
 * reference. EscolhePortaImpressora preselects the current port, runs the dialog and changes the
 * caller's string only when the result is Accepted, which btnOkClick sets. Nothing is written to
 * disk.
 */
#include "printing/U_Impressora_Form.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace rastro::printing {

TF_Impressora::TF_Impressora(QWidget *parent) : TCF_Single_Form7(parent)
{
    setObjectName(QStringLiteral("F_Impressora"));
    setWindowTitle(QStringLiteral("Configurações de Impressão"));

    Panel1 = new QFrame(body());
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    Panel1->setLineWidth(1);
    Panel1->setAutoFillBackground(true);
    QPalette menu = Panel1->palette();
    // Automatic background fill paints with the Window role, so the button colour has to be stored
    // under that role to show on the panel.
    menu.setColor(QPalette::Window, palette().color(QPalette::Button));
    Panel1->setPalette(menu);

    Label1 = new QLabel(QStringLiteral("Porta"), Panel1);
    Label1->setObjectName(QStringLiteral("Label1"));
    cbPortaImpressao = new QComboBox(Panel1);
    cbPortaImpressao->setObjectName(QStringLiteral("cbPortaImpressao"));
    cbPortaImpressao->addItems({QStringLiteral("PRN"), QStringLiteral("TSPRN"), QStringLiteral("LPT1"),
                                QStringLiteral("LPT2"), QStringLiteral("LPT3"), QStringLiteral("COM1"),
                                QStringLiteral("COM2"), QStringLiteral("COM3")});
    QFont large = cbPortaImpressao->font();
    large.setPixelSize(27);
    cbPortaImpressao->setFont(large);
    btnOk = new QPushButton(QStringLiteral("&OK"), Panel1);
    btnOk->setObjectName(QStringLiteral("btnOk"));
    connect(btnOk, &QPushButton::clicked, this, [this] { btnOkClick(btnOk); });

    auto *inner = new QVBoxLayout(Panel1);
    inner->setContentsMargins(8, 8, 8, 8);
    inner->addWidget(Label1);
    inner->addWidget(cbPortaImpressao);
    inner->addWidget(btnOk);
    auto *outer = new QVBoxLayout(body());
    outer->setContentsMargins(4, 4, 4, 4);
    outer->addWidget(Panel1);
    resize(280, 190);
}

void TF_Impressora::showEvent(QShowEvent *event)
{
    TCF_Single_Form7::showEvent(event);
    // The result goes back to Rejected on each show, so an earlier Accepted cannot be taken for a
    // new choice.
    setResult(QDialog::Rejected);
    cbPortaImpressao->setFocus();
}

void TF_Impressora::btnOkClick(QObject *)
{
    done(QDialog::Accepted);
}

bool EscolhePortaImpressora(QString &portaImpressora, QWidget *parent)
{
    TF_Impressora dialog(parent);
    // MatchFixedString ignores case: "lpt2" finds LPT2 at index 3. A port outside the list, such
    // as LPT4, gives -1 and the box opens with nothing selected.
    dialog.cbPortaImpressao->setCurrentIndex(dialog.cbPortaImpressao->findText(portaImpressora, Qt::MatchFixedString));
    if (dialog.exec() != QDialog::Accepted) return false;
    portaImpressora = dialog.cbPortaImpressao->currentText();
    return true;
}

} // namespace rastro::printing
