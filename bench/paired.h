#pragma once
// Two variants of the same work timed alternately in one run: base, other,
// base, other, ... A change of the machine's load during the run then falls
// on both members of a pair, and the median of the per-pair ratios other/base
// (with its spread) is the figure, where two separate runs of the variants
// could disagree by more than the difference being measured.
//
// Options every paired benchmark takes: --pairs=N (pairs timed),
// --batch-ms=M (each member of a pair runs its work repeatedly for at least
// about M ms, so a short call is not timed alone).

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace rastro::bench {

struct PairOptions {
    int pairs = 41;
    double batchMs = 30;
};

// Reads --pairs= and --batch-ms= (other arguments are left to the caller).
inline PairOptions parsePairOptions(int argc, char **argv, PairOptions defaults)
{
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--pairs=", 8) == 0)
            defaults.pairs = std::max(3, std::atoi(argv[i] + 8));
        else if (std::strncmp(argv[i], "--batch-ms=", 11) == 0)
            defaults.batchMs = std::max(0.0, std::atof(argv[i] + 11));
    }
    return defaults;
}

// The value at fraction p of the sorted values, interpolated between ranks.
inline double quantile(std::vector<double> v, double p)
{
    std::sort(v.begin(), v.end());
    const double pos = p * double(v.size() - 1);
    const std::size_t lo = std::size_t(std::floor(pos));
    const std::size_t hi = std::min(v.size() - 1, lo + 1);
    return v[lo] + (v[hi] - v[lo]) * (pos - double(lo));
}

struct PairedResult {
    std::vector<double> base;    // seconds per call, one per pair
    std::vector<double> other;
    std::vector<double> ratio;   // other / base, per pair
};

inline double secondsOf(const std::function<void()> &work, long calls)
{
    const auto start = std::chrono::steady_clock::now();
    for (long i = 0; i < calls; ++i) work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Calls per batch: enough for the slower variant to take batchMs.
inline long callsPerBatch(const std::function<void()> &base, const std::function<void()> &other, double batchMs)
{
    long calls = 1;
    for (;;) {
        const double t = std::max(secondsOf(base, calls), secondsOf(other, calls));
        if (t * 1000 >= batchMs || calls >= (1L << 24)) return calls;
        const double scale = t > 0 ? batchMs / (t * 1000) : 10;
        calls = std::max(calls + 1, long(double(calls) * std::min(10.0, scale * 1.2)));
    }
}

inline PairedResult runPaired(const std::function<void()> &base, const std::function<void()> &other,
                              const PairOptions &options, long *callsOut = nullptr)
{
    const long calls = callsPerBatch(base, other, options.batchMs);   // also the warm-up
    if (callsOut) *callsOut = calls;
    PairedResult r;
    for (int p = 0; p < options.pairs; ++p) {
        const double b = secondsOf(base, calls) / double(calls);
        const double o = secondsOf(other, calls) / double(calls);
        r.base.push_back(b);
        r.other.push_back(o);
        r.ratio.push_back(o / b);
    }
    return r;
}

inline std::string timeText(double seconds)
{
    char buf[32];
    const double size = std::fabs(seconds);
    if (size >= 1) std::snprintf(buf, sizeof buf, "%.3f s", seconds);
    else if (size >= 1e-3) std::snprintf(buf, sizeof buf, "%.3f ms", seconds * 1e3);
    else std::snprintf(buf, sizeof buf, "%.2f us", seconds * 1e6);
    return buf;
}

// name: what is compared; perItem divides the times (labels per call, ...).
inline void report(const char *name, const char *baseName, const char *otherName, const PairedResult &r,
                   long calls, double perItem = 1, const char *itemName = "call")
{
    auto line = [&](const char *who, const std::vector<double> &v) {
        std::printf("  %-20s median %s per %s (p10 %s, p90 %s)\n", who,
                    timeText(quantile(v, 0.5) / perItem).c_str(), itemName,
                    timeText(quantile(v, 0.1) / perItem).c_str(), timeText(quantile(v, 0.9) / perItem).c_str());
    };
    std::printf("%s: %zu pairs, %ld call(s) per member\n", name, r.ratio.size(), calls);
    line(baseName, r.base);
    line(otherName, r.other);
    std::printf("  ratio %s/%s: median %.3f, p10 %.3f, p90 %.3f, IQR %.3f-%.3f\n", otherName, baseName,
                quantile(r.ratio, 0.5), quantile(r.ratio, 0.1), quantile(r.ratio, 0.9), quantile(r.ratio, 0.25),
                quantile(r.ratio, 0.75));
    std::vector<double> diff;
    for (std::size_t i = 0; i < r.ratio.size(); ++i) diff.push_back((r.other[i] - r.base[i]) / perItem);
    std::printf("  difference per %s: median %s, p10 %s, p90 %s\n", itemName, timeText(quantile(diff, 0.5)).c_str(),
                timeText(quantile(diff, 0.1)).c_str(), timeText(quantile(diff, 0.9)).c_str());
    std::fflush(stdout);
}

} // namespace rastro::bench
