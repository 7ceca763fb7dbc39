// fake-ecotrace [--port N] [--https CERT KEY] [--silent]
// The fake EcoTrace service as a program, for the demo: listens on
// 127.0.0.1 (port 8085 unless told), prints each request it receives, runs
// until interrupted.

#include "tools/fake_ecotrace.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <memory>
#include <thread>

namespace {
// Hosts a fake service in this process until SIGINT or SIGTERM, echoing what it receives to
// standard output. main parses the arguments, starts the service, then polls its request list and
// prints the entries it has not shown yet. The signal handler does no more than set this flag; the
// loop tests it between sleeps, so a stop can take about 200 ms to be noticed.
volatile std::sig_atomic_t stopRequested = 0;
void onSignal(int) { stopRequested = 1; }

int usage()
{
    std::cerr << "usage: fake-ecotrace [--port N] [--https CERT KEY] [--silent]\n";
    return 2;
}
} // namespace

int main(int argc, char **argv)
{
    int port = 8085;
    std::string cert, key;
    bool silent = false;
    for (int i = 1; i < argc; ++i) {
        // An option without its value fails the bounds test and falls through to usage(), so
        // "--port" as the last argument exits with 2.
        if (!std::strcmp(argv[i], "--port") && i + 1 < argc) {
            port = std::atoi(argv[++i]);
        } else if (!std::strcmp(argv[i], "--https") && i + 2 < argc) {
            cert = argv[++i];
            key = argv[++i];
        } else if (!std::strcmp(argv[i], "--silent")) {
            silent = true;
        } else {
            return usage();
        }
    }
    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);
    try {
        auto service = cert.empty() ? std::make_unique<rastro::tools::FakeEcoTrace>()
                                    : std::make_unique<rastro::tools::FakeEcoTrace>(cert, key);
        service->setSilent(silent);
        service->start(port);
        std::cout << "fake EcoTrace service on " << service->baseUrl() << std::endl;
        // The number of requests already printed: with 3 shown and 5 in the list, the loop below
        // prints indexes 3 and 4. This relies on the list growing at its end.
        std::size_t shown = 0;
        while (!stopRequested) {
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            const auto requests = service->requests();
            for (; shown < requests.size(); ++shown) {
                const auto &r = requests[shown];
                // Authentication bodies carry the password: shown without it.
                const bool credentials = r.path == "/Ecotrace/Autenticacao" || r.path == "/auth/get-token";
                std::cout << r.method << ' ' << r.path << (r.query.empty() ? "" : "?" + r.query) << ' '
                          << (credentials ? rastro::tools::FakeEcoTrace::maskedCredentials(r.body) : r.body)
                          << std::endl;
            }
        }
        service->stop();
    } catch (const std::exception &e) {
        std::cerr << "fake-ecotrace: " << e.what() << '\n';
        return 1;
    }
    return 0;
}
