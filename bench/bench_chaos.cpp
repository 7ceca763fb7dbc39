// A chaos day (bench/run bench_chaos [N] [--seed S] [--rate R] [--sequencia day|lot] [--sem-lado]):
// N animals (default 5000) in lots of 50 head added to the demo day, read by
// reader 1 into plant 1's serial workstation, labels to a file port,
// EcoTrace at a fake service on loopback, while faults drawn from the seed
// hit it: the database session ended at a random statement of a
// confirmation, the database server restarted (only on a private cluster,
// RASTRO_PGROOT), EcoTrace refusing, silent, answering garbage or stopped,
// the label port failing at open or at write, reader 1 unplugged and
// plugged back, and a second workstation (another process) recording into
// the same lot at once. The operator reads the two message lines, repeats a
// refused animal and reprints with "Ultima Etiqueta" after a print failure.
// At the end it checks the database, the label capture, the integration log
// and the station's message log, prints each check with its count and exits
// 1 when one fails.

#include "forms/DataSetColumns.h"
#include "platform/db/connection.h"
#include "platform/db/query.h"
#include "platform/serial/packet_reader.h"
#include "platform/serial/serial_port.h"
#include "station/U_PontoControlePesquisaLote.h"
#include "tests/station/station_fixture.h"
#include "tools/fake_ecotrace.h"

#include "bench/lotes_do_dia.h"
#include "data/U_Global_Library.h"

#include <QApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <thread>

using namespace rastro;

namespace {

constexpr int kCabecasPorLote = 50;
// Room in each lot for the second workstation's animals too.
constexpr int kFolgaDoLado = 20;
constexpr int kPrimeiroLoteDoDia = 20001;
constexpr const char *kCorrelacao = "/Ecotrace/CorrelacionamentoAbate";
constexpr const char *kAutenticacao = "/Ecotrace/Autenticacao";

QString env(const char *nome)
{
    const QString v = qEnvironmentVariable(nome);
    if (v.isEmpty()) qFatal("%s is not set: run through bench/run", nome);
    return v;
}

qint64 agora()
{
    return QDateTime::currentMSecsSinceEpoch();
}

QString executa(const QString &programa, const QStringList &argumentos)
{
    QProcess p;
    p.start(programa, argumentos);
    if (!p.waitForFinished(120000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        qFatal("%s %s failed: %s", qPrintable(programa), qPrintable(argumentos.join(u' ')),
               p.readAllStandardError().constData());
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

QString psql(const QString &sql)
{
    return executa(env("RASTRO_CLUSTER"), {QStringLiteral("psql"), env("RASTRO_TEST_DB"), QStringLiteral("-tAc"), sql});
}

// ---------------------------------------------------------------- faults

enum Falha {
    fSessao,            // the session ended before the k-th statement of F12
    fReinicio,          // the database server restarted there
    fEcoRecusa,         // EcoTrace answers 500 to the first m correlation attempts
    fEcoSilencio,       // takes the first m correlation attempts and never answers
    fEcoLixo,           // answers the first m authentications with a proxy's HTML page
    fEcoParado,         // stopped during F12, started again after it
    fEtiquetaAbertura,  // the label port cannot be opened (LPT4)
    fEtiquetaEscrita,   // the label port takes no bytes (LPT3)
    fLeitor,            // reader 1 unplugged and plugged back before the animal
    fLado,              // the second workstation records a few animals into this lot now
    kFalhas
};
constexpr std::array<const char *, kFalhas> kNomes = {
    "session ended",       "server restarted",     "EcoTrace refusing", "EcoTrace silent",
    "EcoTrace garbage",    "EcoTrace stopped",     "label port at open", "label port at write",
    "reader unplugged",    "second workstation"};
// Relative weights: the session is the fault the floor sees most.
constexpr std::array<int, kFalhas> kPesos = {3, 1, 1, 1, 1, 1, 1, 1, 1, 1};

struct Sorteio {
    std::optional<Falha> falha;
    double ondeNaF12 = 0; // the statement (session, restart): this fraction of F12's
    int tentativas = 3;   // EcoTrace attempts that fail (1-3)
    int cabecas = 0;      // the second workstation's animals
};

// The fault of animal i: a generator of its own from the seed and i, so the
// same seed hits the same animals the same way whatever happened before.
Sorteio sorteia(quint64 semente, int i, double taxa, bool comReinicio, bool comLado)
{
    std::seed_seq s{quint32(semente), quint32(semente >> 32), quint32(i)};
    std::mt19937_64 g(s);
    std::uniform_real_distribution<double> u(0, 1);
    Sorteio r;
    const double sorte = u(g);
    std::array<int, kFalhas> pesos = kPesos;
    if (!comReinicio) pesos[fReinicio] = 0;
    if (!comLado) pesos[fLado] = 0;
    std::discrete_distribution<int> tipo(pesos.begin(), pesos.end());
    const Falha f = Falha(tipo(g));
    r.ondeNaF12 = u(g);
    r.tentativas = std::uniform_int_distribution<int>(1, 3)(g);
    r.cabecas = std::uniform_int_distribution<int>(2, 8)(g);
    if (sorte < taxa) r.falha = f;
    return r;
}

// ---------------------------------------------------------------- operator

int leiturasTomadas = 0;

bool espera(const std::function<bool()> &feito, int ms)
{
    QTimer despertador;
    despertador.start(20);
    QElapsedTimer t;
    t.start();
    while (!feito()) {
        if (t.elapsed() > ms) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    }
    return true;
}

// What the operator saw of one animal.
enum class Desfecho { Confirmado, GravadoSemConfirmar, Recusado };

// A workstation's operator: reads the tag and cards on reader 1, presses
// F10 and F12, reads the two lines, and repeats or reprints as they ask.
class Operador {
public:
    // The station's settings name pasta/mensagens.log as its message log.
    Operador(test::EstacaoFixture &f, const QString &pasta)
        : f_(f), etiquetas_(pasta + QStringLiteral("/LPT1.prn")), registro_(pasta + QStringLiteral("/mensagens.log"))
    {
        QObject::connect(f.tela().ComDataPacket, &serial::PacketReader::packet, [] { ++leiturasTomadas; });
    }
    int lote = 0;
    // Tags whose label came to the port, and the times each came.
    QHash<QString, int> rotulos;
    int reimpressoes = 0;
    QStringList anotacoes;   // what went wrong on the operator's side

    // The lot picked in the search dialog (F3); false when the dialog did
    // not open or the lot was not taken, with what the screen said.
    bool escolheLote()
    {
        bool abriu = false;
        QTimer vigia;
        vigia.setInterval(10);
        QObject::connect(&vigia, &QTimer::timeout, [&] {
            auto *dialogo = qobject_cast<station::TF_PontoControlePesquisaLote *>(QApplication::activeModalWidget());
            if (!dialogo || abriu) return;
            abriu = true;
            QTableView *grade = dialogo->gridLotes;
            auto *m = static_cast<forms::TDataSetColumnsModel *>(grade->model());
            grade->setFocus();
            for (int linha = 0; linha < m->rowCount(); ++linha) {
                if (m->valor(linha, QStringLiteral("ID_LOTE_ABATE")).toInt() == lote) break;
                QTest::keyClick(grade, Qt::Key_Down);
            }
            QTest::keyClick(grade, Qt::Key_Return);
        });
        vigia.start();
        f_.tecla(Qt::Key_F3);
        vigia.stop();
        if (abriu && f_.tela().operacaoTela.selecionouLoteAbate) return true;
        anotacoes << QStringLiteral("lot %1 %2: %3 / %4")
                         .arg(lote)
                         .arg(abriu ? QLatin1String("not taken") : QLatin1String("search did not open"), f_.mensagem(),
                              f_.tecnica());
        return false;
    }

    bool garanteLote()
    {
        for (int vez = 0; vez < 3; ++vez)
            if (f_.tela().operacaoTela.selecionouLoteAbate || escolheLote()) return true;
        return false;
    }

    // Tag and cards; false when the station would not take the tag.
    bool leAnimal(const QString &brinco)
    {
        auto &t = f_.tela();
        if (!garanteLote()) return false;
        f_.tecla(Qt::Key_F2);
        // A refusal is a red main line written after the tag was sent; the
        // last animal's may still be in view.
        const qint64 desde = QFileInfo(registro_).size();
        const auto recusou = [&] {
            QFile r(registro_);
            if (!r.open(QIODevice::ReadOnly) || !r.seek(desde)) return false;
            return r.readAll().contains("\tM\tred\t");
        };
        f_.leitor1()->envia(brinco);
        const bool leu = espera([&] { return t.operacaoTela.leuBrinco || recusou(); }, 10000);
        if (!leu || !t.operacaoTela.leuBrinco) {
            anotacoes << QStringLiteral("%1 tag not taken: %2 / %3").arg(brinco, f_.mensagem(), f_.tecnica());
            return false;
        }
        const int cartoes = leiturasTomadas + 4;
        for (const char *cartao : {"S1", "I3", "R1", "G41"}) f_.leitor1()->envia(QString::fromLatin1(cartao));
        if (!espera([&] { return leiturasTomadas >= cartoes; }, 10000)) {
            anotacoes << QStringLiteral("%1 cards not taken: %2 / %3").arg(brinco, f_.mensagem(), f_.tecnica());
            return false;
        }
        f_.tecla(Qt::Key_F10);
        return true;
    }

    // The label at the port, if one came (a file port holds the last only).
    void recolheEtiqueta()
    {
        QFile arquivo(etiquetas_);
        if (!arquivo.open(QIODevice::ReadOnly)) return;
        const QByteArray rotulo = arquivo.readAll();
        arquivo.close();
        QFile::remove(etiquetas_);
        static const QRegularExpression brincos(QStringLiteral("01055200[0-9]{8}"));
        QSet<QString> vistos;
        for (auto it = brincos.globalMatch(QString::fromLatin1(rotulo)); it.hasNext();) vistos << it.next().captured();
        for (const QString &b : vistos) ++rotulos[b];
    }

    // F12 once, the label collected.
    void confirma()
    {
        QFile::remove(etiquetas_);
        f_.tecla(Qt::Key_F12);
        recolheEtiqueta();
    }

    bool viuConfirmado() const
    {
        return !f_.tela().operacaoTela.leuBrinco &&
               (f_.mensagem().startsWith(QStringLiteral("CONFIRMADO!")) ||
                f_.mensagem().contains(QStringLiteral("LOTE ENCERRADO!")));
    }

    // After F12: a reprint when the label did not come, as the line asks.
    void depoisDoConfirmado()
    {
        if (!f_.mensagem().contains(QStringLiteral("Etiqueta NÃO impressa"))) return;
        f_.tela().Parametros.portaImpressora = QStringLiteral("LPT1");
        QFile::remove(etiquetas_);
        f_.w<QToolButton>("B_UltimaEtiqueta")->click();
        recolheEtiqueta();
        ++reimpressoes;
    }

    test::EstacaoFixture &f_;
    QString etiquetas_, registro_;
};

// ---------------------------------------------------------------- second workstation

// The second workstation, a process of its own on the same database: reads
// "LOTE N" lines on its input and records N animals into lot LOTE, writing
// "C TAG" for each it saw confirmed, "G TAG" recorded without it, "R TAG"
// refused, "E TAG" each label, "N TEXT" what went wrong, then "FIM".
int estacaoDoLado()
{
    QTemporaryDir pasta;
    test::OpcoesEstacao o = test::OpcoesEstacao::comLeitores(1);
    o.bancoComum = true;
    o.iniExtra = QStringLiteral("[station]\nlabel_port=LPT1\nmessage_log=%1/mensagens.log\n[printer_ports]\nLPT1=%1/LPT1.prn\n")
                     .arg(pasta.path());
    test::EstacaoFixture f(o);
    test::CapturaAvisos avisos;
    Operador op(f, pasta.path());
    int proximo = 0;
    std::string linha;
    std::printf("PRONTA\n");
    std::fflush(stdout);
    while (std::getline(std::cin, linha)) {
        int lote = 0, cabecas = 0;
        if (std::sscanf(linha.c_str(), "%d %d", &lote, &cabecas) != 2) break;
        if (lote != op.lote) {
            op.lote = lote;
            op.escolheLote();
        }
        for (int c = 0; c < cabecas; ++c) {
            const QString brinco = QStringLiteral("0105520088%1").arg(++proximo, 6, 10, QLatin1Char('0'));
            char desfecho = 'R';
            for (int tentativa = 0; tentativa < 4 && desfecho == 'R'; ++tentativa) {
                if (!f.tela().operacaoTela.leuBrinco && !op.leAnimal(brinco)) break;
                op.confirma();
                if (op.viuConfirmado()) {
                    desfecho = 'C';
                    op.depoisDoConfirmado();
                } else if (!f.tela().operacaoTela.leuBrinco &&
                           f.mensagem().contains(QStringLiteral("Registro gravado"))) {
                    desfecho = 'G';
                    op.depoisDoConfirmado();
                }
            }
            std::printf("%c %s\n", desfecho, qPrintable(brinco));
            if (op.rotulos.contains(brinco)) std::printf("E %s\n", qPrintable(brinco));
            for (const QString &a : std::as_const(op.anotacoes)) std::printf("N %s\n", qPrintable(a.simplified()));
            op.anotacoes.clear();
        }
        std::printf("FIM\n");
        std::fflush(stdout);
    }
    for (const QString &a : std::as_const(avisos.textos)) std::fprintf(stderr, "notice: %s\n", qPrintable(a));
    return 0;
}

class Lado {
public:
    Lado()
    {
        p_.setProcessChannelMode(QProcess::SeparateChannels);
        p_.setStandardErrorFile(erros_.filePath(QStringLiteral("lado.err")));
        QObject::connect(&p_, &QProcess::readyReadStandardOutput, [this] { le(); });
        p_.start(QCoreApplication::applicationFilePath(), {QStringLiteral("chaos-lado")});
        if (!espera([this] { return pronta_; }, 120000)) falha("did not start");
    }
    ~Lado()
    {
        if (p_.state() != QProcess::NotRunning) {
            p_.closeWriteChannel();
            p_.waitForFinished(60000);
        }
    }
    QHash<QString, char> desfechos;
    QSet<QString> rotulos;
    QStringList anotacoes;   // what went wrong on its operator's side
    int pedidos = 0;

    void pede(int lote, int cabecas)
    {
        termina();
        ++pedidos;
        ocupada_ = true;
        p_.write(QStringLiteral("%1 %2\n").arg(lote).arg(cabecas).toLatin1());
    }
    // Waits for the last request to be done.
    void termina()
    {
        if (ocupada_ && !espera([this] { return !ocupada_ || p_.state() == QProcess::NotRunning; }, 600000))
            falha("a request took more than 10 minutes");
        if (ocupada_) falha("ended");
    }
    // Its input closed: it ends; its exit tells whether it ended well.
    bool encerra()
    {
        termina();
        p_.closeWriteChannel();
        return p_.waitForFinished(120000) && p_.exitStatus() == QProcess::NormalExit && p_.exitCode() == 0;
    }

private:
    void le()
    {
        while (p_.canReadLine()) {
            const QString linha = QString::fromUtf8(p_.readLine()).trimmed();
            if (linha == QLatin1String("PRONTA")) pronta_ = true;
            else if (linha == QLatin1String("FIM")) ocupada_ = false;
            else if (linha.startsWith(QLatin1String("E "))) rotulos << linha.mid(2);
            else if (linha.startsWith(QLatin1String("N "))) anotacoes << linha.mid(2);
            else if (linha.size() > 2) desfechos[linha.mid(2)] = linha.at(0).toLatin1();
        }
    }
    [[noreturn]] void falha(const char *oque)
    {
        QFile err(erros_.filePath(QStringLiteral("lado.err")));
        err.open(QIODevice::ReadOnly);
        qFatal("the second workstation %s: %s", oque, err.readAll().right(3000).constData());
    }
    QTemporaryDir erros_;
    QProcess p_;
    bool pronta_ = false, ocupada_ = false;
};

// ---------------------------------------------------------------- the day

struct Injetada {
    Falha tipo;
    int animal;
    qint64 desde = 0, ate = 0;    // injected, and the key it hit handled (ms since the epoch)
    qint64 efeito = 0;            // its effect: the session gone, the server back, the reader
                                  // gone, or the failing F12 handled
    bool semEfeito = false;       // EcoTrace's later attempt got through, or the statement never came
};

struct Opcoes {
    int n = 5000;
    quint64 semente = 1;
    double taxa = 0.03;
    QString sequencia;
    bool lado = true;
};

// The database and the cluster it lives in.
void encerraSessao(qint64 pid)
{
    if (psql(QStringLiteral("SELECT pg_terminate_backend(%1, 10000)").arg(pid)) != QLatin1String("t"))
        qFatal("session %lld did not end", pid);
}

void reiniciaServidor()
{
    executa(env("RASTRO_CLUSTER"), {QStringLiteral("stop")});
    executa(env("RASTRO_CLUSTER"), {QStringLiteral("start")});
}

// The lines of the message log: time, line (M/T), colour, text.
struct Linha {
    qint64 ms;
    QString qual, cor, texto;
};

QList<Linha> leRegistro(const QString &arquivo)
{
    QList<Linha> r;
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly)) return r;
    while (!f.atEnd()) {
        const QStringList c = QString::fromUtf8(f.readLine()).chopped(1).split(u'\t');
        if (c.size() < 4) continue;
        const QDateTime t = QDateTime::fromString(c[0], QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz"));
        r << Linha{t.toMSecsSinceEpoch(), c[1], c[2], c.mid(3).join(u'\t')};
    }
    return r;
}

// When the screen told this fault, after its effect (ms; 0 when before
// it), if it did so within a second of it.
std::optional<qint64> contada(const Injetada &f, const QList<Linha> &linhas)
{
    const auto diz = [&](const QString &qual, const QString &trecho) -> std::optional<qint64> {
        for (const Linha &l : linhas)
            if (l.ms >= f.desde && l.ms <= f.efeito + 1000 && l.qual == qual && l.texto.contains(trecho))
                return std::max<qint64>(0, l.ms - f.efeito);
        return std::nullopt;
    };
    switch (f.tipo) {
    case fSessao:
    case fReinicio:
        return diz(QStringLiteral("T"), QStringLiteral("banco de dados"));
    case fEcoRecusa:
    case fEcoSilencio:
    case fEcoLixo:
    case fEcoParado:
        return diz(QStringLiteral("M"), QStringLiteral("Falha na Integração Ecotrace"));
    case fEtiquetaAbertura:
        return diz(QStringLiteral("T"), QStringLiteral("Problemas ao abrir a porta"));
    case fEtiquetaEscrita:
        return diz(QStringLiteral("T"), QStringLiteral("Problemas ao enviar dados"));
    case fLeitor:
        return diz(QStringLiteral("T"), QStringLiteral("desconectado"));
    default:
        return 0;
    }
}

int dia(const Opcoes &o)
{
    const bool comReinicio = !qEnvironmentVariableIsEmpty("RASTRO_PGROOT");
    const QString sequencia = !o.sequencia.isEmpty() ? o.sequencia : o.semente % 2 ? QStringLiteral("lot") : QStringLiteral("day");
    std::printf("chaos day: %d animals, seed %llu, fault rate %.3f per animal, %s sequence%s%s\n", o.n,
                static_cast<unsigned long long>(o.semente), o.taxa, qPrintable(sequencia),
                comReinicio ? "" : ", no server restarts (shared cluster: set RASTRO_PGROOT to a private one)",
                o.lado ? "" : ", no second workstation");
    std::fflush(stdout);
    QElapsedTimer relogio;
    relogio.start();

    auto servico = std::make_unique<tools::FakeEcoTrace>();
    const int portaEco = servico->start();
    QTemporaryDir pasta;
    const int lotes = (o.n + kCabecasPorLote - 1) / kCabecasPorLote;
    test::OpcoesEstacao oe = test::OpcoesEstacao::comLeitores(1, {sequencia + QStringLiteral("-sequence")});
    oe.bancoComum = true;
    const QString registro = pasta.filePath(QStringLiteral("mensagens.log"));
    oe.iniExtra = QStringLiteral("[station]\nlabel_port=LPT1\nmessage_log=%2\n[printer_ports]\nLPT1=%1/LPT1.prn\n"
                                 "LPT3=/dev/full\nLPT4=/no/such/folder/lpt4\n")
                      .arg(pasta.path(), registro);
    oe.sqlAntes << bench::lotesDoDia(lotes, kCabecasPorLote + kFolgaDoLado, kPrimeiroLoteDoDia)
                << QStringLiteral("UPDATE korva_mat.integracao_recurso SET stored_procedure = replace(stored_procedure, "
                                  "':8085', ':%1'); UPDATE korva_mat.integracao_api SET url = replace(url, ':8085', "
                                  "':%1')")
                       .arg(portaEco)
                << QStringLiteral("VACUUM ANALYZE");
    test::EstacaoFixture f(oe);
    test::CapturaAvisos avisos;
    std::unique_ptr<Lado> lado;
    if (o.lado) lado = std::make_unique<Lado>();
    Operador op(f, pasta.path());
    auto &t = f.tela();
    db::Connection &conexao = data::DBXConnection();

    QList<Injetada> injetadas;
    QHash<QString, Desfecho> desfechos;
    int ladoNoLote = 0, ladoCabecas = 0;
    // The statements of the last F12 that met no fault: where a session
    // fault may land.
    int instrucoesF12 = 20;
    for (int i = 1; i <= o.n; ++i) {
        if (i % kCabecasPorLote == 1) {
            if (lado) lado->termina();
            op.lote = kPrimeiroLoteDoDia + i / kCabecasPorLote;
            ladoNoLote = 0;
            op.escolheLote();
        }
        const QString brinco = QStringLiteral("0105520039%1").arg(i, 6, 10, QLatin1Char('0'));
        const Sorteio s = sorteia(o.semente, i, o.taxa, comReinicio, o.lado);
        if (s.falha == fLeitor) {
            Injetada inj{fLeitor, i};
            inj.desde = agora();
            f.leitor1()->desliga();
            inj.ate = inj.efeito = agora();
            espera([&] { return f.tecnica().contains(QStringLiteral("desconectado")); }, 5000);
            f.leitor1()->liga();
            if (!espera([&] { return t.ComPort->isOpen(); }, 15000))
                op.anotacoes << QStringLiteral("animal %1: reader 1 not back after 15 s").arg(i);
            injetadas << inj;
        }
        if (s.falha == fLado && ladoNoLote + s.cabecas <= kFolgaDoLado) {
            Injetada inj{fLado, i};
            lado->pede(op.lote, s.cabecas);
            ladoNoLote += s.cabecas;
            ladoCabecas += s.cabecas;
            injetadas << inj;
        }

        Desfecho d = Desfecho::Recusado;
        for (int tentativa = 0; tentativa < 4; ++tentativa) {
            if (!t.operacaoTela.leuBrinco && !op.leAnimal(brinco)) break;
            std::optional<Injetada> inj;
            std::atomic<bool> fim = false;
            std::thread vigia;
            int contador = 0;
            const bool primeira = tentativa == 0 && s.falha && *s.falha != fLeitor && *s.falha != fLado;
            if (primeira) {
                inj = Injetada{*s.falha, i};
                inj->desde = agora();
                switch (*s.falha) {
                case fSessao:
                case fReinicio: {
                    const qint64 pid = f.pidDaSessao();
                    const int k = 1 + int(s.ondeNaF12 * instrucoesF12);
                    inj->semEfeito = true;
                    conexao.setStatementObserver([&, pid, k](const QString &) {
                        if (++contador != k) return;
                        inj->desde = agora();
                        if (inj->tipo == fSessao) encerraSessao(pid);
                        else reiniciaServidor();
                        inj->efeito = agora();
                        inj->semEfeito = false;
                    });
                    break;
                }
                case fEcoRecusa:
                    for (int k = 0; k < s.tentativas; ++k)
                        servico->queueReply(kCorrelacao, tools::Reply{500, R"({"success":false,"msg":"recusado"})"});
                    break;
                case fEcoLixo:
                    for (int k = 0; k < s.tentativas; ++k)
                        servico->queueReply(kAutenticacao, tools::Reply{200, "<html>502 Bad Gateway</html>", "text/html"});
                    break;
                case fEcoSilencio: {
                    const size_t antes = servico->requestsTo(kCorrelacao).size();
                    servico->setSilentOn(kCorrelacao, true);
                    vigia = std::thread([&, antes, m = s.tentativas] {
                        while (!fim && servico->requestsTo(kCorrelacao).size() < antes + size_t(m))
                            std::this_thread::sleep_for(std::chrono::milliseconds(20));
                        servico->setSilentOn(kCorrelacao, false);
                    });
                    break;
                }
                case fEcoParado:
                    servico.reset();
                    break;
                case fEtiquetaAbertura:
                    t.Parametros.portaImpressora = QStringLiteral("LPT4");
                    break;
                case fEtiquetaEscrita:
                    t.Parametros.portaImpressora = QStringLiteral("LPT3");
                    break;
                default:
                    break;
                }
            }
            const quint64 instrucoesAntes = conexao.statementCount();
            op.confirma();
            if (!inj && op.viuConfirmado()) instrucoesF12 = int(conexao.statementCount() - instrucoesAntes);
            if (inj) {
                inj->ate = agora();
                if (!inj->efeito) inj->efeito = inj->ate;
                conexao.setStatementObserver({});
                fim = true;
                if (vigia.joinable()) vigia.join();
                if (!servico) {
                    servico = std::make_unique<tools::FakeEcoTrace>();
                    servico->start(portaEco);
                }
                servico->resetReplies();
                t.Parametros.portaImpressora = QStringLiteral("LPT1");
            }
            const bool confirmado = op.viuConfirmado();
            // A fault the client's later attempt got past leaves nothing to
            // tell; the second workstation's requests to the same service may
            // also have taken the failing answers or ended the silence.
            if (inj && confirmado && inj->tipo >= fEcoRecusa && inj->tipo <= fEcoLixo) inj->semEfeito = true;
            if (inj) injetadas << *inj;
            if (confirmado) {
                d = Desfecho::Confirmado;
                op.depoisDoConfirmado();
                break;
            }
            op.anotacoes << QStringLiteral("%1 F12 not confirmed (%2): %3 / %4")
                                .arg(brinco, inj ? QLatin1String(kNomes[inj->tipo]) : QLatin1String("no fault"),
                                     f.mensagem(), f.tecnica());
            if (!t.operacaoTela.leuBrinco) {
                // Gone from the screen: recorded, or to be read again.
                if (f.mensagem().contains(QStringLiteral("Registro gravado"))) {
                    d = Desfecho::GravadoSemConfirmar;
                    op.depoisDoConfirmado();
                    break;
                }
            }
        }
        desfechos[brinco] = d;
        servico->clearRequests();
        if (i % 500 == 0) {
            std::printf("  %d animals, %.0f s\n", i, double(relogio.elapsed()) / 1000);
            std::fflush(stdout);
        }
    }
    const bool ladoBem = !lado || lado->encerra();
    const double segundos = double(relogio.elapsed()) / 1000;

    // ------------------------------------------------------------ checks
    int falhas = 0;
    const auto verifica = [&falhas](const char *oque, int ruins, int de, const QString &exemplos = {}) {
        std::printf("%-4s %-74s %d of %d%s%s\n", ruins ? "FAIL" : "ok", oque, ruins, de,
                    exemplos.isEmpty() ? "" : ": ", qPrintable(exemplos.left(300)));
        if (ruins) ++falhas;
    };
    std::printf("faults injected by kind:\n");
    std::array<int, kFalhas> porTipo{}, semEfeito{};
    for (const Injetada &inj : injetadas) {
        ++porTipo[inj.tipo];
        if (inj.semEfeito) ++semEfeito[inj.tipo];
    }
    for (int k = 0; k < kFalhas; ++k)
        if (porTipo[k]) std::printf("  %-22s %4d%s\n", kNomes[k], porTipo[k],
                                   semEfeito[k] ? qPrintable(QStringLiteral("  (%1 without effect: a later attempt got "
                                                                            "through, or the statement never came)")
                                                                 .arg(semEfeito[k]))
                                                : "");
    if (lado) std::printf("  second workstation: %d requests, %d animals\n", lado->pedidos, ladoCabecas);
    std::printf("  (a session fault lands on one of F12's %d statements)\n", instrucoesF12);

    db::Connection c;
    c.open(env("RASTRO_TEST_ODBC"), env("RASTRO_DB_USER"), env("RASTRO_DB_PASSWORD"));
    const auto linhas = [&c](const QString &sql) {
        db::Query q(c, sql);
        q.open();
        QList<QStringList> r;
        for (q.first(); !q.eof(); q.next()) {
            QStringList l;
            for (int k = 0; k < q.fieldCount(); ++k) l << q.value(k).toString();
            r << l;
        }
        return r;
    };
    const QString deHoje = QStringLiteral("r.data_abate = current_date AND r.id_lote_abate >= %1").arg(kPrimeiroLoteDoDia);
    QHash<QString, int> gravados;   // tag -> records
    QHash<QString, int> historicos; // tag -> history rows
    for (const QStringList &l : linhas(QStringLiteral("SELECT r.numero_brinco, count(DISTINCT r.id_registro_abate), "
                                                      "count(h.id_registro_abate) FROM korva_pec.registro_abate r LEFT JOIN "
                                                      "korva_pec.historico_anomalia h ON h.id_registro_abate = r.id_registro_abate "
                                                      "WHERE %1 GROUP BY 1").arg(deHoje))) {
        gravados[l[0]] = l[1].toInt();
        historicos[l[0]] = l[2].toInt();
    }
    QHash<QString, char> vistos;   // every tag of the replay: 'C' seen confirmed, 'G' recorded without, 'R' refused
    for (auto it = desfechos.cbegin(); it != desfechos.cend(); ++it)
        vistos[it.key()] = it.value() == Desfecho::Confirmado ? 'C' : it.value() == Desfecho::GravadoSemConfirmar ? 'G' : 'R';
    if (lado)
        for (auto it = lado->desfechos.cbegin(); it != lado->desfechos.cend(); ++it) vistos[it.key()] = it.value();
    QSet<QString> rotulos;
    for (auto it = op.rotulos.cbegin(); it != op.rotulos.cend(); ++it) rotulos << it.key();
    if (lado) rotulos += lado->rotulos;

    int confirmados = 0, naoUmaVez = 0, semHistoricoVisto = 0, recusados = 0, gravadosSemVer = 0;
    QStringList exNaoUmaVez, exRecusados;
    for (auto it = vistos.cbegin(); it != vistos.cend(); ++it) {
        if (it.value() == 'C') {
            ++confirmados;
            if (gravados.value(it.key()) != 1) {
                ++naoUmaVez;
                exNaoUmaVez << QStringLiteral("%1 x%2").arg(it.key()).arg(gravados.value(it.key()));
            } else if (historicos.value(it.key()) == 0) {
                ++semHistoricoVisto;
            }
        } else if (it.value() == 'R' && gravados.value(it.key()) == 0) {
            ++recusados;
            exRecusados << it.key();
        }
        if (it.value() != 'C' && gravados.value(it.key()) > 0) ++gravadosSemVer;
    }
    int duplicados = 0;
    QStringList exDuplicados;
    for (auto it = gravados.cbegin(); it != gravados.cend(); ++it)
        if (it.value() > 1) {
            ++duplicados;
            exDuplicados << it.key();
        }
    std::printf("invariants:\n");
    verifica("animals seen confirmed, recorded exactly once", naoUmaVez, confirmados, exNaoUmaVez.mid(0, 5).join(u' '));
    verifica("animals seen confirmed, with their anomaly history", semHistoricoVisto, confirmados);
    verifica("tags recorded more than once", duplicados, int(gravados.size()), exDuplicados.mid(0, 5).join(u' '));
    std::printf("     (animals the operator gave up on, not recorded: %d%s%s; recorded without \"CONFIRMADO!\" seen: %d)\n",
                recusados, recusados ? ": " : "", qPrintable(exRecusados.mid(0, 5).join(u' ')), gravadosSemVer);

    const QString registros = QStringLiteral("(SELECT * FROM korva_pec.registro_abate r WHERE %1)").arg(deHoje);
    const int nRegistros = linhas(QStringLiteral("SELECT count(*) FROM %1 r").arg(registros)).first().first().toInt();
    verifica("records without their history", linhas(QStringLiteral("SELECT count(*) FROM %1 r WHERE NOT EXISTS (SELECT 1 "
                                                                      "FROM korva_pec.historico_anomalia h WHERE "
                                                                      "h.id_registro_abate = r.id_registro_abate)")
                                                         .arg(registros)).first().first().toInt(),
             nRegistros);
    verifica("history rows without their record",
             linhas(QStringLiteral("SELECT count(*) FROM korva_pec.historico_anomalia h WHERE NOT EXISTS (SELECT 1 FROM "
                                   "korva_pec.registro_abate r WHERE r.id_registro_abate = h.id_registro_abate)"))
                 .first().first().toInt(),
             linhas(QStringLiteral("SELECT count(*) FROM korva_pec.historico_anomalia")).first().first().toInt());
    const QString escopo = sequencia == QLatin1String("lot") ? QStringLiteral("r.id_lote_abate")
                                                             : QStringLiteral("r.codigo_empresa, r.data_abate");
    const QList<QStringList> repetidas =
        linhas(QStringLiteral("SELECT %1, r.sequencia_abate FROM korva_pec.registro_abate r WHERE r.data_abate = "
                              "current_date GROUP BY %1, r.sequencia_abate HAVING count(*) > 1").arg(escopo));
    QStringList exRepetidas;
    for (const QStringList &l : repetidas.mid(0, 5)) exRepetidas << l.join(u'/');
    verifica(qPrintable(QStringLiteral("sequences drawn twice in their scope (%1)").arg(sequencia)), int(repetidas.size()),
             nRegistros, exRepetidas.join(u' '));

    int semRotulo = 0;
    QStringList exSemRotulo;
    for (auto it = gravados.cbegin(); it != gravados.cend(); ++it)
        if (!rotulos.contains(it.key())) {
            ++semRotulo;
            exSemRotulo << it.key();
        }
    verifica("records without their label at the capture (reprints included)", semRotulo, int(gravados.size()),
             exSemRotulo.mid(0, 5).join(u' '));
    std::printf("     (labels reprinted with \"Ultima Etiqueta\" after a print failure: %d)\n", op.reimpressoes);

    // The correlation's identifier is the lot's order and sequence and the record's sequence.
    const QString identificados =
        QStringLiteral("(SELECT r.id_registro_abate, 'Lote ' || l.id_ordem_compra_gado || '-' || l.sequencia || "
                       "' - Sequêncial ' || r.sequencia_abate AS ident FROM korva_pec.registro_abate r JOIN "
                       "korva_pec.lote_abate l ON l.id_lote_abate = r.id_lote_abate WHERE r.codigo_empresa = 1 AND %1)")
            .arg(deHoje);
    const QString correlacoes = QStringLiteral("(SELECT identificador, count(*) n FROM korva_mat.integracao_log WHERE "
                                               "id_integracao_recurso = 11 AND situacao = 'Executada' AND identificador "
                                               "LIKE 'Lote 6____-%' GROUP BY 1)");
    verifica("records without exactly one successful correlation in the integration log",
             linhas(QStringLiteral("SELECT count(*) FROM %1 r LEFT JOIN %2 c ON c.identificador = r.ident WHERE "
                                   "coalesce(c.n, 0) <> 1").arg(identificados, correlacoes)).first().first().toInt(),
             nRegistros);
    verifica("successful correlations of no record",
             linhas(QStringLiteral("SELECT count(*) FROM %2 c WHERE NOT EXISTS (SELECT 1 FROM %1 r WHERE r.ident = "
                                   "c.identificador)").arg(identificados, correlacoes)).first().first().toInt(),
             linhas(QStringLiteral("SELECT coalesce(sum(n), 0) FROM %1 c").arg(correlacoes)).first().first().toInt());

    const QList<Linha> mensagens = leRegistro(registro);
    int comEfeito = 0, caladas = 0;
    QStringList exCaladas;
    std::array<qint64, kFalhas> demora{};
    for (const Injetada &inj : injetadas) {
        if (inj.semEfeito || inj.tipo == fLado) continue;
        ++comEfeito;
        const std::optional<qint64> ms = contada(inj, mensagens);
        if (!ms) {
            ++caladas;
            exCaladas << QStringLiteral("%1 at animal %2").arg(QLatin1String(kNomes[inj.tipo])).arg(inj.animal);
        } else {
            demora[inj.tipo] = std::max(demora[inj.tipo], *ms);
        }
    }
    verifica("faults with an effect not told on the screen within a second", caladas, comEfeito,
             exCaladas.mid(0, 5).join(QStringLiteral(", ")));
    std::printf("     (longest from effect to the screen, ms:");
    for (int k = 0; k < kFalhas; ++k)
        if (porTipo[k] > semEfeito[k] && k != fLado) std::printf(" %s %lld;", kNomes[k], static_cast<long long>(demora[k]));
    std::printf(")\n");
    verifica("second workstation ended well", ladoBem ? 0 : 1, 1);
    std::printf("the day reached its end: %d animals in %.0f s (%.2f s per animal)\n", o.n, segundos, segundos / o.n);
    for (const QString &a : std::as_const(op.anotacoes).mid(0, 40)) std::printf("  operator: %s\n", qPrintable(a));
    if (lado)
        for (const QString &a : std::as_const(lado->anotacoes).mid(0, 20))
            std::printf("  second workstation's operator: %s\n", qPrintable(a));
    for (const QString &a : std::as_const(avisos.textos).mid(0, 10)) std::printf("  notice: %s\n", qPrintable(a));
    std::printf("%s\n", falhas ? "CHAOS DAY FAILED" : "chaos day: every invariant held");
    return falhas ? 1 : 0;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc > 1 && !std::strcmp(argv[1], "chaos-lado")) return estacaoDoLado();
    Opcoes o;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--seed") && i + 1 < argc)
            o.semente = std::strtoull(argv[++i], nullptr, 10);
        else if (!std::strcmp(argv[i], "--rate") && i + 1 < argc)
            o.taxa = std::atof(argv[++i]);
        else if (!std::strcmp(argv[i], "--sequencia") && i + 1 < argc)
            o.sequencia = QString::fromLocal8Bit(argv[++i]);
        else if (!std::strcmp(argv[i], "--sem-lado"))
            o.lado = false;
        else if (std::atoi(argv[i]) > 0)
            o.n = std::atoi(argv[i]);
        else {
            std::fprintf(stderr, "bench_chaos [N] [--seed S] [--rate R] [--sequencia day|lot] [--sem-lado]\n");
            return 2;
        }
    }
    return dia(o);
}
