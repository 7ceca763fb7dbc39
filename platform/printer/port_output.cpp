#include "platform/printer/port_output.h"

#include <QStringEncoder>

#include <cups/cups.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace rastro::printer {

namespace {
QString systemError(int err)
{
    return QString::fromLocal8Bit(std::strerror(err));
}

class DeviceOutput final : public PortOutput {
public:
    DeviceOutput(QString path, Encoding encoding) : path_(std::move(path)), encoding_(encoding) {}
    ~DeviceOutput() override
    {
        if (fd_ >= 0) ::close(fd_);
    }

    void open() override
    {
        const QByteArray name = path_.toLocal8Bit();
        // Non-blocking only while opening: a printer FIFO that nobody reads,
        // or a device that is not there, fails here instead of hanging.
        fd_ = ::open(name.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_NOCTTY | O_NONBLOCK | O_CLOEXEC, 0666);
        if (fd_ < 0) throw PrinterError(QStringLiteral("%1: %2").arg(path_, systemError(errno)).toStdString());
        const int flags = ::fcntl(fd_, F_GETFL);
        if (flags < 0 || ::fcntl(fd_, F_SETFL, flags & ~O_NONBLOCK) < 0) {
            const int err = errno;
            ::close(fd_);
            fd_ = -1;
            throw PrinterError(QStringLiteral("%1: %2").arg(path_, systemError(err)).toStdString());
        }
    }

    void writeLine(const QString &text) override
    {
        if (fd_ < 0) throw PrinterError(QStringLiteral("%1: porta fechada").arg(path_).toStdString());
        const QByteArray bytes = encode(text, encoding_) + "\r\n";
        const char *p = bytes.constData();
        qsizetype left = bytes.size();
        while (left > 0) {
            const ssize_t n = ::write(fd_, p, size_t(left));
            if (n < 0) {
                if (errno == EINTR) continue;
                throw PrinterError(QStringLiteral("%1: %2").arg(path_, systemError(errno)).toStdString());
            }
            p += n;
            left -= n;
        }
    }

    void close() override
    {
        if (fd_ < 0) return;
        const int rc = ::close(fd_);
        fd_ = -1;
        if (rc != 0) throw PrinterError(QStringLiteral("%1: %2").arg(path_, systemError(errno)).toStdString());
    }

    QString target() const override { return path_; }

private:
    QString path_;
    Encoding encoding_;
    int fd_ = -1;
};

// The job goes to CUPS as plain text, not as a page drawn by Qt's printer:
// a driver queue prints it as lines (a form feed starts a page), and a raw
// queue, the way label printers are reached, receives the label text itself.
class SystemPrinterOutput final : public PortOutput {
public:
    explicit SystemPrinterOutput(Encoding encoding) : encoding_(encoding) {}
    ~SystemPrinterOutput() override
    {
        if (job_ > 0) cupsCancelJob2(CUPS_HTTP_DEFAULT, printer_.constData(), job_, 0);
    }

    void open() override
    {
        cups_dest_t *dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, nullptr, nullptr);
        if (!dest) throw PrinterError("Nenhuma impressora padrão no sistema");
        printer_ = QByteArray(dest->name);
        cupsFreeDests(1, dest);
        job_ = cupsCreateJob(CUPS_HTTP_DEFAULT, printer_.constData(), "rastro", 0, nullptr);
        if (job_ <= 0) fail(QStringLiteral("Não foi possível criar o trabalho na impressora %1"));
        if (cupsStartDocument(CUPS_HTTP_DEFAULT, printer_.constData(), job_, "rastro", CUPS_FORMAT_TEXT, 1)
            != HTTP_STATUS_CONTINUE)
            fail(QStringLiteral("Não foi possível iniciar o trabalho na impressora %1"));
    }

    void writeLine(const QString &text) override
    {
        if (job_ <= 0) throw PrinterError("Trabalho de impressão não iniciado");
        const QByteArray bytes = encode(text, encoding_) + "\r\n";
        if (cupsWriteRequestData(CUPS_HTTP_DEFAULT, bytes.constData(), size_t(bytes.size())) != HTTP_STATUS_CONTINUE)
            fail(QStringLiteral("Falha ao enviar o texto à impressora %1"));
    }

    void close() override
    {
        if (job_ <= 0) return;
        job_ = 0;
        if (cupsFinishDocument(CUPS_HTTP_DEFAULT, printer_.constData()) != IPP_STATUS_OK)
            fail(QStringLiteral("Falha ao encerrar o trabalho na impressora %1"));
    }

    QString target() const override { return QString::fromLocal8Bit(printer_); }

private:
    [[noreturn]] void fail(const QString &what)
    {
        const QString reason = QString::fromLocal8Bit(cupsLastErrorString());
        throw PrinterError((what.arg(QString::fromLocal8Bit(printer_)) + QStringLiteral(": ") + reason).toStdString());
    }

    Encoding encoding_;
    QByteArray printer_;
    int job_ = 0;
};
} // namespace

QByteArray encode(const QString &text, Encoding encoding)
{
    if (encoding == Encoding::Utf8) return text.toUtf8();
    QStringEncoder cp1252("windows-1252");
    if (cp1252.isValid()) {
        QByteArray out = cp1252.encode(text);
        if (!cp1252.hasError()) return out;
    }
    return text.toLatin1();
}

std::unique_ptr<PortOutput> preparePort(const QString &portName, Encoding encoding, const DeviceResolver &resolver)
{
    if (portName == kSystemPrinterPort) return std::make_unique<SystemPrinterOutput>(encoding);
    const QString device = resolver ? resolver(portName) : portName;
    if (device.isEmpty()) throw PrinterError("Porta de impressão sem nome");
    return std::make_unique<DeviceOutput>(device, encoding);
}

} // namespace rastro::printer
