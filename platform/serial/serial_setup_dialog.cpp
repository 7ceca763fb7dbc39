/*
 * Lets the operator edit a SerialPort's settings in six combo boxes. The constructor fills them
 * from the port, and nothing is written back until apply(), which showSetupDialog() calls only
 * after the dialog was accepted, so a cancel leaves the port as it was. The dialog keeps a plain
 * pointer to the port, which must stay alive until apply() has run.
 */
#include "platform/serial/serial_setup_dialog.h"

#include "platform/serial/serial_port.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QIntValidator>
#include <QSerialPortInfo>
#include <QVBoxLayout>

namespace rastro::serial {

namespace {
// Selects the item equal to current, ignoring case. When none matches, an editable box shows
// current as typed text, while a fixed box stays on its first item.
QComboBox *choice(QWidget *parent, const QStringList &items, const QString &current, bool editable = false)
{
    auto *box = new QComboBox(parent);
    box->setEditable(editable);
    box->addItems(items);
    const int i = box->findText(current, Qt::MatchFixedString);
    if (i >= 0)
        box->setCurrentIndex(i);
    else if (editable)
        box->setEditText(current);
    return box;
}
} // namespace

SerialSetupDialog::SerialSetupDialog(SerialPort *port, QWidget *parent) : QDialog(parent), target_(port)
{
    setWindowTitle(QStringLiteral("Configuração da Porta Serial"));
    // These four names are offered whether or not such ports exist; detected ports follow under
    // their system location.
    QStringList ports{QStringLiteral("COM1"), QStringLiteral("COM2"), QStringLiteral("COM3"), QStringLiteral("COM4")};
    const auto available = QSerialPortInfo::availablePorts();
    for (const QSerialPortInfo &info : available)
        if (!ports.contains(info.systemLocation())) ports << info.systemLocation();
    QStringList rates;
    // A rate missing here, such as 300, still appears, because the box is editable.
    for (qint32 r : {2400, 4800, 9600, 14400, 19200, 38400, 57600, 115200}) rates << QString::number(r);

    port_ = choice(this, ports, port->port(), true);
    baud_ = choice(this, rates, QString::number(port->baudRate()), true);
    // Works only because the box is already editable, since the validator sits on its line edit.
    // It restricts typing but does not rule out an empty text, so apply() checks the number again.
    baud_->setValidator(new QIntValidator(1, 4000000, baud_));
    dataBits_ = choice(this, {QStringLiteral("5"), QStringLiteral("6"), QStringLiteral("7"), QStringLiteral("8")},
                       QString::number(port->dataBits()));
    // The items of this box and of the parity and flow boxes must keep the order of their
    // enumerations, because apply() casts the index back.
    stopBits_ = choice(this, {stopBitsName(StopBits::One), stopBitsName(StopBits::OneAndHalf), stopBitsName(StopBits::Two)},
                       stopBitsName(port->stopBits()));
    parity_ = choice(this, {parityName(Parity::None), parityName(Parity::Odd), parityName(Parity::Even),
                            parityName(Parity::Mark), parityName(Parity::Space)},
                     parityName(port->parity()));
    flow_ = choice(this, {flowControlName(FlowControl::None), flowControlName(FlowControl::Hardware),
                          flowControlName(FlowControl::Software)},
                   flowControlName(port->flowControl()));

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Porta"), port_);
    form->addRow(QStringLiteral("Velocidade"), baud_);
    form->addRow(QStringLiteral("Bits de dados"), dataBits_);
    form->addRow(QStringLiteral("Bits de parada"), stopBits_);
    form->addRow(QStringLiteral("Paridade"), parity_);
    form->addRow(QStringLiteral("Controle de fluxo"), flow_);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
}

void SerialSetupDialog::apply()
{
    const QString name = port_->currentText().trimmed();
    // A blank name keeps the port's current one, just as a rate that is not a positive number is
    // passed over below.
    if (!name.isEmpty()) target_->setPort(name);
    bool ok = false;
    const qint32 rate = baud_->currentText().toInt(&ok);
    if (ok && rate > 0) target_->setBaudRate(rate);
    // The constructor fills this fixed box with 5 to 8 only, the range setDataBits() accepts
    // without throwing.
    target_->setDataBits(dataBits_->currentText().toInt());
    // Index 1 shows "1.5" and casts to StopBits::OneAndHalf.
    target_->setStopBits(StopBits(stopBits_->currentIndex()));
    target_->setParity(Parity(parity_->currentIndex()));
    target_->setFlowControl(FlowControl(flow_->currentIndex()));
}

bool showSetupDialog(SerialPort *port, QWidget *parent)
{
    // A null port gives the same answer as a cancel, and no dialog appears.
    if (!port) return false;
    SerialSetupDialog dialog(port, parent);
    if (dialog.exec() != QDialog::Accepted) return false;
    dialog.apply();
    return true;
}

} // namespace rastro::serial
