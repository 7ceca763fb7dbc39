/*
 * Drives one QSerialPort from the object's settings and passes its events on as signals. The
 * setters and loadSettings() only change fields; open() copies them into a new QSerialPort, so a
 * change made while the port is open waits for the next open(). Received bytes go from readyRead
 * through readAvailable() to dataReceived. A resource error or a vanished device path goes through
 * dropDevice() to close() and then lost. The name functions supply the texts that storeSettings()
 * writes and loadSettings() matches, so both directions share one spelling.
 */
#include "platform/serial/serial_port.h"

#include "platform/serial/ini_file.h"

#include <QFileInfo>
#include <QSerialPort>
#include <QTimer>

namespace rastro::serial {

namespace {
// Decides how storeSettings() writes a rate: 9600 is listed and goes out as a number, 250000 is
// not and goes out as "Custom" with CustomBaudRate beside it. loadSettings() does not consult the
// list.
constexpr qint32 kStandardRates[] = {110,   300,   600,   1200,  2400,  4800,   9600,   14400,
                                     19200, 38400, 56000, 57600, 115200, 128000, 256000};

QSerialPort::Parity toQt(Parity p)
{
    switch (p) {
    case Parity::None: return QSerialPort::NoParity;
    case Parity::Odd: return QSerialPort::OddParity;
    case Parity::Even: return QSerialPort::EvenParity;
    case Parity::Mark: return QSerialPort::MarkParity;
    case Parity::Space: return QSerialPort::SpaceParity;
    }
    // Only a value outside the enumeration gets here; leaving out a default label lets the
    // compiler warn when an enumerator has no case.
    return QSerialPort::NoParity;
}

QSerialPort::StopBits toQt(StopBits s)
{
    switch (s) {
    case StopBits::One: return QSerialPort::OneStop;
    case StopBits::OneAndHalf: return QSerialPort::OneAndHalfStop;
    case StopBits::Two: return QSerialPort::TwoStop;
    }
    return QSerialPort::OneStop;
}

QSerialPort::FlowControl toQt(FlowControl f)
{
    switch (f) {
    case FlowControl::None: return QSerialPort::NoFlowControl;
    case FlowControl::Hardware: return QSerialPort::HardwareControl;
    case FlowControl::Software: return QSerialPort::SoftwareControl;
    }
    return QSerialPort::NoFlowControl;
}
} // namespace

// The result is also the stored form: after a change to one of these texts, loadSettings() no
// longer recognises files written with the old one.
QString parityName(Parity parity)
{
    switch (parity) {
    case Parity::None: return QStringLiteral("None");
    case Parity::Odd: return QStringLiteral("Odd");
    case Parity::Even: return QStringLiteral("Even");
    case Parity::Mark: return QStringLiteral("Mark");
    case Parity::Space: return QStringLiteral("Space");
    }
    return {};
}

QString stopBitsName(StopBits bits)
{
    switch (bits) {
    case StopBits::One: return QStringLiteral("1");
    case StopBits::OneAndHalf: return QStringLiteral("1.5");
    case StopBits::Two: return QStringLiteral("2");
    }
    return {};
}

QString flowControlName(FlowControl flow)
{
    switch (flow) {
    case FlowControl::None: return QStringLiteral("None");
    case FlowControl::Hardware: return QStringLiteral("Hardware");
    case FlowControl::Software: return QStringLiteral("Software");
    }
    return {};
}

SerialPort::SerialPort(QObject *parent) : QObject(parent) {}

// Disconnects before closing, so that close() cannot signal into an object being destroyed. The
// presence timer is a child of this object and goes with it.
SerialPort::~SerialPort()
{
    if (!serial_) return;
    serial_->disconnect(this);
    serial_->close();
}

bool SerialPort::isStandardBaudRate(qint32 rate)
{
    for (qint32 r : kStandardRates)
        if (r == rate) return true;
    return false;
}

void SerialPort::setDataBits(int bits)
{
    // The check comes before the assignment, so a refused count leaves the earlier setting in
    // place.
    if (bits < 5 || bits > 8) throw SerialError(QStringLiteral("Bits de dados inválidos: %1").arg(bits).toStdString());
    dataBits_ = bits;
}

QString SerialPort::device() const
{
    // The resolver is asked on each call and may answer differently later, which is why open()
    // takes the result once and keeps it in openedDevice_.
    return resolver_ ? resolver_(port_) : port_;
}

void SerialPort::open()
{
    // Releases the old device first, so open() also serves as a reopen. If the new attempt fails,
    // the port stays closed.
    close();
    const QString dev = device();
    // Held in a local until the device is open: a throw destroys it and leaves serial_ null, so
    // isOpen() answers false.
    auto serial = std::make_unique<QSerialPort>(dev);
    serial->setBaudRate(baudRate_);
    serial->setDataBits(QSerialPort::DataBits(dataBits_));
    serial->setParity(toQt(parity_));
    serial->setStopBits(toQt(stopBits_));
    serial->setFlowControl(toQt(flowControl_));
    if (!serial->open(QIODevice::ReadWrite))
        throw SerialError(QStringLiteral("%1: %2").arg(dev, serial->errorString()).toStdString());
    // The readers are wired without modem lines; a device without them
    // (a pseudo-terminal) refuses the request, which changes nothing.
    serial->setDataTerminalReady(false);
    // Under hardware flow control the RTS line belongs to the driver, and QSerialPort refuses to
    // set it by hand.
    if (flowControl_ != FlowControl::Hardware) serial->setRequestToSend(false);
    // Clears what a refused request left behind while nothing is connected to errorOccurred yet.
    serial->clearError();
    connect(serial.get(), &QSerialPort::readyRead, this, &SerialPort::readAvailable);
    // A device that went away (a USB reader unplugged, a pty whose other end
    // closed) ends the port: the owner hears it and may open it again. Not
    // every device reports it as an error, so its name is watched too, often
    // enough that the screen says so well within a second.
    connect(serial.get(), &QSerialPort::errorOccurred, this, [this](QSerialPort::SerialPortError error) {
        // serial_ is null until the move below and again after close(), so an error at those times
        // drops nothing. The error text is taken before close() gives the object up.
        if (error == QSerialPort::ResourceError && serial_) dropDevice(serial_->errorString());
    });
    serial_ = std::move(serial);
    openedDevice_ = dev;
    // Created at the first open and reused afterwards. The handler reads openedDevice_ at each
    // tick, so it follows the latest device and is not affected by setPort() on an open port.
    if (!presence_) {
        presence_ = new QTimer(this);
        presence_->setInterval(250);
        connect(presence_, &QTimer::timeout, this, [this] {
            if (serial_ && !QFileInfo::exists(openedDevice_)) dropDevice(QStringLiteral("%1 removed").arg(openedDevice_));
        });
    }
    presence_->start();
}

void SerialPort::dropDevice(const QString &reason)
{
    // Closing comes first so that a handler of lost may call open() at once; in the other order
    // close() would shut the port just reopened.
    close();
    emit lost(reason);
}

void SerialPort::close()
{
    // On a port already closed, stopping the timer is all that happens.
    if (presence_) presence_->stop();
    if (!serial_) return;
    serial_->disconnect(this);
    serial_->close();
    // A packet handler may close the port while its data signal runs.
    serial_.release()->deleteLater();
}

bool SerialPort::isOpen() const
{
    return serial_ && serial_->isOpen();
}

void SerialPort::clearBuffers()
{
    if (!isOpen()) throw SerialError("Porta serial fechada");
    serial_->readAll();
    if (!serial_->clear(QSerialPort::AllDirections))
        throw SerialError(serial_->errorString().toStdString());
}

void SerialPort::write(const QByteArray &bytes)
{
    if (!isOpen()) throw SerialError("Porta serial fechada");
    // QSerialPort buffers writes: a full count means the bytes were accepted, not that they have
    // been sent.
    if (serial_->write(bytes) != bytes.size()) throw SerialError(serial_->errorString().toStdString());
}

void SerialPort::readAvailable()
{
    // All bytes are taken before the signal, and serial_ is not touched after it, because a
    // handler may close the port and leave serial_ null.
    const QByteArray bytes = serial_->readAll();
    if (!bytes.isEmpty()) emit dataReceived(bytes);
}

QString SerialPort::settingsSection() const
{
    return objectName().isEmpty() ? QStringLiteral("ComPort") : objectName();
}

void SerialPort::storeSettings(const QString &iniFile) const
{
    // Other sections of the file (the other reader's) are kept.
    IniFile ini = IniFile::read(iniFile);
    const QString sec = settingsSection();
    ini.setValue(sec, QStringLiteral("Port"), port_);
    if (isStandardBaudRate(baudRate_)) {
        ini.setValue(sec, QStringLiteral("BaudRate"), QString::number(baudRate_));
        // Removes the key left by an earlier custom rate, which would otherwise stand beside a
        // standard one.
        ini.remove(sec, QStringLiteral("CustomBaudRate"));
    } else {
        ini.setValue(sec, QStringLiteral("BaudRate"), QStringLiteral("Custom"));
        ini.setValue(sec, QStringLiteral("CustomBaudRate"), QString::number(baudRate_));
    }
    ini.setValue(sec, QStringLiteral("StopBits"), stopBitsName(stopBits_));
    ini.setValue(sec, QStringLiteral("DataBits"), QString::number(dataBits_));
    ini.setValue(sec, QStringLiteral("Parity"), parityName(parity_));
    ini.setValue(sec, QStringLiteral("FlowControl"), flowControlName(flowControl_));
    ini.write(iniFile);
}

void SerialPort::loadSettings(const QString &iniFile)
{
    const IniFile ini = IniFile::read(iniFile);
    const QString sec = settingsSection();
    auto text = [&](const char *key) { return ini.value(sec, QLatin1String(key)); };
    if (auto v = text("Port")) port_ = *v;
    if (auto v = text("BaudRate")) {
        bool ok = false;
        qint32 rate = 0;
        // "Custom" with CustomBaudRate 250000 gives 250000; "Custom" without that key fails the
        // conversion, and the current rate stays.
        if (v->compare(u"Custom", Qt::CaseInsensitive) == 0)
            rate = text("CustomBaudRate").value_or(QString()).toInt(&ok);
        else
            rate = v->toInt(&ok);
        if (ok && rate > 0) baudRate_ = rate;
    }
    // Runs stopBitsName() over the enumerators instead of keeping a reverse table: "1.5" selects
    // OneAndHalf, while "3" matches none and changes nothing.
    if (auto v = text("StopBits"))
        for (StopBits s : {StopBits::One, StopBits::OneAndHalf, StopBits::Two})
            if (*v == stopBitsName(s)) stopBits_ = s;
    if (auto v = text("DataBits")) {
        bool ok = false;
        const int bits = v->toInt(&ok);
        // Tests the range here because setDataBits() would throw; a 9 in the file is skipped and
        // the remaining keys are still read.
        if (ok && bits >= 5 && bits <= 8) dataBits_ = bits;
    }
    if (auto v = text("Parity"))
        for (Parity p : {Parity::None, Parity::Odd, Parity::Even, Parity::Mark, Parity::Space})
            if (v->compare(parityName(p), Qt::CaseInsensitive) == 0) parity_ = p;
    if (auto v = text("FlowControl"))
        for (FlowControl f : {FlowControl::None, FlowControl::Hardware, FlowControl::Software})
            if (v->compare(flowControlName(f), Qt::CaseInsensitive) == 0) flowControl_ = f;
}

} // namespace rastro::serial
