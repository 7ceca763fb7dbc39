#pragma once
// The packet reader: cuts the bytes of a serial port into readings framed by
// a start string and a stop string, whatever pieces the bytes arrive in.
//
//   start and stop   the bytes between them; anything before a start is noise
//                    and a new start before the stop begins the reading again
//   stop only        the bytes up to each stop
//   start only       the bytes after a start, up to the next start or until
//                    the line has been quiet for the quiet time
//   neither          each burst of bytes, ended by the quiet time
//
// A reading that waits for its stop string when the line has been quiet for
// the quiet time is dropped before the next bytes are read: a reader that
// lost a stop never glues its half reading to the front of the next code. A
// reading longer than kMaxReading is dropped whole when it ends, never
// delivered cut.
//
// The framing strings are not part of a reading; an empty reading is dropped.
// Bytes map one to one to characters (Latin-1), as the readers send ASCII.

#include <QByteArray>
#include <QElapsedTimer>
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
    qint64 quietMs() const { return quietMs_; }
    void setQuietMs(qint64 ms) { quietMs_ = ms; }

    // Adds bytes that arrived at atMs (a monotonic clock, in milliseconds)
    // and returns the readings they complete. When the line was quiet for
    // longer than the quiet time before them, the pending reading is ended
    // first (see quiet()).
    QList<QByteArray> feed(const QByteArray &bytes, qint64 atMs);
    // The line has gone quiet: a reading that only the quiet time ends
    // (start only, or no framing) is returned; any other partial reading is
    // dropped.
    QList<QByteArray> quiet();
    // A reading is pending that the quiet time ends by delivering it.
    bool waitsForIdle() const;
    void clear();
    // The bytes the searches for framing strings have looked at since the
    // framer was made, for tests to bound: it grows with the bytes fed, not
    // with how many starts come before a stop.
    qint64 scanned() const { return scanned_; }

    // The longest reading delivered. Bytes past it are not kept.
    static constexpr qsizetype kMaxReading = 64 * 1024;

private:
    // Bytes kept after a cut reading, so a framing string split between
    // two pieces is still seen.
    qsizetype framingTail() const;
    // Frames what buf_ holds; ended: no byte follows, so a framing string
    // that has only begun never completes.
    void frame(QList<QByteArray> &out, bool ended);
    // framing may begin at or after scan_ and before `before` and end past
    // the bytes held.
    bool mayBegin(const QByteArray &framing, qsizetype before);

    // What the last search for a framing string learnt: none begins in
    // [from, next); at next when found, else next is where the search goes
    // on once more bytes arrive. A search from a later point is answered
    // from it, so a run of starts does not look for the stop again each time.
    struct Search {
        qsizetype from = 0;
        qsizetype next = 0;
        bool found = false;
        void drop(qsizetype n);   // buf_ lost its first n bytes
    };
    // buf_.indexOf(framing, from), reusing and updating what s knows.
    qsizetype find(const QByteArray &framing, Search &s, qsizetype from);

    QByteArray start_;
    QByteArray stop_;
    qint64 quietMs_ = 50;
    // The pending reading when inPacket_ (or what may begin a start string
    // when not); buf_ before scan_ holds no framing string.
    QByteArray buf_;
    qsizetype scan_ = 0;
    bool inPacket_ = false;
    bool cut_ = false;   // the pending reading outgrew kMaxReading
    bool undecided_ = false;   // a complete reading waits on a start string that has only begun
    bool heard_ = false;
    qint64 lastAt_ = 0;
    Search startSearch_;
    Search stopSearch_;
    qint64 scanned_ = 0;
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

    // The quiet time (50 ms unless set).
    int idleGapMs() const { return idle_.interval(); }
    void setIdleGapMs(int ms);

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
    QElapsedTimer clock_;
};

} // namespace rastro::serial
