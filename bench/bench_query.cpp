// Round trip of a one-row select through the query layer against a bare
// QSqlQuery on the same connection. Run through bench/run, which gives it a
// database (RASTRO_TEST_ODBC); the ratio of the two medians is the figure.

#include "platform/db/query.h"

#include <QCoreApplication>
#include <QSqlQuery>
#include <QVariant>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>

namespace {
rastro::db::Connection *connection = nullptr;

// The shape of the station's look-ups: a parameter in, a few typed columns out.
const char *kSelect = "SELECT :ID + 1 AS ID, 'lote' AS NOME, CAST(12.5 AS numeric(10,2)) AS PESO, "
                      "CAST(3 AS numeric(2)) AS CODIGO FROM dual";
const char *kBareSelect = "SELECT ? + 1 AS ID, 'lote' AS NOME, CAST(12.5 AS numeric(10,2)) AS PESO, "
                          "CAST(3 AS numeric(2)) AS CODIGO FROM oracle.dual";

void layer(benchmark::State &state)
{
    rastro::db::Query q(*connection, QString::fromUtf8(kSelect));
    double id = 0;
    for (auto _ : state) {
        q.bind(QStringLiteral("ID"), id++, rastro::db::ParamType::Float);
        q.open();
        benchmark::DoNotOptimize(q.value(QStringLiteral("PESO")).toDouble());
        benchmark::DoNotOptimize(q.value(QStringLiteral("NOME")).toString());
    }
}

void bare(benchmark::State &state)
{
    QSqlQuery q(connection->database());
    q.prepare(QString::fromUtf8(kBareSelect));
    double id = 0;
    for (auto _ : state) {
        q.bindValue(0, id++);
        q.exec();
        q.next();
        benchmark::DoNotOptimize(q.value(2).toDouble());
        benchmark::DoNotOptimize(q.value(1).toString());
        q.finish();
    }
}

BENCHMARK(bare)->Repetitions(15)->ReportAggregatesOnly(true)->MinTime(0.5);
BENCHMARK(layer)->Repetitions(15)->ReportAggregatesOnly(true)->MinTime(0.5);
} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const char *odbc = std::getenv("RASTRO_TEST_ODBC");
    if (!odbc) {
        std::fprintf(stderr, "bench_query: run it through bench/run\n");
        return 2;
    }
    rastro::db::Connection conn;
    conn.open(QString::fromUtf8(odbc), qEnvironmentVariable("RASTRO_DB_USER"),
              qEnvironmentVariable("RASTRO_DB_PASSWORD"));
    connection = &conn;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
