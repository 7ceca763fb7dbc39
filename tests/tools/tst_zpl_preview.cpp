// Pictures of ZPL labels: the barcodes of the demo day's labels (and of the
// other kinds the layouts may use) read back by a real decoder, fields
// landing where their origin and font put them, the same layout written for
// 203, 300 and 600 dpi giving the same picture scaled, and what is not
// drawn or cannot be read said on stderr by the zpl-preview program.

#include "tools/zpl_preview.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>

using namespace rastro::tools;

namespace {

// FIXTURES is a string literal defined by the build, joined to the slash at compile time. A
// missing file aborts the whole program, so no row can run on an empty label by mistake.
QByteArray fixture(const QString &name)
{
    QFile file(QStringLiteral(FIXTURES "/") + name);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("fixture %s missing", qPrintable(name));
    return file.readAll();
}

// Dots darker than mid-gray count as black, the same limit blackBox() applies to its scan lines.
bool black(const QImage &gray, int x, int y) { return qGray(gray.pixel(x, y)) < 128; }

// Bounding box of the black dots of `image` (null when none).
QRect blackBox(const QImage &image)
{
    const QImage gray = image.convertToFormat(QImage::Format_Grayscale8);
    // The box starts inside out, so the first black dot sets all four sides. With no black dot,
    // right stays -1, which is how the return line knows the image is blank.
    int left = gray.width(), top = gray.height(), right = -1, bottom = -1;
    for (int y = 0; y < gray.height(); ++y) {
        const uchar *line = gray.constScanLine(y);
        for (int x = 0; x < gray.width(); ++x)
            if (line[x] < 128) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    }
    // A QRect made from two corners includes both: black dots from x 50 to 149 give a width of
    // 100.
    return right < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
}

// The area has to lie inside the image, since pixel() is only valid there. bottom() and right()
// are the last row and column of the area, hence the <= in both loops.
int countWhite(const QImage &image, const QRect &area)
{
    const QImage gray = image.convertToFormat(QImage::Format_Grayscale8);
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            n += !black(gray, x, y);
    return n;
}

// "@N" is N dots per millimetre times N, "@m" the module width: one layout
// written for any resolution, as the station's 300 and 600 dpi layouts are.
QByteArray atDotsPerMm(const QString &layout, int perMm)
{
    QString out = layout;
    // The module width goes with the resolution: 8, 12 and 24 dots per millimetre give modules of
    // 2, 3 and 6 dots.
    out.replace(QStringLiteral("@m"), QString::number(perMm / 4));
    static const QRegularExpression mm(QStringLiteral("@(\\d+)"));
    QRegularExpressionMatch m;
    // Each replacement can change the length of the text, so the search starts afresh instead of
    // reusing old offsets. It ends because a replaced number has no "@" left. At 12 dots per
    // millimetre "^FO@10,@5" becomes "^FO120,60".
    while ((m = mm.match(out)).hasMatch())
        out.replace(m.capturedStart(), m.capturedLength(), QString::number(m.captured(1).toInt() * perMm));
    return out.toUtf8();
}

} // namespace

// Most tests call renderZpl() directly and measure the images and messages it returns. The
// program... tests run the built zpl-preview executable instead, and check its exit code, its
// stderr and the PNG files it leaves. A slot whose name ends in _data supplies the rows for the
// slot of the same name without the ending.
class TestZplPreview : public QObject {
    Q_OBJECT

private slots:
    void barcodesDecode_data();
    void barcodesDecode();
    void placement_data();
    void placement();
    void reverseField();
    void sameAtEveryDpi_data();
    void sameAtEveryDpi();
    void reported_data();
    void reported();
    void programWritesAndReports();
    void programStoredGraphics();
    void programRefuses_data();
    void programRefuses();
};

void TestZplPreview::barcodesDecode_data()
{
    QTest::addColumn<QByteArray>("zpl");
    QTest::addColumn<int>("dpi");
    QTest::addColumn<QByteArray>("content");

    // The demo day's labels, as the printer port received them.
    QTest::newRow("demo label 1, Code 128") << fixture("demo-01.zpl") << 203 << QByteArray("0004");
    QTest::newRow("demo label 20, Code 128") << fixture("demo-20.zpl") << 203 << QByteArray("0023");
    QTest::newRow("layout 1 at 300 dpi") << fixture("layout1-300dpi.zpl") << 300 << QByteArray("0023");
    QTest::newRow("layout 1 at 600 dpi") << fixture("layout1-600dpi.zpl") << 600 << QByteArray("0023");
    // The other kinds a layout may ask for.
    QTest::newRow("Code 128, letters, below text")
        << QByteArray("^XA^PW600^LL300^FO40,40^BY2^BCN,100,Y,N,N^FDRASTRO-128 x^FS^XZ") << 203
        << QByteArray("RASTRO-128 x");
    // The height is left out of ^BC, so the bars must take the 90 dots given by ^BY. ^FT sets the
    // bottom of the bars at y 200, not their top.
    QTest::newRow("Code 128 at a baseline, ^BY height")
        << QByteArray("^XA^PW600^LL300^BY2,3,90^FT40,200^BCN,,N^FD12345678^FS^XZ") << 203 << QByteArray("12345678");
    // An escape takes exactly two hex digits, in either case: _2D is "-" and the B after it is
    // data again, then _5f is "_".
    QTest::newRow("Code 128, ^FH hex escape")
        << QByteArray("^XA^PW600^LL300^FO40,40^BY2^BCN,100,N^FH^FDA_2DB_5fC^FS^XZ") << 203 << QByteArray("A-B_C");
    // The page is 300 wide and 600 high here because the turned symbol runs down the label.
    QTest::newRow("Code 128 turned 90 degrees")
        << QByteArray("^XA^PW300^LL600^FO40,40^BY2^BCR,100,Y,N,N^FD0023^FS^XZ") << 203 << QByteArray("0023");
    QTest::newRow("Code 128 upside down")
        << QByteArray("^XA^PW600^LL300^FO40,40^BY2^BCI,100,Y,N,N^FD0023^FS^XZ") << 203 << QByteArray("0023");
    QTest::newRow("Code 39") << QByteArray("^XA^PW800^LL300^FO40,40^BY2^B3N,N,100,Y,N^FDRASTRO 39^FS^XZ") << 203
                             << QByteArray("RASTRO 39");
    // Twelve digits are given and thirteen come back. The digits in odd places add up to 20 and
    // those in even places to 23, which counts three times: 20 + 69 = 89, so the check digit is 1.
    QTest::newRow("EAN-13, check digit added")
        << QByteArray("^XA^PW600^LL300^FO60,40^BY3^BEN,120,Y,N^FD400638133393^FS^XZ") << 203
        << QByteArray("4006381333931");
}

void TestZplPreview::barcodesDecode()
{
    QFETCH(QByteArray, zpl);
    QFETCH(int, dpi);
    QFETCH(QByteArray, content);

    const ZplPreview preview = renderZpl(zpl, dpi);
    // This also guards the labels[0] below, which needs at least one label.
    QCOMPARE(preview.labels.size(), 1);
    QTemporaryDir dir;
    const QString png = dir.filePath(QStringLiteral("label.png"));
    QVERIFY(preview.labels[0].save(png, "PNG"));

    QProcess zbar;
    // --raw leaves out the symbology name before the data and -q the closing statistics, so the
    // output can be compared with the field's content as it is.
    zbar.start(QStringLiteral("zbarimg"), {QStringLiteral("--raw"), QStringLiteral("-q"), png});
    QVERIFY2(zbar.waitForStarted(), "zbarimg (Debian's zbar-tools, see scripts/setup) did not start");
    QVERIFY(zbar.waitForFinished(60000));
    // zbarimg exits with a non-zero code when it finds no symbol, so an unreadable barcode already
    // fails here.
    QCOMPARE(zbar.exitCode(), 0);
    // One symbol, and nothing but the field's data in it.
    QCOMPARE(zbar.readAllStandardOutput().trimmed(), content);
}

// Text rows allow two dots of slack around the cells. HELLO in cells of 40 x 40 may use x 98 to
// 301 and y 48 to 91, which is 5 * 40 + 4 by 44. atLeast keeps a blank or tiny drawing from
// passing, and where it equals the size of within, the box must match to the dot.
void TestZplPreview::placement_data()
{
    QTest::addColumn<QByteArray>("fields");
    QTest::addColumn<QRect>("within");     // no black dot outside
    QTest::addColumn<QSize>("atLeast");    // the black box is at least this big
    QTest::addColumn<QPoint>("whiteDot");  // a dot left white ((-1,-1): none)

    const QPoint none(-1, -1);
    // Text: the cell runs from the origin down the font's height; glyphs
    // stay inside it, filling much of it (capitals, no descenders).
    QTest::newRow("^FO text, height and width")
        << QByteArray("^FO100,50^A0N,40,40^FDHELLO^FS") << QRect(98, 48, 5 * 40 + 4, 44) << QSize(100, 22) << none;
    // The allowed box is 84 dots wide, less than the 100 that the row before demands at least, so
    // this fails if the width in ^A0 is ignored.
    QTest::newRow("^A0 width narrows the text")
        << QByteArray("^FO100,50^A0N,40,16^FDHELLO^FS") << QRect(98, 48, 5 * 16 + 4, 44) << QSize(40, 22) << none;
    // The cell's 40 dots now lie above y 150: the box runs from y 110 to 151.
    QTest::newRow("^FT puts the baseline at the origin")
        << QByteArray("^FT100,150^A0N,40,40^FDHELLO^FS") << QRect(98, 150 - 40, 5 * 40 + 4, 42) << QSize(100, 22)
        << none;
    // Turned fields: the turned cell's top left at the origin.
    QTest::newRow("^A0R text turned 90 degrees")
        << QByteArray("^FO100,50^A0R,40,40^FDHELLO^FS") << QRect(98, 48, 44, 5 * 40 + 4) << QSize(22, 100) << none;
    // The bounds equal those of the R row, as a turn of 90 or 270 degrees swaps the cell's sides
    // alike.
    QTest::newRow("^A0B text turned 270 degrees")
        << QByteArray("^FO100,50^A0B,40,40^FDHELLO^FS") << QRect(98, 48, 44, 5 * 40 + 4) << QSize(22, 100) << none;
    QTest::newRow("^A0I text upside down")
        << QByteArray("^FO100,50^A0I,40,40^FDHELLO^FS") << QRect(98, 48, 5 * 40 + 4, 44) << QSize(100, 22) << none;
    // The bars take 100 dots across and the text line gets the rest. Asking for at least 110 makes
    // sure that the text is there as well.
    QTest::newRow("^BCR bars turned, text beside them")
        << QByteArray("^FO100,50^BY2^BCR,100,Y,N,N^FD0023^FS") << QRect(100, 50, 100 + 2 + 18 + 2, 200)
        << QSize(100 + 10, 80) << none;
    // There is no ^A in this field, so both the height of 60 and the font must come from ^CF.
    QTest::newRow("^CF sets the font of fields without ^A")
        << QByteArray("^CF0,60^FO100,50^FDHI^FS") << QRect(98, 48, 2 * 60 + 4, 64) << QSize(40, 35) << none;
    // The block runs from x 100 to 500, so its middle is x 300 and the text may reach 45 dots to
    // either side.
    QTest::newRow("^FB centres in its width")
        << QByteArray("^FO100,50^FB400,1,0,C^A0N,40,40^FDHI^FS") << QRect(300 - 45, 48, 90, 44) << QSize(20, 22)
        << none;
    // The right edge of the block is 100 + 400 = 500; the text must lie within the last 90 dots
    // before it, with two dots of slack after.
    QTest::newRow("^FB right-justifies")
        << QByteArray("^FO100,50^FB400,1,0,R^A0N,40,40^FDHI^FS") << QRect(500 - 90, 48, 92, 44) << QSize(20, 22)
        << none;
    // Two lines of 40 dots 10 apart: the second one's capitals end past 50 + 22.
    QTest::newRow("^FB wraps words onto its lines")
        << QByteArray("^FO100,50^FB220,3,10,L^A0N,40,40^FDONE TWO SIX TEN^FS") << QRect(98, 48, 224, 2 * 50 + 4)
        << QSize(100, 50 + 22) << none;
    // A block 100 dots wide needs more than its two lines for these words. The allowed height of 2
    // * 40 + 4 shows that the surplus does not run on below the second line.
    QTest::newRow("^FB lines past the last print over it")
        << QByteArray("^FO100,50^FB100,2,0,L^A0N,40,40^FDONE TWO SIX TEN^FS") << QRect(98, 48, 104, 2 * 40 + 4)
        << QSize(50, 40 + 22) << none;
    // The field data holds \& , the line break of ^FB. The two letters would fit on one line of
    // 500 dots, so only the break can bring the height past 62.
    QTest::newRow("^FB line break") << QByteArray("^FO100,50^FB500,2,0,L^A0N,40,40^FDA\\&B^FS")
                                    << QRect(98, 48, 60, 2 * 40 + 4) << QSize(20, 40 + 22) << none;
    // The white dot is the middle of the box, which must stay empty with a border of 4 dots.
    QTest::newRow("^GB outline, exact dots")
        << QByteArray("^FO50,60^GB100,80,4^FS") << QRect(50, 60, 100, 80) << QSize(100, 80) << QPoint(100, 100);
    QTest::newRow("^GB filled when thickness reaches the smaller side")
        << QByteArray("^FO50,60^GB100,20,20^FS") << QRect(50, 60, 100, 20) << QSize(100, 20) << none;
    // With a height of 0 the thickness takes its place, giving a bar 3 dots high.
    QTest::newRow("^GB line (no height)") << QByteArray("^FO50,60^GB300,0,3^FS") << QRect(50, 60, 300, 3)
                                          << QSize(300, 3) << none;
    // The offsets add up: 20 + 10 = 30 across and 30 + 10 = 40 down.
    QTest::newRow("^LH moves every origin") << QByteArray("^LH20,30^FO10,10^GB50,50,50^FS")
                                            << QRect(30, 40, 50, 50) << QSize(50, 50) << none;
    // One byte per row makes a frame of 8 x 8 dots, magnified to 24 x 24. The white dot lies 12
    // dots in, which is dot 4 of the stored graphic, inside the frame. The row brings its own ^XA
    // because ~DG stands before the label.
    QTest::newRow("~DG graphic, ^XG magnified")
        << QByteArray("~DGR:FRAME.GRF,8,1,FF818181818181FF\n^XA^PW400^LL300^FO40,40^XGR:FRAME.GRF,3,3^FS^XZ")
        << QRect(40, 40, 24, 24) << QSize(24, 24) << QPoint(52, 52);
    // Each ":" repeats the row above: FF, 81, five more rows of 81 and FF make the eight rows.
    QTest::newRow("^GF hex with a repeated row")
        << QByteArray("^FO40,40^GFA,8,8,1,FF81:::::FF^FS") << QRect(40, 40, 8, 8) << QSize(8, 8) << QPoint(44, 44);
    // F0 sets the four high bits, so x 40 to 43 are black and x 44 is white. Bits read the other
    // way round would blacken 44 to 47.
    QTest::newRow("^GF bits run left to right")
        << QByteArray("^FO40,40^GFA,2,2,1,F0:^FS") << QRect(40, 40, 4, 2) << QSize(4, 2) << QPoint(44, 40);
    // A row has two bytes, or four hex digits. J means four times, so J0 leaves the first row
    // blank; "!" fills the second with ones, JF does the same for the third, and "," fills the
    // fourth with zeros. Black is therefore rows 41 and 42 only.
    QTest::newRow("^GF run-length letters and ',' '!'")
        << QByteArray("^FO40,40^GFA,12,12,2,J0!JF,^FS") << QRect(40, 41, 16, 2) << QSize(16, 2) << QPoint(41, 40);
}

void TestZplPreview::placement()
{
    QFETCH(QByteArray, fields);
    QFETCH(QRect, within);
    QFETCH(QSize, atLeast);
    QFETCH(QPoint, whiteDot);

    // Rows that hold a whole label are used as they stand; the others get a page of 812 x 609
    // dots. The size is given because falling back on the default one is itself a message.
    const QByteArray zpl = fields.contains("^XA") ? fields : "^XA^CI28^PW812^LL609" + fields + "^XZ";
    const ZplPreview preview = renderZpl(zpl);
    QCOMPARE(preview.labels.size(), 1);
    // A field that was skipped would otherwise show only as a puzzling box further down.
    QVERIFY2(preview.messages.isEmpty(), qPrintable(preview.messages.join(QLatin1Char('\n'))));
    const QImage &label = preview.labels[0];
    QCOMPARE(label.format(), QImage::Format_Mono);
    const QRect box = blackBox(label);
    // QRect::contains() is false for a null rectangle, so a label without black dots fails here as
    // well.
    QVERIFY2(within.contains(box), qPrintable(QStringLiteral("black dots at %1,%2 %3x%4")
                                                  .arg(box.x())
                                                  .arg(box.y())
                                                  .arg(box.width())
                                                  .arg(box.height())));
    QVERIFY2(box.width() >= atLeast.width() && box.height() >= atLeast.height(),
             qPrintable(QStringLiteral("black box only %1x%2").arg(box.width()).arg(box.height())));
    if (whiteDot != QPoint(-1, -1))
        QVERIFY(!black(label.convertToFormat(QImage::Format_Grayscale8), whiteDot.x(), whiteDot.y()));
}

void TestZplPreview::reverseField()
{
    // Text reversed over a filled box comes out white inside it; the same
    // text not reversed leaves the box wholly black.
    const QByteArray box = "^XA^PW812^LL609^FO50,50^GB300,80,80^FS^FO60,60^A0N,60,60";
    // The text starts at 60,60 and is 60 dots high, so it ends at y 119, inside the box that
    // reaches y 129.
    const QRect inside(50, 50, 300, 80);
    const ZplPreview reversed = renderZpl(box + "^FR^FDXX^FS^XZ");
    const ZplPreview plain = renderZpl(box + "^FDXX^FS^XZ");
    // The outer bounds are the same with or without ^FR as long as the text stays in the box, so
    // the count of white dots is what tells the two apart.
    QCOMPARE(blackBox(reversed.labels.at(0)), inside);
    QVERIFY(countWhite(reversed.labels.at(0), inside) > 200);
    QCOMPARE(countWhite(plain.labels.at(0), inside), 0);
}

// Lengths carry the "@" and counts, such as the 2 lines of ^FB, do not. At 600 dpi the barcode row
// becomes ^FO120,840^BY6, from 5 * 24, 35 * 24 and 24 / 4.
void TestZplPreview::sameAtEveryDpi_data()
{
    QTest::addColumn<QString>("layout");
    QTest::newRow("text") << QStringLiteral("^FO@10,@5^A0N,@6,@6^FDSEQ 23^FS");
    QTest::newRow("narrow text") << QStringLiteral("^FO@10,@5^A0N,@6,@3^FDBrinco: 0105520061600028^FS");
    QTest::newRow("box") << QStringLiteral("^FO@10,@20^GB@40,@10,@1^FS");
    QTest::newRow("barcode with its text") << QStringLiteral("^FO@5,@35^BY@m^BCN,@15,Y,N,N^FD0023^FS");
    QTest::newRow("centred block") << QStringLiteral("^FO@5,@5^FB@60,2,0,C^A0N,@5,@5^FDNAO EXPORTAVEL\\&MI^FS");
}

void TestZplPreview::sameAtEveryDpi()
{
    QFETCH(QString, layout);

    const QString label = QStringLiteral("^XA^CI28^PW@100^LL@75") + layout + QStringLiteral("^XZ");
    // The 203 dpi picture, at 8 dots per millimetre, is the measure for the other two.
    const ZplPreview at203 = renderZpl(atDotsPerMm(label, 8), 203);
    QCOMPARE(at203.labels.size(), 1);
    QCOMPARE(at203.labels[0].size(), QSize(800, 600));
    const QRect base = blackBox(at203.labels[0]);
    // Two blank pictures would agree at every resolution, so the base must show something.
    QVERIFY(!base.isNull());
    for (const int dpi : {300, 600}) {
        const int perMm = dpi == 300 ? 12 : 24;
        // The ratio is 1.5 for 300 dpi and 3 for 600 dpi.
        const double ratio = perMm / 8.0;
        const ZplPreview preview = renderZpl(atDotsPerMm(label, perMm), dpi);
        QCOMPARE(preview.labels.size(), 1);
        QCOMPARE(preview.labels[0].size(), QSize(100 * perMm, 75 * perMm));
        // QImage keeps its resolution in dots per metre: 300 dpi is 11811 after rounding.
        QCOMPARE(preview.labels[0].dotsPerMeterX(), qRound(dpi / 0.0254));
        const QRect box = blackBox(preview.labels[0]);
        // Glyphs are rounded to whole dots at each size: 4 % or two dots
        // of the lower resolution.
        const auto near = [&](int scaled, int wanted, int extent) {
            // At 600 dpi two dots of the base are 6 dots. An extent of 100 gives 4 by the
            // percentage, so 6 applies; an extent of 200 gives 8, which then applies.
            return std::abs(scaled - wanted) <= std::max(2 * ratio, 0.04 * extent);
        };
        const QString what = QStringLiteral("%1 dpi: %2,%3 %4x%5 against %6,%7 %8x%9 scaled %10")
                                 .arg(dpi)
                                 .arg(box.x())
                                 .arg(box.y())
                                 .arg(box.width())
                                 .arg(box.height())
                                 .arg(base.x())
                                 .arg(base.y())
                                 .arg(base.width())
                                 .arg(base.height())
                                 .arg(ratio);
        const int w = qRound(base.width() * ratio), h = qRound(base.height() * ratio);
        // The slack for the position also comes from the size of the scaled box, not from how far
        // it lies from the page's edge.
        QVERIFY2(near(box.x(), qRound(base.x() * ratio), w) && near(box.y(), qRound(base.y() * ratio), h)
                     && near(box.width(), w, w) && near(box.height(), h, h),
                 qPrintable(what));
    }
}

// Byte positions count from the start of the whole input, not of the label. In the first row label
// 1 and its newline take 26 bytes and ^XYZ follows 15 bytes into label 2, hence 41. Messages are
// given only as far as the test needs their beginning.
void TestZplPreview::reported_data()
{
    QTest::addColumn<QByteArray>("zpl");
    QTest::addColumn<int>("labels");
    QTest::addColumn<QString>("message");

    QTest::newRow("unknown command, its label and byte")
        << QByteArray("^XA^PW100^LL100^FDa^FS^XZ\n^XA^PW100^LL100^XYZ,1^FO1,1^GB5,5,5^FS^XZ") << 2
        << QStringLiteral("label 2, byte 41: ^XYZ,1 not drawn");
    QTest::newRow("graphic not stored")
        << fixture("demo-01.zpl") << 1 << QStringLiteral("label 1, byte 117: ^XGR:LOGO.GRF,1,1 not drawn");
    QTest::newRow("rotated text at a baseline") << QByteArray("^XA^PW100^LL100^FT1,50^A0R,20,20^FDa^FS^XZ") << 1
                                                << QStringLiteral("label 1, byte 22: ^A rotation R not drawn with ^FT");
    QTest::newRow("compressed graphic form")
        << QByteArray("^XA^PW100^LL100^FO1,1^GFA,8,8,1,:Z64:abc^FS^XZ") << 1
        << QStringLiteral("label 1, byte 21: ^GFA,8,8,1,:Z64:abc not drawn (only the ASCII hex form");
    QTest::newRow("outside a label") << QByteArray("^FO1,1^XA^PW100^LL100^XZ") << 1
                                     << QStringLiteral("before label 1, byte 0: ^FO1,1 not drawn (outside");
    // The input is 32 bytes long, so the position is its end. The unfinished label still counts as
    // one.
    QTest::newRow("no ^XZ") << QByteArray("^XA^PW100^LL100^FO1,1^GB5,5,5^FS") << 1
                            << QStringLiteral("label 1, byte 32: no ^XZ");
    // At 203 dpi the default page is 4 x 6 inches: 4 * 203 = 812 and 6 * 203 = 1218.
    QTest::newRow("no page size, default said") << QByteArray("^XA^FO1,1^GB5,5,5^FS^XZ") << 1
                                                << QStringLiteral("label 1: no ^PW or ^LL; page of 812 x 1218 dots");
    QTest::newRow("data a barcode cannot hold")
        << QByteArray("^XA^PW300^LL100^FO1,1^BEN,50^FDABC^FS^XZ") << 1 << QStringLiteral("label 1, byte 21: ^BE not drawn");
}

void TestZplPreview::reported()
{
    QFETCH(QByteArray, zpl);
    QFETCH(int, labels);
    QFETCH(QString, message);

    const ZplPreview preview = renderZpl(zpl);
    QCOMPARE(preview.labels.size(), labels);
    // Other messages may come along with the expected one, so it is looked for anywhere in the
    // list; a failure prints them all.
    const bool found = std::any_of(preview.messages.cbegin(), preview.messages.cend(),
                                   [&](const QString &m) { return m.startsWith(message); });
    QVERIFY2(found, qPrintable(preview.messages.join(QLatin1Char('\n'))));
}

void TestZplPreview::programWritesAndReports()
{
    // Two demo labels and one with a command the tool does not know: three
    // PNGs, the command on stderr, a zero exit.
    QTemporaryDir dir;
    // The unknown command comes after a finished box, which must be drawn all the same.
    const QByteArray extra = "^XA^PW200^LL100^FO10,10^GB50,50,50^FS^QQ9^XZ\n";
    const QByteArray demo = fixture("demo-01.zpl") + fixture("demo-20.zpl");
    QFile file(dir.filePath(QStringLiteral("labels.zpl")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(demo + extra);
    // Closing writes out what is still buffered before the tool opens the file.
    file.close();

    QProcess tool;
    // The png folder does not exist yet, so the tool has to create it.
    tool.start(QStringLiteral(ZPL_PREVIEW), {file.fileName(), dir.filePath(QStringLiteral("png")), QStringLiteral("--dpi"),
                                             QStringLiteral("203")});
    QVERIFY(tool.waitForFinished(60000));
    const QString err = QString::fromUtf8(tool.readAllStandardError());
    QCOMPARE(tool.exitCode(), 0);
    // The position counts through all three labels: the size of both demo files plus the offset of
    // ^QQ in the last one.
    const qsizetype at = demo.size() + extra.indexOf("^QQ");
    QVERIFY2(err.contains(QStringLiteral("label 3, byte %1: ^QQ9 not drawn").arg(at)), qPrintable(err));
    const qsizetype logo = fixture("demo-01.zpl").size() + fixture("demo-20.zpl").indexOf("^XGR:SIF");
    QVERIFY2(err.contains(QStringLiteral("label 2, byte %1: ^XGR:SIF.GRF,2,2 not drawn").arg(logo)), qPrintable(err));
    const QDir out(dir.filePath(QStringLiteral("png")));
    QCOMPARE(out.entryList(QDir::Files), QStringList({"01.png", "02.png", "03.png"}));
    const QImage third(out.filePath(QStringLiteral("03.png")));
    QCOMPARE(third.size(), QSize(200, 100));
    QCOMPARE(blackBox(third), QRect(10, 10, 50, 50));
}

void TestZplPreview::programStoredGraphics()
{
    // The demo label's logo and stamp come from the printer's stored
    // graphics: given them, nothing is left out and both are drawn, the
    // stamp at twice its size.
    QTemporaryDir dir;
    QFile graphics(dir.filePath(QStringLiteral("stored.grf")));
    QVERIFY(graphics.open(QIODevice::WriteOnly));
    // The header gives total bytes and bytes per row. LOGO has 32 / 4 = 8 rows of 32 dots and SIF
    // 16 / 2 = 8 rows of 16 dots, the sizes checked at the end.
    graphics.write("~DGR:LOGO.GRF,32,4,FFFFFFFF80000001BFFFFFFDA0000005A7FFFFE5A4000025A5FFFFA5FFFFFFFF\n"
                   "~DGR:SIF.GRF,16,2,FFFF8001BFFDA005A5A5A005BFFDFFFF\n");
    graphics.close();
    QProcess tool;
    tool.start(QStringLiteral(ZPL_PREVIEW), {QStringLiteral(FIXTURES "/demo-01.zpl"), dir.filePath(QStringLiteral("png")),
                                             QStringLiteral("--graphics"), graphics.fileName()});
    QVERIFY(tool.waitForFinished(60000));
    const QString err = QString::fromUtf8(tool.readAllStandardError());
    QCOMPARE(tool.exitCode(), 0);
    QVERIFY2(!err.contains(QStringLiteral("not drawn")), qPrintable(err));
    const QImage label(dir.filePath(QStringLiteral("png/01.png")));
    // Cutting out a region keeps the rest of the label out of the box, and moves the origin: x 600
    // becomes 40.
    QCOMPARE(blackBox(label.copy(560, 0, 252, 80)), QRect(600 - 560, 20, 32, 8));   // ^FO600,20, 32 x 8
    // Likewise 620 - 580 = 40 and 470 - 440 = 30.
    QCOMPARE(blackBox(label.copy(580, 440, 232, 169)), QRect(40, 30, 32, 16));      // ^FO620,470, 16 x 8 twice
}

void TestZplPreview::programRefuses_data()
{
    QTest::addColumn<QString>("name");      // in a fresh dir; "" is the dir itself
    QTest::addColumn<QByteArray>("content"); // written unless null
    QTest::addColumn<QStringList>("extra");
    QTest::addColumn<QString>("message");

    // A null QByteArray means that no file is written, so the path names nothing.
    QTest::newRow("missing file") << QStringLiteral("none.zpl") << QByteArray() << QStringList()
                                  << QStringLiteral("cannot read");
    QTest::newRow("a folder") << QString() << QByteArray() << QStringList() << QStringLiteral("cannot read");
    // The file has two newlines, so blank content counts as empty, not only a size of zero.
    QTest::newRow("empty file") << QStringLiteral("empty.zpl") << QByteArray("\n\n") << QStringList()
                                << QStringLiteral("is empty");
    QTest::newRow("no label") << QStringLiteral("text.zpl") << QByteArray("hello\n") << QStringList()
                              << QStringLiteral("no label (^XA ... ^XZ)");
    // The input itself is a complete label, which leaves the resolution as the reason to refuse.
    QTest::newRow("unknown dpi") << QStringLiteral("ok.zpl") << QByteArray("^XA^XZ")
                                 << QStringList({"--dpi", "250"}) << QStringLiteral("--dpi takes");
}

void TestZplPreview::programRefuses()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, content);
    QFETCH(QStringList, extra);
    QFETCH(QString, message);

    QTemporaryDir dir;
    const QString path = name.isEmpty() ? dir.path() : dir.filePath(name);
    // The test is for null, not for empty, so that a row could also ask for a file of no bytes.
    if (!content.isNull()) {
        // The file object ends with this block, which closes the file before the tool starts.
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    QProcess tool;
    tool.start(QStringLiteral(ZPL_PREVIEW), QStringList({path, dir.filePath(QStringLiteral("png"))}) + extra);
    QVERIFY(tool.waitForFinished(60000));
    QVERIFY(tool.exitCode() != 0);
    const QString err = QString::fromUtf8(tool.readAllStandardError());
    QVERIFY2(err.contains(message), qPrintable(err));
    // A refusal must not leave a first picture behind.
    QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("png/01.png"))));
}

QTEST_MAIN(TestZplPreview)
#include "tst_zpl_preview.moc"
