// The GRF loading dialog on the stand-in: pre-selection from scratch key 99,
// the selection buttons, the port dialog, and sending to a printer port
// captured through tools/printer-capture, with the log read back.

#include "data/RotinasComuns.h"
#include "data/U_Global_Library.h"
#include "platform/db/query.h"
#include "printing/U_ImpressaoGRF7.h"
#include "printing/U_PortaImpressao7.h"
#include "tests/printing/modal_catcher.h"
#include "tests/support/module_session.h"
#include "tests/support/test_database.h"

#include "tests/support/files.h"
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QToolButton>
#include <QWindow>
#include <QtTest>

using namespace rastro;
using namespace rastro::printing;

namespace {
const QString kCapture = QStringLiteral(RASTRO_SOURCE_DIR "/tools/printer-capture");
// Both send tests compare this with the box's text exactly, including the blank before the
// question mark.
const QString kPergunta = QStringLiteral("Deseja enviar os arquivos selecionados para a impressora ?");

using test::readAll;

using test::writeFile;

// Gives the ids in grid row order, so the lists it is compared with must follow the grid's order
// too.
QList<int> ticks(const TF_ImpressaoGRF7 &d)
{
    QList<int> out;
    for (int row = 0; row < d.grdGRF->rowCount(); ++row)
        if (d.selecionado(row)) out << int(d.idPacote(row));
    return out;
}

// Sets each row, not just the ones named: a row missing from ids is unticked, so an empty list
// clears the grid. An id with no row is passed over silently.
void tick(TF_ImpressaoGRF7 &d, const QList<int> &ids)
{
    for (int row = 0; row < d.grdGRF->rowCount(); ++row) d.setSelecionado(row, ids.contains(int(d.idPacote(row))));
}

// Filled by position in log(). The date comes last here but fifth in the query, so a change of
// field order must be matched there.
struct LogRow {
    double id;
    int arquivo;
    QString pacote, nome, usuario, estacao, porta;
    QDateTime data;
};
} // namespace

// Drives the real dialog against a test database, with FIFOs in a temporary folder standing for
// the printer ports. A test puts a layout in scratch key 99, opens the dialog through abre(),
// clicks its widgets while a ModalCatcher answers the boxes, then checks the captured bytes, the
// log table and the scratch keys. The tests share one module session and one database, and Qt Test
// runs them in the order declared, so what one leaves behind reaches the next; the one that
// empties the package tables has to stay last.
class TestImpressaoGRF : public QObject {
    Q_OBJECT

private:
    // Holds rastro.ini, PORT.INI, the FIFOs and the captured output. Declared before the session,
    // so it is destroyed after it.
    QTemporaryDir dir_;
    std::unique_ptr<test::ModuleSession> session_;
    // The tests' own connection, opened apart from the module's session. It seeds the data and
    // reads the log; the scratch keys are read through the module's connection instead, in
    // chave().
    db::Connection fixture_;

    QString portIni() const { return dir_.filePath(QStringLiteral("PORT.INI")); }
    void exec(const QString &sql) { test::execNative(fixture_, sql); }

    // Fills key 99 before the dialog is shown, because showing is what reads the pre-selection. It
    // uses show(), not exec(), so the test goes on with the dialog open; the caller owns the
    // dialog.
    std::unique_ptr<TF_ImpressaoGRF7> abre(double layout)
    {
        // A send leaves key 99 filled, so without this the layout of an earlier test would still
        // be there beside the new one.
        data::LimpaClausulaIn(99);
        data::InsereClausulaIn(99, layout);
        auto d = std::make_unique<TF_ImpressaoGRF7>();
        d->show();
        return d;
    }

    // Scratch rows of the module's own session.
    QList<int> chave(int key)
    {
        // Sorted, so the expected lists do not depend on the order in which the dialog inserted
        // the rows.
        db::Query q(data::DBXConnection(), QStringLiteral("SELECT NUMERO FROM KORVA.CLAUSULA_IN WHERE CHAVE = :C ORDER BY 1"));
        q.bind(QStringLiteral("C"), key, db::ParamType::Integer);
        q.open();
        QList<int> out;
        // With no rows first() is false and the list stays empty, which is how the tests recognise
        // a cleared key.
        for (bool more = q.first(); more; more = q.next()) out << q.value(0).toInt();
        return out;
    }

    // Returns the whole table in id order. Callers take the size before a send and look only at
    // what follows, which works because new ids are higher than the old ones.
    QList<LogRow> log()
    {
        db::Query q(fixture_, QStringLiteral(
            "SELECT ID_ARQUIVOS_GRF_IMPRESSAO, ID_ARQUIVOS_GRF, DESCRICAO_PACOTE, NOME_ARQUIVO, DATA_IMPRESSAO, "
            "USUARIO_IMPRESSAO, ESTACAO_TRABALHO, PORTA_IMPRESSAO FROM KORVA_PCP.ARQUIVOS_GRF_IMPRESSAO "
            "ORDER BY ID_ARQUIVOS_GRF_IMPRESSAO"));
        q.open();
        QList<LogRow> out;
        // Column 4, the date, is read last to fit the field order of LogRow.
        for (bool more = q.first(); more; more = q.next())
            out << LogRow{q.value(0).toDouble(), q.value(1).toInt(), q.value(2).toString(), q.value(3).toString(),
                          q.value(5).toString(), q.value(6).toString(), q.value(7).toString(), q.value(4).toDateTime()};
        return out;
    }

    // The database server's clock, so that log dates are not compared with the clock of the
    // machine running the test.
    QDateTime agoraServidor()
    {
        db::Query q(fixture_, QStringLiteral("SELECT SYSDATE AGORA FROM DUAL"));
        q.open();
        return q.value(0).toDateTime();
    }

    // Starts a capture that copies what arrives at the FIFO into the file out. The command itself
    // must end within 10 s with code 0, while the capture goes on until paraCaptura() is called
    // with the same out.
    void captura(const QString &fifo, const QString &out)
    {
        QProcess p;
        p.start(kCapture, {QStringLiteral("fifo"), fifo, out, QString::number(QCoreApplication::applicationPid())});
        QVERIFY(p.waitForFinished(10000));
        QCOMPARE(p.exitCode(), 0);
    }
    void paraCaptura(const QString &out) { QProcess::execute(kCapture, {QStringLiteral("stop"), out}); }

private slots:
    void initTestCase()
    {
        // The current folder and rastro.ini both lie in the temporary folder, so the PORT.INI the
        // dialog uses is the one portIni() names.
        QVERIFY(QDir::setCurrent(dir_.path()));
        const QString ini = dir_.filePath(QStringLiteral("rastro.ini"));
        // Maps two port names to FIFOs. It must be written before loadFrom() reads it below, and
        // the file names must match those in the send tests' rows.
        QVERIFY(writeFile(ini, QStringLiteral("[printer_ports]\nLPT1=%1\nPRN=%2\n")
                           .arg(dir_.filePath(QStringLiteral("lpt1.fifo")), dir_.filePath(QStringLiteral("prn.fifo")))
                           .toUtf8()));
        // The station name each log row is expected to carry; set before the session is made.
        qputenv("ClientName", "ABATE01");
        session_ = std::make_unique<test::ModuleSession>(host::ModuleSettings::loadFrom(ini));
        session_->open();
        session_->library().SetEmpresa(1);
        test::openTestDatabase(fixture_);
        exec(QStringLiteral("INSERT INTO korva_ven.layout_exp (id_layout_exp, descricao, ativo, novo_layout) "
                            "VALUES (94, 'TESTE GRF', 1, 1)"));
        // Layout 94 uses packages 2 and 5, hence the {2, 5} that the tests expect ticked on
        // opening. Package 5 has no files, which one of the refused sends relies on.
        exec(QStringLiteral("INSERT INTO korva_ven.layout_exp_grf (id_layout_exp, id_pacote_grf) VALUES (94, 2), (94, 5)"));
        // Blanks around one file name, so that the send tests show it trimmed both in the bytes
        // sent and in the log.
        exec(QStringLiteral("UPDATE korva_pcp.arquivos_grf SET nome_arquivo = '  UE.GRF  ' WHERE id_arquivos_grf = 3"));
    }

    void cleanupTestCase()
    {
        session_.reset();
    }

    // Checks the state on opening, then that hiding and showing the dialog reads key 99 afresh.
    void preSelectionFromTheStationsLayout()
    {
        auto d = abre(94);
        QCOMPARE(d->windowTitle(), QStringLiteral("Impressão Etiquetas GRF"));
        QCOMPARE(d->grdGRF->rowCount(), 5);
        QCOMPARE(d->grdGRF->item(1, 2)->text(), QStringLiteral("CARIMBO S.I.F."));
        QCOMPARE(ticks(*d), QList<int>({2, 5}));
        QCOMPARE(d->grdGRF->currentRow(), 0);
        QCOMPARE(d->PageControl1->currentWidget(), d->tabPacotes);
        QVERIFY(d->btnConfirmar->isEnabled());
        QCOMPARE(d->cxGridLayout->rowCount(), 1);
        QCOMPARE(d->cxGridLayout->item(0, 0)->text(), QStringLiteral("94"));
        QCOMPARE(d->cxGridLayout->item(0, 1)->text(), QStringLiteral("TESTE GRF"));
        // "&Enviar" at the left edge, "&Porta" after it, the exit after that.
        QCOMPARE(d->btnConfirmar->x(), 1);
        // QRect::right() is the last pixel inside, so + 1 means the buttons touch: one at x 1 that
        // is 80 wide has right() 80, and the next starts at 81.
        QCOMPARE(d->btnPorta->x(), d->btnConfirmar->geometry().right() + 1);
        QCOMPARE(d->B_Sair->x(), d->btnPorta->geometry().right() + 1);
        QCOMPARE(d->btnConfirmar->text(), QStringLiteral("&Enviar"));
        QCOMPARE(d->btnConfirmar->toolTip(), QStringLiteral("Envia .GRF para a Impressora"));
        QCOMPARE(d->btnPorta->toolTip(), QStringLiteral("Porta Impressora"));

        // Showing again starts over.
        tick(*d, {1, 3});
        // Both the ticks and the page are moved away from their opening state, so that a show()
        // which resets just one of them fails.
        d->PageControl1->setCurrentWidget(d->tabLayoutsUtilizados);
        d->hide();
        d->show();
        QCOMPARE(ticks(*d), QList<int>({2, 5}));
        QCOMPARE(d->PageControl1->currentWidget(), d->tabPacotes);

        // The demo's label layout needs packages 1 and 2.
        QCOMPARE(ticks(*abre(1)), QList<int>({1, 2}));
    }

    // Each step starts from the ticks the one before left: {2, 5} inverted is {1, 3, 4}, and
    // inverting an empty selection ticks all five.
    void selectionButtons()
    {
        auto d = abre(94);
        d->b_InverterSelecao->click();
        QCOMPARE(ticks(*d), QList<int>({1, 3, 4}));
        d->b_SelecionarTodos->click();
        QCOMPARE(ticks(*d), QList<int>({1, 2, 3, 4, 5}));
        d->b_DesmarcarTodos->click();
        QCOMPARE(ticks(*d), QList<int>());
        d->b_InverterSelecao->click();
        QCOMPARE(ticks(*d), QList<int>({1, 2, 3, 4, 5}));
        // A click on a package's box ticks it at once.
        const QRect box = d->grdGRF->visualItemRect(d->grdGRF->item(2, 0));
        // Sent to the viewport because visualItemRect() is in its coordinates. Row 2 is package 3,
        // ticked until now, so the click unticks it and leaves {1, 2, 4, 5}.
        QTest::mouseClick(d->grdGRF->viewport(), Qt::LeftButton, {}, box.center());
        QCOMPARE(ticks(*d), QList<int>({1, 2, 4, 5}));
        QCOMPARE(d->b_SelecionarTodos->toolTip(), QStringLiteral("Selecionar Todos"));
        QCOMPARE(d->b_DesmarcarTodos->toolTip(), QStringLiteral("Desmarcar Todos"));
        QCOMPARE(d->b_InverterSelecao->toolTip(), QStringLiteral("Inverter Seleção"));
    }

    void portaButtonWritesThePortFile()
    {
        // With the old file gone, the content checked below can come only from this click.
        QFile::remove(portIni());
        auto d = abre(94);
        test::ModalCatcher catcher;
        bool seen = false;
        // Set up before the click on the port button, which does not return until the port dialog
        // is closed. The flag seen proves that the dialog came up; without it the checks in here
        // could be skipped unnoticed.
        catcher.onDialog([&](QDialog *dialog) {
            auto *porta = qobject_cast<TF_PortaImpressao7 *>(dialog);
            QVERIFY(porta);
            seen = true;
            porta->ComboBox1->setEditText(QStringLiteral("COM1"));
            porta->B_OK->click();
        });
        d->btnPorta->click();
        QVERIFY(seen);
        // One blank after the tag and no line break at the end.
        QCOMPARE(readAll(portIni()), QByteArray("[PORTA] COM1"));
        QVERIFY(d->isVisible());
    }

    void sendWritesAndLogsEachFile_data()
    {
        QTest::addColumn<QString>("porta");
        QTest::addColumn<QString>("fifo");
        QTest::newRow("LPT1") << "LPT1" << "lpt1.fifo";
        QTest::newRow("PRN reaches the printer too") << "PRN" << "prn.fifo";
    }
    void sendWritesAndLogsEachFile()
    {
        QFETCH(QString, porta);
        QFETCH(QString, fifo);
        QVERIFY(writeFile(portIni(), (QStringLiteral("[PORTA] ") + porta).toLatin1()));
        const QString out = dir_.filePath(fifo + QStringLiteral(".out"));
        QFile::remove(out);
        // The capture has to be reading before the send starts, and out was removed first because
        // the whole file is compared later.
        captura(dir_.filePath(fifo), out);
        // A failed check returns from the test at once; the guard stops the capture on that way
        // out too.
        auto stop = qScopeGuard([&] { paraCaptura(out); });
        const QList<LogRow> before = log();
        // With an empty log the first new id need only be above 0.
        const double lastId = before.isEmpty() ? 0 : before.last().id;
        data::InsereClausulaIn(1, 77);   // a leftover the send clears

        auto d = abre(94);
        tick(*d, {1, 3});   // three files: 1 in package 1, 3 and 4 in package 3
        test::ModalCatcher catcher;
        catcher.answer({QMessageBox::Yes});
        // The two server times bracket the send. The date check further down includes both ends,
        // so a send that begins and ends within one second still passes.
        const QDateTime inicio = agoraServidor();
        d->btnConfirmar->click();
        const QDateTime fim = agoraServidor();

        QCOMPARE(catcher.boxes.size(), 2);
        QCOMPARE(catcher.boxes.at(0).text, kPergunta);
        QCOMPARE(catcher.boxes.at(0).icon, QMessageBox::Question);
        QCOMPARE(catcher.boxes.at(0).buttons, QMessageBox::Yes | QMessageBox::No);
        QCOMPARE(catcher.boxes.at(1).text, QStringLiteral("Registros Enviados com Sucesso!"));
        QCOMPARE(catcher.boxes.at(1).icon, QMessageBox::Information);
        QVERIFY(!d->isVisible());
        QCOMPARE(d->result(), int(QDialog::Accepted));

        const QByteArray three = "~DGR:LOGO.GRF,32,4,FFFFFFFF80000001BFFFFFFDA0000005A7FFFFE5A4000025A5FFFFA5FFFFFFFF\r\n"
                                 "~DGR:UE.GRF,16,2,07E01818200440028001800140022004\r\n"
                                 "~DGR:TRACES.GRF,8,1,FF818181818181FF\r\n";
        // Polled for up to 5 s, since another process writes the file and may lag behind the
        // click.
        QTRY_COMPARE_WITH_TIMEOUT(readAll(out), three, 5000);

        // Drops the rows of earlier sends, leaving just those of this one.
        const QList<LogRow> rows = log().mid(before.size());
        QCOMPARE(rows.size(), 3);
        const QList<int> arquivos{rows[0].arquivo, rows[1].arquivo, rows[2].arquivo};
        QCOMPARE(arquivos, QList<int>({1, 3, 4}));
        QCOMPARE(rows[0].pacote, QStringLiteral("LOGOTIPO SERRA AZUL"));
        QCOMPARE(rows[1].pacote, QStringLiteral("SELOS EXPORTAÇÃO UNIÃO EUROPÉIA"));
        QCOMPARE(rows[1].nome, QStringLiteral("UE.GRF"));   // trimmed
        QCOMPARE(rows[2].nome, QStringLiteral("TRACES.GRF"));
        double previous = lastId;
        for (const LogRow &r : rows) {
            QVERIFY(r.id > previous);   // from the sequence, one each
            previous = r.id;
            QVERIFY(r.data >= inicio && r.data <= fim);
            QCOMPARE(r.usuario, test::dbUser());
            QCOMPARE(r.estacao, QStringLiteral("ABATE01"));
            QCOMPARE(r.porta, porta);
        }
        // Key 1 now holds the packages of this send, and the leftover 77 is gone.
        QCOMPARE(chave(1), QList<int>({1, 3}));
        QCOMPARE(chave(99), QList<int>({94}));   // a send does not clear the layout
    }

    // Each way a send stops short: what the operator is told, nothing logged,
    // the dialog left open, and no byte at the printer. A send the same
    // dialog makes next must be the first thing the port receives, so a
    // write the refused send made late fails the test too.
    void refusedSendReachesNoPrinter_data()
    {
        QTest::addColumn<QByteArray>("portFile");   // empty: no PORT.INI
        QTest::addColumn<QList<int>>("pacotes");
        QTest::addColumn<QMessageBox::StandardButton>("resposta");
        QTest::addColumn<QString>("mensagem");
        QTest::addColumn<QMessageBox::Icon>("icone");
        QTest::addColumn<QList<int>>("chave1");     // key 1 afterwards; it held 77

        // The rows also pin down the order of the steps through what key 1 holds afterwards: 77
        // means the send never touched it, empty means it was cleared but not filled, and a
        // package id means the send got past filling it before it stopped.
        QTest::newRow("no port file: key 1 emptied before the port is looked for")
            << QByteArray() << QList<int>{1} << QMessageBox::Yes
            << QStringLiteral("A porta de impressão não foi selecionada!") << QMessageBox::Critical << QList<int>{};
        QTest::newRow("nothing ticked")
            << QByteArray("[PORTA] LPT1") << QList<int>{} << QMessageBox::Yes
            << QStringLiteral("É Necessário selecionar ao menos um arquivo!") << QMessageBox::Warning << QList<int>{};
        // Unlike the row with nothing ticked, key 1 keeps the 5: the package is recorded before it
        // turns out to have no files.
        QTest::newRow("a package without files")
            << QByteArray("[PORTA] LPT1") << QList<int>{5} << QMessageBox::Yes
            << QStringLiteral("É Necessário selecionar ao menos um arquivo!") << QMessageBox::Warning
            << QList<int>{5};
        // Just one box appears here, so the expected message is the question itself.
        QTest::newRow("answering No leaves key 1 alone")
            << QByteArray("[PORTA] LPT1") << QList<int>{1} << QMessageBox::No << kPergunta << QMessageBox::Question
            << QList<int>{77};
        // The path has no entry under printer_ports and its folder does not exist. The message has
        // to contain the path, not equal it.
        QTest::newRow("a port that cannot open names it")
            << QByteArray("[PORTA] /no/such/folder/lpt") << QList<int>{1} << QMessageBox::Yes
            << QStringLiteral("/no/such/folder/lpt") << QMessageBox::Critical << QList<int>{1};
    }
    void refusedSendReachesNoPrinter()
    {
        QFETCH(QByteArray, portFile);
        QFETCH(QList<int>, pacotes);
        QFETCH(QMessageBox::StandardButton, resposta);
        QFETCH(QString, mensagem);
        QFETCH(QMessageBox::Icon, icone);
        QFETCH(QList<int>, chave1);
        QFile::remove(portIni());
        if (!portFile.isEmpty()) QVERIFY(writeFile(portIni(), portFile));
        const QString out = dir_.filePath(QStringLiteral("lpt1.fifo.out"));
        QFile::remove(out);
        captura(dir_.filePath(QStringLiteral("lpt1.fifo")), out);
        auto stop = qScopeGuard([&] { paraCaptura(out); });
        // Key 1 is brought to exactly {77}, whatever the previous row left in it.
        data::LimpaClausulaIn(1);
        data::InsereClausulaIn(1, 77);
        const qsizetype logged = log().size();

        auto d = abre(94);
        tick(*d, pacotes);
        {
            // Lives in its own block so that it is gone before the second send sets up another
            // catcher.
            test::ModalCatcher catcher;
            catcher.answer({resposta});
            d->btnConfirmar->click();
            // Yes leads to the question and then the refusal; No ends after the question, and
            // first() and last() below are then the same box.
            QCOMPARE(catcher.boxes.size(), resposta == QMessageBox::Yes ? 2 : 1);
            QCOMPARE(catcher.boxes.first().text, kPergunta);
            QVERIFY2(catcher.boxes.last().text.contains(mensagem), qPrintable(catcher.boxes.last().text));
            QCOMPARE(catcher.boxes.last().icon, icone);
        }
        QVERIFY(d->isVisible());
        QCOMPARE(log().size(), logged);
        QCOMPARE(chave(1), chave1);

        // The sentinel: package 3's two files through LPT1.
        QVERIFY(writeFile(portIni(), "[PORTA] LPT1"));
        // Also unticks the packages of the refused send.
        tick(*d, {3});
        test::ModalCatcher catcher;
        catcher.answer({QMessageBox::Yes});
        d->btnConfirmar->click();
        QCOMPARE(catcher.boxes.size(), 2);
        QCOMPARE(catcher.boxes.at(1).icon, QMessageBox::Information);
        QCOMPARE(log().size(), logged + 2);
        const QByteArray sentinela = "~DGR:UE.GRF,16,2,07E01818200440028001800140022004\r\n"
                                     "~DGR:TRACES.GRF,8,1,FF818181818181FF\r\n";
        // Waits for enough bytes and compares afterwards: a late write of the refused send would
        // come ahead of these lines in the FIFO and break the exact match.
        QTRY_VERIFY_WITH_TIMEOUT(readAll(out).size() >= sentinela.size(), 10000);
        QCOMPARE(readAll(out), sentinela);
    }

    // Every way out runs the exit step that empties key 99; Esc is none.
    void exitEmptiesKey99_data()
    {
        QTest::addColumn<QString>("saida");
        QTest::addColumn<bool>("fecha");
        QTest::newRow("exit button") << "button" << true;
        QTest::newRow("Ctrl+F4") << "Ctrl+F4" << true;
        QTest::newRow("window close") << "window" << true;
        QTest::newRow("Esc does not close") << "Esc" << false;
    }
    void exitEmptiesKey99()
    {
        QFETCH(QString, saida);
        QFETCH(bool, fecha);
        auto d = abre(94);
        // Shows that opening the dialog leaves key 99 filled, so an empty key at the end is the
        // work of the exit.
        QCOMPARE(chave(99), QList<int>({94}));
        QApplication::setActiveWindow(d.get());
        // Keyboard focus depends on the window being active, so the test waits for that before
        // giving the grid the focus.
        QVERIFY(QTest::qWaitForWindowActive(d.get()));
        d->grdGRF->setFocus();
        // The keys go to the grid, where the operator's focus would be, not to the dialog itself.
        // The window row closes the native window instead of using a button of the dialog.
        if (saida == QLatin1String("Ctrl+F4"))
            QTest::keyClick(d->grdGRF, Qt::Key_F4, Qt::ControlModifier);
        else if (saida == QLatin1String("Esc"))
            QTest::keyClick(d->grdGRF, Qt::Key_Escape);
        else if (saida == QLatin1String("window"))
            d->windowHandle()->close();
        else
            d->B_Sair->click();
        QCOMPARE(d->isVisible(), !fecha);
        QCOMPARE(chave(99), fecha ? QList<int>() : QList<int>({94}));
    }

    // A dialog restored from minimised is the one the operator left: ticks
    // and page as they were, nothing read again.
    void restoredKeepsTheOperatorsWork()
    {
        auto d = abre(94);
        tick(*d, {1, 3});
        d->PageControl1->setCurrentWidget(d->tabLayoutsUtilizados);
        d->showMinimized();
        // Makes sure the window really was minimised; otherwise the checks after showNormal()
        // would prove nothing.
        QVERIFY(d->isMinimized());
        d->showNormal();
        QVERIFY(!d->isMinimized());
        QCOMPARE(ticks(*d), QList<int>({1, 3}));
        QCOMPARE(d->PageControl1->currentWidget(), d->tabLayoutsUtilizados);
    }

    void portDialogRestoredKeepsTheTypedPort()
    {
        QVERIFY(writeFile(portIni(), "[PORTA] LPT1"));
        TF_PortaImpressao7 porta;
        porta.show();
        QCOMPARE(porta.ComboBox1->currentText(), QStringLiteral("LPT1"));
        // Typed but not confirmed, so PORT.INI still says LPT1; reading the file again on restore
        // would bring that back.
        porta.ComboBox1->setEditText(QStringLiteral("COM2"));
        porta.showMinimized();
        porta.showNormal();
        QCOMPARE(porta.ComboBox1->currentText(), QStringLiteral("COM2"));
    }

    void noPackagesDisablesSending()
    {
        // Empties the tables for good, with the rows that refer to packages deleted before the
        // packages. A test placed after this one would find an empty grid.
        exec(QStringLiteral("DELETE FROM korva_pcp.arquivos_grf_impressao; DELETE FROM korva_ven.layout_exp_grf; "
                            "DELETE FROM korva_pcp.arquivos_grf; DELETE FROM korva_pcp.pacote_grf"));
        auto d = abre(94);
        QCOMPARE(d->grdGRF->rowCount(), 0);
        QVERIFY(!d->btnConfirmar->isEnabled());
    }
};

QTEST_MAIN(TestImpressaoGRF)
#include "tst_impressao_grf.moc"
