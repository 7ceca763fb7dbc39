#pragma once
// The set-up dialog of a serial port object: port name (picked or typed),
// baud rate, data bits, stop bits, parity and flow control.

#include <QDialog>

class QComboBox;

namespace rastro::serial {

class SerialPort;

class SerialSetupDialog : public QDialog {
    Q_OBJECT

public:
    explicit SerialSetupDialog(SerialPort *port, QWidget *parent = nullptr);

    // Writes the choices into the port object; the port is not reopened.
    void apply();

    QComboBox *portBox() const { return port_; }
    QComboBox *baudBox() const { return baud_; }
    QComboBox *dataBitsBox() const { return dataBits_; }
    QComboBox *stopBitsBox() const { return stopBits_; }
    QComboBox *parityBox() const { return parity_; }
    QComboBox *flowBox() const { return flow_; }

private:
    SerialPort *target_;
    QComboBox *port_;
    QComboBox *baud_;
    QComboBox *dataBits_;
    QComboBox *stopBits_;
    QComboBox *parity_;
    QComboBox *flow_;
};

// Shows the dialog for port; true when the operator confirmed and the
// choices were written into it.
bool showSetupDialog(SerialPort *port, QWidget *parent = nullptr);

} // namespace rastro::serial
