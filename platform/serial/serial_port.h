#pragma once
// A serial port object: its settings, open and close, buffer clearing and the
// settings kept in an INI file, one section per object (named after the
// object). The readers' port names ("COM3") reach a device through a
// resolver the caller installs; a path is used as given.

#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <stdexcept>

class QSerialPort;
class QTimer;

namespace rastro::serial {

class SerialError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

enum class Parity { None, Odd, Even, Mark, Space };
enum class StopBits { One, OneAndHalf, Two };
enum class FlowControl { None, Hardware, Software };

class SerialPort : public QObject {
    Q_OBJECT

public:
    // "COM1", 9600 baud, 8 data bits, no parity, one stop bit, no flow control.
    explicit SerialPort(QObject *parent = nullptr);
    ~SerialPort() override;

    QString port() const { return port_; }
    void setPort(const QString &port) { port_ = port; }
    qint32 baudRate() const { return baudRate_; }
    void setBaudRate(qint32 rate) { baudRate_ = rate; }
    int dataBits() const { return dataBits_; }
    void setDataBits(int bits);          // 5 to 8; anything else is refused
    StopBits stopBits() const { return stopBits_; }
    void setStopBits(StopBits bits) { stopBits_ = bits; }
    Parity parity() const { return parity_; }
    void setParity(Parity parity) { parity_ = parity; }
    FlowControl flowControl() const { return flowControl_; }
    void setFlowControl(FlowControl flow) { flowControl_ = flow; }

    using DeviceResolver = std::function<QString(const QString &portName)>;
    void setDeviceResolver(DeviceResolver resolver) { resolver_ = std::move(resolver); }
    // The device the port name stands for.
    QString device() const;

    // Throws SerialError with the reason; settings apply from here on.
    void open();
    void close();
    bool isOpen() const;
    // Drops what was received and not read, and what was written and not sent.
    void clearBuffers();
    void write(const QByteArray &bytes);

    // The section is the object's name ("ComPort" when it has none).
    QString settingsSection() const;
    // Writes Port, BaudRate, StopBits, DataBits, Parity, FlowControl (and
    // CustomBaudRate for a rate outside the standard list). Throws SerialError.
    void storeSettings(const QString &iniFile) const;
    // A key missing from the file leaves that setting as it is; so does a
    // value this layer did not write.
    void loadSettings(const QString &iniFile);

    static bool isStandardBaudRate(qint32 rate);

signals:
    // Bytes as they arrive, in whatever pieces the device delivers them.
    void dataReceived(const QByteArray &bytes);
    // The device went away; the port is closed already.
    void lost(const QString &reason);

private:
    void readAvailable();
    void dropDevice(const QString &reason);

    QString port_ = QStringLiteral("COM1");
    qint32 baudRate_ = 9600;
    int dataBits_ = 8;
    StopBits stopBits_ = StopBits::One;
    Parity parity_ = Parity::None;
    FlowControl flowControl_ = FlowControl::None;
    DeviceResolver resolver_;
    std::unique_ptr<QSerialPort> serial_;
    QString openedDevice_;
    QTimer *presence_ = nullptr;
};

QString parityName(Parity parity);
QString stopBitsName(StopBits bits);
QString flowControlName(FlowControl flow);

} // namespace rastro::serial
