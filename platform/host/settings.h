#pragma once
// The module's own settings: one INI file, its path from RASTRO_SETTINGS,
// else "rastro.ini" beside the module.
//
//   [database]
//   driver=QODBC                     ; Qt SQL driver of the main connection
//   role_password_file=/etc/rastro/role-password   ; owner-only file
//   [printer_ports]                  ; port name -> device or file
//   LPT1=/dev/usb/lp0
//   [printer]
//   write_timeout_ms=5000            ; a printer port taking no bytes this long fails
//   label_deadline_ms=10000          ; a label not written whole in this long fails
//   [station]
//   label_port=TSPRN                 ; the station's label port when it opens
//   message_log=/var/log/rastro/mensagens.log  ; every change of the message lines
//   [serial_ports]                   ; port name -> device
//   COM1=/dev/ttyUSB0
//   [sound]
//   notice=/usr/share/rastro/aviso.wav
//   [ecotrace]
//   ca_file=/etc/rastro/ecotrace-ca.pem
//
// The role password may also come from RASTRO_ROLE_PASSWORD; it is never
// logged and never compiled in.

#include <QHash>
#include <QString>

#include <chrono>
#include <stdexcept>

namespace rastro::host {

class SettingsError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class ModuleSettings {
public:
    // Reads the file (a missing file leaves every setting at its default).
    static ModuleSettings load();
    static ModuleSettings loadFrom(const QString &path);
    static QString defaultPath();

    QString path() const { return path_; }
    QString databaseDriver() const { return databaseDriver_; }
    QString soundFile() const { return soundFile_; }
    QString ecotraceCaFile() const { return ecotraceCaFile_; }

    // A mapped device for a port name ("COM3" -> "/dev/ttyUSB0"); names
    // compare without regard to case. Unmapped names come back unchanged.
    QString serialDevice(const QString &portName) const;
    QString printerDevice(const QString &portName) const;
    // How long a printer device may take no bytes before a write to it
    // fails (5 s; a value that is not a positive number leaves that).
    std::chrono::milliseconds printerWriteTimeout() const { return printerWriteTimeout_; }
    // How long one label may take on any printer port, from opening the
    // port to closing it, however the printer keeps taking bytes (10 s; a
    // value that is not a positive number leaves that).
    std::chrono::milliseconds printerLabelDeadline() const { return printerLabelDeadline_; }
    // The port the station prints its labels to until the operator chooses
    // another ("TSPRN", the system printer, unless set).
    QString stationLabelPort() const { return stationLabelPort_; }
    // A file the station appends each change of its message lines to; none
    // when empty.
    QString stationMessageLog() const { return stationMessageLog_; }

    // From RASTRO_ROLE_PASSWORD, else from the role password file, which
    // only its owner may read. Throws SettingsError with a clear message
    // (never the password) when it is missing or not letters and digits.
    QString rolePassword() const;

private:
    QString path_;
    QString databaseDriver_ = QStringLiteral("QODBC");
    QString rolePasswordFile_;
    QString soundFile_;
    QString ecotraceCaFile_;
    QHash<QString, QString> serialPorts_;   // upper-case name -> device
    QHash<QString, QString> printerPorts_;
    std::chrono::milliseconds printerWriteTimeout_{5000};
    std::chrono::milliseconds printerLabelDeadline_{10000};
    QString stationLabelPort_ = QStringLiteral("TSPRN");
    QString stationMessageLog_;
};

} // namespace rastro::host
