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
#include <utility>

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

// The end of a whole output, from its start; none without a deadline.
class Deadline {
public:
    explicit Deadline(milliseconds limit) : limit_(limit) {}
    void start()
    {
        if (limit_.count() > 0) end_ = Clock::now() + limit_;
    }
    bool passed() const { return end_ && Clock::now() >= *end_; }
    // The earlier of t and the deadline.
    Clock::time_point clip(Clock::time_point t) const { return end_ ? std::min(t, *end_) : t; }
    milliseconds limit() const { return limit_; }

private:
    milliseconds limit_;
    std::optional<Clock::time_point> end_;
};

QString deadlineMessage(const QString &target, milliseconds limit)
{
    return QStringLiteral("%1: a impressora não recebeu a etiqueta em %2 s").arg(target, seconds(limit));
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
// counted from the last byte the device took, and by the deadline, counted
// from the opening.
class DeviceOutput final : public PortOutput {
public:
    DeviceOutput(QString path, Encoding encoding, milliseconds timeout, milliseconds deadline)
        : path_(std::move(path)), encoding_(encoding), timeout_(timeout), deadline_(deadline)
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
        deadline_.start();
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

    // The deadline when it has passed, else the write timeout.
    [[noreturn]] void timedOut() const
    {
        if (deadline_.passed()) throw PrinterError(deadlineMessage(path_, deadline_.limit()).toStdString());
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
            if (deadline_.passed()) timedOut();
            const ssize_t n = ::write(fd_, p, size_t(left));
            if (n > 0) {
                p += n;
                left -= n;
                progress = Clock::now();
                continue;
            }
            if (n < 0 && errno == EINTR) continue;
            if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) fail(errno);
            // Rounded up: a wait cut to zero would end the write before its limit.
            const auto wait = std::chrono::ceil<milliseconds>(deadline_.clip(progress + timeout_) - Clock::now());
            if (wait.count() <= 0) timedOut();
            pollfd pfd{fd_, POLLOUT, 0};
            // Ready, or an error the next write reports.
            if (::poll(&pfd, 1, int(std::min<qint64>(wait.count(), INT_MAX))) < 0 && errno != EINTR) fail(errno);
        }
    }

    // The terminal driver holds close() until its queue is sent (for half a
    // minute by default): wait while the device takes bytes, and drop the
    // rest when it stops or the deadline passes.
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
            }
            if (Clock::now() >= deadline_.clip(progress + timeout_)) {
                ::tcflush(fd_, TCOFLUSH);
                timedOut();
            }
            ::poll(nullptr, 0, 10);
        }
    }

    QString path_;
    Encoding encoding_;
    milliseconds timeout_;
    Deadline deadline_;
    int fd_ = -1;
    bool terminal_ = false;
};

// The job goes to CUPS as plain text, not as a page drawn by Qt's printer:
// a driver queue prints it as lines (a form feed starts a page), and a raw
// queue, the way label printers are reached, receives the label text itself.
//
// Every request goes over a connection of the job's own, never the library's
// default one: each wait on it gives up after the write timeout or when the
// deadline passes (the timeout callback), where the default connection waits
// a minute and some helpers (cupsCreateJob, cupsGetNamedDest) fall back to
// it when the server does not answer. So the printer is the server's default
// or LPDEST/PRINTER (cupsGetDefault2), and the job is created by its own
// request.
class SystemPrinterOutput final : public PortOutput {
public:
    SystemPrinterOutput(Encoding encoding, milliseconds timeout, milliseconds deadline)
        : encoding_(encoding), timeout_(timeout), deadline_(deadline)
    {
    }
    ~SystemPrinterOutput() override { abandon(); }

    void open() override
    {
        deadline_.start();
        connect();
        arm();
        const char *name = cupsGetDefault2(http_);
        if (!name) {
            if (gaveUp_) timedOut();
            abandon();
            throw PrinterError("Nenhuma impressora padrão no sistema");
        }
        printer_ = QByteArray(name);
        createJob();
        arm();
        if (cupsStartDocument(http_, printer_.constData(), job_, "rastro", CUPS_FORMAT_TEXT, 1) != HTTP_STATUS_CONTINUE
            || gaveUp_)
            fail(QStringLiteral("Não foi possível iniciar o trabalho na impressora %1"));
    }

    void writeLine(const QString &text) override
    {
        if (job_ <= 0) throw PrinterError("Trabalho de impressão não iniciado");
        const QByteArray bytes = encode(text, encoding_) + "\r\n";
        arm();
        if (cupsWriteRequestData(http_, bytes.constData(), size_t(bytes.size())) != HTTP_STATUS_CONTINUE || gaveUp_)
            fail(QStringLiteral("Falha ao enviar o texto à impressora %1"));
    }

    void close() override
    {
        if (job_ <= 0) return;
        arm();
        // cupsFinishDocument would report the last request's status when
        // this one got no answer at all.
        ipp_t *response = cupsGetResponse(http_, resource().constData());
        const bool accepted = response && ippGetStatusCode(response) < IPP_STATUS_REDIRECTION_OTHER_SITE;
        ippDelete(response);
        if (!accepted || gaveUp_) fail(QStringLiteral("Falha ao encerrar o trabalho na impressora %1"));
        job_ = 0;
        httpClose(std::exchange(http_, nullptr));
    }

    QString target() const override { return QString::fromLocal8Bit(printer_); }

private:
    // The cancel of a job left unfinished gets a second of its own past the
    // deadline (and CUPS's second for a first answer): a server that does not
    // answer it keeps the job, whose document never ended.
    static constexpr milliseconds kCancelTimeout{1000};

    QString name() const { return printer_.isEmpty() ? kSystemPrinterPort : QString::fromLocal8Bit(printer_); }
    QByteArray resource() const { return "/printers/" + printer_; }

    // What is left of the write timeout and the deadline for the next request.
    milliseconds allowance()
    {
        const Clock::time_point now = Clock::now();
        const Clock::time_point until = deadline_.clip(now + timeout_);
        if (until <= now) timedOut();
        return std::chrono::ceil<milliseconds>(until - now);
    }

    void connect()
    {
        const milliseconds wait = allowance();
        http_ = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1,
                             int(std::min<qint64>(wait.count(), INT_MAX)), nullptr);
        if (!http_) {
            if (deadline_.passed()) timedOut();
            throw PrinterError(QStringLiteral("Servidor de impressão %1 inacessível: %2")
                                   .arg(QString::fromLocal8Bit(cupsServer()), systemError(errno))
                                   .toStdString());
        }
    }

    void arm()
    {
        httpSetTimeout(http_, double(allowance().count()) / 1000.0, &SystemPrinterOutput::giveUp, this);
    }

    static int giveUp(http_t *, void *self)
    {
        static_cast<SystemPrinterOutput *>(self)->gaveUp_ = true;
        return 0;
    }

    static int giveUpCancel(http_t *, void *) { return 0; }

    // Create-Job on the job's connection.
    void createJob()
    {
        char uri[HTTP_MAX_URI];
        httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", ippPort(), "/printers/%s",
                         printer_.constData());
        ipp_t *request = ippNewRequest(IPP_OP_CREATE_JOB);
        ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri);
        ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
        ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "job-name", nullptr, "rastro");
        arm();
        ipp_t *response = cupsDoRequest(http_, request, resource().constData());
        ipp_attribute_t *id = ippFindAttribute(response, "job-id", IPP_TAG_INTEGER);
        if (response && ippGetStatusCode(response) < IPP_STATUS_REDIRECTION_OTHER_SITE && id)
            job_ = ippGetInteger(id, 0);
        ippDelete(response);
        if (job_ <= 0 || gaveUp_) fail(QStringLiteral("Não foi possível criar o trabalho na impressora %1"));
    }

    // The connection closed and an unfinished job cancelled, on a connection
    // of its own (the job's is in the middle of a request).
    void abandon() noexcept
    {
        if (http_) httpClose(std::exchange(http_, nullptr));
        if (job_ <= 0) return;
        const int job = std::exchange(job_, 0);
        http_t *http = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1,
                                    int(kCancelTimeout.count()), nullptr);
        if (!http) return;
        httpSetTimeout(http, double(kCancelTimeout.count()) / 1000.0, &SystemPrinterOutput::giveUpCancel, nullptr);
        cupsCancelJob2(http, printer_.constData(), job, 0);
        httpClose(http);
    }

    [[noreturn]] void timedOut()
    {
        const QString message = deadline_.passed()
                                    ? deadlineMessage(name(), deadline_.limit())
                                    : QStringLiteral("%1: o servidor de impressão não respondeu em %2 s")
                                          .arg(name(), seconds(timeout_));
        abandon();
        throw PrinterError(message.toStdString());
    }

    [[noreturn]] void fail(const QString &what)
    {
        if (gaveUp_) timedOut();
        const QString reason = QString::fromLocal8Bit(cupsLastErrorString());
        abandon();
        throw PrinterError((what.arg(QString::fromLocal8Bit(printer_)) + QStringLiteral(": ") + reason).toStdString());
    }

    Encoding encoding_;
    milliseconds timeout_;
    Deadline deadline_;
    http_t *http_ = nullptr;
    bool gaveUp_ = false;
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
    const PortTarget target = resolver ? resolver(portName) : PortTarget{portName};
    if (portName == kSystemPrinterPort)
        return std::make_unique<SystemPrinterOutput>(encoding, target.writeTimeout, target.deadline);
    if (target.device.isEmpty()) throw PrinterError("Porta de impressão sem nome");
    // Here a device name would only make a file of that name in the current
    // folder, and the label would be reported printed.
    if (isDeviceName(target.device))
        throw PrinterError(QStringLiteral("Porta %1 sem dispositivo configurado ([printer_ports] das configurações)")
                               .arg(portName)
                               .toStdString());
    return std::make_unique<DeviceOutput>(target.device, encoding, target.writeTimeout, target.deadline);
}

} // namespace rastro::printer
