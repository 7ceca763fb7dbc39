#include "ecotrace/FMXUtils.h"

namespace rastro::ecotrace {

namespace {
int hexDigit(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9') return u - u'0';
    if (u >= u'A' && u <= u'F') return u - u'A' + 10;
    if (u >= u'a' && u <= u'f') return u - u'a' + 10;
    return -1;
}

[[noreturn]] void notHex(const QString &text)
{
    throw EConvertError(QStringLiteral("'%1' não é um valor hexadecimal válido").arg(text).toStdString());
}
} // namespace

// Pads a single digit with a zero, so "A" gives "41" and a tab gives "09".
QString TFMXUtils::StringToHex(const QString &S)
{
    QString out;
    for (QChar c : S) {
        const QString hex = QString::number(c.unicode(), 16).toUpper();
        if (hex.size() < 2) out += QLatin1Char('0');
        out += hex;
    }
    return out;
}

// Each pair is one character from 0 to 255, and a lone last digit is ignored. The first decoded
// character is dropped and at most 100 of the rest are returned: "004142" gives "AB".
QString TFMXUtils::HexToString(const QString &H)
{
    QString decoded;
    for (qsizetype i = 0; i + 1 < H.size(); i += 2) {
        const int hi = hexDigit(H.at(i));
        const int lo = hexDigit(H.at(i + 1));
        if (hi < 0 || lo < 0) notHex(H.mid(i, 2));
        decoded += QChar(char16_t(hi * 16 + lo));
    }
    return decoded.mid(1, 100);
}

QString TFMXUtils::ReplaceHexToString(const QString &H)
{
    QString out;
    out.reserve(H.size());
    qsizetype i = 0;
    while (i < H.size()) {
        const qsizetype at = H.indexOf(QLatin1String("\\u"), i);
        if (at < 0) {
            out += QStringView(H).mid(i);
            break;
        }
        out += QStringView(H).mid(i, at - i);
        const QString digits = H.mid(at + 2, 4);
        int code = 0;
        bool ok = digits.size() == 4;
        for (QChar c : digits) {
            const int d = hexDigit(c);
            if (d < 0) ok = false;
            code = code * 16 + (d < 0 ? 0 : d);
        }
        if (!ok) notHex(digits);
        // The code is one UTF-16 unit: the two halves of a pair of escapes
        // join again into their character.
        if (code < 0x20)
            out += QStringView(H).mid(at, 6);
        else
            out += QChar(char16_t(code));
        i = at + 6;
    }
    return out;
}

// Quotes inside a value go too, and commas stay.
QString TFMXUtils::ReplaceCommaText(const QString &ALista)
{
    QString out = ALista;
    out.remove(QLatin1Char('"'));
    return out;
}

QString TFMXUtils::RemoveAcento(const QString &AInputString)
{
    // Compatibility decomposition splits "á" into "a" and its accent (and
    // "ﬁ" into "fi"); the marks are then dropped.
    const QString decomposed = AInputString.normalized(QString::NormalizationForm_KD);
    QString out;
    out.reserve(decomposed.size());
    for (QChar c : decomposed) {
        if (c.category() == QChar::Mark_NonSpacing) continue;
        out += c.unicode() < 0x80 ? c : QLatin1Char('?');
    }
    return out;
}

} // namespace rastro::ecotrace
