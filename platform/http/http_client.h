#pragma once
// A blocking HTTP(S) client over libcurl. The call returns when the answer
// is complete or the transfer failed; no event loop runs meanwhile, so
// nothing on the caller's thread can re-enter it. TLS peers are verified
// (against the CA file when one is set, else the system's store); the proxy
// variables of the environment (http_proxy, https_proxy, no_proxy) apply as
// libcurl reads them.
//
// Timeouts: the connect timeout covers name resolution, the TCP connection
// and the TLS handshake; the read timeout is the longest silence allowed once
// the request is on its way (between any two pieces of the answer). With both
// set, the whole call has a deadline too: their sum plus kDeadlineMarginMs,
// so a peer that sends a byte now and then cannot hold the caller for ever.
// An answer larger than the size limit (8 MiB unless set) is not taken in.

#include <QByteArray>
#include <QList>
#include <QString>

#include <stdexcept>

namespace rastro::http {

struct Header {
    QByteArray name;
    QByteArray value;
};

struct Request {
    QByteArray method = "GET";      // GET, POST, PUT, ...
    QString url;
    QList<Header> headers;
    QByteArray body;                // sent for every method but GET when not empty
};

struct Response {
    int status = 0;
    QByteArray statusLine;          // "HTTP/1.1 401 Unauthorized"
    QList<Header> headers;
    QByteArray body;

    bool isSuccess() const { return status >= 200 && status < 300; }
    QByteArray header(const QByteArray &name) const;   // without regard to case
};

// No HTTP answer: the text says what happened. Connection-level failures
// (refused, unreachable, reset, host not found) carry "Socket Error" in their
// text, as the callers' messages distinguish those from the rest.
class TransportError : public std::runtime_error {
public:
    enum class Kind { Socket, ConnectTimeout, ReadTimeout, Deadline, TooLarge, Tls, Closed, Other };
    TransportError(Kind kind, const std::string &text) : std::runtime_error(text), kind_(kind) {}
    Kind kind() const { return kind_; }

private:
    Kind kind_;
};

constexpr int kDeadlineMarginMs = 500;
constexpr qint64 kDefaultMaxResponseBytes = 8 * 1024 * 1024;

class Client {
public:
    Client();
    ~Client();
    Client(const Client &) = delete;
    Client &operator=(const Client &) = delete;

    // Milliseconds; 0 waits without limit.
    void setConnectTimeout(int ms) { connectTimeoutMs_ = ms; }
    void setReadTimeout(int ms) { readTimeoutMs_ = ms; }
    int connectTimeout() const { return connectTimeoutMs_; }
    int readTimeout() const { return readTimeoutMs_; }
    // The whole call's limit: 0 (none) unless both timeouts are set.
    int deadline() const;

    // The most bytes an answer may bring, headers and body together.
    void setMaxResponseBytes(qint64 bytes) { maxResponseBytes_ = bytes; }
    qint64 maxResponseBytes() const { return maxResponseBytes_; }

    // A PEM file of the authorities that sign the peers' certificates; empty
    // uses the system's store.
    void setCaFile(const QString &path) { caFile_ = path; }
    QString caFile() const { return caFile_; }

    // Any HTTP status comes back as a response; only a transfer that got no
    // complete answer (the deadline and the size limit included) throws
    // TransportError. A header with a line break throws std::invalid_argument
    // before anything is sent; its text names the header, never its value,
    // which may be a credential.
    Response send(const Request &request);

private:
    int connectTimeoutMs_ = 0;
    int readTimeoutMs_ = 0;
    qint64 maxResponseBytes_ = kDefaultMaxResponseBytes;
    QString caFile_;
};

} // namespace rastro::http
