// Cost of the Oracle-to-PostgreSQL translation of the lot statements: what a
// statement costs the first time (uncached) and every later time, when the
// connection hands out the translation it keeps (cached). Run through
// bench/run, which gives it a database (RASTRO_TEST_ODBC).

#include "platform/db/connection.h"
#include "platform/db/oracle_dialect.h"
#include "tests/platform/db/oracle_samples.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>

namespace {

using rastro::db::translateOracleToPostgres;
namespace samples = rastro::db::samples;

rastro::db::Connection *connection = nullptr;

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
    // Keyed by the caller's text, as the query objects hold it.
    const QString text = QString::fromUtf8(sql.data(), qsizetype(sql.size()));
    connection->driverStatement(text);
    for (auto _ : state) {
        const auto &t = connection->driverStatement(text);
        benchmark::DoNotOptimize(t.positional.sql.constData());
    }
}

BENCHMARK_CAPTURE(uncached, Q_LoteAbate, samples::Q_LoteAbate);
BENCHMARK_CAPTURE(uncached, Q_LoteAbateAutomaticoEscala, samples::Q_LoteAbateAutomaticoEscala);
BENCHMARK_CAPTURE(uncached, Q_PesquisaLote, samples::Q_PesquisaLote);
BENCHMARK_CAPTURE(cached, Q_LoteAbate, samples::Q_LoteAbate);
BENCHMARK_CAPTURE(cached, Q_LoteAbateAutomaticoEscala, samples::Q_LoteAbateAutomaticoEscala);
BENCHMARK_CAPTURE(cached, Q_PesquisaLote, samples::Q_PesquisaLote);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const char *odbc = std::getenv("RASTRO_TEST_ODBC");
    if (!odbc) {
        std::fprintf(stderr, "bench_dialect: run it through bench/run\n");
        return 2;
    }
    rastro::db::Connection conn;
    conn.open(QString::fromUtf8(odbc), qEnvironmentVariable("RASTRO_DB_USER"), qEnvironmentVariable("RASTRO_DB_PASSWORD"));
    connection = &conn;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
