/*
 * Puts the station screen on a prepared database and drives it with key presses and simulated
 * serial readings. The EstacaoFixture constructor works in order of dependence: database, virtual
 * readers, settings file, environment, module session, a separate reading connection and last the
 * screen; the destructor begins with the screen and ends with the database. Keys go to the widget
 * that foco() finds, and results are read from the screen's widgets or through the second
 * connection. Modal dialogs are answered from timers, which go on firing while a dialog runs its
 * own event loop. A step that fails during set-up ends the whole process through qFatal.
 */
#include "tests/station/station_fixture.h"

#include "platform/serial/packet_reader.h"
#include "platform/serial/serial_port.h"

#include "data/U_Global_Library.h"
#include "platform/db/query.h"
#include "forms/DataSetColumns.h"
#include "forms/U_Aviso.h"
#include "station/U_PontoControlePesquisaLote.h"
#include "tests/support/test_database.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QProcess>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTableView>
#include <QThread>
#include <QTimer>
#include <QtTest>

namespace rastro::test {

namespace {
// Names the program that executa() runs with the commands clone, odbc and psql, and the destructor
// with drop-db.
QString cluster()
{
    const QString c = qEnvironmentVariable("RASTRO_CLUSTER");
    if (c.isEmpty()) qFatal("RASTRO_CLUSTER is not set: run this test through ctest (tests/with-database)");
    return c;
}

// Blocks for up to 60 seconds. Failing to start, running out of time, crashing and a nonzero exit
// code all end the run with the program's error output. The trim removes the final line break, so
// the text can be used directly as a connection string.
QString executa(const QString &programa, const QStringList &argumentos)
{
    QProcess p;
    p.start(programa, argumentos);
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        qFatal("%s %s failed: %s", qPrintable(programa), qPrintable(argumentos.join(' ')),
               p.readAllStandardError().constData());
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

// Counts the fixtures of this process, so each gets its own copy: the base name plus "_e1", then
// "_e2". It never goes back, so no name is used twice.
int proximoBanco = 0;
} // namespace

CapturaAvisos::CapturaAvisos()
{
    QObject::connect(&timer_, &QTimer::timeout, this, &CapturaAvisos::verifica);
    timer_.start(10);
}

void CapturaAvisos::verifica()
{
    QWidget *modal = QApplication::activeModalWidget();
    // A dialog can still be open at the next tick, 10 ms later; visto_ keeps it from being
    // answered twice. As a QPointer it turns null when the dialog is deleted, so a new one at the
    // same address is not taken for the old.
    if (!modal || modal == visto_ || !modal->isVisible()) return;
    visto_ = modal;
    if (auto *aviso = qobject_cast<forms::TF_Aviso *>(modal)) {
        // The text is taken before the click, since closing may destroy the notice.
        textos << aviso->lblAviso->text();
        aviso->btnOk->click();
    } else if (auto *caixa = qobject_cast<QMessageBox *>(modal)) {
        textos << caixa->text();
        caixa->accept();
    } else if (outroDialogo) {
        outroDialogo(modal);
    }
}

OpcoesEstacao OpcoesEstacao::teclado(double empresa, QStringList chaves)
{
    OpcoesEstacao o;
    o.empresa = empresa;
    o.chaves = std::move(chaves);
    return o;
}

OpcoesEstacao OpcoesEstacao::comLeitores(double empresa, QStringList chaves)
{
    OpcoesEstacao o = teclado(empresa, std::move(chaves));
    o.estacao = QStringLiteral("ABATE01");
    o.leitor1 = true;
    // Plant 2's ABATE01 has reader 1 only, on COM1.
    o.leitor2 = empresa != 2;
    // Plant 1 thus has COM3, plus reader 2 on the default COM4; plant 2 has COM1 alone.
    o.portaLeitor1 = empresa == 2 ? QStringLiteral("COM1") : QStringLiteral("COM3");
    return o;
}

LeitorVirtual::LeitorVirtual(const QString &pasta) : pasta_(pasta)
{
    liga();
}

void LeitorVirtual::liga()
{
    executa(QStringLiteral(RASTRO_SOURCE_DIR "/tools/virtual-reader"),
            {QStringLiteral("start"), pasta_, QString::number(QCoreApplication::applicationPid())});
}

void LeitorVirtual::desliga()
{
    executa(QStringLiteral(RASTRO_SOURCE_DIR "/tools/virtual-reader"), {QStringLiteral("stop"), pasta_});
}

LeitorVirtual::~LeitorVirtual()
{
    // Unlike desliga(), ignores the outcome, so stopping a reader that is already unplugged cannot
    // end the test run.
    QProcess::execute(QStringLiteral(RASTRO_SOURCE_DIR "/tools/virtual-reader"), {QStringLiteral("stop"), pasta_});
}

void LeitorVirtual::envia(const QString &texto, const QByteArray &fim)
{
    QFile f(pasta_ + QStringLiteral("/reader"));
    // Unbuffered, so the bytes leave with write() itself. The text goes out as Latin-1, one byte
    // per character.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) qFatal("reader %s: cannot write", qPrintable(pasta_));
    f.write(texto.toLatin1() + fim);
}

EstacaoFixture::EstacaoFixture(OpcoesEstacao opcoes) : opcoes_(std::move(opcoes))
{
    // A shared database is used under its given name: not cloned here and not dropped by the
    // destructor.
    if (opcoes_.bancoComum) {
        banco_ = qEnvironmentVariable("RASTRO_TEST_DB");
    } else {
        banco_ = QStringLiteral("%1_e%2").arg(qEnvironmentVariable("RASTRO_TEST_DB")).arg(++proximoBanco);
        executa(cluster(), {QStringLiteral("clone"), opcoes_.template_, banco_});
    }
    for (const QString &chave : std::as_const(opcoes_.chaves))
        executa(QStringLiteral(RASTRO_SOURCE_DIR "/plantdb/demo-db"), {QStringLiteral("switch"), chave, banco_});
    // Runs after the switches, so it can build on them, and before any session opens, so the
    // station sees the data from its start.
    for (const QString &s : std::as_const(opcoes_.sqlAntes)) sql(s);
    const QString odbc = executa(cluster(), {QStringLiteral("odbc"), banco_});

    QString ini;
    ini += QStringLiteral("[serial_ports]\n");
    if (opcoes_.leitor1) {
        leitor1_ = std::make_unique<LeitorVirtual>(dir_.filePath(QStringLiteral("leitor1")));
        // Gives a line such as "COM3=<folder>/leitor1/port". The reader is started first, so the
        // device exists before the station opens it.
        ini += opcoes_.portaLeitor1 + QLatin1Char('=') + leitor1_->dispositivo() + QLatin1Char('\n');
    }
    if (opcoes_.leitor2) {
        leitor2_ = std::make_unique<LeitorVirtual>(dir_.filePath(QStringLiteral("leitor2")));
        ini += opcoes_.portaLeitor2 + QLatin1Char('=') + leitor2_->dispositivo() + QLatin1Char('\n');
    }
    ini += opcoes_.iniExtra;
    const QString arquivoIni = dir_.filePath(QStringLiteral("rastro.ini"));
    QFile f(arquivoIni);
    if (!f.open(QIODevice::WriteOnly) || f.write(ini.toUtf8()) < 0) qFatal("cannot write %s", qPrintable(arquivoIni));
    // Closing flushes the text to disk before loadFrom() reads it.
    f.close();

    qputenv("ClientName", opcoes_.estacao.toUtf8());
    // PORT.INI of the readers goes to this test's own folder.
    qputenv("TMPDIR", dir_.path().toUtf8());
    sessao_ = std::make_unique<ModuleSession>(host::ModuleSettings::loadFrom(arquivoIni));
    // Only the module's session goes through a proxy; the test's reads stay direct.
    QString odbcSessao = odbc;
    // With portaBanco 6000, "PORT=5432" becomes "PORT=6000". The word boundary keeps a longer key
    // that merely ends in PORT from matching.
    if (opcoes_.portaBanco > 0)
        odbcSessao.replace(QRegularExpression(QStringLiteral("\\bPORT=\\d+")),
                           QStringLiteral("PORT=%1").arg(opcoes_.portaBanco));
    sessao_->open(odbcSessao);
    sessao_->library().SetEmpresa(opcoes_.empresa);

    // Being a session of its own, it sees only what the station has committed, and it survives
    // encerraSessao(), which counts through it.
    leitura_ = std::make_unique<db::Connection>();
    leitura_->open(odbc, dbUser(), dbPassword());

    tela_ = std::make_unique<station::TF_PontoControleRastreabilidade1>();
    tela_->show();
    if (!QTest::qWaitForWindowActive(tela_.get())) qFatal("the station did not become active");
}

EstacaoFixture::~EstacaoFixture()
{
    // The order matters: the screen goes while its session still exists, and both connections
    // close before the drop, because PostgreSQL refuses to drop a database in use. The readers
    // stop while their folder is still there, since dir_ is removed after this body.
    if (tela_) tela_->close();
    tela_.reset();
    sessao_.reset();
    leitura_.reset();
    leitor1_.reset();
    leitor2_.reset();
    if (!opcoes_.bancoComum) QProcess::execute(cluster(), {QStringLiteral("drop-db"), banco_});
}

QWidget *EstacaoFixture::foco() const
{
    // An open modal dialog takes the keys before the station does; the dialog itself receives them
    // when none of its controls has the focus.
    if (QWidget *modal = QApplication::activeModalWidget()) return modal->focusWidget() ? modal->focusWidget() : modal;
    // A dialog that closed leaves the station as the window the keys go to,
    // as a desktop would.
    if (QApplication::activeWindow() != tela_.get()) {
        tela_->activateWindow();
        if (!QTest::qWaitForWindowActive(tela_.get())) qFatal("the station did not become active again");
    }
    QWidget *f = QApplication::focusWidget();
    return f ? f : tela_.get();
}

void EstacaoFixture::tecla(int key, Qt::KeyboardModifiers mods)
{
    QTest::keyClick(foco(), Qt::Key(key), mods);
}

void EstacaoFixture::digita(const QString &texto)
{
    // Asks for the focus again at each character, because a key may move it or open a dialog.
    for (QChar c : texto) QTest::keyClicks(foco(), QString(c));
}

void EstacaoFixture::digitaBrinco(const QString &brinco)
{
    auto *campo = w<QLineEdit>("edtBrinco");
    // Also stops when a modal dialog is open, since foco() then returns a widget of that dialog.
    if (foco() != campo) qFatal("the ear-tag field does not have the focus");
    digita(brinco);
    tecla(Qt::Key_Return);
}

void EstacaoFixture::leituras(const QStringList &codigos)
{
    int tomadas = 0;
    const QMetaObject::Connection contagem =
        QObject::connect(tela_->ComDataPacket, &serial::PacketReader::packet, [&tomadas] { ++tomadas; });
    for (const QString &c : codigos) {
        const int antes = tomadas;
        leitor1_->envia(c);
        // Waiting runs the event loop, which is what lets the packet signal arrive and raise the
        // count above antes.
        if (!QTest::qWaitFor([&] { return tomadas > antes; }, 5000)) qFatal("reading %s not taken", qPrintable(c));
    }
    // The lambda refers to the local tomadas, so it must not outlive this method.
    QObject::disconnect(contagem);
}

void EstacaoFixture::cunha(const QString &codigo)
{
    digita(QStringLiteral("X") + codigo);
    tecla(Qt::Key_Return);
}

QColor EstacaoFixture::corMensagem() const
{
    return w<QLabel>("lblMensagem")->palette().color(QPalette::WindowText);
}

QColor EstacaoFixture::fundo(const char *nome) const
{
    return w(nome)->palette().color(QPalette::Window);
}

qint64 EstacaoFixture::pidDaSessao()
{
    // Has to be asked over the module's own connection; leitura_ would give the process of the
    // test's session.
    db::Query pid(data::DBXConnection(), QStringLiteral("SELECT pg_backend_pid() PID FROM DUAL"));
    pid.open();
    return pid.value(QStringLiteral("PID")).toLongLong();
}

void EstacaoFixture::encerraSessao(qint64 pid)
{
    // pg_terminate_backend only signals: wait for the backend to leave.
    sql(QStringLiteral("SELECT pg_terminate_backend(%1, 10000)").arg(pid));
    // Up to 1000 checks with 10 ms between them, so some ten seconds plus the queries. The check
    // after the loop tells a session that ended from one that ran out of tries.
    for (int i = 0; i < 1000 && contagem(QStringLiteral("SELECT count(*) FROM pg_stat_activity WHERE pid = %1").arg(pid)) > 0;
         ++i)
        QThread::msleep(10);
    if (contagem(QStringLiteral("SELECT count(*) FROM pg_stat_activity WHERE pid = %1").arg(pid)) > 0)
        qFatal("session %lld did not end", pid);
}

void EstacaoFixture::sql(const QString &texto)
{
    // An SQL error gives psql a nonzero exit code, which executa() turns into the end of the run.
    executa(cluster(), {QStringLiteral("psql"), banco_, QStringLiteral("-v"), QStringLiteral("ON_ERROR_STOP=1"),
                        QStringLiteral("-qc"), texto});
}

QList<QList<QVariant>> EstacaoFixture::linhas(const QString &select)
{
    QSqlQuery q(leitura_->database());
    if (!q.exec(select)) qFatal("%s: %s", qPrintable(select), qPrintable(q.lastError().text()));
    QList<QList<QVariant>> r;
    while (q.next()) {
        QList<QVariant> linha;
        for (int i = 0; i < q.record().count(); ++i) linha << q.value(i);
        r << linha;
    }
    return r;
}

QVariant EstacaoFixture::valor(const QString &select)
{
    const QList<QList<QVariant>> r = linhas(select);
    // No row gives a null QVariant, which contagem() turns into 0.
    return r.isEmpty() || r.first().isEmpty() ? QVariant() : r.first().first();
}

void EstacaoFixture::escolheLote(int idLote)
{
    // The F3 key press returns only once the dialog has closed; the second function runs
    // meanwhile, from the timer in respondeDialogo().
    respondeDialogo<station::TF_PontoControlePesquisaLote>([this] { tecla(Qt::Key_F3); }, [idLote](auto *dialogo) {
        QTableView *grade = dialogo->gridLotes;
        auto *m = static_cast<forms::TDataSetColumnsModel *>(grade->model());
        grade->setFocus();
        // Moves the grid's cursor in step with linha, counting on it to start at the first row: a
        // lot at index 2 takes two Downs, then Enter. The lot must be in the grid.
        for (int linha = 0; linha < m->rowCount(); ++linha) {
            if (m->valor(linha, QStringLiteral("ID_LOTE_ABATE")).toInt() == idLote) break;
            QTest::keyClick(grade, Qt::Key_Down);
        }
        QTest::keyClick(grade, Qt::Key_Return);
    });
}

} // namespace rastro::test
