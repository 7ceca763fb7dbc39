#pragma once
// The packet reader: cuts the bytes of a serial port into readings framed by
// a start string and a stop string, whatever pieces the bytes arrive in.
//
//   start and stop   the bytes between them; anything before a start is noise
//                    and a new start before the stop begins the reading again
//   stop only        the bytes up to each stop
//   start only       the bytes after a start, up to the next start or until
//                    the line has been quiet for the idle gap
//   neither          each burst of bytes, ended by the idle gap
//
// The framing strings are not part of a reading; an empty reading is dropped.
// Bytes map one to one to characters (Latin-1), as the readers send ASCII.

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

namespace rastro::serial {

class SerialPort;

class PacketFramer {
public:
    void setStart(const QByteArray &start);
    void setStop(const QByteArray &stop);
    QByteArray start() const { return start_; }
    QByteArray stop() const { return stop_; }

    // Adds bytes and returns the readings they complete.
    QList<QByteArray> feed(const QByteArray &bytes);
    // A reading that only the idle gap can end, when one is pending.
    QList<QByteArray> flushIdle();
    bool waitsForIdle() const;
    void clear();

    // Bytes kept while waiting for the end of a reading; past it the oldest
    // are dropped, so a line that never frames cannot grow without bound.
    static constexpr qsizetype kMaxPending = 64 * 1024;

private:
    QByteArray start_;
    QByteArray stop_;
    QByteArray buf_;
    bool inPacket_ = false;
};

class PacketReader : public QObject {
    Q_OBJECT

public:
    explicit PacketReader(QObject *parent = nullptr);

    // Binds the reader to a port (null unbinds); a partial reading is dropped.
    void setPort(SerialPort *port);
    SerialPort *port() const { return port_; }

    QString startString() const;
    void setStartString(const QString &s);
    QString stopString() const;
    void setStopString(const QString &s);

    int idleGapMs() const { return idle_.interval(); }
    void setIdleGapMs(int ms) { idle_.setInterval(ms); }

    // The bytes as they arrive from the bound port.
    void feed(const QByteArray &bytes);

signals:
    void packet(const QString &text);

private:
    void emitAll(const QList<QByteArray> &packets);

    PacketFramer framer_;
    QPointer<SerialPort> port_;
    QMetaObject::Connection link_;
    QTimer idle_;
};

} // namespace rastro::serial
