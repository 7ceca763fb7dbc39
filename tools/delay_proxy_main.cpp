// delay-proxy --listen PORT --target HOST:PORT --delay MS [--jitter MS]
// A far server on loopback: forwards connections on 127.0.0.1:PORT (0: any
// free port) to HOST:PORT, holding each direction MS milliseconds (a round
// trip of twice that more), with optional jitter that never reorders bytes.
// Prints "listening on PORT" once ready, and its counters
// ("turns=N up=B down=B connections=C") on SIGUSR1 and when it ends
// (SIGINT, SIGTERM).

#include "tools/delay_proxy.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <string>

#include <pthread.h>

namespace {

int usage()
{
    std::fprintf(stderr, "usage: delay-proxy --listen PORT --target HOST:PORT --delay MS [--jitter MS]\n");
    return 2;
}

bool number(const char *text, double &value)
{
    char *end = nullptr;
    value = std::strtod(text, &end);
    return end != text && *end == '\0' && value >= 0;
}

std::chrono::microseconds milliseconds(double ms)
{
    return std::chrono::microseconds(static_cast<long long>(ms * 1000 + 0.5));
}

} // namespace

int main(int argc, char **argv)
{
    rastro::tools::DelayProxyOptions options;
    bool listen = false, target = false, delay = false;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string option = argv[i];
        const char *value = argv[i + 1];
        double n = 0;
        if (option == "--listen" && number(value, n) && n < 65536) {
            options.listenPort = int(n);
            listen = true;
        } else if (option == "--target") {
            const char *colon = std::strrchr(value, ':');
            if (!colon || colon == value || !number(colon + 1, n) || n < 1 || n >= 65536) return usage();
            options.targetHost.assign(value, colon);
            options.targetPort = int(n);
            target = true;
        } else if (option == "--delay" && number(value, n)) {
            options.delay = milliseconds(n);
            delay = true;
        } else if (option == "--jitter" && number(value, n)) {
            options.jitter = milliseconds(n);
        } else {
            return usage();
        }
    }
    if (argc % 2 == 0 || !listen || !target || !delay) return usage();

    // The signals are taken here, by sigwait; the forwarding thread, which
    // inherits the mask, never sees them.
    sigset_t signals;
    sigemptyset(&signals);
    for (int s : {SIGUSR1, SIGINT, SIGTERM}) sigaddset(&signals, s);
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);

    rastro::tools::DelayProxy proxy(options);
    try {
        std::printf("listening on %d\n", proxy.start());
        std::fflush(stdout);
    } catch (const std::exception &e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    for (;;) {
        int s = 0;
        if (sigwait(&signals, &s) != 0) continue;
        if (s != SIGUSR1) break;
        std::printf("%s\n", proxy.counters().line().c_str());
        std::fflush(stdout);
    }
    proxy.stop();
    std::printf("%s\n", proxy.counters().line().c_str());
    return 0;
}
