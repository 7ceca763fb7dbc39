#pragma once
// A forwarding TCP proxy on loopback that holds every chunk it reads, in
// each direction, a given time before passing it on: a database a network
// hop or a region away, without traffic shaping in the kernel. Benchmarks
// put it between the station and the private cluster and read its counters
// to tell how many round trips a step costs (bench/run bench_station ...
// --rtt MS); the delay-proxy program does the same for anything else.
//
// Each accepted connection goes to the target; a chunk read from one side
// reaches the other side no earlier than the delay after it was read (with
// optional jitter that never reorders bytes), so a request-reply exchange
// takes at least twice the delay more. A side is not read while too much
// of what it sent is still held, and a half-close travels like data.
//
// A turn is one wait of the client for the server: bytes from the client
// that are the first of their connection or follow bytes the proxy has
// delivered to the client since the client last sent.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>

namespace rastro::tools {

struct DelayProxyOptions {
    int listenPort = 0;                       // on 127.0.0.1; 0: any free port
    std::string targetHost = "127.0.0.1";     // a name or an address
    int targetPort = 0;
    std::chrono::microseconds delay{0};       // each direction
    std::chrono::microseconds jitter{0};      // each chunk's delay varies uniformly within +-jitter
    // Held per direction of a connection before its side is not read; it
    // can go over by one read (DelayProxy::kReadBytes).
    std::size_t maxHeldBytes = 1u << 20;
};

struct DelayProxyCounters {
    std::uint64_t turns = 0;
    std::uint64_t up = 0;            // bytes read from clients
    std::uint64_t down = 0;          // bytes read from the target
    std::uint64_t connections = 0;   // accepted
    std::size_t peakHeld = 0;        // the most bytes one direction of one connection held at once

    // "turns=N up=B down=B connections=C" (what the program prints)
    std::string line() const;
};

class DelayProxy {
public:
    static constexpr std::size_t kReadBytes = 64 * 1024;   // the most one read takes from a side

    explicit DelayProxy(DelayProxyOptions options);
    ~DelayProxy();
    DelayProxy(const DelayProxy &) = delete;
    DelayProxy &operator=(const DelayProxy &) = delete;

    // Resolves the target, listens and starts forwarding on a thread of its
    // own; returns the port. Throws std::runtime_error when it cannot.
    int start();
    // Closes every connection and the listener; safe to call twice.
    void stop();
    int port() const { return port_; }

    // Totals since start; any thread may call it.
    DelayProxyCounters counters() const;

private:
    void run();

    DelayProxyOptions options_;
    int port_ = 0;
    int listenFd_ = -1;
    int wakeFds_[2] = {-1, -1};
    std::string targetAddress_;   // the resolved sockaddr's bytes
    std::thread thread_;

    mutable std::mutex mutex_;
    DelayProxyCounters counters_;
};

} // namespace rastro::tools
