// The station on a fresh copy of the demo day, timed as the floor uses it
// (bench/run bench_station MODE [N] [--rtt MS] [--jitter MS]):
//   abertura [N]     the screen opened through the module's export, to its
//                    first paint (N openings, default 30)
//   confirmacao [N]  one confirmation: F12 -> committed -> label bytes at the
//                    port, EcoTrace fake on loopback (N animals, default 200)
//   dia [N]          one day of N animals (default 5000) in lots of 50 head
//                    added to the demo day: tag read -> F12 -> label bytes,
//                    at animals 1-100 and at the last 100
// Each prints its distribution (milliseconds) and the statements per animal.
// --rtt MS puts a delaying proxy (tools/delay_proxy.h) between the station's
// database session and the cluster, MS/2 each way (--jitter: each chunk's
// delay varies by +-MS), and prints the round trips per opening, or per
// animal and per statement for the tag read, F12 and the whole animal, from
// the proxy's turns.
// The day also prints, early and late: the processor time per animal of the
// station and of its database session; a fixed reference work (the
// machine's drift over the run); where an animal's time goes, statement by
// statement; and the median of each tenth of the day in elapsed time,
// processor time and reference work.

#include "library/exports.h"
#include "platform/db/connection.h"
#include "platform/serial/packet_reader.h"
#include "platform/serial/serial_port.h"
#include "tests/station/station_fixture.h"
#include "tools/delay_proxy.h"
#include "tools/fake_ecotrace.h"

#include "bench/lotes_do_dia.h"
#include "bench/paired.h"
#include "data/U_Global_Library.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QHash>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <dlfcn.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <memory>
#include <utility>
#include <vector>

using namespace rastro;
using rastro::bench::quantile;

namespace {

void imprime(const char *nome, const std::vector<double> &ms)
{
    std::printf("%-26s n=%zu  min %.1f  p10 %.1f  median %.1f  p90 %.1f  max %.1f  (ms)\n", nome, ms.size(),
                quantile(ms, 0), quantile(ms, 0.1), quantile(ms, 0.5), quantile(ms, 0.9), quantile(ms, 1));
}

QString env(const char *nome)
{
    const QString v = qEnvironmentVariable(nome);
    if (v.isEmpty()) qFatal("%s is not set: run through bench/run", nome);
    return v;
}

// ---------------------------------------------------------------- far database

// With --rtt: the proxy the station's database session goes through.
std::unique_ptr<tools::DelayProxy> proxy;

void abreProxy(double rttMs, double jitterMs)
{
    const QString odbc = env("RASTRO_TEST_ODBC");
    const QRegularExpressionMatch servidor = QRegularExpression(QStringLiteral("\\bSERVER=([^;]+)")).match(odbc);
    const QRegularExpressionMatch porta = QRegularExpression(QStringLiteral("\\bPORT=(\\d+)")).match(odbc);
    if (!servidor.hasMatch() || !porta.hasMatch()) qFatal("no SERVER or PORT in %s", qPrintable(odbc));
    tools::DelayProxyOptions o;
    o.targetHost = servidor.captured(1).toStdString();
    o.targetPort = porta.captured(1).toInt();
    o.delay = std::chrono::microseconds(std::llround(rttMs * 500));
    o.jitter = std::chrono::microseconds(std::llround(jitterMs * 1000));
    proxy = std::make_unique<tools::DelayProxy>(o);
    try {
        proxy->start();
    } catch (const std::exception &e) {
        qFatal("%s", e.what());
    }
    std::printf("database through a delaying proxy: round trip +%.1f ms (%.2f ms each way), jitter +-%.1f ms\n",
                rttMs, rttMs / 2, jitterMs);
}

quint64 turnos()
{
    return proxy ? proxy->counters().turns : 0;
}

// Round trips of a step, per run and per statement (the ratio of the medians).
void imprimeTurnos(const char *nome, const std::vector<double> &idas, const std::vector<double> &instrucoes)
{
    if (!proxy) {
        std::printf("round trips, %s: need --rtt MS\n", nome);
        return;
    }
    const double t = quantile(idas, 0.5), i = instrucoes.empty() ? 0 : quantile(instrucoes, 0.5);
    std::printf("round trips, %-20s median %.0f  p90 %.0f", nome, t, quantile(idas, 0.9));
    if (i > 0) std::printf("  per statement %.2f (%.0f statements)", t / i, i);
    std::printf("\n");
}

// ---------------------------------------------------------------- opening

// Stops the clock at the first paint of the station's window and closes it,
// which runs its exit step and returns the modal export call.
class PrimeiraPintura : public QObject {
public:
    QElapsedTimer relogio;
    double ms = -1;

protected:
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (e->type() == QEvent::Paint && ms < 0 && o->isWidgetType()) {
            QWidget *janela = static_cast<QWidget *>(o)->window();
            if (janela->inherits("rastro::station::TF_PontoControleRastreabilidade1")) {
                ms = double(relogio.nsecsElapsed()) / 1e6;
                QTimer::singleShot(0, janela, [janela] { janela->close(); });
            }
        }
        return false;
    }
};

int abertura(int n)
{
    QTemporaryDir pasta;
    const QString ini = pasta.filePath(QStringLiteral("rastro.ini"));
    QFile f(ini);
    if (!f.open(QIODevice::WriteOnly)) qFatal("cannot write %s", qPrintable(ini));
    f.close();
    qputenv("RASTRO_SETTINGS", ini.toUtf8());
    qputenv("RASTRO_ROLE_PASSWORD", "demo1");
    qputenv("ClientName", "ABATE02");
    qputenv("TMPDIR", pasta.path().toUtf8());

    const QString modulo = QCoreApplication::applicationDirPath() + QStringLiteral("/../library/librastro.so");
    void *h = dlopen(QFile::encodeName(modulo).constData(), RTLD_NOW | RTLD_LOCAL);
    if (!h) qFatal("cannot load %s: %s", qPrintable(modulo), dlerror());
    auto dbSync = reinterpret_cast<decltype(&DBSyncXE)>(dlsym(h, "DBSyncXE"));
    auto setEmpresa = reinterpret_cast<decltype(&SetEmpresa)>(dlsym(h, "SetEmpresa"));
    auto mostra = reinterpret_cast<decltype(&Ex_F_PontoControleRastreabilidade1)>(
        dlsym(h, "Ex_F_PontoControleRastreabilidade1"));
    auto libExit = reinterpret_cast<decltype(&LibExit)>(dlsym(h, "LibExit"));
    if (!dbSync || !setEmpresa || !mostra || !libExit) qFatal("the module lacks an export");

    QString odbc = env("RASTRO_TEST_ODBC");
    if (proxy)
        odbc.replace(QRegularExpression(QStringLiteral("\\bPORT=\\d+")),
                     QStringLiteral("PORT=%1").arg(proxy->port()));
    const QByteArray params = (QStringLiteral("SERVER NAME=") + odbc +
                               QStringLiteral("\r\nUSER NAME=") + env("RASTRO_DB_USER") +
                               QStringLiteral("\r\nPASSWORD=") + env("RASTRO_DB_PASSWORD") +
                               QStringLiteral("\r\nDEFAULT COMPANY=1"))
                                  .toLocal8Bit();
    std::vector<double> ms, idasEVoltas;
    try {
        dbSync(nullptr, nullptr, params.constData());
        setEmpresa(1);
        PrimeiraPintura pintura;
        qApp->installEventFilter(&pintura);
        for (int i = 0; i < n + 1; ++i) {
            pintura.ms = -1;
            const quint64 antes = turnos();
            pintura.relogio.start();
            mostra(nullptr, 1);
            if (pintura.ms < 0) qFatal("the station closed without painting");
            // The first also loads the driver and the caches.
            if (i > 0) {
                ms.push_back(pintura.ms);
                idasEVoltas.push_back(double(turnos() - antes));
            }
        }
        qApp->removeEventFilter(&pintura);
    } catch (const std::exception &e) {
        qFatal("%s", e.what());
    }
    libExit();
    dlclose(h);
    imprime("screen open to first paint", ms);
    // From opening to closing: the first paint comes before the last statements.
    imprimeTurnos("opening and closing", idasEVoltas, {});
    return 0;
}

// ---------------------------------------------------------------- animals

// Plant 1's serial workstation, labels to a file port, EcoTrace at the fake
// service. The confirmation benchmark runs in lot 1001, given room for the
// whole run; the day runs through lots of kCabecasPorLote head added after
// the demo's, each a copy of lot 1001 with its own order, truck, pen and GTA.
constexpr int kCabecasPorLote = 50;
constexpr int kPrimeiroLoteDoDia = 20001;

test::OpcoesEstacao estacao(const QString &pasta, int portaEcoTrace, int cabecas, bool dia)
{
    test::OpcoesEstacao o = test::OpcoesEstacao::comLeitores(1);
    if (proxy) o.portaBanco = proxy->port();
    o.iniExtra = QStringLiteral("[station]\nlabel_port=LPT1\n[printer_ports]\nLPT1=%1/LPT1.prn\n").arg(pasta);
    if (dia)
        // Vacuumed now, not by the server during the first animals.
        o.sqlAntes << bench::lotesDoDia((cabecas + kCabecasPorLote - 1) / kCabecasPorLote, kCabecasPorLote,
                                        kPrimeiroLoteDoDia)
                   << QStringLiteral("VACUUM ANALYZE");
    else
        o.sqlAntes << QStringLiteral("UPDATE korva_pec.lote_abate_curral SET quantidade = %1 WHERE id_lote_abate = 1001")
                          .arg(cabecas + 10);
    o.sqlAntes << QStringLiteral("UPDATE korva_mat.integracao_recurso SET stored_procedure = replace(stored_procedure, "
                                 "':8085', ':%1'); UPDATE korva_mat.integracao_api SET url = replace(url, ':8085', "
                                 "':%1')")
                      .arg(portaEcoTrace);
    return o;
}

void espera(test::EstacaoFixture &f, const std::function<bool()> &feito, const QString &oque)
{
    // Blocks for events rather than spinning, so that this process does not
    // take a core from the server while it waits, nor count the wait as its
    // own processor time. The timer only wakes it to check the deadline.
    QTimer despertador;
    despertador.start(20);
    QElapsedTimer t;
    t.start();
    while (!feito()) {
        if (t.elapsed() > 10000)
            qFatal("timed out waiting for %s: %s / %s [atalho %d foco %s]", qPrintable(oque), qPrintable(f.mensagem()), qPrintable(f.tecnica()), f.tela().operacaoTela.atalhoAcionado, QApplication::focusWidget() ? qPrintable(QApplication::focusWidget()->objectName()) : "-");
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    }
}

// Readings of reader 1 the station has taken.
int leiturasTomadas = 0;

// Processor time so far of the station (this process's main thread, where
// the screen and its database calls run; the fake service has its own) and
// of its database session (a server process on this machine): what an
// animal costs, whatever else the machine runs meanwhile.
class TempoDeProcessador {
public:
    explicit TempoDeProcessador(qint64 pidDaSessao)
    {
        if (clock_getcpuclockid(pid_t(pidDaSessao), &sessao_) != 0) qFatal("no clock for process %lld", pidDaSessao);
    }
    double estacao() const { return ms(CLOCK_THREAD_CPUTIME_ID); }
    double servidor() const { return ms(sessao_); }

private:
    static double ms(clockid_t relogio)
    {
        timespec t{};
        if (clock_gettime(relogio, &t) != 0) qFatal("clock_gettime failed");
        return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
    }
    clockid_t sessao_{};
};

// From each statement to the next one (or the animal's end), summed per
// statement text: elapsed time, the station's and the server's processor
// time. Work on a statement's rows, and what the event loop does after it,
// lands on that statement.
struct PorInstrucao {
    struct Custo {
        double ms = 0, estacao = 0, servidor = 0;
        int vezes = 0;
    };
    QHash<QString, Custo> custo;
    const TempoDeProcessador *cpu = nullptr;
    QElapsedTimer relogio;
    QString ultima;
    Custo desde;

    void marca(const QString &sql)
    {
        const Custo agora{double(relogio.nsecsElapsed()) / 1e6, cpu->estacao(), cpu->servidor()};
        if (!ultima.isEmpty()) {
            Custo &c = custo[ultima];
            c.ms += agora.ms - desde.ms;
            c.estacao += agora.estacao - desde.estacao;
            c.servidor += agora.servidor - desde.servidor;
            ++c.vezes;
        }
        ultima = sql;
        desde = agora;
    }
};

struct Animal {
    double leituraMs;       // tag sent on the reader's pty -> read
    double confirmacaoMs;   // F12 -> committed, label bytes at the port
    quint64 instrucoes;     // statements of the whole animal
    double estacaoMs;       // the whole animal's processor time: the station
    double servidorMs;      //   and its database session
    // Statements and round trips (--rtt) of the tag read, of F12, of the whole animal.
    quint64 instrucoesLeitura, instrucoesConfirmacao;
    quint64 turnosLeitura, turnosConfirmacao, turnos;
};

// Fixed work between two animals, outside their time: a pass over 4 MB in
// this thread and a fixed statement in the station's session. It does not
// grow with the day, so what it takes longer late than early is the
// machine's drift (other guests, the host), not the station's growth.
class Referencia {
public:
    Referencia()
        : memoria_(1u << 20),
          q_(data::DBXConnection(), QStringLiteral("SELECT COUNT(*) N FROM generate_series(1, 30000)"))
    {
    }
    double ms()
    {
        QElapsedTimer t;
        t.start();
        unsigned x = 1;
        for (int passo = 0; passo < 2; ++passo)
            for (size_t i = 0; i < memoria_.size(); ++i) {
                x = x * 1103515245u + 12345u;
                memoria_[(x >> 8) & (memoria_.size() - 1)] += x;
            }
        q_.close();
        q_.open();
        if (q_.value(QStringLiteral("N")).toInt() != 30000) qFatal("the reference statement went wrong");
        return double(t.nsecsElapsed()) / 1e6;
    }

private:
    std::vector<unsigned> memoria_;
    db::Query q_;
};

// An animal without DIA: tag and cards by reader 1, the stamp by F10, then
// F12.
Animal umAnimal(test::EstacaoFixture &f, const QString &brinco, const QString &etiquetas, PorInstrucao *porInstrucao,
                const TempoDeProcessador &cpu)
{
    db::Connection &conexao = data::DBXConnection();
    const quint64 antes = conexao.statementCount(), turnosAntes = turnos();
    const double estacaoAntes = cpu.estacao(), servidorAntes = cpu.servidor();
    if (porInstrucao) {
        porInstrucao->cpu = &cpu;
        porInstrucao->relogio.start();
        porInstrucao->ultima.clear();
        porInstrucao->marca(QStringLiteral("(the tag, before its first statement)"));
        conexao.setStatementObserver([porInstrucao](const QString &sql) { porInstrucao->marca(sql); });
    }
    auto &t = f.tela();
    f.tecla(Qt::Key_F2);
    const quint64 leituraAntes = conexao.statementCount(), turnosLeituraAntes = turnos();
    QElapsedTimer relogio;
    relogio.start();
    f.leitor1()->envia(brinco);
    espera(f, [&] { return t.operacaoTela.leuBrinco; }, brinco);
    const double leitura = double(relogio.nsecsElapsed()) / 1e6;
    const quint64 instrucoesLeitura = conexao.statementCount() - leituraAntes,
                  turnosLeitura = turnos() - turnosLeituraAntes;
    // Each card is taken before the keys that follow it, as on the floor.
    const int cartoes = leiturasTomadas + 4;
    for (const char *cartao : {"S1", "I3", "R1", "G41"}) f.leitor1()->envia(QString::fromLatin1(cartao));
    espera(f, [&] { return leiturasTomadas == cartoes; }, brinco + QStringLiteral(" cards"));
    const station::TRegistroAbate &r = t.RegistroAbate;
    if (r.sexo.value != "M" || r.idade.idFaixa != 23 || r.raca.idRaca != 11)
        qFatal("%s: the cards were not taken: %s", qPrintable(brinco), qPrintable(f.mensagem()));
    f.tecla(Qt::Key_F10);
    // A port that is a file holds the last label only.
    QFile::remove(etiquetas);
    const quint64 confirmacaoAntes = conexao.statementCount(), turnosConfirmacaoAntes = turnos();
    relogio.restart();
    f.tecla(Qt::Key_F12);
    const double confirmacao = double(relogio.nsecsElapsed()) / 1e6;
    const quint64 instrucoesConfirmacao = conexao.statementCount() - confirmacaoAntes,
                  turnosConfirmacao = turnos() - turnosConfirmacaoAntes;
    if (t.operacaoTela.leuBrinco || QFileInfo(etiquetas).size() == 0)
        qFatal("%s was not confirmed: %s / %s", qPrintable(brinco), qPrintable(f.mensagem()), qPrintable(f.tecnica()));
    if (porInstrucao) {
        porInstrucao->marca({});
        conexao.setStatementObserver({});
    }
    return {leitura,
            confirmacao,
            conexao.statementCount() - antes,
            cpu.estacao() - estacaoAntes,
            cpu.servidor() - servidorAntes,
            instrucoesLeitura,
            instrucoesConfirmacao,
            turnosLeitura,
            turnosConfirmacao,
            turnos() - turnosAntes};
}

int animais(bool dia, int n)
{
    tools::FakeEcoTrace servico;
    QTemporaryDir pasta;
    test::EstacaoFixture f(estacao(pasta.path(), servico.start(), n, dia));
    const QString etiquetas = pasta.path() + QStringLiteral("/LPT1.prn");
    if (!dia) f.escolheLote(1001);
    // The day starts on a quiet server: no autovacuum left over from the
    // databases just made.
    for (int i = 0; i < 600 && f.contagem(QStringLiteral("SELECT count(*) FROM pg_stat_activity "
                                                        "WHERE backend_type = 'autovacuum worker'")) > 0; ++i)
        QThread::msleep(100);
    // Connected after the station's own: counts readings the station has taken.
    QObject::connect(f.tela().ComDataPacket, &serial::PacketReader::packet, [] { ++leiturasTomadas; });
    db::Query pid(data::DBXConnection(), QStringLiteral("SELECT pg_backend_pid() PID FROM DUAL"));
    pid.open();
    const TempoDeProcessador cpu(pid.value(QStringLiteral("PID")).toLongLong());
    // One value per animal of the whole run.
    std::vector<double> leitura, confirmacao, total, cpuEstacao, cpuServidor, processador, referenciaDoDia, instrucoes;
    std::vector<double> instrucoesLeitura, instrucoesConfirmacao, turnosLeitura, turnosConfirmacao, turnosAnimal;
    PorInstrucao porInstrucaoCedo, porInstrucaoTarde;
    Referencia referencia;
    for (int i = 1; i <= n; ++i) {
        // The operator picks the next lot when one is full, outside the
        // animal's time.
        if (dia && i % kCabecasPorLote == 1) f.escolheLote(kPrimeiroLoteDoDia + i / kCabecasPorLote);
        PorInstrucao *p = !dia ? nullptr : i <= 100 ? &porInstrucaoCedo : i > n - 100 ? &porInstrucaoTarde : nullptr;
        const Animal a = umAnimal(f, QStringLiteral("0105520039%1").arg(i, 6, 10, QLatin1Char('0')), etiquetas, p, cpu);
        // Every 5 minutes of a real day the fake's record of requests would
        // otherwise grow without end.
        if (i % 500 == 0) servico.clearRequests();
        leitura.push_back(a.leituraMs);
        confirmacao.push_back(a.confirmacaoMs);
        total.push_back(a.leituraMs + a.confirmacaoMs);
        cpuEstacao.push_back(a.estacaoMs);
        cpuServidor.push_back(a.servidorMs);
        processador.push_back(a.estacaoMs + a.servidorMs);
        instrucoes.push_back(double(a.instrucoes));
        instrucoesLeitura.push_back(double(a.instrucoesLeitura));
        instrucoesConfirmacao.push_back(double(a.instrucoesConfirmacao));
        turnosLeitura.push_back(double(a.turnosLeitura));
        turnosConfirmacao.push_back(double(a.turnosConfirmacao));
        turnosAnimal.push_back(double(a.turnos));
        if (dia) referenciaDoDia.push_back(referencia.ms());
    }
    if (!dia) {
        imprime("F12 -> label at the port", confirmacao);
        imprime("tag read", leitura);
    } else {
        // The first hundred against the last hundred.
        const auto compara = [n](const char *oque, const std::vector<double> &ms) {
            const std::vector<double> cedo(ms.begin(), ms.begin() + 100), tarde(ms.end() - 100, ms.end());
            imprime(qPrintable(QStringLiteral("%1animals 1-100").arg(QLatin1String(oque))), cedo);
            imprime(qPrintable(QStringLiteral("%1animals %2-%3").arg(QLatin1String(oque)).arg(n - 99).arg(n)), tarde);
            std::printf("%slate / early median: %.3f\n", oque, quantile(tarde, 0.5) / quantile(cedo, 0.5));
        };
        compara("", total);
        compara("machine reference, ", referenciaDoDia);
        // The same animals, the whole animal (tag, cards, F10, F12), in
        // processor time.
        compara("station CPU, ", cpuEstacao);
        compara("server CPU, ", cpuServidor);
        // Where an animal's time goes, early and late: the statements that
        // cost most at the end of the day, each with the work after it.
        QList<QPair<double, QString>> porCusto;
        for (auto it = porInstrucaoTarde.custo.cbegin(); it != porInstrucaoTarde.custo.cend(); ++it)
            porCusto << qMakePair(it.value().ms, it.key());
        std::sort(porCusto.begin(), porCusto.end(), [](const auto &a, const auto &b) { return a.first > b.first; });
        std::printf("per animal, early -> late (ms): elapsed, station CPU, server CPU; runs; the costliest late:\n");
        for (const auto &c : porCusto.mid(0, 12)) {
            const PorInstrucao::Custo e = porInstrucaoCedo.custo.value(c.second), l = porInstrucaoTarde.custo.value(c.second);
            std::printf("  %5.2f -> %5.2f  %5.2f -> %5.2f  %5.2f -> %5.2f  %4.1f  %s\n", e.ms / 100, l.ms / 100,
                        e.estacao / 100, l.estacao / 100, e.servidor / 100, l.servidor / 100, l.vezes / 100.0,
                        qPrintable(c.second.simplified().left(72)));
        }
    }
    if (dia) {
        // The trend over the whole day, not only at its two ends.
        const auto decimos = [](const char *oque, const std::vector<double> &ms) {
            std::printf("median of each tenth of the day, %s (ms):", oque);
            const size_t decimo = ms.size() / 10;
            for (size_t k = 0; k < 10; ++k)
                std::printf(" %.1f", quantile(std::vector<double>(ms.begin() + long(k * decimo),
                                                                  ms.begin() + long((k + 1) * decimo)), 0.5));
            std::printf("\n");
        };
        decimos("elapsed", total);
        decimos("processor (station and server)", processador);
        decimos("machine reference", referenciaDoDia);
    }
    std::printf("statements per animal: median %.0f  min %.0f  max %.0f\n", quantile(instrucoes, 0.5),
                quantile(instrucoes, 0), quantile(instrucoes, 1));
    imprimeTurnos("tag read", turnosLeitura, instrucoesLeitura);
    imprimeTurnos("F12 -> label", turnosConfirmacao, instrucoesConfirmacao);
    imprimeTurnos("whole animal", turnosAnimal, instrucoes);
    return 0;
}

// ---------------------------------------------------------------- side by side

// Workstations of one company recording at once, each a process of its own
// (a station holds one database session) on one database: lot 1001 given
// room for all, EcoTrace at a fake of this process. With --fora the last
// finds EcoTrace silent (its requests go through a proxy that never answers)
// and keeps confirming, and failing, while the others record.
constexpr int kEstacoesLadoALado = 4;

// A station of the side-by-side run; prints "f12 MS", "trava MS" (the wait
// for the sequence lock: its statement until the next), "gravados N".
int estacaoLadoALado(int k, int n, int portaBanco, bool fora)
{
    QTemporaryDir pasta;
    test::OpcoesEstacao o = test::OpcoesEstacao::comLeitores(1);
    o.bancoComum = true;
    o.portaBanco = portaBanco;
    o.iniExtra = QStringLiteral("[station]\nlabel_port=LPT1\n[printer_ports]\nLPT1=%1/LPT1.prn\n").arg(pasta.path());
    test::EstacaoFixture f(o);
    QObject::connect(f.tela().ComDataPacket, &serial::PacketReader::packet, [] { ++leiturasTomadas; });
    f.escolheLote(1001);
    db::Connection &conexao = data::DBXConnection();
    QElapsedTimer relogio;
    relogio.start();
    qint64 inicioTrava = -1;
    std::vector<double> travas;
    conexao.setStatementObserver([&](const QString &sql) {
        const qint64 agora = relogio.nsecsElapsed();
        if (inicioTrava >= 0) travas.push_back(double(agora - inicioTrava) / 1e6);
        inicioTrava = sql.contains(QLatin1String("FOR UPDATE")) ? agora : -1;
    });
    const QString etiquetas = pasta.filePath(QStringLiteral("LPT1.prn"));
    const QString parar = qEnvironmentVariable("RASTRO_BENCH_PARAR");
    int gravados = 0;
    auto &t = f.tela();
    const TempoDeProcessador cpu(f.pidDaSessao());
    for (int i = 1; fora ? !QFileInfo::exists(parar) : i <= n; ++i) {
        const QString brinco = QStringLiteral("0105520087%1%2").arg(k).arg(i, 5, 10, QLatin1Char('0'));
        if (!fora) {
            const Animal a = umAnimal(f, brinco, etiquetas, nullptr, cpu);
            std::printf("f12 %.3f\n", a.confirmacaoMs);
            ++gravados;
        } else {
            // The service is silent: the confirmation is refused after the
            // client's attempts, and the animal stays on the screen.
            if (!t.operacaoTela.leuBrinco) {
                f.tecla(Qt::Key_F2);
                f.leitor1()->envia(brinco);
                espera(f, [&] { return t.operacaoTela.leuBrinco; }, brinco);
                const int cartoes = leiturasTomadas + 4;
                for (const char *cartao : {"S1", "I3", "R1", "G41"}) f.leitor1()->envia(QString::fromLatin1(cartao));
                espera(f, [&] { return leiturasTomadas == cartoes; }, brinco + QStringLiteral(" cards"));
                f.tecla(Qt::Key_F10);
            }
            QElapsedTimer r;
            r.start();
            f.tecla(Qt::Key_F12);
            std::printf("f12 %.3f\n", double(r.nsecsElapsed()) / 1e6);
            if (!t.operacaoTela.leuBrinco) ++gravados;
        }
        std::fflush(stdout);
    }
    conexao.setStatementObserver({});
    for (double ms : travas) std::printf("trava %.3f\n", ms);
    std::printf("gravados %d\n", gravados);
    return 0;
}

int ladoALado(int n, bool fora, const QString &sequencia)
{
    const QString banco = env("RASTRO_TEST_DB");
    const auto admin = [&banco](const QStringList &args) {
        QProcess p;
        p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p.start(QStringLiteral(RASTRO_SOURCE_DIR "/plantdb/") + args.first(), args.mid(1));
        if (!p.waitForFinished(120000) || p.exitCode() != 0) qFatal("%s failed", qPrintable(args.join(QLatin1Char(' '))));
    };
    tools::FakeEcoTrace servico, silencio;
    const int porta = servico.start();
    silencio.setSilent(true);
    const int portaSilencio = silencio.start();
    admin({QStringLiteral("demo-db"), QStringLiteral("switch"), sequencia + QStringLiteral("-sequence"), banco});
    admin({QStringLiteral("cluster"), QStringLiteral("psql"), banco, QStringLiteral("-qc"),
           QStringLiteral("UPDATE korva_pec.lote_abate_curral SET quantidade = %1 WHERE id_lote_abate = 1001; "
                          "UPDATE korva_mat.integracao_recurso SET stored_procedure = replace(stored_procedure, "
                          "':8085', ':%2'); UPDATE korva_mat.integracao_api SET url = replace(url, ':8085', ':%2')")
               .arg(kEstacoesLadoALado * n + 10)
               .arg(porta)});
    admin({QStringLiteral("cluster"), QStringLiteral("psql"), banco, QStringLiteral("-qc"), QStringLiteral("VACUUM ANALYZE")});
    QTemporaryDir pasta;
    const QString parar = pasta.filePath(QStringLiteral("parar"));
    std::vector<std::unique_ptr<QProcess>> estacoes;
    const int total = kEstacoesLadoALado, gravando = total - (fora ? 1 : 0);
    for (int k = 1; k <= total; ++k) {
        auto p = std::make_unique<QProcess>();
        QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
        e.insert(QStringLiteral("RASTRO_BENCH_PARAR"), parar);
        const bool esta = fora && k == total;
        // libcurl takes its proxy from the environment: this one never answers.
        if (esta) e.insert(QStringLiteral("http_proxy"), QStringLiteral("http://127.0.0.1:%1").arg(portaSilencio));
        p->setProcessEnvironment(e);
        p->setProcessChannelMode(QProcess::SeparateChannels);
        p->setStandardErrorFile(pasta.filePath(QStringLiteral("estacao%1.err").arg(k)));
        p->start(QCoreApplication::applicationFilePath(),
                 {QStringLiteral("lado-estacao"), QString::number(k), QString::number(n),
                  QString::number(proxy ? proxy->port() : 0), esta ? QStringLiteral("1") : QStringLiteral("0")});
        estacoes.push_back(std::move(p));
    }
    std::vector<std::vector<double>> f12(total), travas(total);
    std::vector<int> gravados(total, -1);
    for (int k = 0; k < total; ++k) {
        QProcess &p = *estacoes[size_t(k)];
        // The silent one stops once the others are done.
        if (fora && k == total - 1) QFile(parar).open(QIODevice::WriteOnly);
        if (!p.waitForFinished(3600000) || p.exitCode() != 0) {
            QFile err(pasta.filePath(QStringLiteral("estacao%1.err").arg(k + 1)));
            err.open(QIODevice::ReadOnly);
            qFatal("station %d failed: %s", k + 1, err.readAll().right(2000).constData());
        }
        for (const QByteArray &linha : p.readAllStandardOutput().split('\n')) {
            const QList<QByteArray> c = linha.split(' ');
            if (c.size() != 2) continue;
            if (c[0] == "f12") f12[size_t(k)].push_back(c[1].toDouble());
            if (c[0] == "trava") travas[size_t(k)].push_back(c[1].toDouble());
            if (c[0] == "gravados") gravados[size_t(k)] = c[1].toInt();
        }
    }
    std::printf("%d workstations, %s sequence, %d animals each%s\n", total, qPrintable(sequencia), n,
                fora ? ", the last with EcoTrace silent" : "");
    std::vector<double> f12Todas, travasTodas;
    int totalGravados = 0;
    for (int k = 0; k < gravando; ++k) {
        f12Todas.insert(f12Todas.end(), f12[size_t(k)].begin(), f12[size_t(k)].end());
        travasTodas.insert(travasTodas.end(), travas[size_t(k)].begin(), travas[size_t(k)].end());
        totalGravados += gravados[size_t(k)];
    }
    imprime("F12 -> label", f12Todas);
    imprime("sequence lock wait", travasTodas);
    std::printf("sequence lock wait p99 %.1f ms\n", quantile(travasTodas, 0.99));
    if (fora) {
        imprime("silent: F12 -> refused", f12[size_t(total - 1)]);
        totalGravados += gravados[size_t(total - 1)];
    }
    // What the database holds: every confirmation once, no sequence twice.
    db::Connection c;
    c.open(env("RASTRO_TEST_ODBC"), env("RASTRO_DB_USER"), env("RASTRO_DB_PASSWORD"));
    const auto conta = [&c](const QString &sql) {
        db::Query q(c, sql);
        q.open();
        return q.value(0).toInt();
    };
    const int registros = conta(QStringLiteral("SELECT count(*) FROM korva_pec.registro_abate WHERE numero_brinco LIKE '0105520087%' AND data_abate = current_date"));
    const QString chave = sequencia == QLatin1String("lot") ? QStringLiteral("id_lote_abate") : QStringLiteral("codigo_empresa");
    const int repetidas = conta(QStringLiteral("SELECT count(*) FROM (SELECT %1, sequencia_abate FROM korva_pec.registro_abate "
                                               "WHERE data_abate = current_date GROUP BY 1, 2 HAVING count(*) > 1) d").arg(chave));
    std::printf("confirmed %d, records %d, sequences drawn twice %d\n", totalGravados, registros, repetidas);
    return registros == totalGravados && repetidas == 0 ? 0 : 1;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QStringList posicionais;
    double rttMs = 0, jitterMs = 0;
    bool fora = false;
    QString sequencia = QStringLiteral("day");
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--rtt") && i + 1 < argc)
            rttMs = std::atof(argv[++i]);
        else if (!std::strcmp(argv[i], "--jitter") && i + 1 < argc)
            jitterMs = std::atof(argv[++i]);
        else if (!std::strcmp(argv[i], "--fora"))
            fora = true;
        else if (!std::strcmp(argv[i], "--sequencia") && i + 1 < argc)
            sequencia = QString::fromLocal8Bit(argv[++i]);
        else
            posicionais << QString::fromLocal8Bit(argv[i]);
    }
    const QString modo = !posicionais.isEmpty() ? posicionais[0] : QStringLiteral("confirmacao");
    const int n = posicionais.size() > 1 ? posicionais[1].toInt() : 0;
    // A station of a side-by-side run goes through its parent's proxy.
    if (rttMs > 0 && modo != QLatin1String("lado-estacao")) abreProxy(rttMs, jitterMs);
    if (modo == QLatin1String("abertura")) return abertura(n > 0 ? n : 30);
    if (modo == QLatin1String("confirmacao")) return animais(false, n > 0 ? n : 200);
    if (modo == QLatin1String("dia")) return animais(true, n >= 200 ? n : 5000);
    if (modo == QLatin1String("lado")) return ladoALado(n > 0 ? n : 100, fora, sequencia);
    if (modo == QLatin1String("lado-estacao") && posicionais.size() == 5)
        return estacaoLadoALado(posicionais[1].toInt(), posicionais[2].toInt(), posicionais[3].toInt(),
                                posicionais[4] == QLatin1String("1"));
    std::fprintf(stderr, "bench_station: abertura | confirmacao | dia [N] | lado [N] [--fora] [--sequencia day|lot] "
                         "[--rtt MS] [--jitter MS]\n");
    return 2;
}
