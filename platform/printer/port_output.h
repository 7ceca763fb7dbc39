#pragma once
// Where printer output goes, by port name: "TSPRN" (exactly so) is a print
// job on the default CUPS printer; any other name is a file or device opened
// for writing, after the settings' mapping ("LPT1" -> "/dev/usb/lp0"). A
// typed path or file name is used as given; a bare device name ("PRN",
// "LPT1", "COM1") has no file of its own here and must be mapped.
//
// Both receive the text's bytes, then CR LF. The print job is a plain-text
// document: CUPS prints it as lines (a form feed starts a new page), or, on a
// raw queue, hands the bytes to the printer unchanged; it begins at open and
// is released at close.
//
// Nothing blocks the caller for good: a write or close that cannot hand the
// device a single byte for the write timeout fails, and with a deadline the
// whole output (open, every write, close) fails once it has taken that long,
// however the device keeps taking bytes. On "TSPRN" every request to the
// print server is bounded the same way (CUPS may add its own second of
// waiting for a server's first answer), and a job left unfinished is
// cancelled. A terminal device gets the bytes unchanged (no newline
// translation, no echo); its speed, character size, parity and flow control
// stay as the system set them.

#include <QString>

#include <chrono>
#include <functional>
#include <memory>
#include <stdexcept>

namespace rastro::printer {

class PrinterError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

enum class Encoding {
    Utf8,
    Ansi,   // the workstations' Windows code page (1252), Latin-1 where that is missing
};

inline const QString kSystemPrinterPort = QStringLiteral("TSPRN");

inline constexpr std::chrono::milliseconds kDefaultWriteTimeout{5000};
// A serial printer at 9600 baud takes about 960 bytes a second: 10 s lets a
// label of up to 9 KB through (a carcass label is a few KB), and still frees
// the station when a printer takes a byte now and then.
inline constexpr std::chrono::milliseconds kDefaultLabelDeadline{10000};

class PortOutput {
public:
    virtual ~PortOutput() = default;
    // Each step throws PrinterError with the reason.
    virtual void open() = 0;
    // The text and one line break.
    virtual void writeLine(const QString &text) = 0;
    virtual void close() = 0;
    // The device or printer the output goes to.
    virtual QString target() const = 0;
};

// What a named port stands for: the file or device, how long it may take no
// bytes before a write or close fails, and how long the whole output may
// take, from open to the end of close (zero: no deadline).
struct PortTarget {
    QString device;
    std::chrono::milliseconds writeTimeout = kDefaultWriteTimeout;
    std::chrono::milliseconds deadline{0};
};

// The target of a port name; an unmapped name comes back as its own device.
// For "TSPRN" only the two times are used.
using DeviceResolver = std::function<PortTarget(const QString &portName)>;

// "PRN", "LPT1" to "LPT9", "COM1" to "COM9", in any letter case: names of
// the workstations' devices, not of files.
bool isDeviceName(const QString &name);

// Prepares the output for a port name; nothing is opened yet. Throws
// PrinterError when the port cannot be prepared: no name, or a device name
// that the resolver leaves without a device.
std::unique_ptr<PortOutput> preparePort(const QString &portName, Encoding encoding,
                                        const DeviceResolver &resolver = {});

QByteArray encode(const QString &text, Encoding encoding);

} // namespace rastro::printer
