#pragma once
// A stand-in for the EcoTrace service on loopback, for tests, benchmarks and
// the demo. It answers "/Ecotrace/Autenticacao" and "/auth/get-token" with a
// token and every other path with a success object, records every request it
// receives, and can be told to answer a path with a given status and body,
// to send that body a byte at a time, or to take requests and never answer.
// Plain HTTP, or HTTPS with a certificate and key from files.

#include <condition_variable>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace httplib {
class Server;
}

namespace rastro::tools {

struct RecordedRequest {
    std::string method;
    std::string path;          // without the query
    std::string query;         // the raw text after "?", as sent
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;

    // The first header of that name (any letter case), or empty.
    std::string header(const std::string &name) const;
    bool hasHeader(const std::string &name) const;
};

struct Reply {
    int status = 200;
    std::string body;
    std::string contentType = "application/json";
    // Above 0: the headers go out at once, then the body one byte at a time
    // with this pause before each, so the connection is never idle for long.
    int trickleMs = 0;
};

class FakeEcoTrace {
public:
    // Plain HTTP.
    FakeEcoTrace();
    // HTTPS with a PEM certificate (chain) and its key.
    FakeEcoTrace(const std::string &certFile, const std::string &keyFile);
    ~FakeEcoTrace();
    FakeEcoTrace(const FakeEcoTrace &) = delete;
    FakeEcoTrace &operator=(const FakeEcoTrace &) = delete;

    // Listens on 127.0.0.1 (port 0: any free port); returns the port.
    // Throws std::runtime_error when it cannot listen.
    int start(int port = 0);
    void stop();
    bool isRunning() const;
    int port() const { return port_; }
    std::string baseUrl() const;           // "http://127.0.0.1:PORT"

    // Every request from now on to that path gets this answer.
    void setReply(const std::string &path, const Reply &reply);
    // The next request to that path gets this answer, before any set one;
    // several queue up in order.
    void queueReply(const std::string &path, const Reply &reply);
    // Forget set and queued answers and silent paths: back to the built-in
    // answers, counting tokens from 1 again.
    void resetReplies();

    // Silent: requests are taken in and recorded but never answered (until
    // silence ends or the service stops).
    void setSilent(bool silent);
    // The same for one path only.
    void setSilentOn(const std::string &path, bool silent);

    std::vector<RecordedRequest> requests() const;
    std::vector<RecordedRequest> requestsTo(const std::string &path) const;
    void clearRequests();

    // The token the built-in answers hand out for the n-th authentication
    // (1-based): "token-1", "token-2", ...
    static std::string tokenFor(int n);

    // A loopback port nothing listens on (bound once, then released).
    static int closedPort();

    // An authentication body as it may be shown: the value of each "password"
    // member of the JSON text replaced by "***", the rest as sent.
    static std::string maskedCredentials(const std::string &body);

private:
    void setUp();
    Reply replyFor(const std::string &path);

    std::unique_ptr<httplib::Server> server_;
    std::thread thread_;
    int port_ = 0;
    bool https_ = false;

    mutable std::mutex mutex_;
    std::condition_variable released_;
    bool silent_ = false;
    bool stopping_ = false;
    int authentications_ = 0;
    std::vector<RecordedRequest> requests_;
    std::map<std::string, Reply> replies_;
    std::map<std::string, std::deque<Reply>> queued_;
    std::set<std::string> silentPaths_;
};

// A certificate authority and a server certificate for 127.0.0.1 and
// localhost signed by it, written into folder as ca.pem, server.pem and
// server.key (made with the openssl command). Throws std::runtime_error when
// openssl fails.
struct TestCertificates {
    std::string caFile;
    std::string certFile;
    std::string keyFile;
};
TestCertificates makeTestCertificates(const std::string &folder);

} // namespace rastro::tools
