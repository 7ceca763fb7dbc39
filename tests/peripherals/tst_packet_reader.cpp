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

// Bytes as they reach the framer, and when (ms).
struct Piece {
    // Time on a scale of the test's own. The framer gets its clock as an argument, so a row can
    // state a pause of 200 ms without waiting for it.
    qint64 at = 0;
    QByteArray bytes;
};
using Pieces = QList<Piece>;
using Readings = QList<QByteArray>;
// Test data columns need a metatype. Declaring Piece is enough for Pieces too, since Qt derives
// the metatype of a list from that of its element.
Q_DECLARE_METATYPE(Piece)

namespace {
// Taken from the framer itself, so the rows at the cap and one byte over it stay on the limit if
// it changes.
constexpr qsizetype kCap = PacketFramer::kMaxReading;

// Chunks that arrive together, one millisecond apart.
Pieces together(const Chunks &chunks)
{
    // Times run 0, 1, 2 and so on. The gap between neighbours stays at 1 ms, far below the 50 ms
    // quiet time in frame(), so however many chunks there are, none is taken for a pause.
    Pieces out;
    qint64 at = 0;
    for (const QByteArray &c : chunks) out << Piece{at++, c};
    return out;
}

// Feeds the pieces, then lets the line go quiet; scanned gets the framer's
// count of bytes looked at.
Readings frame(const QByteArray &start, const QByteArray &stop, const Pieces &pieces, qint64 *scanned = nullptr)
{
    // A fresh framer for each call, so no half reading or count is carried from one row to the
    // next.
    PacketFramer f;
    f.setStart(start);
    f.setStop(stop);
    // The pauses in the rows are built round this number: a gap of 50 still joins, one of 51 does
    // not. Change it and those rows must change with it.
    f.setQuietMs(50);
    Readings got;
    for (const Piece &p : pieces) got << f.feed(p.bytes, p.at);
    // Without a stop string the last reading comes out only here. With one, an unfinished reading
    // is dropped here and adds nothing.
    got << f.quiet();
    if (scanned) *scanned = f.scanned();
    return got;
}
} // namespace

// Tests serial reading in layers. The framing tests hand bytes and times straight to a
// PacketFramer through frame(), so they need neither a port nor real time. The idle gap tests feed
// a PacketReader and let the event loop run its quiet time. The settings tests store and load
// SerialPort values through a temporary file, and the last two tests run port and reader together
// on a pseudo-terminal made by an outside tool.
class TestPacketReader : public QObject {
    Q_OBJECT

private slots:
    void framing_data()
    {
        QTest::addColumn<QByteArray>("start");
        QTest::addColumn<QByteArray>("stop");
        QTest::addColumn<Pieces>("pieces");
        QTest::addColumn<Readings>("expected");

        QTest::newRow("stop only, one reading") << QByteArray() << QByteArray("\r") << together({"0105520949400010\r"})
                                                << Readings{"0105520949400010"};
        // The literals are split after \x02 because a hex escape takes in every hex digit that
        // follows: unsplit, the digits of the reading would become part of the escape.
        QTest::newRow("reading in three pieces")
            << QByteArray("\x02") << QByteArray("\x03") << together({"\x02" "01055", "2094940", "0010\x03"})
            << Readings{"0105520949400010"};
        QTest::newRow("framing strings split across reads")
            << QByteArray("<S>") << QByteArray("<E>") << together({"<", "S>ABC<", "E", ">"}) << Readings{"ABC"};
        QTest::newRow("two readings in one burst")
            << QByteArray("\x02") << QByteArray("\x03") << together({"\x02" "F2\x03\x02" "900000\x03"})
            << Readings{"F2", "900000"};
        // The \x03 within the noise ends nothing, as no start has been seen yet.
        QTest::newRow("noise before the start is dropped")
            << QByteArray("\x02") << QByteArray("\x03") << together({"xx\x03yy\x02" "123\x03"}) << Readings{"123"};
        // The 12 is thrown away rather than joined to 345 or given out by itself.
        QTest::newRow("a new start after a lost stop begins again")
            << QByteArray("\x02") << QByteArray("\x03") << together({"\x02" "12", "\x02" "345\x03"})
            << Readings{"345"};
        // Two stops in a row enclose an empty reading, which is not reported. The last stop is
        // split between the pieces, so its \r must be held until the \n arrives.
        QTest::newRow("stop only, two in one burst with an empty one")
            << QByteArray() << QByteArray("\r\n") << together({"S1\r\n\r\nI2\r", "\n"}) << Readings{"S1", "I2"};
        // A1 ends at the second # and B2 at the third. That third # opens a reading with no bytes,
        // and the closing quiet() reports nothing for it.
        QTest::newRow("start only: the next start ends a reading")
            << QByteArray("#") << QByteArray() << together({"#A1#B", "2#"}) << Readings{"A1", "B2"};
        QTest::newRow("an incomplete reading never comes out") << QByteArray() << QByteArray("\r")
                                                               << together({"123", "45"}) << Readings{};

        // The quiet time between the pieces.
        QTest::newRow("stop only: a pause shorter than the quiet time keeps the reading")
            << QByteArray() << QByteArray("\r") << Pieces{{0, "123"}, {50, "456\r"}} << Readings{"123456"};
        // One millisecond over the limit: 123 is forgotten and 456 stands alone. In the row above,
        // a gap of exactly 50 still gives 123456.
        QTest::newRow("stop only: a half reading older than the quiet time is dropped")
            << QByteArray() << QByteArray("\r") << Pieces{{0, "123"}, {51, "456\r"}} << Readings{"456"};
        // The reading takes 120 ms in all, more than the quiet time, but each gap is 40 ms.
        // Measuring from the first byte would lose it.
        QTest::newRow("stop only: the quiet time counts from the last byte")
            << QByteArray() << QByteArray("\r") << Pieces{{0, "1"}, {40, "2"}, {80, "3"}, {120, "\r"}}
            << Readings{"123"};
        // The pause discards the open reading along with its start, so 34 and its stop are noise
        // until the next \x02.
        QTest::newRow("start and stop: a half reading before a pause is dropped")
            << QByteArray("\x02") << QByteArray("\x03") << Pieces{{0, "\x02" "12"}, {200, "34\x03\x02" "56\x03"}}
            << Readings{"56"};
        // The held <S is dropped at the pause, so the > that follows completes nothing and AB<E>
        // counts as noise.
        QTest::newRow("start and stop: a start split by a pause is lost")
            << QByteArray("<S>") << QByteArray("<E>") << Pieces{{0, "<S"}, {200, ">AB<E><S>CD<E>"}}
            << Readings{"CD"};
        // With no stop string, silence completes a reading instead of spoiling it: A1 comes out.
        // B2 then has no start before it and is dropped; C3 comes out at the final quiet().
        QTest::newRow("start only: a pause ends the reading before the next bytes")
            << QByteArray("#") << QByteArray() << Pieces{{0, "#A1"}, {200, "B2#C3"}} << Readings{"A1", "C3"};
        // The gap of 10 ms joins 12 and 34. The piece at 200 ms first releases 1234 and then
        // begins a new reading.
        QTest::newRow("no framing: each burst is a reading")
            << QByteArray() << QByteArray() << Pieces{{0, "12"}, {10, "34"}, {200, "56"}} << Readings{"1234", "56"};
    }
    void framing()
    {
        QFETCH(QByteArray, start);
        QFETCH(QByteArray, stop);
        QFETCH(Pieces, pieces);
        QFETCH(Readings, expected);
        // The order of the readings counts, and so does an empty list: a row that expects nothing
        // fails on any output.
        QCOMPARE(frame(start, stop, pieces), expected);
    }

    // A reading longer than the cap never comes out, not even cut; shorter
    // readings around it, in the same piece or not, do.
    void longReadings_data()
    {
        QTest::addColumn<QByteArray>("start");
        QTest::addColumn<QByteArray>("stop");
        QTest::addColumn<Pieces>("pieces");
        QTest::addColumn<Readings>("expected");

        // The two sizes on either side of the limit: kCap bytes are still a reading, kCap + 1 are
        // not. Framing bytes are not counted in either.
        const QByteArray atCap(kCap, 'x');
        const QByteArray overCap(kCap + 1, 'x');
        QTest::newRow("stop only: a reading of the cap comes out whole")
            << QByteArray() << QByteArray("\r") << together({atCap + "\r"}) << Readings{atCap};
        QTest::newRow("stop only: one byte over the cap is dropped, the next reading is not")
            << QByteArray() << QByteArray("\r") << together({overCap + "\rNEXT\r"}) << Readings{"NEXT"};
        // The same long reading in steps of 1000 bytes, so that the cap is passed over many feeds.
        // The stop then comes alone in its piece, when the reading is already too long.
        Chunks small;
        for (qsizetype sent = 0; sent < overCap.size(); sent += 1000) small << overCap.mid(sent, 1000);
        small << "\r" << "NEXT\r";
        QTest::newRow("stop only: over the cap in small pieces")
            << QByteArray() << QByteArray("\r") << together(small) << Readings{"NEXT"};
        // Even while it drops bytes the framer must remember a \r at the end of a piece. If it
        // forgot, the \n would not complete the stop and NEXT would be lost with the long reading.
        QTest::newRow("stop only: over the cap with a split stop string")
            << QByteArray() << QByteArray("\r\n") << together({overCap + "\r", "\nNEXT\r\n"}) << Readings{"NEXT"};
        QTest::newRow("start and stop: a new start ends the long reading")
            << QByteArray("\x02") << QByteArray("\x03") << together({"\x02" + overCap, "\x02" "NEXT\x03"})
            << Readings{"NEXT"};
        // Once its stop has come the long reading is over, and zz is ordinary noise before the
        // next start.
        QTest::newRow("start and stop: its stop ends it, noise follows")
            << QByteArray("\x02") << QByteArray("\x03") << together({"\x02" + overCap, "\x03zz\x02" "NEXT\x03"})
            << Readings{"NEXT"};
        QTest::newRow("start only: the next start ends it")
            << QByteArray("#") << QByteArray() << together({"#" + overCap + "#NEXT"}) << Readings{"NEXT"};
        QTest::newRow("no framing: the quiet time ends it")
            << QByteArray() << QByteArray() << Pieces{{0, overCap}, {200, "NEXT"}} << Readings{"NEXT"};

        // 100 readings of 1000 bytes, each with two framing bytes, make one piece of 100200 bytes.
        // The padded numbers differ, so a lost, doubled or swapped reading shows.
        QByteArray many;
        Readings each;
        for (int i = 0; i < 100; ++i) {
            each << QByteArray::number(i).rightJustified(1000, '0');
            many += "\x02" + each.last() + "\x03";
        }
        QTest::newRow("the cap is per reading, not per piece")
            << QByteArray("\x02") << QByteArray("\x03") << together({many}) << each;
    }
    void longReadings()
    {
        QFETCH(QByteArray, start);
        QFETCH(QByteArray, stop);
        QFETCH(Pieces, pieces);
        QFETCH(Readings, expected);
        const Readings got = frame(start, stop, pieces);
        // Counts first: a missing or extra reading is then told as two small numbers, before the
        // long contents are compared.
        QCOMPARE(got.size(), expected.size());
        QCOMPARE(got, expected);
    }

    // Runs of start strings with no stop among them: every start begins the
    // reading again, and the framer must not look for the stop again from
    // each one (a run of 64 KiB took seconds). The work is the bytes it
    // looked at: about one look per byte for each framing string, plus the
    // last bytes of each piece again, in one piece or many.
    void runsOfStartsCostLinearWork_data()
    {
        QTest::addColumn<QByteArray>("start");
        QTest::addColumn<QByteArray>("stop");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<qsizetype>("piece");   // 0: the bytes in one piece
        QTest::addColumn<Readings>("expected");

        // Each of these bytes is a complete start, so each one begins the reading again and only
        // what follows the last of them can come out.
        const QByteArray stx(kCap, '\x02');
        QTest::newRow("one piece, then a reading") << QByteArray("\x02") << QByteArray("\r\n\r\n")
                                                   << stx + "AB\r\n\r\n" << qsizetype(0) << Readings{"AB"};
        QTest::newRow("pieces of 1024, then a reading") << QByteArray("\x02") << QByteArray("\r\n\r\n")
                                                        << stx + "AB\r\n\r\n" << qsizetype(1024) << Readings{"AB"};
        // A stop of four bytes can leave up to three waiting at the end of a piece. The smaller
        // the pieces, the larger the share of bytes looked at twice, so this row comes nearest the
        // limit for repeated looks.
        QTest::newRow("pieces of 16, then a reading") << QByteArray("\x02") << QByteArray("\r\n\r\n")
                                                      << stx + "AB\r\n\r\n" << qsizetype(16) << Readings{"AB"};
        QTest::newRow("no stop at all") << QByteArray("\x02") << QByteArray("\r\n\r\n") << stx << qsizetype(0)
                                        << Readings{};
        // Dividing by 3, the length of <S>, keeps the run of starts within kCap bytes.
        QTest::newRow("a start of several bytes")
            << QByteArray("<S>") << QByteArray("<E>") << QByteArray("<S>").repeated(kCap / 3) + "AB<E>" << qsizetype(0)
            << Readings{"AB"};
        // Every start here also ends the reading before it, which is empty and not reported. AB
        // comes out at the closing quiet().
        QTest::newRow("start only: empty readings, then one")
            << QByteArray("\x02") << QByteArray() << stx + "AB" << qsizetype(0) << Readings{"AB"};
    }
    void runsOfStartsCostLinearWork()
    {
        QFETCH(QByteArray, start);
        QFETCH(QByteArray, stop);
        QFETCH(QByteArray, bytes);
        QFETCH(qsizetype, piece);
        QFETCH(Readings, expected);
        Chunks chunks;
        // A piece of 0 becomes the full length, so the loop below runs once. Otherwise mid() cuts
        // the last chunk short where the bytes run out.
        const qsizetype size = piece > 0 ? piece : bytes.size();
        for (qsizetype at = 0; at < bytes.size(); at += size) chunks << bytes.mid(at, size);
        qint64 scanned = 0;
        QCOMPARE(frame(start, stop, together(chunks), &scanned), expected);
        // Counting looks instead of time gives the same result on any machine. Two framing strings
        // cost about 2 looks per byte, and the third leaves room for the piece ends. Searching
        // again from each start would grow with the square: 1000 starts would take some 500000
        // looks against a limit of 3000.
        QVERIFY2(scanned <= 3 * bytes.size(),
                 qPrintable(QStringLiteral("%1 bytes looked at for %2 fed").arg(scanned).arg(bytes.size())));
    }

    // Framing strings that hold one another: the readings are those of the
    // bytes taken whole, however they arrive; where a start and a stop begin
    // at the same byte, the stop counts.
    void overlappingFramingStrings_data()
    {
        QTest::addColumn<QByteArray>("start");
        QTest::addColumn<QByteArray>("stop");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<Readings>("expected");
        // The < after 12 could be a new start, but <E> begins at the same byte and wins, so 12 is
        // complete.
        QTest::newRow("the stop begins with the start") << QByteArray("<") << QByteArray("<E>")
                                                        << QByteArray("<12<E><34<E>") << Readings{"12", "34"};
        // The S inside <S> is not taken as a new start, because the stop began one byte earlier.
        QTest::newRow("the start inside the stop") << QByteArray("S") << QByteArray("<S>")
                                                   << QByteArray("S12<S>") << Readings{"12"};
        // The second <S> begins before the S it contains, so it counts as a start: 12 is dropped,
        // and the last S ends 34.
        QTest::newRow("the stop inside the start") << QByteArray("<S>") << QByteArray("S")
                                                   << QByteArray("<S>12<S>34S") << Readings{"34"};
        // The final <S may still become a start. Only when the line goes quiet is it settled that
        // it will not; then S is the stop and the < before it belongs to the reading.
        QTest::newRow("the stop inside a start that never completes")
            << QByteArray("<S>") << QByteArray("S") << QByteArray("<S>12<S") << Readings{"12<"};
    }
    void overlappingFramingStrings()
    {
        QFETCH(QByteArray, start);
        QFETCH(QByteArray, stop);
        QFETCH(QByteArray, bytes);
        QFETCH(Readings, expected);
        // Whole, byte by byte and in pairs: the same bytes must give the same readings wherever
        // the cuts fall. The casts keep all three values of one type, which the braced list needs.
        for (qsizetype size : {bytes.size(), qsizetype(1), qsizetype(2)}) {
            Chunks chunks;
            for (qsizetype at = 0; at < bytes.size(); at += size) chunks << bytes.mid(at, size);
            QCOMPARE(frame(start, stop, together(chunks)), expected);
        }
    }

    // A reading whose end waits on whether a start string completes comes
    // out when the line goes quiet.
    void idleGapDecidesOverlappingFraming()
    {
        // No port is attached; feed() stands in for the line.
        PacketReader reader;
        reader.setStartString(QStringLiteral("<S>"));
        reader.setStopString(QStringLiteral("S"));
        reader.setIdleGapMs(30);
        QSignalSpy spy(&reader, &PacketReader::packet);
        for (char c : QByteArray("<S>12<S")) reader.feed(QByteArray(1, c));
        // Nothing may come out yet, since a > could still follow and turn the end into a start.
        // The event loop has not run either, so the quiet time cannot have fired.
        QCOMPARE(spy.count(), 0);
        // wait() runs the event loop, which lets the quiet time pass. The 1000 ms are only an
        // upper limit, well above the gap of 30 ms.
        QVERIFY(spy.wait(1000));
        QCOMPARE(spy.count(), 1);
        QCOMPARE(spy.first().first().toString(), QStringLiteral("12<"));
    }

    void idleGapEndsUnframedBursts_data()
    {
        QTest::addColumn<QString>("start");
        QTest::addColumn<Chunks>("chunks");
        QTest::addColumn<QString>("expected");
        QTest::newRow("no framing") << QString() << Chunks{"12", "34"} << QStringLiteral("1234");
        // The x before the # is dropped, so both rows give the same text.
        QTest::newRow("start only") << QStringLiteral("#") << Chunks{"x#12", "34"} << QStringLiteral("1234");
    }
    void idleGapEndsUnframedBursts()
    {
        QFETCH(QString, start);
        QFETCH(Chunks, chunks);
        QFETCH(QString, expected);
        // No stop string is set, so only silence can end the burst. Both chunks go in before the
        // event loop runs and must come out as one packet.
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
        // Stored first, so that the second store has a foreign section to keep. The object name
        // selects the section in the file.
        SerialPort rfid;
        rfid.setObjectName(QStringLiteral("ComPortRFID"));
        rfid.setPort(QStringLiteral("COM4"));
        rfid.storeSettings(ini);

        SerialPort a;
        a.setObjectName(QStringLiteral("ComPort"));
        a.setPort(QStringLiteral("/dev/ttyUSB0"));
        // Each value set here differs from what a new port holds, so a key that is not written or
        // not read back shows up as a mismatch below.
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
        // The key says only Custom, yet 250000 was read back above, so the rate itself has to be
        // stored apart from this key.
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
        // Closed before loading, so that the buffered text is in the file when loadSettings()
        // reads it.
        f.close();
        SerialPort p;
        p.setObjectName(QStringLiteral("ComPort"));
        // Not the 9600 of a new port: this tells a value left alone from one reset to its default.
        p.setBaudRate(4800);
        p.loadSettings(ini);
        QCOMPARE(p.port(), QStringLiteral("COM9"));
        QCOMPARE(p.parity(), Parity::Odd);
        QCOMPARE(p.baudRate(), 4800);    // missing
        QCOMPARE(p.dataBits(), 8);       // not a size this layer writes
        QCOMPARE(p.stopBits(), StopBits::One);

        // Without its section a port keeps the values it was created with, and takes none from
        // [ComPort].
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
        // The tool prints the path of the device to open; trimmed() removes the line end.
        const QString device = QString::fromLocal8Bit(start.readAllStandardOutput()).trimmed();
        // A failed check returns from the test at once, so the stop must hang on the scope. Port
        // and reader are declared later and thus destroyed before it runs, while the directory is
        // declared earlier and still exists then.
        auto stop = qScopeGuard([&] { QProcess::execute(tool, {QStringLiteral("stop"), dir.path()}); });

        SerialPort port;
        port.setPort(device);
        PacketReader reader;
        reader.setPort(&port);
        reader.setStartString(QStringLiteral("\x02"));
        reader.setStopString(QStringLiteral("\x03"));
        port.open();
        // Discards whatever is already waiting on the line, so that the first packet counted is
        // the one sent below.
        port.clearBuffers();
        QSignalSpy spy(&reader, &PacketReader::packet);

        // The doubled backslash passes the four characters \x02 as text, and the tool sends the
        // byte they name. execute() returns only when the tool has ended; the bytes wait in the
        // terminal until the event loop runs.
        QCOMPARE(QProcess::execute(tool, {QStringLiteral("send"), dir.path(), QStringLiteral("0105520949400010"),
                                          QStringLiteral("\\x02"), QStringLiteral("\\x03")}),
                 0);
        QVERIFY(spy.wait(3000));
        QCOMPARE(spy.count(), 1);
        // takeFirst() also empties the spy, so the counts below start from zero again.
        QCOMPARE(spy.takeFirst().first().toString(), QStringLiteral("0105520949400010"));

        // The reader's end written in pieces, with pauses between them that
        // a loaded machine may stretch: a quiet time well above them.
        reader.setIdleGapMs(1000);
        QFile end(dir.filePath(QStringLiteral("reader")));
        // Unbuffered, so each write leaves at once. With a buffer the pieces would pile up and
        // arrive as one.
        QVERIFY(end.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
        // Joined, the pieces hold two framed readings, S1 and 900000. The second piece ends one
        // and begins the other, and the last brings only a stop.
        for (const char *piece : {"\x02" "S", "1\x03\x02" "90", "0000", "\x03"}) {
            end.write(piece);
            // qWait() keeps the event loop running, so the reader takes in each piece before the
            // next is written.
            QTest::qWait(40);
        }
        QTRY_COMPARE_WITH_TIMEOUT(spy.count(), 2, 3000);
        QCOMPARE(spy.at(0).first().toString(), QStringLiteral("S1"));
        QCOMPARE(spy.at(1).first().toString(), QStringLiteral("900000"));

        port.close();
        QVERIFY(!port.isOpen());
    }

    // Through a real pair: a reading over the cap, sent by another process
    // while this one reads, is dropped whole; a half reading the reader
    // abandoned is not glued to the next code.
    void longAndAbandonedReadingsThroughAPty()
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

        // Written by another process: this one keeps reading meanwhile.
        QProcess send;
        // The text carries its own stop and start, so with the pair the tool adds, two readings go
        // out: kCap + 1000 sevens, then OK. execute() would not do here: it waits without running
        // the event loop, and a writer facing a full terminal would wait for a reader that never
        // reads.
        send.start(tool, {QStringLiteral("send"), dir.path(), QString(kCap + 1000, u'7') + QStringLiteral("\x03\x02OK"),
                          QStringLiteral("\\x02"), QStringLiteral("\\x03")});
        // OK is the only packet to come. Had the long reading come out, even cut, it would be
        // first in the spy and fail the comparison below.
        QTRY_COMPARE_WITH_TIMEOUT(spy.count(), 1, 10000);
        // The exit code means something only once the process has ended, which may be after its
        // last bytes were read.
        QTRY_COMPARE_WITH_TIMEOUT(send.state(), QProcess::NotRunning, 10000);
        QCOMPARE(send.exitCode(), 0);
        QCOMPARE(spy.takeFirst().first().toString(), QStringLiteral("OK"));

        // Stop only: the half reading before a pause goes.
        reader.setStartString(QString());
        reader.setStopString(QStringLiteral("\r"));
        QFile end(dir.filePath(QStringLiteral("reader")));
        QVERIFY(end.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
        end.write("12345");
        // Eight times the reader's own gap, so the pause is clear even on a slow machine. If the
        // half reading were kept, the next packet would be 123450105520949400010.
        QTest::qWait(reader.idleGapMs() * 8);
        end.write("0105520949400010\r");
        QVERIFY(spy.wait(3000));
        QCOMPARE(spy.takeFirst().first().toString(), QStringLiteral("0105520949400010"));
        // Time for a late packet to turn up: the abandoned 12345 must not follow by itself either.
        QTest::qWait(reader.idleGapMs() * 2);
        QCOMPARE(spy.count(), 0);
        port.close();
    }
};

// Unlike the connection text tests, these need an application object: the quiet time, the port and
// the waiting spies all work through its event loop.
QTEST_MAIN(TestPacketReader)
#include "tst_packet_reader.moc"
