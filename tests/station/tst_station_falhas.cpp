// Faults on the line, each followed by the next animal: the database session
// ended by the server at each statement of a confirmation in turn (the
// record's label printed, or its reprint asked for and done), EcoTrace
// refusing (with a body or without), silent or answering garbage at its attempts, the label port
// failing at open, write and close, a reader unplugged and plugged back. Afterwards the database holds
// no partial record and loses no committed one, and the operator was told.

#include "forms/Lamp.h"
#include "platform/db/connection.h"
#include "platform/printer/port_output.h"
#include "platform/serial/serial_port.h"
#include "tests/station/station_fixture.h"
#include "tools/fake_ecotrace.h"

#include "data/U_Global_Library.h"

#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

#include <atomic>
#include <thread>

using namespace rastro;
using rastro::station::TVariante;
using rastro::test::EstacaoFixture;
using rastro::test::OpcoesEstacao;

namespace {
// Plant 1's serial workstation, labels to LPT1 (a file), LPT3 fails; lot 1001
// with room for many animals; EcoTrace at the fake service's port.
OpcoesEstacao estacaoComFalhas(const QString &pasta, int portaEcoTrace)
{
    OpcoesEstacao o = OpcoesEstacao::comLeitores(1);
    o.iniExtra = QStringLiteral("[station]\nlabel_port=LPT1\n[printer_ports]\nLPT1=%1/LPT1.prn\nLPT2=%1/LPT2.prn\n"
                                "LPT3=/dev/full\nLPT4=/no/such/folder/lpt4\n")
                     .arg(pasta);
    o.sqlAntes << QStringLiteral("UPDATE korva_pec.lote_abate_curral SET quantidade = 200 WHERE id_lote_abate = 1001");
    if (portaEcoTrace)
        o.sqlAntes << QStringLiteral("UPDATE korva_mat.integracao_recurso SET stored_procedure = "
                                     "replace(stored_procedure, ':8085', ':%1'); UPDATE korva_mat.integracao_api "
                                     "SET url = replace(url, ':8085', ':%1')").arg(portaEcoTrace);
    else
        o.chaves << QStringLiteral("ecotrace-off");
    return o;
}

// An animal of lot 1001 without DIA: its attributes by cards, the stamp by
// F10. Its record classifies "NE" with one history row (B#D.I.A.).
void animal(EstacaoFixture &f, const QString &brinco)
{
    f.tecla(Qt::Key_F2);
    f.leitor1()->envia(brinco);
    QTRY_VERIFY2(f.tela().operacaoTela.leuBrinco, qPrintable(brinco + u' ' + f.mensagem() + u' ' + f.tecnica()));
    // The genus may still be the last animal's: wait for the cards themselves.
    f.leituras({QStringLiteral("S1"), QStringLiteral("I3"), QStringLiteral("R1"), QStringLiteral("G41")});
    const station::TRegistroAbate &r = f.tela().RegistroAbate;
    QVERIFY(r.sexo.value == "M" && r.idade.idFaixa == 23 && r.raca.idRaca == 11 &&
            r.especie.idEspecieGado == TVariante(41) && f.mensagem().isEmpty());
    f.tecla(Qt::Key_F10);
}

// The label port (a file) holds the last label: this animal's?
bool temEtiqueta(const QString &arquivo, const QString &brinco)
{
    QFile f(arquivo);
    return f.open(QIODevice::ReadOnly) && f.readAll().contains(brinco.toLatin1());
}

int registros(EstacaoFixture &f, const QString &brinco)
{
    return f.contagem(QStringLiteral("SELECT count(*) FROM korva_pec.registro_abate WHERE numero_brinco = '%1'").arg(brinco));
}

// Every record of the lot has its history row, and every history row its record.
void semRegistroParcial(EstacaoFixture &f, int k)
{
    QCOMPARE(f.valor(QStringLiteral(
                 "SELECT coalesce(string_agg(r.numero_brinco, ' '), '') FROM korva_pec.registro_abate r WHERE "
                 "r.id_lote_abate = 1001 AND r.data_abate = current_date AND r.id_registro_abate > 61 AND NOT EXISTS "
                 "(SELECT 1 FROM korva_pec.historico_anomalia h WHERE h.id_registro_abate = r.id_registro_abate AND "
                 "h.motivo_desclassificacao = 'B#D.I.A.')")).toString() + QStringLiteral(" at %1").arg(k),
             QStringLiteral(" at %1").arg(k));
    QCOMPARE(f.contagem(QStringLiteral("SELECT count(*) FROM korva_pec.historico_anomalia h WHERE NOT EXISTS "
                                       "(SELECT 1 FROM korva_pec.registro_abate r WHERE r.id_registro_abate = "
                                       "h.id_registro_abate)")),
             0);
}
} // namespace

class TstStationFalhas : public QObject {
    Q_OBJECT

private slots:
    void sessaoEncerradaEmCadaInstrucao();
    void ecoTraceEmCadaTentativa_data();
    void ecoTraceEmCadaTentativa();
    void portaDeEtiqueta_data();
    void portaDeEtiqueta();
    void leitorDesligadoERelegado();
    void pesquisaAposSessaoEncerrada();
    void usoDoLayoutAntigoSemSessao();
};

void TstStationFalhas::sessaoEncerradaEmCadaInstrucao()
{
    tools::FakeEcoTrace servico;
    QTemporaryDir pasta;
    EstacaoFixture f(estacaoComFalhas(pasta.path(), servico.start()));
    auto &t = f.tela();
    db::Connection &conexao = data::DBXConnection();
    const QString etiqueta = pasta.filePath(QStringLiteral("LPT1.prn"));
    f.escolheLote(1001);

    // How many statements one confirmation runs, once the lot's readings
    // (read at its first animal) are in.
    animal(f, QStringLiteral("0105520038999999"));
    f.tecla(Qt::Key_F12);
    QCOMPARE(registros(f, QStringLiteral("0105520038999999")), 1);
    animal(f, QStringLiteral("0105520039000000"));
    const quint64 antes = conexao.statementCount();
    f.tecla(Qt::Key_F12);
    const int instrucoes = int(conexao.statementCount() - antes);
    QCOMPARE(registros(f, QStringLiteral("0105520039000000")), 1);
    QVERIFY2(instrucoes > 10, qPrintable(QString::number(instrucoes)));

    for (int k = 1; k <= instrucoes; ++k) {
        const QString brinco = QStringLiteral("01055200390%1").arg(k, 5, 10, QLatin1Char('0'));
        animal(f, brinco);
        const qint64 sessao = f.pidDaSessao();
        // The server ends the station's session just before its k-th statement.
        int contador = 0;
        conexao.setStatementObserver([&](const QString &) {
            if (++contador == k) f.encerraSessao(sessao);
        });
        QFile::remove(etiqueta);
        f.tecla(Qt::Key_F12);
        conexao.setStatementObserver({});
        QVERIFY2(contador >= k, qPrintable(QStringLiteral("statement %1 never ran").arg(k)));
        QVERIFY2(f.tecnica().startsWith(QStringLiteral("Mensagem Técnica: ")),
                 qPrintable(QStringLiteral("statement %1: %2").arg(k).arg(f.tecnica())));
        QVERIFY2(f.tecnica().contains(QStringLiteral("Conexão com o banco de dados restabelecida.")),
                 qPrintable(QStringLiteral("statement %1: %2").arg(k).arg(f.tecnica())));
        // The database failed, not EcoTrace: the main line does not blame it.
        QVERIFY2(!f.mensagem().contains(QStringLiteral("Ecotrace")),
                 qPrintable(QStringLiteral("statement %1: %2").arg(k).arg(f.mensagem())));
        // A record is said on the main line, so that the animal is not read
        // again; it has its label, or the line asks for its reprint, which
        // then comes.
        if (registros(f, brinco) == 1)
            QVERIFY2(f.mensagem().startsWith(QStringLiteral("CONFIRMADO!")) ||
                         f.mensagem().startsWith(QStringLiteral("Registro gravado")),
                     qPrintable(QStringLiteral("statement %1: recorded and the main line says %2").arg(k).arg(f.mensagem())));
        if (registros(f, brinco) == 1 && !temEtiqueta(etiqueta, brinco)) {
            QVERIFY2(f.mensagem().contains(QStringLiteral("Etiqueta NÃO impressa")),
                     qPrintable(QStringLiteral("statement %1: no label and %2").arg(k).arg(f.mensagem())));
            f.w<QToolButton>("B_UltimaEtiqueta")->click();
            QVERIFY2(temEtiqueta(etiqueta, brinco), qPrintable(QStringLiteral("statement %1: no reprint").arg(k)));
        }
        semRegistroParcial(f, k);
        const int gravados = registros(f, brinco);
        QVERIFY(gravados <= 1);
        // Once the session is back the animal is recorded, once.
        f.tecla(Qt::Key_F12);
        QVERIFY2(registros(f, brinco) == 1,
                 qPrintable(QStringLiteral("statement %1: %2 / %3").arg(k).arg(f.mensagem(), f.tecnica())));
        QVERIFY(!t.operacaoTela.leuBrinco);
        semRegistroParcial(f, k);
        // A lot that did not reload after the record is picked again.
        if (!t.operacaoTela.selecionouLoteAbate) {
            QVERIFY2(gravados == 1, qPrintable(QStringLiteral("statement %1: lot forgotten without a record").arg(k)));
            f.escolheLote(1001);
        }
    }
    // The first animal, written before any failure, is still there once.
    QCOMPARE(registros(f, QStringLiteral("0105520039000000")), 1);
}

void TstStationFalhas::ecoTraceEmCadaTentativa_data()
{
    QTest::addColumn<QString>("falha");
    QTest::addColumn<int>("tentativasQueFalham");
    for (const char *falha : {"recusa", "silencio", "lixo", "vazio"}) {
        QTest::addRow("%s at the first attempt", falha) << QString::fromLatin1(falha) << 1;
        QTest::addRow("%s at the first two", falha) << QString::fromLatin1(falha) << 2;
        QTest::addRow("%s at all three", falha) << QString::fromLatin1(falha) << 3;
    }
}

void TstStationFalhas::ecoTraceEmCadaTentativa()
{
    QFETCH(QString, falha);
    QFETCH(int, tentativasQueFalham);
    tools::FakeEcoTrace servico;
    QTemporaryDir pasta;
    EstacaoFixture f(estacaoComFalhas(pasta.path(), servico.start()));
    auto &t = f.tela();
    f.escolheLote(1001);
    const QString brinco = QStringLiteral("0105520039100001");
    animal(f, brinco);
    const char *autenticacao = "/Ecotrace/Autenticacao";
    const char *correlacao = "/Ecotrace/CorrelacionamentoAbate";
    std::atomic<bool> fim = false;
    std::thread vigia;
    if (falha == QLatin1String("recusa")) {
        for (int i = 0; i < tentativasQueFalham; ++i)
            servico.queueReply(correlacao, tools::Reply{500, R"({"success":false,"msg":"recusado"})"});
    } else if (falha == QLatin1String("vazio")) {
        // A proxy in front of the service refusing without a body.
        for (int i = 0; i < tentativasQueFalham; ++i) servico.queueReply(correlacao, tools::Reply{503, "", "text/plain"});
    } else if (falha == QLatin1String("lixo")) {
        for (int i = 0; i < tentativasQueFalham; ++i)
            servico.queueReply(autenticacao, tools::Reply{200, "<html>502 Bad Gateway</html>", "text/html"});
    } else {
        // Silent until the failing attempts have gone by.
        servico.setSilentOn(correlacao, true);
        vigia = std::thread([&] {
            while (!fim && int(servico.requestsTo(correlacao).size()) < tentativasQueFalham)
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            servico.setSilentOn(correlacao, false);
        });
    }
    const int logAntes = f.contagem(QStringLiteral("SELECT count(*) FROM korva_mat.integracao_log"));
    f.tecla(Qt::Key_F12);
    fim = true;
    if (vigia.joinable()) vigia.join();
    const int logDepois = f.contagem(QStringLiteral("SELECT count(*) FROM korva_mat.integracao_log"));
    if (tentativasQueFalham < 3) {
        // A later attempt got through: one record, and its log rows with it.
        QCOMPARE(registros(f, brinco), 1);
        QCOMPARE(logDepois - logAntes, tentativasQueFalham + 1);
        QVERIFY(!t.operacaoTela.leuBrinco);
    } else {
        QCOMPARE(registros(f, brinco), 0);
        QCOMPARE(logDepois, logAntes);
        QCOMPARE(f.mensagem(), QStringLiteral("Falha na Integração Ecotrace - Correlacionamento"));
        QVERIFY(f.tecnica().startsWith(QStringLiteral("Mensagem Técnica: ")));
        // The technical line says what went wrong, never nothing.
        QVERIFY2(f.tecnica().size() > QStringLiteral("Mensagem Técnica: ").size(), qPrintable(f.tecnica()));
        if (falha == QLatin1String("vazio")) QVERIFY2(f.tecnica().contains(QStringLiteral("503")), qPrintable(f.tecnica()));
        QVERIFY(t.operacaoTela.leuBrinco);
        // The fault cleared: the animal is recorded.
        servico.resetReplies();
        f.tecla(Qt::Key_F12);
        QCOMPARE(registros(f, brinco), 1);
    }
    semRegistroParcial(f, 0);
}

void TstStationFalhas::portaDeEtiqueta_data()
{
    QTest::addColumn<QString>("porta");
    QTest::addColumn<QString>("mensagem");
    QTest::newRow("at open") << "LPT4" << "Problemas ao abrir a porta LPT4 da impressora !";
    QTest::newRow("at write") << "LPT3" << "Problemas ao enviar dados para a impressora !";
    // The print server's queue takes the job and its text, then refuses the
    // document (run under with-cups).
    QTest::newRow("at close") << "TSPRN" << "Problemas ao fechar a conexão com a impressora !";
}

void TstStationFalhas::portaDeEtiqueta()
{
    QFETCH(QString, porta);
    QFETCH(QString, mensagem);
    if (porta == printer::kSystemPrinterPort) {
        QVERIFY2(!qEnvironmentVariable("CUPS_SERVER").isEmpty(), "run under tests/printing/with-cups");
        for (const QStringList &args :
             {QStringList{"-p", "etiquetas", "-E", "-v", "socket://127.0.0.1:9", "-m", "raw", "-o",
                          "printer-op-policy=refuse-documents"},
              QStringList{"-d", "etiquetas"}}) {
            QProcess lpadmin;
            lpadmin.start(QStringLiteral("lpadmin"), args);
            QVERIFY(lpadmin.waitForFinished(30000));
            QVERIFY2(lpadmin.exitCode() == 0, lpadmin.readAllStandardError().constData());
        }
    }
    QTemporaryDir pasta;
    EstacaoFixture f(estacaoComFalhas(pasta.path(), 0));
    auto &t = f.tela();
    t.Parametros.portaImpressora = porta;
    f.escolheLote(1001);
    const QString brinco = QStringLiteral("0105520039200001");
    animal(f, brinco);
    f.tecla(Qt::Key_F12);
    QCOMPARE(registros(f, brinco), 1);
    QCOMPARE(f.tecnica(), QStringLiteral("Mensagem Técnica: ") + mensagem);
    QVERIFY(!t.operacaoTela.leuBrinco);
    // The printer back: the label is reprinted, the next animal recorded.
    t.Parametros.portaImpressora = QStringLiteral("LPT1");
    f.w<QToolButton>("B_UltimaEtiqueta")->click();
    QFile etiqueta(pasta.path() + QStringLiteral("/LPT1.prn"));
    QVERIFY(etiqueta.open(QIODevice::ReadOnly));
    QVERIFY(etiqueta.readAll().contains(brinco.toLatin1()));
    const QString seguinte = QStringLiteral("0105520039200002");
    animal(f, seguinte);
    f.tecla(Qt::Key_F12);

    QCOMPARE(registros(f, seguinte), 1);
    semRegistroParcial(f, 0);
}

// The server ended the session while the screen was idle (a restart): F3
// still opens the lot search, and the technical line says the session is back.
void TstStationFalhas::pesquisaAposSessaoEncerrada()
{
    QTemporaryDir pasta;
    EstacaoFixture f(estacaoComFalhas(pasta.path(), 0));
    f.encerraSessao(f.pidDaSessao());
    f.escolheLote(1001);
    QVERIFY(f.tela().operacaoTela.selecionouLoteAbate);
    QVERIFY2(f.tecnica().contains(QStringLiteral("Conexão com o banco de dados restabelecida.")), qPrintable(f.tecnica()));
    const QString brinco = QStringLiteral("0105520039300001");
    animal(f, brinco);
    f.tecla(Qt::Key_F12);
    QCOMPARE(registros(f, brinco), 1);
}

void TstStationFalhas::leitorDesligadoERelegado()
{
    QTemporaryDir pasta;
    EstacaoFixture f(estacaoComFalhas(pasta.path(), 0));
    auto &t = f.tela();
    f.escolheLote(1001);
    QVERIFY(t.ComPort->isOpen());
    f.leitor1()->desliga();
    QTRY_VERIFY(!t.ComPort->isOpen());
    QVERIFY(!t.ComLed1->isLit());
    QVERIFY2(f.tecnica().startsWith(QStringLiteral("Leitor de código de barras desconectado")), qPrintable(f.tecnica()));
    // Plugged back: the station finds it again by itself.
    f.leitor1()->liga();
    QTRY_VERIFY_WITH_TIMEOUT(t.ComPort->isOpen(), 10000);
    QVERIFY(t.ComLed1->isLit());
    QCOMPARE(f.tecnica(), QStringLiteral("Leitor de código de barras reconectado."));
    const QString brinco = QStringLiteral("0105520039300001");
    animal(f, brinco);
    f.tecla(Qt::Key_F12);
    QCOMPARE(registros(f, brinco), 1);
}

// Plant 5 prints old-style layout 2. The session ends just before the
// layout's use is recorded, after the record was committed and the label
// sent: the host goes on, the label is there, the operator is told.
void TstStationFalhas::usoDoLayoutAntigoSemSessao()
{
    QTemporaryDir pasta;
    OpcoesEstacao o = OpcoesEstacao::teclado(5, {QStringLiteral("ecotrace-off")});
    o.iniExtra = QStringLiteral("[station]\nlabel_port=LPT1\n[printer_ports]\nLPT1=%1/LPT1.prn\n").arg(pasta.path());
    EstacaoFixture f(o);
    db::Connection &conexao = data::DBXConnection();
    f.escolheLote(1501);
    f.digitaBrinco(QStringLiteral("510001"));
    QVERIFY2(f.tela().operacaoTela.leuBrinco, qPrintable(f.mensagem()));
    f.tecla(Qt::Key_F10);
    f.digita(QStringLiteral("C-02"));
    const qint64 sessao = f.pidDaSessao();
    bool encerrou = false;
    conexao.setStatementObserver([&](const QString &sql) {
        if (encerrou || !sql.contains(QStringLiteral("setar_data_utilizacao"), Qt::CaseInsensitive)) return;
        encerrou = true;
        f.encerraSessao(sessao);
    });
    f.tecla(Qt::Key_F12);
    conexao.setStatementObserver({});
    QVERIFY(encerrou);
    const QString lote = QStringLiteral("SELECT count(*) FROM korva_pec.registro_abate WHERE codigo_empresa = 5 "
                                        "AND id_lote_abate = 1501");
    QCOMPARE(f.contagem(lote), 1);
    QFile etiqueta(pasta.path() + QStringLiteral("/LPT1.prn"));
    QVERIFY(etiqueta.open(QIODevice::ReadOnly));
    const QString brinco = f.valor(QStringLiteral("SELECT numero_brinco FROM korva_pec.registro_abate WHERE "
                                                  "codigo_empresa = 5 AND id_lote_abate = 1501")).toString();
    QVERIFY(!brinco.isEmpty());
    QVERIFY(etiqueta.readAll().contains(brinco.toLatin1()));
    QVERIFY2(f.tecnica().contains(QStringLiteral("o uso do layout não foi registrado")), qPrintable(f.tecnica()));
    QVERIFY2(f.tecnica().contains(QStringLiteral("Conexão com o banco de dados restabelecida.")), qPrintable(f.tecnica()));
    // The next animal is recorded once the session is back.
    if (!f.tela().operacaoTela.selecionouLoteAbate) f.escolheLote(1501);
    f.digitaBrinco(QStringLiteral("510002"));
    QVERIFY2(f.tela().operacaoTela.leuBrinco, qPrintable(f.mensagem()));
    f.tecla(Qt::Key_F10);
    f.digita(QStringLiteral("C-02"));
    f.tecla(Qt::Key_F12);
    QCOMPARE(f.contagem(lote), 2);
}

QTEST_MAIN(TstStationFalhas)
#include "tst_station_falhas.moc"
