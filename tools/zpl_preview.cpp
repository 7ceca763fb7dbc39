// ZPL labels to 1-bit pictures: a tokenizer, a field state that each ^FS
// turns into drawing steps, and a page painted at ^XZ (when ^PW/^LL are
// known wherever they stood in the label).

#include "tools/zpl_preview.h"

#include <QColor>
#include <QFont>
#include <QFontMetrics>
#include <QHash>
#include <QPainter>
#include <QRect>

#include <zint.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace rastro::tools {

namespace {

// Draws ZPL labels as 1-bit images and collects messages about what is left out or drawn
// differently. tokenize cuts the input into commands; Renderer::command handles stored graphics
// and label starts and hands the rest to labelCommand, which updates label and field state.
// endField turns a field into drawing closures, and finishLabel replays them in order on a page
// whose size is settled only then. renderZpl uses one Renderer for both inputs, the stored
// graphics first, so that ^XG in the labels can find them.
struct Token {
    qsizetype pos;     // byte of the ^ or ~
    char prefix;       // '^' or '~'
    QByteArray code;   // two letters; "A" for the font command
    QByteArray params; // CR and LF removed
};

// Bytes before the first command are skipped; after that, everything up to the next command
// belongs to the current one. "^FO20,30^FDA~B^FS" gives FO with "20,30", FD with "A~B" and FS with
// nothing.
std::vector<Token> tokenize(const QByteArray &data)
{
    std::vector<Token> tokens;
    const qsizetype n = data.size();
    qsizetype i = 0;
    while (i < n) {
        const char c = data[i];
        if (c != '^' && c != '~') {
            ++i;
            continue;
        }
        Token t{i, c, {}, {}};
        qsizetype j = i + 1;
        // The letter after ^A is the font's name, not part of the code: "^A0N,30" gives code "A"
        // and parameters "0N,30".
        if (c == '^' && j < n && (data[j] == 'A' || data[j] == 'a')) {
            t.code = "A";
            ++j;
        } else {
            // mid() stops at the end of the data, so a cut-off command yields a shorter code.
            // Advancing by the real size keeps j within the data.
            t.code = data.mid(j, 2).toUpper();
            j += t.code.size();
        }
        // Field data may hold a tilde; only a caret ends it.
        const bool fieldData = t.code == "FD" || t.code == "FV";
        qsizetype k = j;
        while (k < n && data[k] != '^' && (fieldData || data[k] != '~'))
            ++k;
        // Dropping line breaks lets graphic data wrapped over many lines read as one run.
        for (qsizetype m = j; m < k; ++m)
            if (data[m] != '\r' && data[m] != '\n')
                t.params.append(data[m]);
        tokens.push_back(std::move(t));
        i = k;
    }
    return tokens;
}

QList<QByteArray> split(const QByteArray &params)
{
    QList<QByteArray> parts = params.split(',');
    for (QByteArray &p : parts)
        p = p.trimmed();
    return parts;
}

// A missing, empty or non-numeric parameter gives no value, so callers apply their own default
// with value_or. In "30,,5" index 1 has none.
std::optional<int> intAt(const QList<QByteArray> &parts, qsizetype i)
{
    if (i >= parts.size() || parts[i].isEmpty())
        return std::nullopt;
    bool ok = false;
    const int v = parts[i].toInt(&ok);
    return ok ? std::optional<int>(v) : std::nullopt;
}

// Takes the first character of a parameter in upper case. The step through uchar keeps bytes above
// 0x7F from turning negative.
char charAt(const QList<QByteArray> &parts, qsizetype i, char fallback)
{
    return i < parts.size() && !parts[i].isEmpty() ? char(QChar::toUpper(uint(uchar(parts[i][0])))) : fallback;
}

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// Graphic data in ASCII hex, with the printer's run-length letters (G..Y
// and g..z repeat the next digit), ',' (rest of the row white), '!' (rest
// black) and ':' (the row again). Returns `total` bytes.
QByteArray decodeGraphicHex(const QByteArray &data, int bytesPerRow, int total)
{
    QByteArray out;
    const int rowNibbles = 2 * bytesPerRow;
    QByteArray row, previous;
    // Pads the row with white, or cuts it, to exactly bytesPerRow bytes, and keeps a copy in
    // previous for a later ':'.
    auto flush = [&] {
        row = row.leftJustified(rowNibbles, '0', true);
        out += QByteArray::fromHex(row);
        previous = row;
        row.clear();
    };
    // Repeat letters add up until a digit uses them: in "hKF", h adds 40 and K adds 5, so 45 F
    // digits follow.
    int repeat = 0;
    for (char c : data) {
        if (out.size() >= total)
            break;
        if (c >= 'G' && c <= 'Y') {
            repeat += c - 'G' + 1;
        } else if (c >= 'g' && c <= 'z') {
            repeat += (c - 'g' + 1) * 20;
        } else if (hexValue(c) >= 0) {
            // A digit without letters counts once. Flushing inside the loop lets a long run
            // continue into the next rows.
            for (int k = std::max(repeat, 1); k > 0; --k) {
                row.append(c);
                if (row.size() == rowNibbles)
                    flush();
            }
            repeat = 0;
        } else if (c == ',') {
            // On a row not yet begun, this gives a whole white row.
            flush();
        } else if (c == '!') {
            row = row.leftJustified(rowNibbles, 'F', true);
            flush();
        } else if (c == ':') {
            // With no row before it, the repeated row is white.
            row = previous.isEmpty() ? QByteArray(rowNibbles, '0') : previous;
            flush();
        }
    }
    if (!row.isEmpty())
        flush();
    // The result is cut or filled with white to exactly total bytes, so short data still gives a
    // picture of the announced size.
    out = out.left(total);
    if (out.size() < total)
        out.append(QByteArray(total - out.size(), '\0'));
    return out;
}

// Set bits black, clear ones transparent, so a graphic is stamped, not pasted.
QImage graphicImage(const QByteArray &bytes, int bytesPerRow)
{
    // A last row that is incomplete is dropped: 10 bytes at 4 a row make 2 rows.
    const int rows = bytesPerRow > 0 ? int(bytes.size() / bytesPerRow) : 0;
    QImage image(bytesPerRow * 8, rows, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    // The highest bit of a byte is its leftmost dot: x = 10 tests byte 1 of the row with mask
    // 0x20.
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < bytesPerRow * 8; ++x)
            if (uchar(bytes[y * bytesPerRow + x / 8]) & (0x80 >> (x % 8)))
                image.setPixel(x, y, qRgba(0, 0, 0, 255));
    return image;
}

// Storing and recalling both go through this key, so "r:logo" and "LOGO.GRF" name the same
// graphic. The drive letter is dropped, which means equal names on two drives share one entry.
QString graphicKey(QByteArray name)
{
    name = name.trimmed().toUpper();
    if (name.size() > 2 && name[1] == ':')
        name = name.mid(2);
    if (!name.contains('.'))
        name += ".GRF";
    return QString::fromLatin1(name);
}

// The scalable font at a dot height (the character cell) and width.
QFont scalableFont(int height, int width)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setStyleHint(QFont::SansSerif);
    font.setStyleStrategy(QFont::StyleStrategy(QFont::NoAntialias | QFont::NoSubpixelAntialias));
    font.setPixelSize(std::max(height, 1));
    const QFontMetrics fm(font);
    const int cell = fm.ascent() + fm.descent();
    // The font's ascent plus descent usually differs from its pixel size, so the size is scaled
    // once by the measured cell. For height 30 and a measured cell of 35 it becomes 900 / 35,
    // rounded to 26.
    if (cell > 0 && cell != height)
        font.setPixelSize(std::max(1, int(double(height) * height / cell + 0.5)));
    // Stretch is a percentage of the normal width: width 20 at height 40 gives 50. The clamp keeps
    // it in the range Qt accepts.
    if (width > 0 && height > 0)
        font.setStretch(std::clamp(int(100.0 * width / height + 0.5), 1, 4000));
    return font;
}

// `draw` lays a field out from (0,0), `size` dots unrotated; this turns it
// as the orientation says (R 90, I 180, B 270 degrees clockwise) with the
// turned field's top left at `at`, as ^FO places a rotated field.
std::function<void(QPainter &)> turned(char orientation, QPoint at, QSize size,
                                       std::function<void(QPainter &)> draw)
{
    // Captures copies, because the closure runs in finishLabel, when the field it came from has
    // been reset.
    return [=](QPainter &painter) {
        painter.save();
        switch (orientation) {
        case 'R':
            // Turning by 90 degrees sends the layout's height to the left of the pivot, so the
            // pivot moves right by that height. A 100 x 20 field at (50,60) pivots at (70,60) and
            // covers x 50 to 70 and y 60 to 160.
            painter.translate(at.x() + size.height(), at.y());
            painter.rotate(90);
            break;
        case 'I':
            painter.translate(at.x() + size.width(), at.y() + size.height());
            painter.rotate(180);
            break;
        case 'B':
            painter.translate(at.x(), at.y() + size.width());
            painter.rotate(270);
            break;
        default:
            painter.translate(at);
        }
        draw(painter);
        painter.restore();
    };
}

// The initial values serve as the label's default font until ^CF changes it.
struct FontChoice {
    char name = 'A';
    char orientation = 'N';
    int height = 9;
    int width = 5;
};

// One drawing of a finished field. It carries its own reverse flag because the field is reset
// before the page is painted.
struct Step {
    bool reverse = false;
    std::function<void(QPainter &)> draw;
};

// State lives at three levels: graphics_ and result last for the Renderer's life, the label
// members are reset at ^XA, and field_ is reset by endField. A new member has to join the matching
// reset, or it leaks into the next label or field.
class Renderer {
public:
    Renderer(int dpi) : dpi_(dpi) {}

    void run(const QByteArray &data, bool stored);
    ZplPreview result;

private:
    void command(const Token &t);
    void labelCommand(const Token &t);
    void endField();
    void finishLabel();
    void note(qsizetype pos, const QString &what);
    void notDrawn(const Token &t, const QString &why = {});
    QString fieldText(const QByteArray &raw) const;
    void textStep(const QString &text);
    void barcodeStep(const QByteArray &data);

    // Used for the fallback page size and the resolution written into the image. Coordinates are
    // already in dots and are not scaled by it.
    int dpi_;
    bool stored_ = false; // reading stored graphics: no labels expected
    QHash<QString, QImage> graphics_;

    // label
    bool inLabel_ = false;
    int labelNo_ = 0;
    // Kept as optional until the label ends, since ^PW and ^LL may come after the fields.
    std::optional<int> width_, length_;
    QPoint home_;
    FontChoice defaultFont_;
    bool utf8_ = false;
    int moduleWidth_ = 2;
    int barHeight_ = 10;
    std::vector<Step> steps_;
    qsizetype fontPos_ = 0; // the field's ^A, for what its rotation leaves out

    // field
    struct Field {
        QPoint origin;
        bool baseline = false; // ^FT
        std::optional<FontChoice> font;
        bool block = false;
        int blockWidth = 0, blockLines = 1, blockSpacing = 0;
        char justify = 'L';
        bool reverse = false;
        std::optional<char> hexIndicator;
        struct Barcode {
            QByteArray code;
            qsizetype pos;
            char orientation;
            int height;
            bool text, above, check;
        };
        // Set by the barcode command, but encoded at the end of the field, when the data is known.
        std::optional<Barcode> barcode;
        std::optional<QByteArray> data;
        // Boxes and graphics add their closures here as they are read; text or a barcode is added
        // when the field ends, so it paints over them.
        std::vector<std::function<void(QPainter &)>> draws;
    } field_;
};

// Says where a message belongs. Between two labels it names the one before, because labelNo_ keeps
// its value after ^XZ.
void Renderer::note(qsizetype pos, const QString &what)
{
    const QString where = stored_ ? QStringLiteral("stored graphics")
                          : inLabel_ || labelNo_ > 0 ? QStringLiteral("label %1").arg(labelNo_)
                                                     : QStringLiteral("before label 1");
    result.messages << QStringLiteral("%1, byte %2: %3").arg(where).arg(pos).arg(what);
}

void Renderer::notDrawn(const Token &t, const QString &why)
{
    // Cut to 20 bytes so that a graphic's data does not fill the message.
    const QByteArray shown = t.params.size() > 20 ? t.params.left(20) + "..." : t.params;
    note(t.pos, QStringLiteral("%1%2%3 not drawn%4")
                    .arg(QChar::fromLatin1(t.prefix), QString::fromLatin1(t.code), QString::fromLatin1(shown),
                         why.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(why)));
}

void Renderer::run(const QByteArray &data, bool stored)
{
    stored_ = stored;
    for (const Token &t : tokenize(data))
        command(t);
    if (inLabel_) {
        note(data.size(), QStringLiteral("no ^XZ; the label is drawn as far as the file goes"));
        finishLabel();
    }
    // Labels drawn while reading the stored graphics are thrown away and numbering starts again;
    // the graphics and the messages stay.
    if (stored_) {
        result.labels.clear();
        labelNo_ = 0;
    }
    stored_ = false;
}

void Renderer::command(const Token &t)
{
    const QList<QByteArray> p = split(t.params);
    // Tested before the label check, so a graphic can be stored inside or outside a label.
    if (t.prefix == '~' && t.code == "DG") {
        // ~DGd:name.GRF,total,bytesPerRow,data
        const QList<QByteArray> head = t.params.split(',');
        const auto total = intAt(p, 1), perRow = intAt(p, 2);
        if (head.size() < 4 || !total || !perRow || *perRow <= 0 || *total <= 0) {
            notDrawn(t, QStringLiteral("unreadable graphic"));
            return;
        }
        // A comma also ends a row within the data, so all parts from the fourth on are joined
        // again. "FF,AA" with 2 bytes a row and 4 in total decodes to FF 00 AA 00.
        const QByteArray hex = head.mid(3).join(',');
        graphics_.insert(graphicKey(p[0]), graphicImage(decodeGraphicHex(hex, *perRow, *total), *perRow));
        return;
    }
    if (t.prefix == '^' && t.code == "XA") {
        if (inLabel_) {
            note(t.pos, QStringLiteral("^XA inside a label: the label before it ends here"));
            finishLabel();
        }
        inLabel_ = true;
        ++labelNo_;
        // Each label starts from the defaults; of what an earlier label set up, stored graphics
        // alone carry over.
        width_.reset();
        length_.reset();
        home_ = {};
        defaultFont_ = {};
        utf8_ = false;
        moduleWidth_ = 2;
        barHeight_ = 10;
        steps_.clear();
        field_ = {};
        return;
    }
    if (!inLabel_) {
        notDrawn(t, QStringLiteral("outside ^XA ... ^XZ"));
        return;
    }
    labelCommand(t);
}

void Renderer::labelCommand(const Token &t)
{
    const QList<QByteArray> p = split(t.params);
    const QByteArray &c = t.code;
    // Tested first, because the comparisons below look at the code without its prefix. ~DG has
    // already been taken by command.
    if (t.prefix == '~') {
        notDrawn(t);
    } else if (c == "XZ") {
        finishLabel();
    } else if (c == "PW") {
        width_ = intAt(p, 0);
    } else if (c == "LL") {
        length_ = intAt(p, 0);
    } else if (c == "LH") {
        home_ = QPoint(intAt(p, 0).value_or(0), intAt(p, 1).value_or(0));
    } else if (c == "CI") {
        const int set = intAt(p, 0).value_or(0);
        // Set 28 alone switches to UTF-8; the others are read as Latin-1, and sets above 13 other
        // than 27 also leave a message.
        utf8_ = set == 28;
        if (set > 13 && set != 27 && set != 28)
            notDrawn(t, QStringLiteral("character set not known; read as Latin-1"));
    } else if (c == "CF") {
        defaultFont_.name = charAt(p, 0, defaultFont_.name);
        // A height alone sets the width to the same value, so "^CF0,40" means 40 x 40. A width
        // alone keeps the height.
        if (auto h = intAt(p, 1)) {
            defaultFont_.height = *h;
            defaultFont_.width = intAt(p, 2).value_or(*h);
        } else if (auto w = intAt(p, 2)) {
            defaultFont_.width = *w;
        }
    } else if (c == "A") {
        // ^Afo,h,w: the font's name is the first character.
        FontChoice f = field_.font.value_or(defaultFont_);
        // What follows the font's name: "0R,30,20" leaves "R,30,20", read as orientation R, height
        // 30 and width 20.
        const QByteArray rest = t.params.mid(1);
        const QList<QByteArray> q = split(rest);
        f.name = t.params.isEmpty() ? '0' : char(QChar::toUpper(uint(uchar(t.params[0]))));
        f.orientation = charAt(q, 0, 'N');
        if (auto h = intAt(q, 1)) {
            f.height = *h;
            f.width = intAt(q, 2).value_or(*h);
        } else if (auto w = intAt(q, 2)) {
            f.width = *w;
        }
        fontPos_ = t.pos;
        if (f.name != '0')
            note(t.pos, QStringLiteral("^A%1 drawn with the scalable font").arg(QChar::fromLatin1(f.name)));
        field_.font = f;
    } else if (c == "FO" || c == "FT") {
        // The label home is added as the origin is read, so ^LH affects the fields after it and
        // not those before.
        field_.origin = QPoint(intAt(p, 0).value_or(0), intAt(p, 1).value_or(0)) + home_;
        field_.baseline = c == "FT";
    } else if (c == "FD" || c == "FV") {
        // The data is only stored here, since commands that shape it, such as ^A, ^FB or ^FH, may
        // still follow before ^FS.
        field_.data = t.params;
    } else if (c == "FS") {
        endField();
    } else if (c == "FB") {
        field_.block = true;
        field_.blockWidth = intAt(p, 0).value_or(0);
        // At least 1, because textStep uses the line count minus one as the last row.
        field_.blockLines = std::max(1, intAt(p, 1).value_or(1));
        field_.blockSpacing = intAt(p, 2).value_or(0);
        field_.justify = charAt(p, 3, 'L');
    } else if (c == "FR") {
        field_.reverse = true;
    } else if (c == "FH") {
        field_.hexIndicator = t.params.isEmpty() ? '_' : t.params[0];
    } else if (c == "BY") {
        // Parameters left out keep their current values. A module is at least one dot wide.
        moduleWidth_ = std::max(1, intAt(p, 0).value_or(moduleWidth_));
        barHeight_ = intAt(p, 2).value_or(barHeight_);
        if (p.size() > 1 && !p[1].isEmpty() && p[1].toDouble() != 3.0)
            note(t.pos, QStringLiteral("^BY wide-to-narrow ratio not drawn; Code 39 keeps the library's"));
    } else if (c == "BC" || c == "B3" || c == "BE") {
        Field::Barcode b{c, t.pos, charAt(p, 0, 'N'), barHeight_, true, false, false};
        // ^BCo,h,f,g,e,m  ^B3o,e,h,f,g  ^BEo,h,f,g
        const int h = c == "B3" ? 2 : 1;
        // h is the index of the height. ^B3 has its check digit parameter before it, so height,
        // text and text-above are at 2, 3 and 4 there, and at 1, 2 and 3 for the other two.
        b.height = intAt(p, h).value_or(barHeight_);
        b.text = charAt(p, h + 1, 'Y') == 'Y';
        b.above = charAt(p, h + 2, 'N') == 'Y';
        b.check = c == "B3" && charAt(p, 1, 'N') == 'Y';
        if (c == "BC" && charAt(p, 5, 'N') != 'N')
            notDrawn(t, QStringLiteral("mode other than N; the data is encoded as given"));
        field_.barcode = b;
    } else if (c == "GB") {
        // ^GBw,h,t,c,r: a box of edges t thick; filled once t reaches the smaller side.
        const int th = std::max(1, intAt(p, 2).value_or(1));
        // Both sides are raised to the thickness, so "^GB200,0,4" becomes a solid line of 200 x 4
        // dots.
        const int w = std::max(th, intAt(p, 0).value_or(th));
        const int h = std::max(th, intAt(p, 1).value_or(th));
        const QColor color = charAt(p, 3, 'B') == 'W' ? Qt::white : Qt::black;
        if (intAt(p, 4).value_or(0) > 0)
            note(t.pos, QStringLiteral("^GB rounded corners drawn square"));
        // With ^FT the origin is the bottom left corner, so the box moves up by its height.
        const QPoint at = field_.baseline ? field_.origin - QPoint(0, h) : field_.origin;
        field_.draws.push_back([=](QPainter &painter) {
            const QRect box(at, QSize(w, h));
            if (th >= std::min(w, h)) {
                painter.fillRect(box, color);
                return;
            }
            painter.fillRect(QRect(box.left(), box.top(), w, th), color);
            painter.fillRect(QRect(box.left(), box.top() + h - th, w, th), color);
            painter.fillRect(QRect(box.left(), box.top(), th, h), color);
            painter.fillRect(QRect(box.left() + w - th, box.top(), th, h), color);
        });
    } else if (c == "XG") {
        // ^XGd:name.GRF,mx,my
        const QString key = graphicKey(p.value(0));
        // Commands run in input order, so a ~DG that comes after this ^XG is not found.
        if (!graphics_.contains(key)) {
            notDrawn(t, QStringLiteral("no ~DG stored %1").arg(key));
            return;
        }
        const QImage image = graphics_.value(key);
        const int mx = std::max(1, intAt(p, 1).value_or(1)), my = std::max(1, intAt(p, 2).value_or(1));
        const QSize size(image.width() * mx, image.height() * my);
        const QPoint at = field_.baseline ? field_.origin - QPoint(0, size.height()) : field_.origin;
        field_.draws.push_back([=](QPainter &painter) { painter.drawImage(QRect(at, size), image); });
    } else if (c == "GF") {
        // ^GFa,b,c,d,data: only ASCII hex (with its run-length letters).
        const QList<QByteArray> head = t.params.split(',');
        // The sizes come from the third and fourth parameters; the second is not read.
        const auto total = intAt(p, 2), perRow = intAt(p, 3);
        if (charAt(p, 0, 'A') != 'A' || head.size() < 5 || !total || !perRow || *perRow <= 0 || *total <= 0
            || head[4].startsWith(':')) {
            notDrawn(t, QStringLiteral("only the ASCII hex form is drawn"));
            return;
        }
        const QImage image = graphicImage(decodeGraphicHex(head.mid(4).join(','), *perRow, *total), *perRow);
        const QPoint at = field_.baseline ? field_.origin - QPoint(0, image.height()) : field_.origin;
        field_.draws.push_back([=](QPainter &painter) { painter.drawImage(at, image); });
    } else if (c == "FX" || c == "PQ" || c == "PR" || c == "MD" || c == "MM" || c == "MN" || c == "MT"
               || c == "JU" || c == "PO") {
        // Comments and printing controls: nothing on the paper to draw.
    } else {
        notDrawn(t);
    }
}

QString Renderer::fieldText(const QByteArray &raw) const
{
    QByteArray bytes;
    // Replaces the indicator and two hex digits by one byte: with '_', "A_42C" becomes "ABC". An
    // indicator not followed by two hex digits stays as text.
    if (field_.hexIndicator) {
        const char mark = *field_.hexIndicator;
        for (qsizetype i = 0; i < raw.size(); ++i) {
            if (raw[i] == mark && i + 2 < raw.size() && hexValue(raw[i + 1]) >= 0 && hexValue(raw[i + 2]) >= 0) {
                bytes.append(char(hexValue(raw[i + 1]) * 16 + hexValue(raw[i + 2])));
                i += 2;
            } else {
                bytes.append(raw[i]);
            }
        }
    } else {
        bytes = raw;
    }
    // Decoding comes after the replacement, so that escaped bytes can combine: under UTF-8,
    // "_C3_A3" becomes the single letter "ã".
    return utf8_ ? QString::fromUtf8(bytes) : QString::fromLatin1(bytes);
}

// Adds one closure in one of three layouts: rotated text, a plain line, or a wrapped block. Text
// is measured and wrapped here where needed, with the same font the closure later paints with.
void Renderer::textStep(const QString &text)
{
    const FontChoice chosen = field_.font.value_or(defaultFont_);
    const QFont font = scalableFont(chosen.height, chosen.width);
    const QFontMetrics fm(font);
    const QPoint at = field_.origin;
    const bool baseline = field_.baseline;
    const char orientation = chosen.orientation;
    if (orientation != 'N' && (baseline || field_.block))
        note(fontPos_, QStringLiteral("^A rotation %1 not drawn with %2; the text is drawn upright")
                           .arg(QChar::fromLatin1(orientation), baseline ? QStringLiteral("^FT") : QStringLiteral("^FB")));
    if (!field_.block && orientation != 'N' && !baseline) {
        // The size before turning; turned() uses it to find the pivot.
        const QSize size(fm.horizontalAdvance(text), chosen.height);
        field_.draws.push_back(turned(orientation, at, size, [=](QPainter &painter) {
            painter.setFont(font);
            painter.drawText(QPoint(0, fm.ascent()), text);
        }));
        return;
    }
    if (!field_.block) {
        field_.draws.push_back([=](QPainter &painter) {
            painter.setFont(font);
            painter.drawText(QPoint(at.x(), baseline ? at.y() : at.y() + fm.ascent()), text);
        });
        return;
    }
    // ^FB: words wrap at the width; "\&" breaks a line; lines past the last
    // one print over it, as on the printer.
    QStringList lines;
    // Fills lines greedily: at width 100, words of 60 and 50 dots go on two lines. Runs of spaces
    // count as one.
    for (const QString &paragraph : text.split(QStringLiteral("\\&"))) {
        QString line;
        for (const QString &word : paragraph.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            const QString longer = line.isEmpty() ? word : line + QLatin1Char(' ') + word;
            // A word wider than the block gets a line of its own and is not broken.
            if (!line.isEmpty() && fm.horizontalAdvance(longer) > field_.blockWidth) {
                lines << line;
                line = word;
            } else {
                line = longer;
            }
        }
        // Added even when empty, so two "\&" in a row leave a blank line.
        lines << line;
    }
    const int maxLines = field_.blockLines, width = field_.blockWidth, step = chosen.height + field_.blockSpacing;
    const char justify = field_.justify;
    // The position follows the allowed number of lines, not the actual one. With ^FT at y 200, 3
    // lines and a step of 30, the baselines are 140, 170 and 200, and a single line sits at 140.
    field_.draws.push_back([=](QPainter &painter) {
        painter.setFont(font);
        // ^FT puts the last line's baseline at the origin.
        const int firstBaseline = baseline ? at.y() - (maxLines - 1) * step : at.y() + fm.ascent();
        for (int i = 0; i < lines.size(); ++i) {
            // With 2 lines allowed and 4 to print, the rows are 0, 1, 1 and 1.
            const int row = std::min(i, maxLines - 1);
            const int advance = fm.horizontalAdvance(lines[i]);
            const int x = justify == 'C' ? at.x() + (width - advance) / 2
                          : justify == 'R' ? at.x() + width - advance
                                           : at.x();
            painter.drawText(QPoint(x, firstBaseline + row * step), lines[i]);
        }
    });
}

void Renderer::barcodeStep(const QByteArray &data)
{
    const Field::Barcode b = *field_.barcode;
    // The deleter frees the symbol on each way out, including the early return after an error.
    std::unique_ptr<zint_symbol, void (*)(zint_symbol *)> symbol(ZBarcode_Create(), ZBarcode_Delete);
    symbol->symbology = b.code == "BC" ? BARCODE_CODE128 : b.code == "B3" ? BARCODE_CODE39 : BARCODE_EANX;
    // The input mode has to match the encoding of the bytes built below: UTF-8 for one, Latin-1
    // for the other.
    symbol->input_mode = utf8_ ? UNICODE_MODE : DATA_MODE;
    if (b.check)
        symbol->option_2 = 1;
    const QByteArray bytes = utf8_ ? fieldText(data).toUtf8() : fieldText(data).toLatin1();
    const int error = ZBarcode_Encode(symbol.get(), reinterpret_cast<const unsigned char *>(bytes.constData()),
                                      int(bytes.size()));
    // Codes below ZINT_ERROR are warnings that still come with a symbol, so drawing goes on.
    if (error >= ZINT_ERROR) {
        note(b.pos, QStringLiteral("^%1 not drawn: %2 (data \"%3\")")
                        .arg(QString::fromLatin1(b.code), QString::fromLatin1(symbol->errtxt), fieldText(data)));
        return;
    }
    // The symbol's modules (row 0 holds the bars of these linear codes),
    // each ^BY dots wide.
    std::vector<bool> modules(size_t(symbol->width));
    // Modules are packed eight to a byte, lowest bit first: column 10 is bit 2 of byte 1. They are
    // copied out because the symbol is freed before the closure runs.
    for (int col = 0; col < symbol->width; ++col)
        modules[size_t(col)] = (symbol->encoded_data[0][col >> 3] >> (col & 7)) & 1;
    const QString readable = QString::fromUtf8(reinterpret_cast<const char *>(symbol->text));
    const int module = moduleWidth_;
    // The readable line grows with the bars: a module of 2 dots gives a height of 18, with 10 as
    // the least.
    const int textHeight = std::max(10, 9 * module);
    const QFont font = scalableFont(textHeight, textHeight);
    const QFontMetrics fm(font);
    // Laid out from (0,0): the text above or below the bars, as asked.
    const int textBand = b.text ? textHeight + 2 : 0;
    const int barsTop = b.text && b.above ? textBand : 0;
    const int barsWidth = symbol->width * module;
    auto draw = [=](QPainter &painter) {
        for (size_t col = 0; col < modules.size(); ++col)
            if (modules[col])
                painter.fillRect(QRect(int(col) * module, barsTop, module, b.height), Qt::black);
        if (!b.text)
            return;
        painter.setFont(font);
        // Centres the text on the bars; text wider than the bars starts to the left of them.
        const int x = (barsWidth - fm.horizontalAdvance(readable)) / 2;
        const int top = b.above ? 0 : b.height + 2;
        painter.drawText(QPoint(x, top + fm.ascent()), readable);
    };
    char orientation = b.orientation;
    if (orientation != 'N' && field_.baseline) {
        note(b.pos, QStringLiteral("^%1 rotation %2 not drawn with ^FT; the barcode is drawn upright")
                        .arg(QString::fromLatin1(b.code), QChar::fromLatin1(orientation)));
        orientation = 'N';
    }
    // ^FT puts the bottom of the bars at the origin.
    const QPoint at = field_.baseline ? field_.origin - QPoint(0, barsTop + b.height) : field_.origin;
    // The size includes the text band, so a rotated barcode turns together with its text. Bars 50
    // high with a module of 2 give 50 + 20 = 70 dots.
    field_.draws.push_back(turned(orientation, at, QSize(barsWidth, b.height + textBand), draw));
}

void Renderer::endField()
{
    // A field without data skips this and may still hold boxes or graphics, which are passed on
    // below.
    if (field_.data) {
        if (field_.barcode)
            barcodeStep(*field_.data);
        else
            textStep(fieldText(*field_.data));
    }
    for (auto &draw : field_.draws)
        steps_.push_back({field_.reverse, std::move(draw)});
    // ^CF and ^BY carry over; everything else is the field's own.
    field_ = {};
}

void Renderer::finishLabel()
{
    // Closes a field that had no ^FS, so its content is still drawn.
    if (field_.data || !field_.draws.empty())
        endField();
    int width = width_.value_or(0), length = length_.value_or(0);
    if (width <= 0 || length <= 0) {
        // Each missing side is filled in by itself: at 203 dpi the width becomes 812 dots and the
        // length 1218.
        if (width <= 0)
            width = 4 * dpi_;
        if (length <= 0)
            length = 6 * dpi_;
        note(0, QStringLiteral("no ^PW or ^LL; page of %1 x %2 dots (4 x 6 in at %3 dpi)")
                    .arg(width)
                    .arg(length)
                    .arg(dpi_));
        // note() writes a byte position, but this message is about the whole label, so the
        // position is taken out.
        result.messages.last().replace(QStringLiteral(", byte 0:"), QStringLiteral(":"));
    }
    QImage page(width, length, QImage::Format_RGB32);
    page.fill(Qt::white);
    // Input order matters: later steps cover earlier ones, and a reverse step inverts what has
    // been painted up to then.
    for (const Step &step : steps_) {
        if (!step.reverse) {
            QPainter painter(&page);
            painter.setPen(Qt::black);
            step.draw(painter);
            continue;
        }
        // A reverse field turns each dot it covers to the other colour.
        QImage layer(page.size(), QImage::Format_ARGB32_Premultiplied);
        layer.fill(Qt::transparent);
        {
            // The block ends this painter before the layer's pixels are read below.
            QPainter painter(&layer);
            painter.setPen(Qt::black);
            step.draw(painter);
        }
        for (int y = 0; y < page.height(); ++y) {
            const auto *src = reinterpret_cast<const QRgb *>(layer.constScanLine(y));
            auto *dst = reinterpret_cast<QRgb *>(page.scanLine(y));
            // Coverage alone decides, not colour: a layer dot at least half opaque flips the page,
            // black to white and the reverse, so a white box inverts too.
            for (int x = 0; x < page.width(); ++x)
                if (qAlpha(src[x]) >= 128)
                    dst[x] = qGray(dst[x]) < 128 ? qRgb(255, 255, 255) : qRgb(0, 0, 0);
        }
    }
    // Thresholding gives plain black or white per dot, with no dither pattern.
    QImage mono = page.convertToFormat(QImage::Format_Mono, Qt::ThresholdDither | Qt::MonoOnly);
    // Images store dots per metre: 203 dpi becomes 7992.
    const int perMetre = int(dpi_ / 0.0254 + 0.5);
    mono.setDotsPerMeterX(perMetre);
    mono.setDotsPerMeterY(perMetre);
    result.labels << mono;
    // Clearing inLabel_ makes commands before the next ^XA count as outside a label.
    steps_.clear();
    inLabel_ = false;
}

} // namespace

// Both inputs go through the same Renderer, so messages from the stored graphics come before those
// of the labels. The dpi sets no scale; it matters for the fallback page and the image's
// resolution.
ZplPreview renderZpl(const QByteArray &zpl, int dpi, const QByteArray &graphics)
{
    Renderer renderer(dpi);
    if (!graphics.isEmpty())
        renderer.run(graphics, true);
    renderer.run(zpl, false);
    return renderer.result;
}

} // namespace rastro::tools
