// The delaying TCP proxy: one thread polls the listener and both sockets of
// every connection, and keeps per direction the chunks read with the time
// each may leave.

#include "tools/delay_proxy.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <deque>
#include <memory>
#include <optional>
#include <random>
#include <stdexcept>
#include <vector>

#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace rastro::tools {

namespace {

using Clock = std::chrono::steady_clock;

// What one recv() returned, or the end of the stream. A chunk stays at the front of its queue
// until every byte of it is sent.
struct Chunk {
    Clock::time_point due;
    std::string bytes;   // empty with eof
    bool eof = false;    // the sender's half-close, passed on in its turn
    // How far send() has got, since a socket may take only part of a chunk.
    std::size_t sent = 0;
};

// One direction of a connection: what was read from `from` and is held for `to`.
struct Direction {
    std::deque<Chunk> held;
    // Bytes read but not yet taken by `to`. run() stops reading from `from` while this is at
    // maxHeldBytes or more.
    std::size_t heldBytes = 0;
    // Once set, the side is no longer polled for reading; a socket at its end would report
    // readable on every pass.
    bool readEof = false;
    bool shutDown = false;   // the half-close reached `to`
    bool blocked = false;    // `to` took no more: wait until it is writable
};

// Owns both sockets and closes them when it goes. run() keeps each one behind a unique_ptr, so the
// pointers in its poll table stay valid when the list of connections grows.
struct Connection {
    int client = -1;
    int server = -1;
    bool connecting = true;
    // Only a mark: the connection is erased at the start of the next pass, when no poll entry
    // refers to it any more.
    bool dead = false;
    Direction up;     // client -> server
    Direction down;   // server -> client
    bool clientSent = false;
    // Together with clientSent this finds the turns: client bytes open a new one only if they are
    // the first, or if something reached the client since the last ones.
    bool deliveredSinceClientSent = false;

    ~Connection()
    {
        if (client >= 0) ::close(client);
        if (server >= 0) ::close(server);
    }
};

void setNoDelay(int fd)
{
    // Without this, small writes could be held back by the kernel, adding a delay that is not the
    // configured one.
    const int one = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
}

// Reads errno, so it has to be called before any other call that may change it.
std::runtime_error systemError(const std::string &what)
{
    return std::runtime_error("delay proxy: " + what + ": " + std::strerror(errno));
}

} // namespace

std::string DelayProxyCounters::line() const
{
    return "turns=" + std::to_string(turns) + " up=" + std::to_string(up) + " down=" + std::to_string(down) +
           " connections=" + std::to_string(connections);
}

DelayProxy::DelayProxy(DelayProxyOptions options) : options_(std::move(options)) {}

// The thread has to be joined first: destroying a joinable std::thread ends the program.
DelayProxy::~DelayProxy()
{
    stop();
}

// Resolves the target, listens, and only then starts the thread, so a failure is thrown to the
// caller and no thread is left behind. Returns the port really bound, which matters when
// listenPort is 0 and the system picks one.
int DelayProxy::start()
{
    if (thread_.joinable()) throw std::runtime_error("delay proxy: already started");

    addrinfo hints{};
    // The target may be IPv4 or IPv6; the first address found is used for every connection, and
    // run() opens its sockets in that address's family.
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo *found = nullptr;
    const int rc = ::getaddrinfo(options_.targetHost.c_str(), std::to_string(options_.targetPort).c_str(), &hints,
                                 &found);
    if (rc != 0 || !found)
        throw std::runtime_error("delay proxy: cannot resolve " + options_.targetHost + ": " + ::gai_strerror(rc));
    // The raw address is copied because the list it belongs to is freed next.
    targetAddress_.assign(reinterpret_cast<const char *>(found->ai_addr), found->ai_addrlen);
    ::freeaddrinfo(found);

    listenFd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (listenFd_ < 0) throw systemError("socket");
    const int one = 1;
    ::setsockopt(listenFd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    // Listens on loopback only, so other machines cannot connect.
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(std::uint16_t(options_.listenPort));
    socklen_t len = sizeof a;
    if (::bind(listenFd_, reinterpret_cast<sockaddr *>(&a), sizeof a) != 0 || ::listen(listenFd_, 128) != 0 ||
        ::getsockname(listenFd_, reinterpret_cast<sockaddr *>(&a), &len) != 0) {
        // The error is built before close(), which could overwrite errno.
        const std::runtime_error e = systemError("cannot listen on 127.0.0.1:" + std::to_string(options_.listenPort));
        ::close(listenFd_);
        listenFd_ = -1;
        throw e;
    }
    port_ = ntohs(a.sin_port);
    // stop() writes to this pipe to wake the thread out of ppoll(), which may otherwise wait
    // without limit.
    if (::pipe2(wakeFds_, O_NONBLOCK | O_CLOEXEC) != 0) {
        const std::runtime_error e = systemError("pipe");
        ::close(listenFd_);
        listenFd_ = -1;
        throw e;
    }
    thread_ = std::thread([this] { run(); });
    return port_;
}

// The order matters: wake the thread, join it, then close the descriptors it was polling. A second
// call finds no thread and only descriptors of -1, and does nothing.
void DelayProxy::stop()
{
    if (thread_.joinable()) {
        const char x = 0;
        while (::write(wakeFds_[1], &x, 1) < 0 && errno == EINTR) {
        }
        thread_.join();
    }
    for (int *fd : {&listenFd_, &wakeFds_[0], &wakeFds_[1]}) {
        if (*fd >= 0) ::close(*fd);
        *fd = -1;
    }
}

DelayProxyCounters DelayProxy::counters() const
{
    // The proxy thread changes the counters while callers read them, so the copy is made under the
    // lock.
    std::lock_guard lock(mutex_);
    return counters_;
}

// Each pass sends what is due, drops finished connections, builds the poll table and sleeps until
// a socket is ready or the next chunk falls due. Only this thread touches the connections; the
// lock covers just the counters.
void DelayProxy::run()
{
    std::vector<std::unique_ptr<Connection>> connections;
    std::mt19937_64 random(std::random_device{}());
    // The distribution needs its lower bound not above the upper one, so the jitter must not be
    // negative.
    std::uniform_int_distribution<long long> jitter(-options_.jitter.count(), options_.jitter.count());
    std::vector<char> buffer(kReadBytes);
    const auto *target = reinterpret_cast<const sockaddr *>(targetAddress_.data());

    // Bytes (or the end) read from a side, held until their time.
    const auto hold = [&](Connection &c, Direction &d, std::string bytes, bool eof) {
        const Clock::time_point now = Clock::now();
        // Chunks leave in the order read (the front first), so jitter never
        // reorders bytes: a chunk due early waits for the one before it.
        const Clock::time_point due = std::max(now, now + options_.delay + std::chrono::microseconds(jitter(random)));
        // Taken before the bytes are moved into the chunk.
        const std::size_t n = bytes.size();
        d.heldBytes += n;
        d.held.push_back(Chunk{due, std::move(bytes), eof, 0});
        std::lock_guard lock(mutex_);
        if (&d == &c.up) {
            counters_.up += n;
            // If the client sends twice, gets an answer and sends again, that is two turns. The
            // answer must have been delivered, not just read from the server.
            if (n > 0 && (!c.clientSent || c.deliveredSinceClientSent)) ++counters_.turns;
            if (n > 0) {
                c.clientSent = true;
                c.deliveredSinceClientSent = false;
            }
        } else {
            counters_.down += n;
        }
        counters_.peakHeld = std::max(counters_.peakHeld, d.heldBytes);
    };

    // Reads once from a side; false when the connection is broken.
    const auto readFrom = [&](Connection &c, bool fromClient) {
        Direction &d = fromClient ? c.up : c.down;
        // One read per poll event. It may start just below maxHeldBytes, so the bytes held can
        // pass that limit by less than one buffer.
        const ssize_t n = ::recv(fromClient ? c.client : c.server, buffer.data(), buffer.size(), 0);
        if (n > 0) {
            hold(c, d, std::string(buffer.data(), std::size_t(n)), false);
        } else if (n == 0) {
            d.readEof = true;
            // The end queues behind the data, so the receiver gets every byte before the
            // half-close.
            hold(c, d, {}, true);
        } else if (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) {
            return false;
        }
        return true;
    };

    // Passes on what is due; false when the connection is broken.
    const auto deliver = [&](Connection &c, bool toServer, Clock::time_point now) {
        Direction &d = toServer ? c.up : c.down;
        const int to = toServer ? c.server : c.client;
        while (!d.held.empty() && !d.blocked && d.held.front().due <= now) {
            Chunk &chunk = d.held.front();
            // Only the sending half is closed; the other direction goes on until its own end.
            if (chunk.eof) {
                ::shutdown(to, SHUT_WR);
                d.shutDown = true;
                d.held.pop_front();
                continue;
            }
            // MSG_NOSIGNAL turns a write to a closed connection into an error, where SIGPIPE would
            // end the process.
            const ssize_t n = ::send(to, chunk.bytes.data() + chunk.sent, chunk.bytes.size() - chunk.sent,
                                     MSG_NOSIGNAL);
            if (n < 0) {
                if (errno == EAGAIN || errno == EWOULDBLOCK) {
                    // Ends the loop until poll reports the socket writable. An interrupted send is
                    // simply tried again.
                    d.blocked = true;
                } else if (errno != EINTR) {
                    return false;
                }
                continue;
            }
            // If 400 of 1000 bytes are taken, the chunk stays in front and the next send starts at
            // byte 400.
            chunk.sent += std::size_t(n);
            d.heldBytes -= std::size_t(n);
            if (!toServer && n > 0) c.deliveredSinceClientSent = true;
            if (chunk.sent == chunk.bytes.size()) d.held.pop_front();
        }
        return true;
    };

    const auto accept = [&] {
        // Takes every waiting client; the listener does not block, so accept4() fails once none is
        // left.
        for (;;) {
            const int client = ::accept4(listenFd_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
            if (client < 0) return;
            {
                std::lock_guard lock(mutex_);
                ++counters_.connections;
            }
            auto c = std::make_unique<Connection>();
            c->client = client;
            setNoDelay(client);
            c->server = ::socket(target->sa_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
            if (c->server < 0) continue;   // the client is closed with c
            setNoDelay(c->server);
            // A non-blocking connect usually reports EINPROGRESS; the poll loop learns the outcome
            // later. On any other error, c goes out of scope and closes both sockets.
            if (::connect(c->server, target, socklen_t(targetAddress_.size())) == 0)
                c->connecting = false;
            else if (errno != EINPROGRESS)
                continue;
            connections.push_back(std::move(c));
        }
    };

    std::vector<pollfd> fds;
    std::vector<std::pair<Connection *, bool>> owners;   // per entry of fds past the first two: connection, client side
    for (;;) {
        const Clock::time_point now = Clock::now();
        for (auto &c : connections) {
            if (!c->connecting && !c->dead) c->dead = !deliver(*c, true, now) || !deliver(*c, false, now);
        }
        // A connection ends when both sides have closed and that reached
        // the other, or as soon as either side fails.
        std::erase_if(connections, [](const auto &c) { return c->dead || (c->up.shutDown && c->down.shutDown); });

        std::optional<Clock::time_point> wake;
        // The wake pipe and the listener always come first, so entry i belongs to owners[i - 2].
        fds.assign({pollfd{wakeFds_[0], POLLIN, 0}, pollfd{listenFd_, POLLIN, 0}});
        owners.clear();
        for (auto &c : connections) {
            short clientEvents = 0, serverEvents = 0;
            // Leaving out POLLIN when too much is held lets the sender's TCP window fill, which
            // slows it down. The client is read even while the server is still connecting.
            if (!c->up.readEof && c->up.heldBytes < options_.maxHeldBytes) clientEvents |= POLLIN;
            if (c->down.blocked) clientEvents |= POLLOUT;
            if (c->connecting) {
                serverEvents = POLLOUT;
            } else {
                if (!c->down.readEof && c->down.heldBytes < options_.maxHeldBytes) serverEvents |= POLLIN;
                if (c->up.blocked) serverEvents |= POLLOUT;
            }
            // poll skips negative descriptors. With nothing to wait for, the real one could still
            // report a hang-up on every pass and keep the loop spinning.
            fds.push_back({clientEvents ? c->client : -1, clientEvents, 0});
            owners.emplace_back(c.get(), true);
            fds.push_back({serverEvents ? c->server : -1, serverEvents, 0});
            owners.emplace_back(c.get(), false);
            for (const Direction *d : {&c->up, &c->down}) {
                // These directions wait for a socket, not for a time. Counting a chunk already due
                // would make the timeout zero again and again.
                if (d->held.empty() || d->blocked || (d == &c->up && c->connecting)) continue;
                if (!wake || d->held.front().due < *wake) wake = d->held.front().due;
            }
        }
        timespec timeout{};
        if (wake) {
            const auto wait = std::max(Clock::duration::zero(), *wake - Clock::now());
            const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(wait).count();
            // 1.5 s is 1500000000 ns, split into 1 s and 500000000 ns. With no chunk to wait for,
            // a null timeout waits for events alone.
            timeout.tv_sec = time_t(ns / 1000000000);
            timeout.tv_nsec = long(ns % 1000000000);
        }
        if (::ppoll(fds.data(), fds.size(), wake ? &timeout : nullptr, nullptr) < 0) {
            if (errno == EINTR) continue;
            break;
        }
        if (fds[0].revents) break;   // stop()
        // New connections are not in this pass's table; they are first polled on the next one.
        if (fds[1].revents & POLLIN) accept();
        for (std::size_t i = 2; i < fds.size(); ++i) {
            const short ev = fds[i].revents;
            auto [c, clientSide] = owners[i - 2];
            // The client's entry may have just marked the connection dead, and then the server's
            // entry is skipped.
            if (!ev || c->dead) continue;
            if (ev & POLLNVAL) {
                c->dead = true;
                continue;
            }
            if (!clientSide && c->connecting) {
                int error = 0;
                socklen_t len = sizeof error;
                // A finished connect shows as writable whether it worked or not; SO_ERROR tells
                // which.
                if (::getsockopt(c->server, SOL_SOCKET, SO_ERROR, &error, &len) != 0 || error != 0)
                    c->dead = true;
                else
                    c->connecting = false;
                continue;
            }
            // Writable (or failed, which the next send reports): try again.
            if (ev & (POLLOUT | POLLERR | POLLHUP)) (clientSide ? c->down : c->up).blocked = false;
            // Reads only if reading was asked for, so a hang-up does not get round the limit on
            // held bytes. Data that came before a hang-up is still read.
            if ((fds[i].events & POLLIN) && (ev & (POLLIN | POLLHUP | POLLERR)))
                c->dead = !readFrom(*c, clientSide);
        }
    }
    // Closes every socket; chunks still held are dropped.
    connections.clear();
}

} // namespace rastro::tools
