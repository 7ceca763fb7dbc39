// The packet framer: any framing strings, any bytes in any pieces at any
// times. The readings must be those of a plain framing of each quiet-free
// stretch of the line taken whole (the framer's contract, written the
// simplest way), whatever the pieces; and none holds a framing string, is
// empty or is longer than kMaxReading.

#include "fuzz/fuzz_support.h"
// clang instantiates PacketReader::port() where the header only declares SerialPort.
#include "platform/serial/serial_port.h"
#include "platform/serial/packet_reader.h"

#include <QList>

using namespace rastro;
using serial::PacketFramer;

namespace {

using Readings = QList<QByteArray>;
constexpr qint64 kQuietMs = 50;

struct Piece {
    qint64 at;
    QByteArray bytes;
};

void keep(Readings &out, const QByteArray &r)
{
    if (!r.isEmpty() && r.size() <= PacketFramer::kMaxReading) out << r;
}

// The readings of one stretch of bytes the line delivered without a quiet
// gap, followed by a quiet gap.
Readings frameStretch(const QByteArray &start, const QByteArray &stop, const QByteArray &s)
{
    Readings out;
    if (start.isEmpty() && stop.isEmpty()) {
        keep(out, s);
        return out;
    }
    if (start.isEmpty()) {
        qsizetype from = 0;
        for (qsizetype end; (end = s.indexOf(stop, from)) >= 0; from = end + stop.size()) keep(out, s.mid(from, end - from));
        return out;   // bytes after the last stop never end: dropped
    }
    qsizetype at = s.indexOf(start);
    qsizetype end = -1;
    bool stopsLeft = !stop.isEmpty();
    while (at >= 0) {
        const qsizetype from = at + start.size();
        // The stop found for an earlier start still holds when it lies past
        // this one (and none found stays none): searching again each time is
        // quadratic in a long run of starts.
        if (stopsLeft && end < from) {
            end = s.indexOf(stop, from);
            stopsLeft = end >= 0;
        }
        const qsizetype next = s.indexOf(start, from);
        if (next >= 0 && (end < 0 || next < end)) {
            if (stop.isEmpty()) keep(out, s.mid(from, next - from));
            at = next;   // with a stop string: the stop of this reading was lost
            continue;
        }
        if (end >= 0) {
            keep(out, s.mid(from, end - from));
            at = s.indexOf(start, end + stop.size());
            continue;
        }
        if (stop.isEmpty()) keep(out, s.mid(from));   // the quiet gap ends it
        break;
    }
    return out;
}

Readings expected(const QByteArray &start, const QByteArray &stop, const QList<Piece> &pieces)
{
    Readings out;
    QByteArray stretch;
    for (qsizetype k = 0; k < pieces.size(); ++k) {
        if (k > 0 && pieces[k].at - pieces[k - 1].at > kQuietMs) {
            out << frameStretch(start, stop, stretch);
            stretch.clear();
        }
        stretch += pieces[k].bytes;
    }
    out << frameStretch(start, stop, stretch);
    return out;
}

QString describe(const QByteArray &start, const QByteArray &stop, const QList<Piece> &pieces, const Readings &got,
                 const Readings &want)
{
    const auto bytes = [](const QByteArray &b) {
        return b.size() > 200 ? QStringLiteral("<%1 bytes>").arg(b.size()) : fuzz::shown(QString::fromLatin1(b));
    };
    QString d = QStringLiteral("start \"%1\" stop \"%2\"\n").arg(bytes(start), bytes(stop));
    for (const Piece &p : pieces) d += QStringLiteral("  at %1: \"%2\"\n").arg(p.at).arg(bytes(p.bytes));
    d += QStringLiteral("got:\n");
    for (const QByteArray &r : got) d += QStringLiteral("  \"%1\"\n").arg(bytes(r));
    d += QStringLiteral("expected:\n");
    for (const QByteArray &r : want) d += QStringLiteral("  \"%1\"\n").arg(bytes(r));
    return d;
}

QByteArray consumeBytes(FuzzedDataProvider &in, std::size_t max)
{
    const std::string s = in.ConsumeRandomLengthString(max);
    return QByteArray(s.data(), qsizetype(s.size()));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzedDataProvider in(data, size);
    const QByteArray start = consumeBytes(in, 4);
    const QByteArray stop = consumeBytes(in, 4);

    // Each piece arrives cut in parts of `cut` bytes (0: whole), the parts at the same moment.
    struct Cut {
        Piece piece;
        qsizetype cut;
    };
    QList<Cut> arrivals;
    qint64 at = 0;
    while (in.remaining_bytes() > 0 && arrivals.size() < 64) {
        at += in.PickValueInArray<qint64>({0, 1, 10, kQuietMs, kQuietMs + 1, 1000});
        qsizetype cut = in.ConsumeIntegralInRange(0, 8);
        QByteArray bytes;
        if (in.ConsumeIntegralInRange(0, 7) == 0) {
            // A long run, to reach the longest reading from short inputs, in
            // parts of about a thousand bytes (a few bytes at a time is too slow).
            cut *= 997;
            const char fill = in.ConsumeIntegral<char>();
            const qsizetype n = in.PickValueInArray<qsizetype>(
                {PacketFramer::kMaxReading - 1, PacketFramer::kMaxReading, PacketFramer::kMaxReading + 1, 4096});
            bytes = QByteArray(n, fill);
        } else {
            bytes = consumeBytes(in, 64);
        }
        if (!bytes.isEmpty()) arrivals << Cut{{at, bytes}, cut};
    }

    PacketFramer f;
    f.setStart(start);
    f.setStop(stop);
    f.setQuietMs(kQuietMs);
    Readings got;
    QList<Piece> pieces;
    for (const Cut &a : arrivals) {
        pieces << a.piece;
        const qsizetype len = a.cut == 0 ? a.piece.bytes.size() : a.cut;
        for (qsizetype from = 0; from < a.piece.bytes.size(); from += len)
            got << f.feed(a.piece.bytes.mid(from, len), a.piece.at);
    }
    got << f.quiet();

    for (const QByteArray &r : got) {
        if (r.isEmpty() || r.size() > PacketFramer::kMaxReading)
            fuzz::violated("a reading is 1 to kMaxReading bytes", describe(start, stop, pieces, got, {}));
        if (!stop.isEmpty() && r.contains(stop))
            fuzz::violated("no reading holds the stop string", describe(start, stop, pieces, got, {}));
        if (!start.isEmpty() && r.contains(start))
            fuzz::violated("no reading holds the start string", describe(start, stop, pieces, got, {}));
    }
    const Readings want = expected(start, stop, pieces);
    if (got != want) fuzz::violated("the readings of the stretches taken whole", describe(start, stop, pieces, got, want));
    return 0;
}
