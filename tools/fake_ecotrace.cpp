/*
 * Runs an httplib server on its own thread and sends GET, POST, PUT and DELETE through one
 * handler, which records the request, waits while its path is silenced, then takes its answer from
 * the queued, set or built-in replies. mutex_ guards the recorded requests, the replies and the
 * silence and stopping flags; released_ wakes held handlers when one of those flags may have
 * changed. The port is known only after start(). Separate helpers mask passwords in a body and
 * drive the openssl command to make test certificates.
 */
#include "tools/fake_ecotrace.h"

#include <httplib.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <fstream>
#include <stdexcept>

#include <fcntl.h>
#include <netinet/in.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace rastro::tools {

namespace {
bool sameName(const std::string &a, const std::string &b)
{
    if (a.size() != b.size()) return false;
    // The casts matter: std::tolower is undefined for a negative char, which a byte above 127 can
    // be.
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// Finds the program through PATH and blocks until it ends; a failed spawn, a death by signal and a
// nonzero exit code all throw. args must not be empty, since args[0] names the program.
void runCommand(const std::vector<std::string> &args)
{
    std::vector<char *> argv;
    // The pointers borrow the strings in args, and the list must end in a null pointer.
    for (const std::string &a : args) argv.push_back(const_cast<char *>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // openssl talks on stderr even when all goes well.
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) throw std::runtime_error("cannot run " + args[0]);
    int status = 0;
    if (waitpid(pid, &status, 0) < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::string line;
        for (const std::string &a : args) line += a + ' ';
        throw std::runtime_error("command failed: " + line);
    }
}

void writeFile(const std::string &path, const std::string &text)
{
    std::ofstream out(path);
    out << text;
    if (!out) throw std::runtime_error("cannot write " + path);
}
} // namespace

std::string RecordedRequest::header(const std::string &name) const
{
    for (const auto &[k, v] : headers)
        if (sameName(k, name)) return v;
    return {};
}

// Tells an absent header from one sent with an empty value; header() returns an empty string for
// both.
bool RecordedRequest::hasHeader(const std::string &name) const
{
    for (const auto &h : headers)
        if (sameName(h.first, name)) return true;
    return false;
}

FakeEcoTrace::FakeEcoTrace() : server_(std::make_unique<httplib::Server>())
{
    setUp();
}

FakeEcoTrace::FakeEcoTrace(const std::string &certFile, const std::string &keyFile)
    : server_(std::make_unique<httplib::SSLServer>(certFile.c_str(), keyFile.c_str())), https_(true)
{
    // A throw here skips the destructor, which is harmless as no thread has started yet.
    if (!server_->is_valid()) throw std::runtime_error("the HTTPS service cannot use " + certFile + " / " + keyFile);
    setUp();
}

FakeEcoTrace::~FakeEcoTrace()
{
    // Joins the thread while the members its handlers use still exist; destroying a joinable
    // std::thread would end the process.
    stop();
}

std::string FakeEcoTrace::tokenFor(int n)
{
    return "token-" + std::to_string(n);
}

void FakeEcoTrace::setUp()
{
    // Silent requests hold their worker: leave room for many.
    server_->new_task_queue = [] { return new httplib::ThreadPool(64); };
    // One request per connection, so an idle kept-alive connection doesn't occupy a worker.
    server_->set_keep_alive_max_count(1);
    auto handler = [this](const httplib::Request &req, httplib::Response &res) {
        RecordedRequest r;
        r.method = req.method;
        r.path = req.path;
        // req.path comes without the query, so it is cut from the raw target: "/a?x=1" gives
        // "x=1".
        if (const auto q = req.target.find('?'); q != std::string::npos) r.query = req.target.substr(q + 1);
        for (const auto &[k, v] : req.headers) r.headers.emplace_back(k, v);
        r.body = req.body;
        // Recording comes before the silence check, so a request that is being held already shows
        // in requests().
        std::unique_lock lock(mutex_);
        requests_.push_back(std::move(r));
        const std::string path = req.path;
        auto isSilent = [this, &path] { return silent_ || silentPaths_.count(path) > 0; };
        if (isSilent()) {
            // The wait gives up mutex_ while it sleeps and tests the flags again on each wake. A
            // held request ends with 503 even when silence is lifted, and uses up no queued reply.
            released_.wait(lock, [&] { return !isSilent() || stopping_; });
            res.status = 503;
            return;
        }
        // replyFor() locks the same non-recursive mutex, so it must be free by then.
        lock.unlock();
        const Reply reply = replyFor(req.path);
        res.status = reply.status;
        if (reply.trickleMs <= 0) {
            res.set_content(reply.body, reply.contentType.c_str());
            return;
        }
        const auto pause = std::chrono::milliseconds(reply.trickleMs);
        // httplib calls the provider again with a growing offset until the whole size is written.
        // One byte per call means 3 bytes at 10 ms take at least 30 ms. The body is captured by
        // copy because reply is gone by then.
        res.set_content_provider(
            reply.body.size(), reply.contentType,
            [this, pause, body = reply.body](std::size_t offset, std::size_t, httplib::DataSink &sink) {
                {
                    std::unique_lock wait(mutex_);
                    if (released_.wait_for(wait, pause, [this] { return stopping_; })) return false;
                }
                // A client that went away ends the answer.
                return sink.write(body.data() + offset, 1);
            });
    };
    server_->Get(".*", handler);
    server_->Post(".*", handler);
    server_->Put(".*", handler);
    server_->Delete(".*", handler);
}

// Looks in order at the queue, which it consumes, the set reply, then the built-in ones. The
// caller must not hold mutex_. Only a built-in authentication answer advances the token counter.
Reply FakeEcoTrace::replyFor(const std::string &path)
{
    std::lock_guard lock(mutex_);
    // A drained queue stays in the map, hence the check for empty.
    if (auto q = queued_.find(path); q != queued_.end() && !q->second.empty()) {
        Reply r = q->second.front();
        q->second.pop_front();
        return r;
    }
    if (auto s = replies_.find(path); s != replies_.end()) return s->second;
    if (path == "/Ecotrace/Autenticacao" || path == "/auth/get-token")
        return {200, R"({"token":")" + tokenFor(++authentications_) + R"("})", "application/json"};
    return {200, R"({"msg":"OK","success":true})", "application/json"};
}

int FakeEcoTrace::start(int port)
{
    // Ends an earlier run first: assigning to a thread_ that is still joinable would terminate the
    // process.
    stop();
    {
        std::lock_guard lock(mutex_);
        // stop() has just set the flag, even if nothing ran; left true, silent requests would get
        // 503 at once and trickled bodies would break off.
        stopping_ = false;
    }
    if (port == 0) {
        port_ = server_->bind_to_any_port("127.0.0.1");
        if (port_ <= 0) throw std::runtime_error("the fake EcoTrace service cannot listen on 127.0.0.1");
    } else {
        if (!server_->bind_to_port("127.0.0.1", port))
            throw std::runtime_error("the fake EcoTrace service cannot listen on 127.0.0.1:" + std::to_string(port));
        port_ = port;
    }
    // The socket listens from here on; connections wait in its backlog until
    // the loop takes them.
    thread_ = std::thread([this] { server_->listen_after_bind(); });
    return port_;
}

void FakeEcoTrace::stop()
{
    {
        std::lock_guard lock(mutex_);
        // Set and notified before the join, because handlers still waiting on released_ would keep
        // the server thread from finishing.
        stopping_ = true;
    }
    released_.notify_all();
    if (thread_.joinable()) {
        server_->stop();
        thread_.join();
    }
}

bool FakeEcoTrace::isRunning() const
{
    return thread_.joinable() && server_->is_running();
}

// Copies the text while tracking whether the last string was the key: {"password":"abc","x":1}
// becomes {"password":"***","x":1}.
std::string FakeEcoTrace::maskedCredentials(const std::string &body)
{
    // A scan of the JSON text's strings, not a parse: a body the service
    // could not read is still shown, and still without its password.
    std::string out;
    bool afterPassword = false; // the last string was the key "password" and a ':' may follow
    std::size_t i = 0;
    while (i < body.size()) {
        const char c = body[i];
        // The last non-blank character already written tells whether the colon has been passed, so
        // the key's own closing quote doesn't count as the start of a value.
        const std::size_t last = out.find_last_not_of(" \t\r\n");
        const bool valueStarts = afterPassword && last != std::string::npos && out[last] == ':';
        if (valueStarts && c != '"' && c != ' ' && c != '\t' && c != '\n' && c != '\r') {
            // A number or a literal: up to the next separator.
            while (i < body.size() && body[i] != ',' && body[i] != '}' && body[i] != ']' && body[i] != ' ')
                ++i;
            out += "\"***\"";
            // Clearing the flag also keeps the scan moving when c is itself a separator and the
            // loop above skipped nothing.
            afterPassword = false;
            continue;
        }
        if (c != '"') {
            // Anything but a colon or blank means the string was no key: in ["password","x"] the
            // comma clears the flag and "x" is copied.
            if (afterPassword && c != ':' && c != ' ' && c != '\t' && c != '\n' && c != '\r')
                afterPassword = false;
            out += c;
            ++i;
            continue;
        }
        // A backslash skips the character after it, so an escaped quote doesn't end the string.
        std::size_t end = i + 1;
        while (end < body.size() && body[end] != '"')
            end += body[end] == '\\' ? 2 : 1;
        // An unterminated string or a trailing backslash can carry end past the text; the clamp
        // makes the rest count as one string, so a cut-off password is masked too.
        end = std::min(end, body.size() - 1);
        const std::string text = body.substr(i, end - i + 1);
        const bool isValue = valueStarts;
        out += isValue ? std::string("\"***\"") : text;
        // A masked value never counts as a key, even if the password is itself "password".
        afterPassword = !isValue && text == "\"password\"";
        i = end + 1;
    }
    return out;
}

std::string FakeEcoTrace::baseUrl() const
{
    return std::string(https_ ? "https" : "http") + "://127.0.0.1:" + std::to_string(port_);
}

void FakeEcoTrace::setReply(const std::string &path, const Reply &reply)
{
    std::lock_guard lock(mutex_);
    replies_[path] = reply;
}

void FakeEcoTrace::queueReply(const std::string &path, const Reply &reply)
{
    std::lock_guard lock(mutex_);
    queued_[path].push_back(reply);
}

// Leaves the recorded requests and the silence set by setSilent() as they are.
void FakeEcoTrace::resetReplies()
{
    {
        std::lock_guard lock(mutex_);
        replies_.clear();
        queued_.clear();
        authentications_ = 0;
        silentPaths_.clear();
    }
    // Requests held on a path that was silent must wake to see the change.
    released_.notify_all();
}

void FakeEcoTrace::setSilent(bool silent)
{
    {
        std::lock_guard lock(mutex_);
        silent_ = silent;
    }
    released_.notify_all();
}

void FakeEcoTrace::setSilentOn(const std::string &path, bool silent)
{
    {
        std::lock_guard lock(mutex_);
        if (silent)
            silentPaths_.insert(path);
        else
            silentPaths_.erase(path);
    }
    released_.notify_all();
}

std::vector<RecordedRequest> FakeEcoTrace::requests() const
{
    std::lock_guard lock(mutex_);
    // Returns a copy, so the caller can read it while handlers go on recording.
    return requests_;
}

std::vector<RecordedRequest> FakeEcoTrace::requestsTo(const std::string &path) const
{
    std::lock_guard lock(mutex_);
    std::vector<RecordedRequest> out;
    for (const RecordedRequest &r : requests_)
        if (r.path == path) out.push_back(r);
    return out;
}

void FakeEcoTrace::clearRequests()
{
    std::lock_guard lock(mutex_);
    requests_.clear();
}

int FakeEcoTrace::closedPort()
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) throw std::runtime_error("no socket");
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = 0;
    socklen_t len = sizeof addr;
    // Port 0 lets the kernel choose at bind, so the number can only be read back afterwards. The
    // socket never listens.
    if (::bind(fd, reinterpret_cast<sockaddr *>(&addr), sizeof addr) != 0
        || ::getsockname(fd, reinterpret_cast<sockaddr *>(&addr), &len) != 0) {
        ::close(fd);
        throw std::runtime_error("cannot find a free port");
    }
    ::close(fd);
    return ntohs(addr.sin_port);
}

// The folder must exist. The steps depend on each other: the authority's key and certificate
// first, then the server's key and request, then the signing. The authority's key and the helper
// files stay in the folder.
TestCertificates makeTestCertificates(const std::string &folder)
{
    TestCertificates c{folder + "/ca.pem", folder + "/server.pem", folder + "/server.key"};
    const std::string caKey = folder + "/ca.key";
    const std::string caConf = folder + "/ca.cnf";
    const std::string ext = folder + "/server.ext";
    const std::string csr = folder + "/server.csr";
    writeFile(caConf,
              "[req]\ndistinguished_name = dn\nx509_extensions = v3_ca\nprompt = no\n"
              "[dn]\nCN = rastro test CA\n"
              "[v3_ca]\nbasicConstraints = critical,CA:TRUE\nkeyUsage = critical,keyCertSign,cRLSign\n"
              "subjectKeyIdentifier = hash\n");
    writeFile(ext,
              "basicConstraints = CA:FALSE\nkeyUsage = critical,digitalSignature,keyEncipherment\n"
              "extendedKeyUsage = serverAuth\nsubjectAltName = IP:127.0.0.1,DNS:localhost\n");
    runCommand({"openssl", "req", "-x509", "-config", caConf, "-newkey", "ec", "-pkeyopt",
                "ec_paramgen_curve:prime256v1", "-nodes", "-keyout", caKey, "-out", c.caFile, "-days", "2"});
    // Reuses the authority's configuration, with -subj replacing its name; x509_extensions applies
    // only with -x509, so the request doesn't ask to be an authority.
    runCommand({"openssl", "req", "-new", "-config", caConf, "-newkey", "ec", "-pkeyopt",
                "ec_paramgen_curve:prime256v1", "-nodes", "-keyout", c.keyFile, "-out", csr, "-subj",
                "/CN=127.0.0.1"});
    // The server's extensions, including the names clients check, come from -extfile at signing.
    // Both certificates last 2 days.
    runCommand({"openssl", "x509", "-req", "-in", csr, "-CA", c.caFile, "-CAkey", caKey, "-CAcreateserial",
                "-out", c.certFile, "-days", "2", "-extfile", ext});
    return c;
}

} // namespace rastro::tools
