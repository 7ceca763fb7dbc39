// Filling and sending 1,000 labels of the demo layout (new style, 203 dpi)
// to a file port, against a bare write of the same bytes. Run through
// bench/run, which gives it a clone of the demo database.
//
//   labels_one_call     one print whose SQL returns 1,000 rows: per label
//                       the template filled and the port opened, written,
//                       closed
//   labels_per_animal   1,000 prints of one label each, as the station does
//                       after every confirmed animal (the layout's look-ups
//                       and its use recorded every time)
//   bare_write          the same 1,000 texts, each opened, written and
//                       closed with plain system calls
//   fetch_rows          the layout's 1,000 rows alone, fetched and typed:
//                       the database's share of labels_one_call
//
// Each comparison times its two members alternately (A, B, A, B, ...) and
// gives the median of the per-pair ratios and of the per-pair differences
// per label, with their spread: the per-label cost over bare_write's is the
// figure. --pairs=N changes the number of pairs of every comparison. The
// port file lives in memory (/dev/shm) where there is one: a disk's
// write-back after every truncation would measure the disk, not the labels.

#include "bench/paired.h"
#include "data/U_Global_Library.h"
#include "platform/db/query.h"
#include "printing/U_EtiquetaZPLD7.h"

#include "platform/host/formats.h"

#include <QCoreApplication>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>


#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

using namespace rastro;

namespace {
constexpr int kLabels = 1000;
QString port;          // the file the mapped port name "LPT1" stands for
QString thousandSql;   // the demo layout's SQL over 1,000 rows
QList<QByteArray> texts;

void labelsOneCall()
{
    printing::ImprimeEtiquetaZPL(nullptr, QStringLiteral("LPT1"), thousandSql, nullptr, 1);
}

void labelsPerAnimal()
{
    for (int i = 0; i < kLabels; ++i) {
        printing::TParametrosEtiquetaList list;
        list.Add(new printing::TParametrosEtiqueta{QStringLiteral("ID_REGISTRO_ABATE"), double(i % 45 + 1),
                                                   db::ParamType::Float});
        printing::ImprimeEtiquetaZPL(&list, QStringLiteral("LPT1"), QString(), nullptr, 1);
    }
}

bool writeFailed = false;

void bareWrite()
{
    const QByteArray name = QFile::encodeName(port);
    for (const QByteArray &t : std::as_const(texts)) {
        const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
        if (fd < 0 || ::write(fd, t.constData(), size_t(t.size())) != t.size() || ::close(fd) != 0) writeFailed = true;
    }
}

volatile int sink = 0;
db::Query *fetchQuery = nullptr;

void fetchRows()
{
    fetchQuery->open();
    sink = sink + fetchQuery->recordCount();
}

// The 1,000 texts exactly as the print makes them.
void prepareTexts(db::Connection &conn)
{
    db::Query layout(conn, QStringLiteral("SELECT LAYOUT_ETIQUETA FROM KORVA_VEN.LAYOUT_EXP WHERE ID_LAYOUT_EXP = 1"));
    layout.open();
    const QString modelo = layout.value(0).toString();
    db::Query rows(conn, thousandSql);
    rows.open();
    QStringList colunas;
    for (int i = 0; i < rows.fieldCount(); ++i) colunas << rows.fieldName(i);
    for (bool more = rows.first(); more; more = rows.next()) {
        QStringList valores;
        for (int i = 0; i < rows.fieldCount(); ++i) valores << host::valueText(rows.value(i));
        texts << (printing::PreencheEtiqueta(modelo, colunas, valores) + QStringLiteral("\r\n")).toUtf8();
    }
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const char *odbc = std::getenv("RASTRO_TEST_ODBC");
    if (!odbc) {
        std::fprintf(stderr, "bench_labels: run it through bench/run\n");
        return 2;
    }
    QTemporaryDir dir(QFile::exists(QStringLiteral("/dev/shm")) ? QStringLiteral("/dev/shm/bench_labels-XXXXXX")
                                                                : QString());
    port = dir.filePath(QStringLiteral("lpt1.out"));
    const QString ini = dir.filePath(QStringLiteral("rastro.ini"));
    {
        QFile f(ini);
        if (!f.open(QIODevice::WriteOnly)) return 2;
        f.write(QStringLiteral("[printer_ports]\nLPT1=%1\n").arg(port).toUtf8());
    }
    qputenv("ClientName", "ABATE01");   // the demo's 203 dpi workstation
    if (qEnvironmentVariableIsEmpty("RASTRO_ROLE_PASSWORD")) qputenv("RASTRO_ROLE_PASSWORD", "demo1");
    data::TGlobal_Library lib(host::ModuleSettings::loadFrom(ini));
    data::Global_Library = &lib;
    lib.setConnectionParams(QString::fromUtf8(odbc), qEnvironmentVariable("RASTRO_DB_USER"),
                            qEnvironmentVariable("RASTRO_DB_PASSWORD"));
    lib.openConnection();
    lib.SetEmpresa(1);

    // 1,000 numbers to spread the demo's 45 records over.
    db::Connection admin;
    admin.open(QString::fromUtf8(odbc), qEnvironmentVariable("RASTRO_DB_USER"), qEnvironmentVariable("RASTRO_DB_PASSWORD"));
    QSqlQuery setup(admin.database());
    if (!setup.exec(QStringLiteral("CREATE TABLE public.bench_n AS SELECT n FROM generate_series(0, %1) n;"
                                   "GRANT SELECT ON public.bench_n TO korva_user").arg(kLabels - 1))) {
        std::fprintf(stderr, "bench_labels: %s\n", qPrintable(setup.lastError().text()));
        return 1;
    }
    db::Query sql(admin, QStringLiteral("SELECT SQL FROM KORVA_VEN.LAYOUT_EXP WHERE ID_LAYOUT_EXP = 1"));
    sql.open();
    thousandSql = sql.value(0).toString();
    thousandSql.replace(QStringLiteral("R.ID_REGISTRO_ABATE = :ID_REGISTRO_ABATE"),
                        QStringLiteral("R.ID_REGISTRO_ABATE = MOD(B.N, 45) + 1"));
    thousandSql.replace(QStringLiteral("KORVA_FIS.EMPRESA E"), QStringLiteral("KORVA_FIS.EMPRESA E, PUBLIC.BENCH_N B"));
    prepareTexts(lib.DBXConnection());
    if (texts.size() != kLabels) {
        std::fprintf(stderr, "bench_labels: the layout's SQL gave %lld rows, not %d\n", qlonglong(texts.size()), kLabels);
        return 1;
    }
    qint64 bytes = 0;
    for (const QByteArray &t : std::as_const(texts)) bytes += t.size();
    std::printf("bench_labels: %d labels, %lld bytes (%.0f per label)\n", kLabels, qlonglong(bytes),
                double(bytes) / kLabels);

    db::Query fetch(lib.DBXConnection(), thousandSql);
    fetchQuery = &fetch;
    auto compare = [&](const char *name, const char *baseName, void (*base)(), const char *otherName,
                       void (*other)(), int pairs) {
        bench::PairOptions defaults;
        defaults.pairs = pairs;
        defaults.batchMs = 0;   // one call is 1,000 labels: long enough alone
        long calls = 0;
        const auto r = bench::runPaired(base, other, bench::parsePairOptions(argc, argv, defaults), &calls);
        bench::report(name, baseName, otherName, r, calls, kLabels, "label");
    };
    compare("bench_labels: one print of 1,000 rows", "bare_write", bareWrite, "labels_one_call", labelsOneCall, 15);
    compare("bench_labels: the database's share", "labels_one_call", labelsOneCall, "fetch_rows", fetchRows, 15);
    compare("bench_labels: 1,000 prints of one label", "bare_write", bareWrite, "labels_per_animal", labelsPerAnimal,
            7);
    if (writeFailed) {
        std::fprintf(stderr, "bench_labels: a bare write failed\n");
        return 1;
    }
    // The port holds the last label sent, byte for byte one of the texts.
    QFile last(port);
    if (!last.open(QIODevice::ReadOnly) || !texts.contains(last.readAll())) {
        std::fprintf(stderr, "bench_labels: the port does not hold the last label\n");
        return 1;
    }
    data::Global_Library = nullptr;
    return 0;
}
