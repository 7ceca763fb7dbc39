/*
 * Runs one blocking HTTP transfer per send() by stepping a libcurl multi handle in a loop. libcurl
 * calls back into the functions below, which collect the answer, count its bytes and stamp the
 * last activity in a Transfer on send()'s stack. The loop compares that stamp with the read
 * timeout and the clock with the deadline. A failed transfer ends in TransportError, thrown by the
 * loop or, once libcurl has finished, by raiseFor. Only the settings outlive a call, so each
 * send() opens its own connection and reads the timeouts, limit and CA file as they stand then.
 */
#include "platform/http/http_client.h"

#include <curl/curl.h>

#include <chrono>
#include <cstring>
#include <memory>
#include <mutex>

namespace rastro::http {

namespace {
using Clock = std::chrono::steady_clock;

void globalInit()
{
    // Threads that create their first Client together wait here until libcurl's process-wide setup
    // has finished.
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct Transfer {
    Response response;
    bool requestStarted = false;     // connected (TLS included), request going out
    Clock::time_point lastActivity = Clock::now();
    // No real count is -1, so the first progress report counts as activity.
    curl_off_t seenDown = -1;
    curl_off_t seenUp = -1;
    qint64 received = 0;             // header and body bytes of the answer
    qint64 limit = 0;
    bool tooLarge = false;
};

// Counts an answer's bytes; false when they pass the limit, and the caller
// then makes libcurl stop (a short count is its signal to abort).
bool take(Transfer *t, size_t n)
{
    t->lastActivity = Clock::now();
    // The limit itself may be reached: with limit 10 and 8 bytes received, a piece of 2 is taken
    // and a piece of 3 refused. The test comes before the append, so the body never grows past the
    // limit.
    if (t->received + qint64(n) > t->limit) {
        t->tooLarge = true;
        return false;
    }
    t->received += qint64(n);
    return true;
}

size_t onBody(char *data, size_t size, size_t count, void *user)
{
    auto *t = static_cast<Transfer *>(user);
    if (!take(t, size * count)) return 0;
    t->response.body.append(data, qsizetype(size * count));
    return size * count;
}

// libcurl passes one complete header line per call. The split is at the first colon, so "Host:
// a:80" gives the value "a:80"; the blank line that closes the block has no colon and is dropped.
size_t onHeader(char *data, size_t size, size_t count, void *user)
{
    auto *t = static_cast<Transfer *>(user);
    if (!take(t, size * count)) return 0;
    const QByteArray line = QByteArray(data, qsizetype(size * count)).trimmed();
    if (line.startsWith("HTTP/")) {
        // A new status line (after an interim 1xx answer) starts a new header block.
        t->response.statusLine = line;
        // The bytes of the discarded block stay counted, so interim answers use up the limit too.
        t->response.headers.clear();
    } else if (const qsizetype colon = line.indexOf(':'); colon > 0) {
        t->response.headers.append({line.left(colon).trimmed(), line.mid(colon + 1).trimmed()});
    }
    return size * count;
}

// Called when the connection is ready and the request is about to go out. Restamping the time here
// keeps a slow connect from counting as silence against the read timeout.
int onPrereq(void *user, char *, char *, int, int)
{
    auto *t = static_cast<Transfer *>(user);
    t->requestStarted = true;
    t->lastActivity = Clock::now();
    return CURL_PREREQFUNC_OK;
}

// libcurl also calls this when nothing moves, so only a changed total counts as activity. Sent
// bytes count as well: a long upload does not trip the read timeout while it advances.
int onProgress(void *user, curl_off_t, curl_off_t down, curl_off_t, curl_off_t up)
{
    auto *t = static_cast<Transfer *>(user);
    if (down != t->seenDown || up != t->seenUp) {
        t->seenDown = down;
        t->seenUp = up;
        t->lastActivity = Clock::now();
    }
    return 0;
}

// CURL and CURLM are both void to the compiler: one deleter each.
struct EasyDeleter {
    void operator()(CURL *c) const { curl_easy_cleanup(c); }
};
struct MultiDeleter {
    void operator()(CURLM *m) const { curl_multi_cleanup(m); }
};
struct ListDeleter {
    void operator()(curl_slist *l) const { curl_slist_free_all(l); }
};

std::string osErrorText(long err)
{
    char buf[256] = {};
    // GNU strerror_r returns the text (possibly not in buf).
    const char *text = strerror_r(int(err), buf, sizeof buf);
    return text ? text : "";
}

[[noreturn]] void raiseTooLarge(qint64 limit)
{
    throw TransportError(TransportError::Kind::TooLarge, "Response larger than " + std::to_string(limit) + " bytes.");
}

[[noreturn]] void raiseFor(CURLcode code, CURL *easy, const char *errbuf, qint64 limit)
{
    using K = TransportError::Kind;
    // The error buffer has the more specific text; when libcurl left it empty, the general text
    // for the code is used.
    const std::string detail = errbuf[0] ? std::string(errbuf) : std::string(curl_easy_strerror(code));
    long osErr = 0;
    curl_easy_getinfo(easy, CURLINFO_OS_ERRNO, &osErr);
    switch (code) {
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
        throw TransportError(K::Socket, "Socket Error - Host not found (" + detail + ")");
    case CURLE_COULDNT_CONNECT:
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR:
        // On Linux a refused connection gives "Socket Error # 111 Connection refused". Without a
        // system error number libcurl's own text follows the prefix.
        if (osErr != 0)
            throw TransportError(K::Socket, "Socket Error # " + std::to_string(osErr) + " " + osErrorText(osErr));
        throw TransportError(K::Socket, "Socket Error - " + detail);
    case CURLE_OPERATION_TIMEDOUT:
        // Only the connect phase has a timeout of libcurl's own here.
        throw TransportError(K::ConnectTimeout, "Connect timed out.");
    case CURLE_GOT_NOTHING:
        throw TransportError(K::Closed, "Connection Closed Gracefully.");
    // The declared length was over the limit, so the caller sees the same error as when take()
    // stops an answer. raiseTooLarge does not return, hence no break.
    case CURLE_FILESIZE_EXCEEDED:
        raiseTooLarge(limit);
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_ENGINE_NOTFOUND:
    case CURLE_SSL_ENGINE_SETFAILED:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
    case CURLE_SSL_INVALIDCERTSTATUS:
    case CURLE_SSL_CRL_BADFILE:
    case CURLE_SSL_SHUTDOWN_FAILED:
        throw TransportError(K::Tls, "Error connecting with SSL. " + detail);
    default:
        throw TransportError(K::Other, detail);
    }
}

// A CR or LF would end the header and start another line; a zero byte would cut it short, because
// libcurl takes each line as a C string.
bool breaksTheLine(const QByteArray &text)
{
    for (char c : text)
        if (c == '\r' || c == '\n' || c == '\0') return true;
    return false;
}

// The value is never part of the message: it is often a credential, and
// the message travels to logs and screens.
void checkHeader(const Header &h)
{
    if (breaksTheLine(h.name)) throw std::invalid_argument("HTTP header name with a line break");
    if (breaksTheLine(h.value))
        throw std::invalid_argument("HTTP header " + h.name.toStdString() + " has a line break in its value");
}
} // namespace

QByteArray Response::header(const QByteArray &name) const
{
    for (const Header &h : headers)
        if (h.name.compare(name, Qt::CaseInsensitive) == 0) return h.value;
    return {};
}

Client::Client()
{
    globalInit();
}

Client::~Client() = default;

int Client::deadline() const
{
    // With 5000 ms to connect and 30000 ms to read the result is 35500; send() takes 0 as no
    // deadline.
    if (connectTimeoutMs_ <= 0 || readTimeoutMs_ <= 0) return 0;
    return connectTimeoutMs_ + readTimeoutMs_ + kDeadlineMarginMs;
}

// Checks and lists the headers, sets up the handle, drives the transfer, then judges the result.
// The header list is declared before the handle that points to it, so it is freed after it.
// Redirects are not followed: a 3xx answer comes back like any other.
Response Client::send(const Request &request)
{
    std::unique_ptr<curl_slist, ListDeleter> headerList;
    auto addHeader = [&headerList](const QByteArray &line) {
        // On success the result is the head of the list, with the old nodes still in it, so
        // ownership is released before reset(); otherwise reset() would free nodes in use. On
        // failure the old list is untouched and headerList still frees it.
        curl_slist *l = curl_slist_append(headerList.get(), line.constData());
        if (!l) throw std::bad_alloc();
        (void)headerList.release();
        headerList.reset(l);
    };
    for (const Header &h : request.headers) {
        checkHeader(h);
        // "Name;" is libcurl's way to send a header with an empty value.
        addHeader(h.value.isEmpty() ? h.name + ';' : h.name + ": " + h.value);
    }
    // No "Expect: 100-continue" wait before a larger body.
    addHeader("Expect:");

    std::unique_ptr<CURL, EasyDeleter> easy(curl_easy_init());
    std::unique_ptr<CURLM, MultiDeleter> multi(curl_multi_init());
    if (!easy || !multi) throw TransportError(TransportError::Kind::Other, "libcurl could not start a transfer");

    Transfer t;
    t.limit = maxResponseBytes_;
    char errbuf[CURL_ERROR_SIZE] = {};
    const QByteArray url = request.url.toUtf8();
    CURL *e = easy.get();
    curl_easy_setopt(e, CURLOPT_URL, url.constData());
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, errbuf);
    // Keeps libcurl from using signals for its timeouts, which would affect the whole process.
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_HTTP_VERSION, long(CURL_HTTP_VERSION_1_1));
    curl_easy_setopt(e, CURLOPT_HTTPHEADER, headerList.get());
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, onBody);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, &t);
    curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, onHeader);
    curl_easy_setopt(e, CURLOPT_HEADERDATA, &t);
    curl_easy_setopt(e, CURLOPT_PREREQFUNCTION, onPrereq);
    curl_easy_setopt(e, CURLOPT_PREREQDATA, &t);
    curl_easy_setopt(e, CURLOPT_XFERINFOFUNCTION, onProgress);
    curl_easy_setopt(e, CURLOPT_XFERINFODATA, &t);
    // Without this libcurl does not call onProgress, and upload activity would go unseen by the
    // read timeout.
    curl_easy_setopt(e, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
    // The value 2 requires the certificate to name the host of the URL; VERIFYPEER alone only
    // checks who signed it.
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!caFile_.isEmpty()) {
        const QByteArray ca = caFile_.toLocal8Bit();
        curl_easy_setopt(e, CURLOPT_CAINFO, ca.constData());   // libcurl copies it
    }
    if (connectTimeoutMs_ > 0) curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, long(connectTimeoutMs_));
    // A declared length beyond the limit stops before the body is read.
    curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(maxResponseBytes_));

    const QByteArray method = request.method.toUpper();
    if (method == "GET") {
        curl_easy_setopt(e, CURLOPT_HTTPGET, 1L);
    } else {
        curl_easy_setopt(e, CURLOPT_POST, 1L);
        curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(request.body.size()));
        // libcurl keeps this pointer without copying, so the body must stay unchanged until send()
        // returns. The explicit size above lets it contain zero bytes.
        curl_easy_setopt(e, CURLOPT_POSTFIELDS, request.body.constData());
        // The POST setup still supplies the body; only the verb on the request line changes.
        if (method != "POST") curl_easy_setopt(e, CURLOPT_CUSTOMREQUEST, method.constData());
    }

    // One transfer, driven here rather than by curl_easy_perform: its idle
    // wake-ups are a second apart, too coarse for a read timeout in
    // milliseconds.
    if (curl_multi_add_handle(multi.get(), e) != CURLM_OK)
        throw TransportError(TransportError::Kind::Other, "libcurl could not start a transfer");
    // Declared after both handles, so it runs before they are freed, also when the loop throws;
    // libcurl needs the easy handle detached before either is cleaned up.
    struct Detach {
        CURLM *m;
        CURL *e;
        ~Detach() { curl_multi_remove_handle(m, e); }
    } detach{multi.get(), e};

    const auto readTimeout = std::chrono::milliseconds(readTimeoutMs_);
    const int deadlineMs = deadline();
    const Clock::time_point deadlineAt = Clock::now() + std::chrono::milliseconds(deadlineMs);
    int running = 1;
    while (running) {
        // Transferring comes before the time checks, so data that has already arrived refreshes
        // lastActivity before the silence is measured.
        if (curl_multi_perform(multi.get(), &running) != CURLM_OK)
            throw TransportError(TransportError::Kind::Other, "libcurl failed while transferring");
        if (!running) break;
        int waitMs = 1000;
        if (deadlineMs > 0) {
            const auto now = Clock::now();
            // Tested before the read timeout, so when both have run out the error is Deadline.
            if (now >= deadlineAt)
                throw TransportError(TransportError::Kind::Deadline,
                                     "Response not complete within " + std::to_string(deadlineMs) + " ms.");
            // The cast cuts fractions: 0.4 ms left would become 0 and the loop would spin without
            // sleeping. Adding 1 makes the wait end just past the limit.
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadlineAt - now).count() + 1;
            waitMs = int(std::min<long long>(waitMs, left));
        }
        // Until the request starts, only the connect timeout and the deadline apply.
        if (t.requestStarted && readTimeoutMs_ > 0) {
            const auto idle = Clock::now() - t.lastActivity;
            if (idle >= readTimeout) throw TransportError(TransportError::Kind::ReadTimeout, "Read timed out.");
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(readTimeout - idle).count() + 1;
            waitMs = int(std::min<long long>(waitMs, left));
        }
        if (curl_multi_poll(multi.get(), nullptr, 0, waitMs, nullptr) != CURLM_OK)
            throw TransportError(TransportError::Kind::Other, "libcurl failed while waiting");
    }

    CURLcode result = CURLE_OK;
    int pending = 0;
    while (CURLMsg *msg = curl_multi_info_read(multi.get(), &pending))
        if (msg->msg == CURLMSG_DONE && msg->easy_handle == e) result = msg->data.result;
    // Must come before the result check: a callback's short count makes libcurl report a write
    // error, which raiseFor would turn into Kind::Other.
    if (t.tooLarge) raiseTooLarge(t.limit);
    if (result != CURLE_OK) raiseFor(result, e, errbuf, t.limit);

    long status = 0;
    curl_easy_getinfo(e, CURLINFO_RESPONSE_CODE, &status);
    t.response.status = int(status);
    return std::move(t.response);
}

} // namespace rastro::http
