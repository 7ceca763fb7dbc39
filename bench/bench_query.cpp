// Round trip of a one-row select through the query layer against a bare
// QSqlQuery on the same connection, timed alternately (bare, layer, bare,
// layer, ...). The figure is the median of the per-pair ratios layer/bare
// with its spread. Run through bench/run, which gives it a database
// (RASTRO_TEST_ODBC); --pairs=N and --batch-ms=M change the run.

#include "bench/paired.h"
#include "platform/db/query.h"

#include <QCoreApplication>
#include <QSqlQuery>
#include <QVariant>

#include <cstdio>
#include <cstdlib>

namespace {
// The shape of the station's look-ups: a parameter in, a few typed columns out.
const char *kSelect = "SELECT :ID + 1 AS ID, 'lote' AS NOME, CAST(12.5 AS numeric(10,2)) AS PESO, "
                      "CAST(3 AS numeric(2)) AS CODIGO FROM dual";
const char *kBareSelect = "SELECT ? + 1 AS ID, 'lote' AS NOME, CAST(12.5 AS numeric(10,2)) AS PESO, "
                          "CAST(3 AS numeric(2)) AS CODIGO FROM oracle.dual";

volatile double sink = 0;
} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const char *odbc = std::getenv("RASTRO_TEST_ODBC");
    if (!odbc) {
        std::fprintf(stderr, "bench_query: run it through bench/run\n");
        return 2;
    }
    const auto options = rastro::bench::parsePairOptions(argc, argv, {});
    rastro::db::Connection conn;
    conn.open(QString::fromUtf8(odbc), qEnvironmentVariable("RASTRO_DB_USER"),
              qEnvironmentVariable("RASTRO_DB_PASSWORD"));

    rastro::db::Query layerQuery(conn, QString::fromUtf8(kSelect));
    double layerId = 0;
    auto layer = [&] {
        layerQuery.bind(QStringLiteral("ID"), layerId++, rastro::db::ParamType::Float);
        layerQuery.open();
        sink = sink + layerQuery.value(QStringLiteral("PESO")).toDouble()
               + double(layerQuery.value(QStringLiteral("NOME")).toString().size());
    };

    QSqlQuery bareQuery(conn.database());
    if (!bareQuery.prepare(QString::fromUtf8(kBareSelect))) {
        std::fprintf(stderr, "bench_query: the bare statement does not prepare\n");
        return 1;
    }
    double bareId = 0;
    auto bare = [&] {
        bareQuery.bindValue(0, bareId++);
        bareQuery.exec();
        bareQuery.next();
        sink = sink + bareQuery.value(2).toDouble() + double(bareQuery.value(1).toString().size());
        bareQuery.finish();
    };

    long calls = 0;
    const auto r = rastro::bench::runPaired(bare, layer, options, &calls);
    rastro::bench::report("bench_query: one-row select", "bare", "layer", r, calls);
    return 0;
}
