#include "platform/printer/port_output.h"

#include <QFile>
#include <QStringEncoder>

#include <cups/cups.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstring>
#include <optional>

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace rastro::printer {

namespace {
using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

QString systemError(int err)
{
    return QString::fromLocal8Bit(std::strerror(err));
}

QString seconds(milliseconds t)
{
    return QString::number(double(t.count()) / 1000.0, 'g', 4);
}

// Writing to a FIFO whose reader has gone raises SIGPIPE, whose default
// action ends the process, the host and its station with it: while the
// guard lives the write fails with EPIPE instead, and a SIGPIPE it caused
// is taken off the thread.
class SigpipeGuard {
public:
    SigpipeGuard()
    {
        sigemptyset(&pipe_);
        sigaddset(&pipe_, SIGPIPE);
        sigset_t pending;
        sigpending(&pending);
        wasPending_ = sigismember(&pending, SIGPIPE) == 1;
        pthread_sigmask(SIG_BLOCK, &pipe_, &old_);
    }
    ~SigpipeGuard()
    {
        if (!wasPending_) {
            sigset_t pending;
            sigpending(&pending);
            if (sigismember(&pending, SIGPIPE) == 1) {
                const timespec noWait{};
                sigtimedwait(&pipe_, nullptr, &noWait);
            }
        }
        pthread_sigmask(SIG_SETMASK, &old_, nullptr);
    }
    SigpipeGuard(const SigpipeGuard &) = delete;
    SigpipeGuard &operator=(const SigpipeGuard &) = delete;

private:
    sigset_t pipe_;
    sigset_t old_;
    bool wasPending_ = false;
};

// The descriptor stays non-blocking from open to close, so no write can
// hang on a printer that takes nothing (a FIFO nobody reads, a device
// stopped by flow control): each wait for room is bounded by the timeout,
// counted from the last byte the device took.
class DeviceOutput final : public PortOutput {
public:
    DeviceOutput(QString path, Encoding encoding, milliseconds timeout)
        : path_(std::move(path)), encoding_(encoding), timeout_(timeout)
    {
    }
    ~DeviceOutput() override
    {
        if (fd_ < 0) return;
        // Left open by a failure: what is still queued would hold close()
        // in the terminal driver until it drains.
        if (terminal_) ::tcflush(fd_, TCOFLUSH);
        ::close(fd_);
    }

    void open() override
    {
        const QByteArray name = QFile::encodeName(path_);
        // Non-blocking from the start: a FIFO nobody reads, or a device
        // that is not there, fails here instead of hanging.
        fd_ = ::open(name.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_NOCTTY | O_NONBLOCK | O_CLOEXEC, 0666);
        if (fd_ < 0) fail(errno);
        termios t{};
        if (::tcgetattr(fd_, &t) == 0) {
            terminal_ = true;
            makeRaw(t);
            if (::tcsetattr(fd_, TCSANOW, &t) != 0) {
                const int err = errno;
                ::close(fd_);
                fd_ = -1;
                fail(err);
            }
        }
    }

    void writeLine(const QString &text) override
    {
        if (fd_ < 0) throw PrinterError(QStringLiteral("%1: porta fechada").arg(path_).toStdString());
        writeAll(encode(text, encoding_) + "\r\n");
    }

    void close() override
    {
        if (fd_ < 0) return;
        std::optional<PrinterError> stuck;
        if (terminal_) {
            try {
                drain();
            } catch (const PrinterError &e) {
                stuck = e;
            }
        }
        const int rc = ::close(fd_);
        const int err = errno;
        fd_ = -1;
        if (stuck) throw *stuck;
        if (rc != 0) fail(err);
    }

    QString target() const override { return path_; }

private:
    [[noreturn]] void fail(int err) const
    {
        throw PrinterError(QStringLiteral("%1: %2").arg(path_, systemError(err)).toStdString());
    }

    [[noreturn]] void timedOut() const
    {
        throw PrinterError(QStringLiteral("%1: a impressora não recebeu dados em %2 s").arg(path_, seconds(timeout_))
                               .toStdString());
    }

    // Bytes go to the device as written: no CR added before LF, no echo of
    // what the printer sends back. Line settings stay the system's.
    static void makeRaw(termios &t)
    {
        t.c_iflag &= ~tcflag_t(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL);
        t.c_oflag &= ~tcflag_t(OPOST);
        t.c_lflag &= ~tcflag_t(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
    }

    void writeAll(const QByteArray &bytes)
    {
        SigpipeGuard guard;
        const char *p = bytes.constData();
        qsizetype left = bytes.size();
        Clock::time_point progress = Clock::now();
        while (left > 0) {
            const ssize_t n = ::write(fd_, p, size_t(left));
            if (n > 0) {
                p += n;
                left -= n;
                progress = Clock::now();
                continue;
            }
            if (n < 0 && errno == EINTR) continue;
            if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) fail(errno);
            const auto wait = std::chrono::duration_cast<milliseconds>(progress + timeout_ - Clock::now());
            if (wait.count() <= 0) timedOut();
            pollfd pfd{fd_, POLLOUT, 0};
            // Ready, or an error the next write reports.
            if (::poll(&pfd, 1, int(std::min<qint64>(wait.count(), INT_MAX))) < 0 && errno != EINTR) fail(errno);
        }
    }

    // The terminal driver holds close() until its queue is sent (for half a
    // minute by default): wait while the device takes bytes, and drop the
    // rest when it stops.
    void drain()
    {
        Clock::time_point progress = Clock::now();
        int last = INT_MAX;
        for (;;) {
            int queued = 0;
            if (::ioctl(fd_, TIOCOUTQ, &queued) != 0 || queued <= 0) return;
            if (queued < last) {
                last = queued;
                progress = Clock::now();
            } else if (Clock::now() - progress >= timeout_) {
                ::tcflush(fd_, TCOFLUSH);
                timedOut();
            }
            ::poll(nullptr, 0, 10);
        }
    }

    QString path_;
    Encoding encoding_;
    milliseconds timeout_;
    int fd_ = -1;
    bool terminal_ = false;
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

bool isDeviceName(const QString &name)
{
    const QString n = name.trimmed().toUpper();
    if (n == u"PRN") return true;
    return n.size() == 4 && (n.startsWith(u"LPT") || n.startsWith(u"COM")) && n.at(3) >= u'1' && n.at(3) <= u'9';
}

std::unique_ptr<PortOutput> preparePort(const QString &portName, Encoding encoding, const DeviceResolver &resolver)
{
    if (portName == kSystemPrinterPort) return std::make_unique<SystemPrinterOutput>(encoding);
    const PortTarget target = resolver ? resolver(portName) : PortTarget{portName};
    if (target.device.isEmpty()) throw PrinterError("Porta de impressão sem nome");
    // Here a device name would only make a file of that name in the current
    // folder, and the label would be reported printed.
    if (isDeviceName(target.device))
        throw PrinterError(QStringLiteral("Porta %1 sem dispositivo configurado ([printer_ports] das configurações)")
                               .arg(portName)
                               .toStdString());
    return std::make_unique<DeviceOutput>(target.device, encoding, target.writeTimeout);
}

} // namespace rastro::printer
