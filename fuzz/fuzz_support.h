#pragma once
// What every fuzz target shares: a failed property aborts with its reason
// (libFuzzer then keeps the input), and texts made from the fuzzer's bytes.

#include <fuzzer/FuzzedDataProvider.h>

#include <QByteArray>
#include <QString>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace rastro::fuzz {

[[noreturn]] inline void violated(const char *property, const QString &detail = {})
{
    std::fprintf(stderr, "property violated: %s\n%s\n", property, qPrintable(detail));
    std::abort();
}

inline void require(bool holds, const char *property, const QString &detail = {})
{
    if (!holds) violated(property, detail);
}

// A text the way one of the module's inputs reaches it: bytes of a serial
// reader (Latin-1), text from the host or a file (UTF-8), or anything a
// widget may hold (UTF-16 units, lone surrogates included).
inline QString consumeText(FuzzedDataProvider &in, std::size_t maxBytes)
{
    const int how = in.ConsumeIntegralInRange(0, 2);
    const std::string b = in.ConsumeRandomLengthString(maxBytes);
    switch (how) {
    case 0: return QString::fromLatin1(b.data(), qsizetype(b.size()));
    case 1: return QString::fromUtf8(b.data(), qsizetype(b.size()));
    default: {
        QString s(qsizetype(b.size() / 2), Qt::Uninitialized);
        std::memcpy(s.data(), b.data(), std::size_t(s.size()) * sizeof(QChar));
        return s;
    }
    }
}

// Printable form of a text for a report: every unit outside ASCII as \uXXXX.
inline QString shown(const QString &s)
{
    QString out;
    for (QChar c : s) {
        if (c.unicode() >= 0x20 && c.unicode() < 0x7f)
            out += c;
        else
            out += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
    }
    return out;
}

} // namespace rastro::fuzz
