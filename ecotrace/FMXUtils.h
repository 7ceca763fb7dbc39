#pragma once
// String helpers of the EcoTrace client.

#include <QString>

#include <stdexcept>

namespace rastro::ecotrace {

// A text that does not convert to the number, date or code asked for.
class EConvertError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class TFMXUtils {
public:
    TFMXUtils() = delete;

    // Each character's code in capital hexadecimal, at least two digits.
    static QString StringToHex(const QString &S);
    // Pairs of hex digits as character codes (an odd last digit is ignored);
    // the first character decoded is dropped and at most 100 are kept, so
    // "00E9" gives "é". EConvertError on a pair that is not hexadecimal.
    static QString HexToString(const QString &H);
    // Replaces the writer's \uXXXX escapes by the characters they stand for,
    // so a body carries spaces and accented letters as themselves. Escapes of
    // control characters stay, as JSON requires them escaped. EConvertError
    // when "\u" is not followed by four hexadecimal digits.
    static QString ReplaceHexToString(const QString &H);
    // The text without its double quotes.
    static QString ReplaceCommaText(const QString &ALista);
    // Accented Latin letters without their accents; anything else outside
    // 7-bit ASCII becomes "?".
    static QString RemoveAcento(const QString &AInputString);
};

} // namespace rastro::ecotrace
