// How long a station waits for a correlation that cannot be delivered: the
// time until the error reaches the caller, one correlation per run, against
// a service that takes connections and never answers, one that answers the
// authentication but never the correlation, a port where TLS never gets an
// answer to its handshake, and a closed port. Each run is
// three attempts with their log entries; the first client's 1000 ms
// timeouts must keep a run under six timeouts (6000 ms).
//
// Run through bench/run, which gives it a clone of the demo database.

#include "ecotrace/UMetodosECOTRACE.h"
#include "platform/db/query.h"
#include "tools/fake_ecotrace.h"

#include <QCoreApplication>
#include <QSqlError>
#include <QSqlQuery>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {
rastro::db::Connection *connection = nullptr;
rastro::tools::FakeEcoTrace *service = nullptr;

void native(const QString &sql)
{
    QSqlQuery q(connection->database());
    if (!q.exec(sql)) {
        std::fprintf(stderr, "bench_ecotrace: %s\n", qPrintable(q.lastError().text()));
        std::exit(1);
    }
}

void pointAt(const QString &base)
{
    native(QStringLiteral("UPDATE korva_mat.integracao_api SET url = '%1' WHERE nome = 'ECOTRACE';"
                          "UPDATE korva_mat.integracao_recurso SET stored_procedure = '%1/Ecotrace/CorrelacionamentoAbate'"
                          " WHERE nome_recurso = 'EnviaCorrelacionamentoAbate'")
               .arg(base));
}

double percentile(const std::vector<double> &v, double p)
{
    std::vector<double> s(v);
    std::sort(s.begin(), s.end());
    const std::size_t i = std::min(s.size() - 1, std::size_t(p * double(s.size() - 1) + 0.5));
    return s[i];
}

// One correlation per iteration, timed from the call to the error.
void correlate(benchmark::State &state)
{
    rastro::db::Query dados(*connection, QStringLiteral(
        "SELECT SYSDATE DATA_ABATE, '12345678000195' ST_FORN_CPF_CNPJ, '123' ST_FORN_IE, '1234' FORN_NFS,"
        " '4321-2' NR_LOTE_ABATE, 12 NR_SEQUENCIAL, 40 NR_SEQUENCIAL_FINAL, 2 ID_ESCALA_ABATE FROM DUAL"));
    dados.open();
    int errors = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        try {
            rastro::ecotrace::TFMXEcoTrace client(QString(), 0);
            client.setCodigoEmpresaAutenticacao(1);
            client.setSQLConexao(connection);
            client.setIdentificador(QStringLiteral("Lote 4321-2 - Sequêncial 12"));
            client.EnviaCorrelacionamentoAbateEcotraceMETODO(&dados);
        } catch (const std::exception &) {
            ++errors;
        }
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        state.SetIterationTime(took.count());
    }
    // Every run must end in the error the station shows.
    state.counters["errors"] = errors;
}

void silentService(benchmark::State &state)
{
    service->resetReplies();
    service->setSilent(true);
    pointAt(QString::fromStdString(service->baseUrl()));
    correlate(state);
    service->setSilent(false);
}

void silentResource(benchmark::State &state)
{
    service->resetReplies();
    service->setSilentOn("/Ecotrace/CorrelacionamentoAbate", true);
    pointAt(QString::fromStdString(service->baseUrl()));
    correlate(state);
    service->setSilentOn("/Ecotrace/CorrelacionamentoAbate", false);
}

// Listens and never accepts: TCP connects, the TLS handshake waits forever,
// so each attempt spends the connect timeout.
void silentHandshake(benchmark::State &state)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr *>(&a), sizeof a) != 0 || ::listen(fd, 64) != 0
        || ::getsockname(fd, reinterpret_cast<sockaddr *>(&a), &len) != 0) {
        state.SkipWithError("cannot listen on loopback");
        return;
    }
    pointAt(QStringLiteral("https://127.0.0.1:%1").arg(ntohs(a.sin_port)));
    correlate(state);
    ::close(fd);
}

void closedPort(benchmark::State &state)
{
    pointAt(QStringLiteral("http://127.0.0.1:%1").arg(rastro::tools::FakeEcoTrace::closedPort()));
    correlate(state);
}

void distribution(benchmark::internal::Benchmark *b, int runs)
{
    b->Iterations(1)
        ->Repetitions(runs)
        ->UseManualTime()
        ->DisplayAggregatesOnly(true)
        ->Unit(benchmark::kMillisecond)
        ->ComputeStatistics("min", [](const std::vector<double> &v) { return *std::min_element(v.begin(), v.end()); })
        ->ComputeStatistics("p90", [](const std::vector<double> &v) { return percentile(v, 0.9); })
        ->ComputeStatistics("max", [](const std::vector<double> &v) { return *std::max_element(v.begin(), v.end()); });
}

BENCHMARK(silentService)->Apply([](benchmark::internal::Benchmark *b) { distribution(b, 12); });
BENCHMARK(silentResource)->Apply([](benchmark::internal::Benchmark *b) { distribution(b, 12); });
BENCHMARK(silentHandshake)->Apply([](benchmark::internal::Benchmark *b) { distribution(b, 12); });
BENCHMARK(closedPort)->Apply([](benchmark::internal::Benchmark *b) { distribution(b, 40); });
} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const char *odbc = std::getenv("RASTRO_TEST_ODBC");
    if (!odbc) {
        std::fprintf(stderr, "bench_ecotrace: run it through bench/run\n");
        return 2;
    }
    qputenv("RASTRO_SETTINGS", "/nonexistent/rastro.ini");
    rastro::db::Connection conn;
    conn.open(QString::fromUtf8(odbc), qEnvironmentVariable("RASTRO_DB_USER"),
              qEnvironmentVariable("RASTRO_DB_PASSWORD"));
    connection = &conn;
    rastro::tools::FakeEcoTrace fake;
    fake.start();
    service = &fake;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    fake.stop();
    return 0;
}
