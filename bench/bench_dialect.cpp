// Cost of the Oracle-to-PostgreSQL translation of the lot statements: what a
// statement costs the first time (uncached) and every later time (cached).

#include "platform/db/oracle_dialect.h"
#include "tests/platform/db/oracle_samples.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

using rastro::db::DialectCache;
using rastro::db::translateOracleToPostgres;
namespace samples = rastro::db::samples;

void uncached(benchmark::State &state, std::string_view sql)
{
    for (auto _ : state) {
        auto t = translateOracleToPostgres(sql);
        benchmark::DoNotOptimize(t.sql.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(sql.size()));
}

void cached(benchmark::State &state, std::string_view sql)
{
    // The cache is keyed by the caller's text, as the query layer holds it.
    const std::string text(sql);
    DialectCache cache;
    cache.translate(text);
    for (auto _ : state) {
        const auto &t = cache.translate(text);
        benchmark::DoNotOptimize(t.sql.data());
    }
}

BENCHMARK_CAPTURE(uncached, Q_LoteAbate, samples::Q_LoteAbate);
BENCHMARK_CAPTURE(uncached, Q_LoteAbateAutomaticoEscala, samples::Q_LoteAbateAutomaticoEscala);
BENCHMARK_CAPTURE(uncached, Q_PesquisaLote, samples::Q_PesquisaLote);
BENCHMARK_CAPTURE(cached, Q_LoteAbate, samples::Q_LoteAbate);
BENCHMARK_CAPTURE(cached, Q_LoteAbateAutomaticoEscala, samples::Q_LoteAbateAutomaticoEscala);
BENCHMARK_CAPTURE(cached, Q_PesquisaLote, samples::Q_PesquisaLote);

} // namespace

BENCHMARK_MAIN();
