#pragma once
// Where printer output goes, by port name: "TSPRN" (exactly so) is a print
// job on the default CUPS printer; any other name is a file or device opened
// for writing, after the settings' mapping ("LPT1" -> "/dev/usb/lp0"); an
// unmapped name is a file of that name.
//
// Both receive the text's bytes, then CR LF. The print job is a plain-text
// document: CUPS prints it as lines (a form feed starts a new page), or, on a
// raw queue, hands the bytes to the printer unchanged; it begins at open and
// is released at close.

#include <QString>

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

using DeviceResolver = std::function<QString(const QString &portName)>;

// Prepares the output for a port name; nothing is opened yet. Throws
// PrinterError when the port cannot be prepared.
std::unique_ptr<PortOutput> preparePort(const QString &portName, Encoding encoding,
                                        const DeviceResolver &resolver = {});

QByteArray encode(const QString &text, Encoding encoding);

} // namespace rastro::printer
