#pragma once
// A watch on the master side of a pseudo-terminal: the program opens the
// slave side as its serial port. The watch reads the program's command
// frames, reports each one on standard output ("frame SPEED B1 B2 ..."), and
// answers like a Strivon 300, 500 or 700, or plays the fault it was given.
#include "sim_data.h"
#include "sim_replay.h"
#include "sim_transfers.h"

#include <QByteArray>
#include <QString>

#include <chrono>
#include <deque>
#include <vector>

enum class SimFault {
    None,
    Silent,      // never answers
    UnknownName, // identification with a name the program does not know
    Cut,         // a transfer stops in the middle, then nothing more
    Garbage,     // garbage bytes before a transfer
    Vanish,      // the simulator exits in the middle of a transfer
    Slow,        // every answer in small pieces
};

struct SimOptions {
    SimModel model = SimModel::S300;
    bool layout27 = true; // 300 only
    int speed = 0;        // the line speed the watch listens at; 0: any
    WatchData data;
    SimFault fault = SimFault::None;
    qint64 faultAt = -1;  // byte of the transfer where Cut and Vanish strike; -1: its middle
    int faultTransfer = 0; // Cut, Garbage, Vanish strike this transfer only (1 the first); 0: all
    bool pace = false;    // send at the line's speed (10 bits a byte)
    int pieceBytes = 16;  // Slow: bytes a piece
    int pieceGapMs = 40;  // Slow: time between pieces
    int partBytes = 4096; // transfer part sent on each 129
    int pointsPerPacket = 200;
    std::vector<ReplayStep> replay; // when not empty: replay this journal instead
};

class SimulatedWatch {
public:
    explicit SimulatedWatch(SimOptions options);
    ~SimulatedWatch();

    // Opens the pseudo-terminal; the slave's path is then slavePath().
    bool open(QString& error);
    QString slavePath() const { return m_slavePath; }
    // Serves the program until the process is ended (or a Vanish fault).
    int run();

private:
    using Clock = std::chrono::steady_clock;
    struct Chunk {
        Clock::time_point due;
        QByteArray bytes;
    };

    void onBytes(const QByteArray& bytes);
    void onFrame(const QByteArray& frame);
    void answer(const QByteArray& frame, int speed);
    void startTransfer(std::vector<QByteArray> parts, bool sendFirstPart);
    void sendNextPart();
    void send(const QByteArray& bytes);
    void sendAt(Clock::time_point due, const QByteArray& bytes);
    bool flush(); // false when the master would block
    int lineSpeed() const;
    void report(const QByteArray& what);

    SimOptions m_options;
    int m_master = -1;
    int m_slave = -1; // held open so the master never sees a hang-up between openings
    QString m_slavePath;
    QByteArray m_input;
    std::deque<Chunk> m_queue;
    Clock::time_point m_lastDue{};

    std::vector<QByteArray> m_parts; // the transfer being sent
    size_t m_nextPart = 0;
    int m_transfers = 0;         // transfers started so far
    bool m_mute = false;         // after a cut: answers nothing more
    bool m_exitWhenSent = false; // Vanish: leave once the cut is sent
    size_t m_replayCursor = 0;
};
