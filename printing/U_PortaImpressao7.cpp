/*
 * Edits the port name used for GRF loading. Showing the dialog reads the name from the port file
 * into an editable box, and OK writes the box's text back and closes with accept. The form keeps
 * no copy of its own, so the file is the only link to enviaArquivos.
 */
#include "printing/U_PortaImpressao7.h"

#include "forms/MostraErro.h"
#include "printing/U_PortaImpressao7_Arquivo.h"

#include <QComboBox>
#include <QGroupBox>
#include <QMessageBox>
#include <QShowEvent>
#include <QToolButton>
#include <QVBoxLayout>

namespace rastro::printing {

TF_PortaImpressao7::TF_PortaImpressao7(QWidget *parent) : TCF_Single_Form7(parent)
{
    setObjectName(QStringLiteral("F_PortaImpressao7"));
    setWindowTitle(QStringLiteral("Porta Impressão"));

    ToolButton1 = new QFrame(ToolBar1);
    ToolButton1->setObjectName(QStringLiteral("ToolButton1"));
    ToolButton1->setFrameShape(QFrame::VLine);
    // ToolBarEnd() is read before B_OK is added, so the separator gets the position that was the
    // end of the bar until then.
    ToolButton1->setGeometry(ToolBarEnd(), 2, 8, 26);
    B_OK = AddToolButton(QStringLiteral("B_OK"), QStringLiteral("&OK"));
    B_OK->setAutoRaise(true);
    QFont bold = B_OK->font();
    bold.setBold(true);
    B_OK->setFont(bold);
    QPalette navy = B_OK->palette();
    navy.setColor(QPalette::ButtonText, QColor(0, 0, 128));
    B_OK->setPalette(navy);
    connect(B_OK, &QToolButton::clicked, this, [this] { B_OKClick(B_OK); });

    GroupBox1 = new QGroupBox(QStringLiteral("Porta"), body());
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    ComboBox1 = new QComboBox(GroupBox1);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    // Names outside the list can be typed, and NoInsert stops Enter from adding them to the list.
    ComboBox1->setEditable(true);
    ComboBox1->setInsertPolicy(QComboBox::NoInsert);
    ComboBox1->addItems({QStringLiteral("PRN"), QStringLiteral("TSPRN"), QStringLiteral("LPT1"), QStringLiteral("LPT2"),
                         QStringLiteral("LPT3"), QStringLiteral("LPT4"), QStringLiteral("COM1"), QStringLiteral("COM2"),
                         QStringLiteral("COM3"), QStringLiteral("COM4")});
    auto *group = new QVBoxLayout(GroupBox1);
    group->addWidget(ComboBox1);
    auto *layout = new QVBoxLayout(body());
    layout->addWidget(GroupBox1);
    resize(260, 120);
}

void TF_PortaImpressao7::showEvent(QShowEvent *event)
{
    TCF_Single_Form7::showEvent(event);
    // Restored from minimised (a spontaneous show): keep what was typed.
    if (event->spontaneous()) return;
    // Stays empty when the file is missing or reading it fails; both cases leave the box blank for
    // a new entry.
    std::optional<QString> porta;
    try {
        porta = LePortaImpressao(arquivoPortaImpressao());
    } catch (const std::exception &e) {
        forms::MostraErro(this, e);
    }
    // The index is cleared before the text is set, because changing the index of an editable box
    // also rewrites its text. The saved name is then shown even if it is not in the list.
    ComboBox1->setCurrentIndex(-1);
    ComboBox1->setEditText(porta.value_or(QString()));
}

void TF_PortaImpressao7::B_OKClick(QObject *)
{
    const QString porta = ComboBox1->currentText();
    if (porta.isEmpty()) {
        QMessageBox::critical(this, QStringLiteral("Erro"), QStringLiteral("A porta de impressão não foi selecionada!"));
        return;
    }
    try {
        GravaPortaImpressao(arquivoPortaImpressao(), porta);
    } catch (const std::exception &e) {
        forms::MostraErro(this, e);
        // After a failed write the dialog stays open with the typed name, so the operator can try
        // again.
        return;
    }
    accept();
}

} // namespace rastro::printing
