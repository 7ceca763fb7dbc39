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
    inPacket_ = false;
}

bool PacketFramer::waitsForIdle() const
{
    return stop_.isEmpty() && inPacket_ && !buf_.isEmpty();
}

QList<QByteArray> PacketFramer::feed(const QByteArray &bytes)
{
    QList<QByteArray> out;
    buf_ += bytes;
    if (buf_.size() > kMaxPending) buf_.remove(0, buf_.size() - kMaxPending);
    for (;;) {
        if (!inPacket_) {
            if (start_.isEmpty()) {
                inPacket_ = true;
            } else {
                const qsizetype at = buf_.indexOf(start_);
                if (at < 0) {
                    // Keep what may be the beginning of a start string.
                    buf_.remove(0, qMax<qsizetype>(0, buf_.size() - (start_.size() - 1)));
                    break;
                }
                buf_.remove(0, at + start_.size());
                inPacket_ = true;
            }
        }
        if (!stop_.isEmpty()) {
            const qsizetype end = buf_.indexOf(stop_);
            const qsizetype restart = start_.isEmpty() ? -1 : buf_.indexOf(start_);
            if (restart >= 0 && (end < 0 || restart < end)) {
                // The stop of the earlier reading was lost: the new one counts.
                buf_.remove(0, restart + start_.size());
                continue;
            }
            if (end < 0) break;
            const QByteArray p = buf_.left(end);
            buf_.remove(0, end + stop_.size());
            inPacket_ = false;
            if (!p.isEmpty()) out << p;
            continue;
        }
        if (!start_.isEmpty()) {
            const qsizetype next = buf_.indexOf(start_);
            if (next < 0) break;
            const QByteArray p = buf_.left(next);
            buf_.remove(0, next);
            inPacket_ = false;
            if (!p.isEmpty()) out << p;
            continue;
        }
        break;   // no framing: the idle gap ends the burst
    }
    return out;
}

QList<QByteArray> PacketFramer::flushIdle()
{
    if (!waitsForIdle()) return {};
    QList<QByteArray> out{buf_};
    buf_.clear();
    inPacket_ = false;
    return out;
}

PacketReader::PacketReader(QObject *parent) : QObject(parent)
{
    idle_.setSingleShot(true);
    idle_.setInterval(50);
    connect(&idle_, &QTimer::timeout, this, [this] { emitAll(framer_.flushIdle()); });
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
    const QList<QByteArray> packets = framer_.feed(bytes);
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
