// The packet reader's framing, the serial settings file, and a real
// pseudo-terminal pair (tools/virtual-reader) delivering readings.

#include "platform/serial/ini_file.h"
#include "platform/serial/packet_reader.h"
#include "platform/serial/serial_port.h"

#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

using namespace rastro::serial;

using Chunks = QList<QByteArray>;

class TestPacketReader : public QObject {
    Q_OBJECT

private slots:
    void framing_data()
    {
        QTest::addColumn<QByteArray>("start");
        QTest::addColumn<QByteArray>("stop");
        QTest::addColumn<Chunks>("chunks");
        QTest::addColumn<QStringList>("expected");

        QTest::newRow("stop only, one reading") << QByteArray() << QByteArray("\r") << Chunks{"0105520949400010\r"}
                                                << QStringList{"0105520949400010"};
        QTest::newRow("reading in three pieces")
            << QByteArray("\x02") << QByteArray("\x03") << Chunks{"\x02" "01055", "2094940", "0010\x03"}
            << QStringList{"0105520949400010"};
        QTest::newRow("framing strings split across reads")
            << QByteArray("<S>") << QByteArray("<E>") << Chunks{"<", "S>ABC<", "E", ">"} << QStringList{"ABC"};
        QTest::newRow("two readings in one burst")
            << QByteArray("\x02") << QByteArray("\x03") << Chunks{"\x02" "F2\x03\x02" "900000\x03"}
            << QStringList{"F2", "900000"};
        QTest::newRow("noise before the start is dropped")
            << QByteArray("\x02") << QByteArray("\x03") << Chunks{"xx\x03yy\x02" "123\x03"} << QStringList{"123"};
        QTest::newRow("a new start after a lost stop begins again")
            << QByteArray("\x02") << QByteArray("\x03") << Chunks{"\x02" "12", "\x02" "345\x03"} << QStringList{"345"};
        QTest::newRow("stop only, two in one burst with an empty one")
            << QByteArray() << QByteArray("\r\n") << Chunks{"S1\r\n\r\nI2\r", "\n"} << QStringList{"S1", "I2"};
        QTest::newRow("start only: the next start ends a reading")
            << QByteArray("#") << QByteArray() << Chunks{"#A1#B", "2#"} << QStringList{"A1", "B2"};
        QTest::newRow("an incomplete reading waits") << QByteArray() << QByteArray("\r") << Chunks{"123", "45"}
                                                     << QStringList{};
    }
    void framing()
    {
        QFETCH(QByteArray, start);
        QFETCH(QByteArray, stop);
        QFETCH(Chunks, chunks);
        QFETCH(QStringList, expected);
        PacketFramer f;
        f.setStart(start);
        f.setStop(stop);
        QStringList got;
        for (const QByteArray &c : chunks)
            for (const QByteArray &p : f.feed(c)) got << QString::fromLatin1(p);
        QCOMPARE(got, expected);
    }

    void pendingBytesAreBounded()
    {
        PacketFramer f;
        f.setStop("\r");
        f.feed(QByteArray(PacketFramer::kMaxPending * 2, 'x'));
        const QList<QByteArray> out = f.feed("END\r");
        QCOMPARE(out.size(), 1);
        // The newest bytes are kept, the stop string among them.
        QCOMPARE(out.first().size(), PacketFramer::kMaxPending - 1);
        QVERIFY(out.first().endsWith("END"));
    }

    void idleGapEndsUnframedBursts_data()
    {
        QTest::addColumn<QString>("start");
        QTest::addColumn<Chunks>("chunks");
        QTest::addColumn<QString>("expected");
        QTest::newRow("no framing") << QString() << Chunks{"12", "34"} << QStringLiteral("1234");
        QTest::newRow("start only") << QStringLiteral("#") << Chunks{"x#12", "34"} << QStringLiteral("1234");
    }
    void idleGapEndsUnframedBursts()
    {
        QFETCH(QString, start);
        QFETCH(Chunks, chunks);
        QFETCH(QString, expected);
        PacketReader reader;
        reader.setStartString(start);
        reader.setIdleGapMs(30);
        QSignalSpy spy(&reader, &PacketReader::packet);
        for (const QByteArray &c : chunks) reader.feed(c);
        QCOMPARE(spy.count(), 0);
        QVERIFY(spy.wait(1000));
        QCOMPARE(spy.count(), 1);
        QCOMPARE(spy.first().first().toString(), expected);
    }

    void settingsRoundTripKeepsOtherSections()
    {
        QTemporaryDir dir;
        const QString ini = dir.filePath(QStringLiteral("PORT.INI"));
        SerialPort rfid;
        rfid.setObjectName(QStringLiteral("ComPortRFID"));
        rfid.setPort(QStringLiteral("COM4"));
        rfid.storeSettings(ini);

        SerialPort a;
        a.setObjectName(QStringLiteral("ComPort"));
        a.setPort(QStringLiteral("/dev/ttyUSB0"));
        a.setBaudRate(250000);   // custom rate
        a.setDataBits(7);
        a.setStopBits(StopBits::OneAndHalf);
        a.setParity(Parity::Mark);
        a.setFlowControl(FlowControl::Hardware);
        a.storeSettings(ini);

        SerialPort b;
        b.setObjectName(QStringLiteral("ComPort"));
        b.loadSettings(ini);
        QCOMPARE(b.port(), QStringLiteral("/dev/ttyUSB0"));
        QCOMPARE(b.baudRate(), 250000);
        QCOMPARE(b.dataBits(), 7);
        QCOMPARE(b.stopBits(), StopBits::OneAndHalf);
        QCOMPARE(b.parity(), Parity::Mark);
        QCOMPARE(b.flowControl(), FlowControl::Hardware);

        const IniFile file = IniFile::read(ini);
        QCOMPARE(file.value(QStringLiteral("ComPort"), QStringLiteral("BaudRate")), QStringLiteral("Custom"));
        QCOMPARE(file.value(QStringLiteral("ComPortRFID"), QStringLiteral("Port")), QStringLiteral("COM4"));
    }

    void missingKeysLeaveSettings()
    {
        QTemporaryDir dir;
        const QString ini = dir.filePath(QStringLiteral("PORT.INI"));
        QFile f(ini);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("[ComPort]\nPort=COM9\nParity=Odd\nDataBits=12\n");
        f.close();
        SerialPort p;
        p.setObjectName(QStringLiteral("ComPort"));
        p.setBaudRate(4800);
        p.loadSettings(ini);
        QCOMPARE(p.port(), QStringLiteral("COM9"));
        QCOMPARE(p.parity(), Parity::Odd);
        QCOMPARE(p.baudRate(), 4800);    // missing
        QCOMPARE(p.dataBits(), 8);       // not a size this layer writes
        QCOMPARE(p.stopBits(), StopBits::One);

        SerialPort other;   // a section the file does not have
        other.setObjectName(QStringLiteral("ComPortRFID"));
        other.loadSettings(ini);
        QCOMPARE(other.port(), QStringLiteral("COM1"));
        QCOMPARE(other.baudRate(), 9600);
    }

    // A real pair: the reader writes at the other end of the pseudo-terminal.
    void readingsArriveThroughAPty()
    {
        QTemporaryDir dir;
        const QString tool = QStringLiteral(RASTRO_SOURCE_DIR "/tools/virtual-reader");
        QProcess start;
        start.start(tool, {QStringLiteral("start"), dir.path(), QString::number(QCoreApplication::applicationPid())});
        QVERIFY(start.waitForFinished(10000));
        QCOMPARE(start.exitCode(), 0);
        const QString device = QString::fromLocal8Bit(start.readAllStandardOutput()).trimmed();
        auto stop = qScopeGuard([&] { QProcess::execute(tool, {QStringLiteral("stop"), dir.path()}); });

        SerialPort port;
        port.setPort(device);
        PacketReader reader;
        reader.setPort(&port);
        reader.setStartString(QStringLiteral("\x02"));
        reader.setStopString(QStringLiteral("\x03"));
        port.open();
        port.clearBuffers();
        QSignalSpy spy(&reader, &PacketReader::packet);

        QCOMPARE(QProcess::execute(tool, {QStringLiteral("send"), dir.path(), QStringLiteral("0105520949400010"),
                                          QStringLiteral("\\x02"), QStringLiteral("\\x03")}),
                 0);
        QVERIFY(spy.wait(3000));
        QCOMPARE(spy.count(), 1);
        QCOMPARE(spy.takeFirst().first().toString(), QStringLiteral("0105520949400010"));

        // The reader's end written in pieces, with pauses between them.
        QFile end(dir.filePath(QStringLiteral("reader")));
        QVERIFY(end.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
        for (const char *piece : {"\x02" "S", "1\x03\x02" "90", "0000", "\x03"}) {
            end.write(piece);
            QTest::qWait(40);
        }
        QTRY_COMPARE_WITH_TIMEOUT(spy.count(), 2, 3000);
        QCOMPARE(spy.at(0).first().toString(), QStringLiteral("S1"));
        QCOMPARE(spy.at(1).first().toString(), QStringLiteral("900000"));

        port.close();
        QVERIFY(!port.isOpen());
    }
};

QTEST_MAIN(TestPacketReader)
#include "tst_packet_reader.moc"
