// HexParaTexto (a label's <<UNICODE column>>): any text decodes to the
// characters of its leading whole pairs of hex digits, and any UTF-16 text
// written as hex in either letter case comes back unchanged.

#include "data/RotinasComuns.h"
#include "fuzz/fuzz_support.h"

using namespace rastro;

namespace {

bool isHex(QChar c)
{
    return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

QString asHex(const QString &text, FuzzedDataProvider &in)
{
    QString hex;
    for (QChar c : text) {
        const char16_t u = c.unicode();
        const QString b = QStringLiteral("%1%2").arg(u & 0xFF, 2, 16, QLatin1Char('0')).arg(u >> 8, 2, 16, QLatin1Char('0'));
        hex += in.ConsumeBool() ? b.toUpper() : b;
    }
    return hex;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzedDataProvider in(data, size);

    // Decoding arbitrary text.
    const QString text = fuzz::consumeText(in, 512);
    const QString decoded = data::HexParaTexto(text);
    qsizetype pairs = 0;
    while (2 * pairs + 1 < text.size() && isHex(text.at(2 * pairs)) && isHex(text.at(2 * pairs + 1))) ++pairs;
    fuzz::require(decoded.size() == pairs / 2, "one character per two whole hex pairs", fuzz::shown(text));
    fuzz::require(asHex(decoded, in).compare(text.left(4 * decoded.size()), Qt::CaseInsensitive) == 0,
                  "the characters are the pairs read little-endian", fuzz::shown(text));

    // Encoding any text and reading it back.
    const QString original = fuzz::consumeText(in, 256);
    const QString hex = asHex(original, in);
    fuzz::require(data::HexParaTexto(hex) == original, "hex of a text reads back as the text", fuzz::shown(original));
    // Trailing noise after the pairs is ignored.
    fuzz::require(data::HexParaTexto(hex + fuzz::consumeText(in, 8).prepend(u'g')) == original,
                  "decoding stops at the first pair that is not hex", fuzz::shown(original));
    return 0;
}
