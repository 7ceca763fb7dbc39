#include "platform/serial/packet_reader.h"

#include "platform/serial/serial_port.h"

namespace rastro::serial {

void PacketFramer::setStart(const QByteArray &start)
{
    if (start != start_) clear();
    start_ = start;
}

void PacketFramer::setStop(const QByteArray &stop)
{
    if (stop != stop_) clear();
    stop_ = stop;
}

void PacketFramer::clear()
{
    buf_.clear();
    scan_ = 0;
    inPacket_ = false;
    cut_ = false;
    undecided_ = false;
    startSearch_ = {};
    stopSearch_ = {};
}

qsizetype PacketFramer::framingTail() const
{
    return qMax<qsizetype>(0, qMax(start_.size(), stop_.size()) - 1);
}

bool PacketFramer::waitsForIdle() const
{
    return (stop_.isEmpty() && inPacket_ && !cut_ && !buf_.isEmpty()) || undecided_;
}

QList<QByteArray> PacketFramer::feed(const QByteArray &bytes, qint64 atMs)
{
    QList<QByteArray> out;
    if (heard_ && atMs - lastAt_ > quietMs_) out = quiet();
    heard_ = true;
    lastAt_ = atMs;
    buf_ += bytes;
    frame(out, false);
    return out;
}

bool PacketFramer::mayBegin(const QByteArray &framing, qsizetype before)
{
    for (qsizetype p = qMax(scan_, buf_.size() - framing.size() + 1); p < before && p < buf_.size(); ++p) {
        scanned_ += buf_.size() - p;
        if (framing.startsWith(QByteArrayView(buf_).sliced(p))) return true;
    }
    return false;
}

void PacketFramer::Search::drop(qsizetype n)
{
    next -= n;
    from = qMax<qsizetype>(0, from - n);
    if (next < 0) *this = {};   // what it knew lay in the bytes dropped
}

qsizetype PacketFramer::find(const QByteArray &framing, Search &s, qsizetype from)
{
    const bool known = s.from <= from && from <= s.next;
    if (known && s.found) return s.next;
    const qsizetype resume = known ? s.next : from;
    if (!known) s.from = from;
    const qsizetype last = buf_.size() - framing.size();   // the last place one fits whole
    if (resume > last) {
        s.found = false;
        s.next = resume;
        return -1;
    }
    const qsizetype at = buf_.indexOf(framing, resume);
    scanned_ += (at < 0 ? buf_.size() : at + framing.size()) - resume;
    s.found = at >= 0;
    s.next = s.found ? at : last + 1;   // one may still complete from the bytes after last
    return at;
}

void PacketFramer::frame(QList<QByteArray> &out, bool ended)
{
    auto deliver = [&](qsizetype from, qsizetype to) {
        if (!cut_ && to > from && to - from <= kMaxReading) out << buf_.mid(from, to - from);
        cut_ = false;
    };
    undecided_ = false;
    qsizetype pos = 0;   // where the pending reading (or the noise) begins
    for (;;) {
        if (!inPacket_) {
            if (!start_.isEmpty()) {
                const qsizetype at = find(start_, startSearch_, pos);
                if (at < 0) {
                    // Keep what may be the beginning of a start string.
                    pos = qMax(pos, buf_.size() - (start_.size() - 1));
                    break;
                }
                pos = at + start_.size();
            }
            inPacket_ = true;
            scan_ = pos;
        }
        if (start_.isEmpty() && stop_.isEmpty()) {
            scan_ = buf_.size();   // the quiet time ends the burst
            break;
        }
        const qsizetype end = stop_.isEmpty() ? -1 : find(stop_, stopSearch_, scan_);
        const qsizetype restart = start_.isEmpty() ? -1 : find(start_, startSearch_, scan_);
        if (end < 0 && restart < 0) {
            // A framing string may begin in the last bytes: search them again.
            scan_ = qMax(scan_, buf_.size() - framingTail());
            break;
        }
        const bool restartFirst = restart >= 0 && (end < 0 || restart < end);
        // When one framing string holds the other, one still arriving may
        // begin before the one found (a stop at the same byte as a start
        // wins): wait for the bytes that tell, unless none will come.
        if (!ended && !start_.isEmpty() && !stop_.isEmpty()
            && (restartFirst ? mayBegin(stop_, restart + 1) : mayBegin(start_, end))) {
            undecided_ = !restartFirst;
            break;
        }
        if (restartFirst) {
            if (stop_.isEmpty()) {
                // Start only: the next start ends the reading.
                deliver(pos, restart);
                pos = restart;
                inPacket_ = false;
            } else {
                // The stop of the earlier reading was lost: the new one counts.
                pos = restart + start_.size();
                scan_ = pos;
                cut_ = false;
            }
            continue;
        }
        deliver(pos, end);
        pos = end + stop_.size();
        inPacket_ = false;
    }
    if (inPacket_ && scan_ - pos > kMaxReading) {
        // Too long to be a reading: it will be dropped when it ends. Only
        // what may begin a framing string is kept.
        cut_ = true;
        pos = buf_.size() - framingTail();
        scan_ = pos;
    }
    buf_.remove(0, pos);
    startSearch_.drop(pos);
    stopSearch_.drop(pos);
    scan_ = inPacket_ ? scan_ - pos : 0;
}

QList<QByteArray> PacketFramer::quiet()
{
    QList<QByteArray> out;
    // No byte will complete a framing string: what waited on one is decided.
    if (inPacket_ && !start_.isEmpty() && !stop_.isEmpty()) frame(out, true);
    if (waitsForIdle() && buf_.size() <= kMaxReading) out << buf_;
    clear();
    return out;
}

PacketReader::PacketReader(QObject *parent) : QObject(parent)
{
    idle_.setSingleShot(true);
    idle_.setInterval(int(framer_.quietMs()));
    connect(&idle_, &QTimer::timeout, this, [this] { emitAll(framer_.quiet()); });
    clock_.start();
}

void PacketReader::setIdleGapMs(int ms)
{
    idle_.setInterval(ms);
    framer_.setQuietMs(ms);
}

void PacketReader::setPort(SerialPort *port)
{
    if (link_) disconnect(link_);
    link_ = {};
    framer_.clear();
    idle_.stop();
    port_ = port;
    if (port) link_ = connect(port, &SerialPort::dataReceived, this, &PacketReader::feed);
}

QString PacketReader::startString() const
{
    return QString::fromLatin1(framer_.start());
}

void PacketReader::setStartString(const QString &s)
{
    framer_.setStart(s.toLatin1());
}

QString PacketReader::stopString() const
{
    return QString::fromLatin1(framer_.stop());
}

void PacketReader::setStopString(const QString &s)
{
    framer_.setStop(s.toLatin1());
}

void PacketReader::feed(const QByteArray &bytes)
{
    const QList<QByteArray> packets = framer_.feed(bytes, clock_.elapsed());
    if (framer_.waitsForIdle())
        idle_.start();
    else
        idle_.stop();
    emitAll(packets);
}

void PacketReader::emitAll(const QList<QByteArray> &packets)
{
    for (const QByteArray &p : packets) emit packet(QString::fromLatin1(p));
}

} // namespace rastro::serial
