// The notice: its message, its buttons and answers, and the error sound
// from the module's settings (a missing file beeps).

#include "data/U_Global_Library.h"
#include "forms/U_Aviso.h"

#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

using namespace rastro;
using namespace rastro::forms;

namespace {
// Runs check on the notice once it is shown modally, then makes sure it
// closes even when check failed.
void onNotice(std::function<void(TF_Aviso *)> check)
{
    // The zero timer fires only when an event loop runs, so a check queued before MostraAviso or
    // exec() starts inside the modal loop. While no notice is the active modal widget, the call
    // queues itself again. The lambda holds its own copy of check because the parameter is gone by
    // then.
    QTimer::singleShot(0, [check] {
        auto *aviso = qobject_cast<TF_Aviso *>(QApplication::activeModalWidget());
        if (!aviso) {
            onNotice(check);
            return;
        }
        check(aviso);
        // A failed QVERIFY or QCOMPARE returns only from the check's lambda, so control still gets
        // here. Without reject() the modal loop would go on and the test would hang.
        if (aviso->isVisible()) aviso->reject();
    });
}

// A short, valid PCM wave file.
void writeWave(const QString &path)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    // 800 samples at 8000 per second last 0.1 s and take 1600 bytes.
    const quint32 samples = 800;
    QByteArray data;
    QDataStream out(&data, QIODevice::WriteOnly);
    // RIFF numbers are little-endian, while QDataStream writes big-endian by default.
    out.setByteOrder(QDataStream::LittleEndian);
    out.writeRawData("RIFF", 4);
    // The size counts what follows these first 8 bytes: 36 header bytes plus 1600 of samples, 1636
    // in all.
    out << quint32(36 + samples * 2);
    out.writeRawData("WAVEfmt ", 8);
    // In order: chunk length 16, PCM, one channel, 8000 samples per second, 16000 bytes per second
    // (8000 * 2), 2 bytes per sample, 16 bits.
    out << quint32(16) << quint16(1) << quint16(1) << quint32(8000) << quint32(16000) << quint16(2) << quint16(16);
    out.writeRawData("data", 4);
    out << quint32(samples * 2);
    for (quint32 i = 0; i < samples; ++i) out << qint16((i % 16) < 8 ? 3000 : -3000);
    f.write(data);
}
} // namespace

class TestAviso : public QObject {
    Q_OBJECT

private:
    // Raised by the beep handler from initTestCase() and set back by init() before each test
    // function and data row.
    int beeps_ = 0;
    QTemporaryDir dir_;

    void useSoundSetting(const QString &soundFile)
    {
        const QString ini = dir_.filePath("rastro.ini");
        QFile f(ini);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(("[sound]\nnotice=" + soundFile + "\n").toUtf8());
        // Closing flushes the text to disk before loadFrom() reads the same path.
        f.close();
        // The old library goes first because the global pointer owns it; on the first call it may
        // be null, which delete accepts.
        delete data::Global_Library;
        data::Global_Library = new data::TGlobal_Library(host::ModuleSettings::loadFrom(ini));
    }

private slots:
    void initTestCase()
    {
        QVERIFY(dir_.isValid());
        setBeepHandler([this] { ++beeps_; });
    }

    void cleanupTestCase()
    {
        delete data::Global_Library;
        data::Global_Library = nullptr;
    }

    void init() { beeps_ = 0; }

    void mostraAvisoShowsTheTrimmedMessageWithOnlyOk()
    {
        bool seen = false;
        int resposta = -1;
        onNotice([&](TF_Aviso *a) {
            seen = true;
            QCOMPARE(a->lblAviso->text(), QStringLiteral("Lote não selecionado!"));
            QCOMPARE(a->lblAviso->font().pointSize(), 15);
            QVERIFY(a->btnOk->isVisible());
            QVERIFY(!a->btnSim->isVisible());
            QVERIFY(!a->btnNao->isVisible());
            QCOMPARE(a->size(), QSize(605, 222));
            QTest::mouseClick(a->btnOk, Qt::LeftButton);
            resposta = a->resposta;
            // The click has already set the result, although the modal loop ends only after this
            // check returns.
            QCOMPARE(a->result(), int(mrOk));
        });
        MostraAviso(QStringLiteral("   Lote não selecionado!  \n"), 15, false);
        QVERIFY(seen);
        QCOMPARE(resposta, int(mrOk));
        QCOMPARE(beeps_, 0);
    }

    void buttonsAnswer_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("answer");
        QTest::newRow("yes") << "btnSim" << int(mrYes);
        QTest::newRow("ok") << "btnOk" << int(mrOk);
        QTest::newRow("no") << "btnNao" << int(mrNo);
    }
    void buttonsAnswer()
    {
        QFETCH(QString, button);
        QFETCH(int, answer);
        TF_Aviso aviso;
        onNotice([&](TF_Aviso *a) { QTest::mouseClick(a->findChild<QPushButton *>(button), Qt::LeftButton); });
        QCOMPARE(aviso.exec(), answer);
        QCOMPARE(aviso.resposta, answer);
    }

    void errorSound_data()
    {
        QTest::addColumn<bool>("sound");
        QTest::addColumn<QString>("file");   // "wave": a real file; else a path
        QTest::addColumn<int>("beeps");
        QTest::newRow("no sound asked") << false << "" << 0;
        QTest::newRow("no sound file set") << true << "" << 1;
        QTest::newRow("missing file beeps") << true << "/nonexistent/erro.wav" << 1;
        QTest::newRow("file plays, no beep") << true << "wave" << 0;
    }
    void errorSound()
    {
        QFETCH(bool, sound);
        QFETCH(QString, file);
        QFETCH(int, beeps);
        QString path = file;
        // "wave" is a marker: it becomes a real file in dir_, and the other rows use their text as
        // the path.
        if (file == QLatin1String("wave")) {
            path = dir_.filePath("erro.wav");
            writeWave(path);
        }
        // The setting has to be in place before MostraAviso runs, since the check expects
        // soundFile to equal it.
        useSoundSetting(path);
        bool seen = false;
        onNotice([&](TF_Aviso *a) {
            seen = true;
            QCOMPARE(a->soundFile, path);
            // A player exists only in the last row; the missing file leaves it null and beeps
            // instead.
            QCOMPARE(a->PlayerErro != nullptr, sound && file == QLatin1String("wave"));
            a->btnOk->click();
        });
        MostraAviso(QStringLiteral("Atenção"), 15, sound);
        QVERIFY(seen);
        QCOMPARE(beeps_, beeps);
    }
};

QTEST_MAIN(TestAviso)
#include "tst_aviso.moc"
