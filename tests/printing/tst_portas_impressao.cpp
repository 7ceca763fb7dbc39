// The two printer port dialogs on real widgets: the station's label port
// (in memory) and the GRF port kept in ".\PORT.INI" of the current folder.

#include "printing/U_Impressora_Form.h"
#include "printing/U_PortaImpressao7.h"
#include "printing/U_PortaImpressao7_Arquivo.h"
#include "tests/printing/modal_catcher.h"

#include "tests/support/files.h"
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

using namespace rastro;
using namespace rastro::printing;

namespace {
using test::readAll;

using test::writeFile;

QStringList items(const QComboBox *box)
{
    QStringList out;
    for (int i = 0; i < box->count(); ++i) out << box->itemText(i);
    return out;
}
} // namespace

class TestPortasImpressao : public QObject {
    Q_OBJECT

private:
    // The folder lives as long as the test object, so a PORT.INI left by one test is still there
    // for the next; each test that depends on the content writes or removes it first.
    QTemporaryDir dir_;
    QString ini() const { return dir_.filePath(QStringLiteral("PORT.INI")); }

private slots:
    // Makes the dialogs' relative PORT.INI and the absolute path of ini() name the same file. Runs
    // once, before the other slots.
    void initTestCase() { QVERIFY(QDir::setCurrent(dir_.path())); }

    void impressoraOffersTheStationsNames()
    {
        TF_Impressora dialog;
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Configurações de Impressão"));
        QCOMPARE(items(dialog.cbPortaImpressao),
                 QStringList({"PRN", "TSPRN", "LPT1", "LPT2", "LPT3", "COM1", "COM2", "COM3"}));
        QVERIFY(!dialog.cbPortaImpressao->isEditable());
        QCOMPARE(dialog.btnOk->text(), QStringLiteral("&OK"));
    }

    void impressoraProtocol_data()
    {
        QTest::addColumn<QString>("atual");
        QTest::addColumn<QString>("mostrada");   // selected when the dialog shows
        QTest::addColumn<QString>("acao");       // "ok:<port>", "sair", "ctrlf4"
        QTest::addColumn<QString>("depois");
        QTest::addColumn<bool>("mudou");
        QTest::newRow("COM2 shown, exit keeps it") << "COM2" << "COM2" << "sair" << "COM2" << false;
        QTest::newRow("Ctrl+F4 keeps it") << "COM2" << "COM2" << "ctrlf4" << "COM2" << false;
        // The match with the list ignores case, but the caller's own text is not normalised:
        // "tsprn" selects TSPRN, and leaving by the exit button must give back "tsprn" with no
        // change reported.
        QTest::newRow("letter case ignored") << "tsprn" << "TSPRN" << "sair" << "tsprn" << false;
        QTest::newRow("OK takes the choice") << "TSPRN" << "TSPRN" << "ok:LPT1" << "LPT1" << true;
        // The box is not editable, so a name outside its list shows as empty text. The stored LPT9
        // must still survive the exit.
        QTest::newRow("not in the list, nothing selected") << "LPT9" << "" << "sair" << "LPT9" << false;
    }
    void impressoraProtocol()
    {
        QFETCH(QString, atual);
        QFETCH(QString, mostrada);
        QFETCH(QString, acao);
        QFETCH(QString, depois);
        QFETCH(bool, mudou);
        // The choice is made inside the call to EscolhePortaImpressora, so the handler has to be
        // in place before it.
        test::ModalCatcher catcher;
        // A start value that equals no expected text, not even the empty one of the LPT9 row, so a
        // dialog that never appeared fails the comparison below.
        QString shown = QStringLiteral("(not shown)");
        bool focused = false;
        catcher.onDialog([&](QDialog *d) {
            auto *f = qobject_cast<TF_Impressora *>(d);
            // A failing QVERIFY returns from the lambda only, not from the test. That is why the
            // results go into shown and focused and are compared after the call.
            QVERIFY(f);
            shown = f->cbPortaImpressao->currentText();
            // The catcher may see the dialog before the window system has
            // activated it; the focus (and Ctrl+F4, a shortcut of the active
            // window) follow the activation.
            focused = QTest::qWaitFor([&] { return f->cbPortaImpressao->hasFocus(); }, 5000);
            // Three characters are the prefix: "ok:LPT1" gives "LPT1".
            if (acao.startsWith(u"ok:")) {
                f->cbPortaImpressao->setCurrentText(acao.mid(3));
                f->btnOk->click();
            } else if (acao == u"ctrlf4") {
                QTest::keyClick(f, Qt::Key_F4, Qt::ControlModifier);
            } else {
                f->B_Sair->click();
            }
        });
        QString porta = atual;
        QCOMPARE(EscolhePortaImpressora(porta), mudou);
        QCOMPARE(shown, mostrada);
        QVERIFY(focused);
        QCOMPARE(porta, depois);
    }

    void portaImpressaoOffersTenNames()
    {
        TF_PortaImpressao7 dialog;
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Porta Impressão"));
        QCOMPARE(items(dialog.ComboBox1), QStringList({"PRN", "TSPRN", "LPT1", "LPT2", "LPT3", "LPT4", "COM1", "COM2",
                                                       "COM3", "COM4"}));
        QVERIFY(dialog.ComboBox1->isEditable());
        QCOMPARE(dialog.B_OK->text(), QStringLiteral("&OK"));
        // OK starts beyond the right edge of B_Sair, so the two buttons neither swap places nor
        // overlap.
        QVERIFY(dialog.B_OK->x() > dialog.B_Sair->geometry().right());
    }

    void portaImpressaoShowsTheFile_data()
    {
        QTest::addColumn<QByteArray>("conteudo");   // empty: no file
        QTest::addColumn<QString>("mostrada");
        QTest::newRow("LPT2") << QByteArray("[PORTA] LPT2") << "LPT2";
        // The spaces around the name are dropped and the second line is ignored: the text after
        // the mark is "  COM3  ", and COM3 is shown rather than LPT1.
        QTest::newRow("first line only, trimmed") << QByteArray("[PORTA]   COM3  \r\nLPT1\r\n") << "COM3";
        QTest::newRow("a typed device") << QByteArray("[PORTA] /dev/usb/lp0") << "/dev/usb/lp0";
        QTest::newRow("no file") << QByteArray() << "";
    }
    void portaImpressaoShowsTheFile()
    {
        QFETCH(QByteArray, conteudo);
        QFETCH(QString, mostrada);
        // The rows share one folder; without this the "no file" row would show the port of the row
        // before.
        QFile::remove(ini());
        if (!conteudo.isEmpty()) QVERIFY(writeFile(ini(), conteudo));
        TF_PortaImpressao7 dialog;
        dialog.show();
        QCOMPARE(dialog.ComboBox1->currentText(), mostrada);
    }

    void portaImpressaoOkWritesTheFile_data()
    {
        QTest::addColumn<QString>("escolha");
        QTest::addColumn<bool>("editada");
        QTest::addColumn<QByteArray>("arquivo");
        QTest::newRow("COM1 from the list") << "COM1" << false << QByteArray("[PORTA] COM1");
        // The mark ends in one space and the typed text begins with another, hence two spaces in
        // the file. Writing keeps the blanks; reading trims them.
        QTest::newRow("typed, kept as shown") << " /dev/usb/lp0 " << true << QByteArray("[PORTA]  /dev/usb/lp0 ");
    }
    void portaImpressaoOkWritesTheFile()
    {
        QFETCH(QString, escolha);
        QFETCH(bool, editada);
        QFETCH(QByteArray, arquivo);
        // A longer name before: the new file replaces it whole.
        QVERIFY(writeFile(ini(), "[PORTA] /dev/usb/lp-da-linha-2"));
        TF_PortaImpressao7 dialog;
        dialog.show();
        QCOMPARE(dialog.ComboBox1->currentText(), QStringLiteral("/dev/usb/lp-da-linha-2"));
        // Two ways in: free text that need not be in the list, or an entry picked by its index.
        if (editada)
            dialog.ComboBox1->setEditText(escolha);
        else
            dialog.ComboBox1->setCurrentIndex(dialog.ComboBox1->findText(escolha));
        test::ModalCatcher catcher;
        dialog.B_OK->click();
        QVERIFY(catcher.boxes.isEmpty());
        // The dialog was opened with show(), which returns at once, so the outcome is read from
        // result() after the click.
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QVERIFY(!dialog.isVisible());
        // Compares every byte. Had COM1 only been written over the start of the old text, the file
        // would hold "[PORTA] COM1/usb/lp-da-linha-2".
        QCOMPARE(readAll(ini()), arquivo);
        QCOMPARE(LePortaImpressao(ini()), std::optional<QString>(escolha.trimmed()));
    }

    void portaImpressaoEmptyChoiceKeepsTheFile()
    {
        QVERIFY(writeFile(ini(), "[PORTA] LPT2"));
        TF_PortaImpressao7 dialog;
        dialog.show();
        dialog.ComboBox1->setEditText(QString());
        test::ModalCatcher catcher;
        dialog.B_OK->click();
        // Keeps events running until the message has been recorded, up to the macro's timeout.
        QTRY_COMPARE(catcher.boxes.size(), 1);
        QCOMPARE(catcher.boxes.first().text, QStringLiteral("A porta de impressão não foi selecionada!"));
        QCOMPARE(catcher.boxes.first().icon, QMessageBox::Critical);
        // A refused choice leaves the dialog open for another try, and the old port stays in the
        // file.
        QVERIFY(dialog.isVisible());
        QCOMPARE(readAll(ini()), QByteArray("[PORTA] LPT2"));
    }

    void portaImpressaoFileThatCannotBeWritten()
    {
        // The current folder is a folder nobody may write to.
        const QString locked = dir_.filePath(QStringLiteral("locked"));
        // Opening a directory as a file fails whatever rights the user has, so this also works for
        // an administrator, whom permission bits would not stop.
        QVERIFY(QDir().mkpath(locked + QStringLiteral("/PORT.INI")));   // a folder where the file goes
        QVERIFY(QDir::setCurrent(locked));
        // A failing QCOMPARE returns early; the guard restores the folder on that way out too, or
        // later tests would look for PORT.INI in the wrong place.
        auto back = qScopeGuard([&] { QDir::setCurrent(dir_.path()); });
        // Installed before the dialog, because the failed read already brings up the first
        // message; the failed write brings the second.
        test::ModalCatcher catcher;
        TF_PortaImpressao7 dialog;
        dialog.show();   // it cannot be read either
        QCOMPARE(catcher.boxes.size(), 1);
        QCOMPARE(dialog.ComboBox1->currentText(), QString());
        dialog.ComboBox1->setEditText(QStringLiteral("COM1"));
        dialog.B_OK->click();
        QCOMPARE(catcher.boxes.size(), 2);
        for (const test::CaughtBox &box : std::as_const(catcher.boxes)) {
            QCOMPARE(box.icon, QMessageBox::Critical);
            QVERIFY2(box.text.contains(QStringLiteral("PORT.INI")), qPrintable(box.text));
        }
        QVERIFY(dialog.isVisible());
    }
};

// Supplies main() with the application object that widgets need. The moc file is included after it
// because the Q_OBJECT class is defined in this .cpp.
QTEST_MAIN(TestPortasImpressao)
#include "tst_portas_impressao.moc"
