/*
 * Runs a fake watch on the master side of a pseudo-terminal whose slave side the program opens as
 * its port. run polls the master and passes incoming bytes to onBytes, which cuts them into frames
 * (byte 2, two length bytes, payload, check byte); onFrame checks each frame, reports it, then
 * either replays a journal or calls answer. Every answer goes through sendAt into a time-ordered
 * queue of chunks that flush writes once they are due, and a transfer's parts wait in m_parts, one
 * released per 129. The fault options change what is queued, stop all answers (m_mute) or make run
 * return (m_exitWhenSent).
 */
#include "simulated_watch.h"

#include <QThread>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

namespace {
// Each byte becomes a space and its unsigned decimal value, so bytes 2, 0, 1 give " 2 0 1", the
// form every report line uses.
QByteArray decimal(const QByteArray& bytes) {
    QByteArray text;
    for (const char c : bytes)
        text += ' ' + QByteArray::number(static_cast<unsigned char>(c));
    return text;
}

// S300 takes the default branch.
QString modelName(SimModel model) {
    switch (model) {
    case SimModel::S500:
        return QStringLiteral("Strivon 500 V3.1");
    case SimModel::S700:
        return QStringLiteral("Strivon 700 V3.1");
    default:
        return QStringLiteral("STRIVON300 V2.7");
    }
}

// Speeds not listed give 0, which never equals a nonzero m_options.speed, so onFrame treats such a
// frame as heard at the wrong speed.
int speedOf(speed_t s) {
    switch (s) {
    case B1200:
        return 1200;
    case B2400:
        return 2400;
    case B4800:
        return 4800;
    case B9600:
        return 9600;
    case B19200:
        return 19200;
    case B38400:
        return 38400;
    case B57600:
        return 57600;
    case B115200:
        return 115200;
    default:
        return 0;
    }
}

// Bytes that are none of the marks the program looks for.
QByteArray garbage(int count) {
    QByteArray out;
    // The step of 13 modulo 26 alternates the letters A (i even) and N (i odd); neither is the
    // start byte 2.
    for (int i = 0; i < count; ++i)
        out.append(char(0x41 + (i * 13) % 26));
    return out;
}
} // namespace

SimulatedWatch::SimulatedWatch(SimOptions options) : m_options(std::move(options)) {}

// The slave is closed before the master.
SimulatedWatch::~SimulatedWatch() {
    if (m_slave >= 0)
        ::close(m_slave);
    if (m_master >= 0)
        ::close(m_master);
}

bool SimulatedWatch::open(QString& error) {
    // The master is non-blocking so that read in run and write in flush return at once instead of
    // stalling the loop.
    m_master = posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (m_master < 0 || grantpt(m_master) != 0 || unlockpt(m_master) != 0) {
        error = QStringLiteral("pseudo-terminal impossible : ") +
                QString::fromLocal8Bit(strerror(errno));
        return false;
    }
    m_slavePath = QString::fromLocal8Bit(ptsname(m_master));
    // The simulator opens the slave itself and keeps it open, as the m_slave field's comment
    // explains.
    m_slave = ::open(ptsname(m_master), O_RDWR | O_NOCTTY);
    if (m_slave < 0) {
        error = QStringLiteral("esclave inaccessible : ") + m_slavePath;
        return false;
    }
    // Raw bytes both ways until the program sets the line itself.
    termios tio{};
    tcgetattr(m_slave, &tio);
    cfmakeraw(&tio);
    tcsetattr(m_slave, TCSANOW, &tio);
    return true;
}

// The program's speed setting on the slave is read back as its output speed; a failed tcgetattr
// gives 0.
int SimulatedWatch::lineSpeed() const {
    termios tio{};
    if (tcgetattr(m_slave, &tio) != 0)
        return 0;
    return speedOf(cfgetospeed(&tio));
}

void SimulatedWatch::report(const QByteArray& what) {
    std::fwrite(what.constData(), 1, size_t(what.size()), stdout);
    std::fputc('\n', stdout);
    // Flushing after each line lets a process reading standard output see every report as it
    // happens.
    std::fflush(stdout);
}

int SimulatedWatch::run() {
    char buffer[4096];
    for (;;) {
        // With an empty queue, poll waits for input with no time limit; otherwise the wait is the
        // time until the front chunk is due, rounded up so poll never wakes early, and never below
        // 0.
        int timeout = -1;
        if (!m_queue.empty()) {
            const auto wait =
                std::chrono::ceil<std::chrono::milliseconds>(m_queue.front().due - Clock::now());
            timeout = int(std::max<int64_t>(0, wait.count()));
        } else if (m_exitWhenSent) {
            // Give the program a moment to read the last bytes, then vanish.
            QThread::msleep(200);
            report("disparition");
            return 0;
        }
        pollfd pfd{m_master, POLLIN, 0};
        // A due chunk adds POLLOUT and caps the wait at 20 ms, so a write that flush could not
        // make (master full) is retried soon instead of waiting for input.
        if (timeout == 0) {
            // Something is due: wake up as soon as there is room for it.
            pfd.events |= POLLOUT;
            timeout = 20;
        }
        // Only a poll error other than an interruption ends run, with status 1.
        if (::poll(&pfd, 1, timeout) < 0 && errno != EINTR)
            return 1;
        if (pfd.revents & POLLIN) {
            const ssize_t n = ::read(m_master, buffer, sizeof buffer);
            if (n > 0)
                onBytes(QByteArray(buffer, n));
        }
        // flush runs on every pass, whether or not bytes arrived.
        flush();
    }
}

void SimulatedWatch::onBytes(const QByteArray& bytes) {
    // Bytes are kept across reads, so a frame split over several reads is completed later, and
    // several frames in one read are all handled by the loop.
    m_input += bytes;
    for (;;) {
        qsizetype start = m_input.indexOf(char(2));
        if (start < 0) {
            if (!m_input.isEmpty())
                report("hors-trame" + decimal(m_input));
            m_input.clear();
            return;
        }
        if (start > 0) {
            report("hors-trame" + decimal(m_input.left(start)));
            m_input.remove(0, start);
        }
        if (m_input.size() < 3)
            return;
        // The two length bytes are big-endian and count the payload only; the frame adds the start
        // byte, both length bytes and the check byte. Example: 2, 0, 1, 133, check has length 1
        // and is 5 bytes long.
        const int length =
            static_cast<unsigned char>(m_input[1]) * 256 + static_cast<unsigned char>(m_input[2]);
        if (m_input.size() < length + 4)
            return;
        const QByteArray frame = m_input.left(length + 4);
        m_input.remove(0, length + 4);
        onFrame(frame);
    }
}

void SimulatedWatch::onFrame(const QByteArray& frame) {
    const int speed = lineSpeed();
    // The check byte is the XOR of every byte between the start byte and itself, that is the
    // length bytes and the payload.
    char check = 0;
    for (qsizetype i = 1; i + 1 < frame.size(); ++i)
        check ^= frame[i];
    const bool valid = check == frame.back();
    report("frame " + QByteArray::number(speed) + decimal(frame) + (valid ? "" : " invalide"));
    // Invalid frames, frames after a Cut and all frames under Silent are reported but never
    // answered.
    if (!valid || m_mute || m_options.fault == SimFault::Silent)
        return;
    if (m_options.speed != 0 && speed != m_options.speed) {
        // At another speed the watch hears noise. It answers the noise at its
        // own speed, which reaches the program as a couple of junk bytes: an
        // identification at the wrong speed thus gets no known name.
        report("incompris");
        // Only an identification frame (5 bytes, payload 133) gets the junk reply; other commands
        // at the wrong speed get nothing.
        if (frame.size() == 5 && static_cast<unsigned char>(frame[3]) == 133)
            send(QByteArray("\x00\xF8", 2));
        return;
    }
    if (!m_options.replay.empty()) {
        // The answers of the step MatchStep picks are scheduled from now, each after its own delay
        // converted from milliseconds to microseconds.
        const int step = MatchStep(m_options.replay, m_replayCursor, frame);
        if (step < 0) {
            report("sans-correspondance");
            return;
        }
        const Clock::time_point now = Clock::now();
        for (const ReplayAnswer& a : m_options.replay[size_t(step)].answers)
            sendAt(now + std::chrono::microseconds(int64_t(a.delayMs * 1000)), a.bytes);
        return;
    }
    answer(frame, speed);
}

void SimulatedWatch::answer(const QByteArray& frame, int speed) {
    Q_UNUSED(speed);
    // The payload drops the start byte, both length bytes and the check byte; an empty payload
    // gives command -1, which the default case ignores.
    const QByteArray payload = frame.mid(3, frame.size() - 4);
    const int command = payload.isEmpty() ? -1 : static_cast<unsigned char>(payload[0]);
    const bool model300 = m_options.model == SimModel::S300;
    const WatchData& data = m_options.data;
    switch (command) {
    case 133:
        send(IdentificationAnswer(m_options.fault == SimFault::UnknownName
                                      ? QStringLiteral("Navitrax 100")
                                      : modelName(m_options.model)));
        return;
    case 119:
        // The waypoint answer is one part sent at once, but as a transfer it counts in m_transfers
        // and can be struck by Cut, Garbage or Vanish.
        startTransfer({WaypointAnswer(data.waypoints, model300)}, true);
        return;
    case 120:
        if (!model300)
            send(ListAnswer(data.performances));
        return;
    case 128:
        // The 300 sends its whole transfer on 128 with the first part at once; the 500/700 needs
        // the identifiers that follow.
        if (model300) {
            startTransfer(Transfer300(data.performances, m_options.layout27, m_options.partBytes),
                          true);
        } else if (payload.size() >= 3) {
            // 128, count (two bytes), then the identifiers named.
            const int count = static_cast<unsigned char>(payload[1]) * 256 +
                              static_cast<unsigned char>(payload[2]);
            std::vector<SimPerformance> named;
            // Identifier i is read from payload bytes 3+2i and 4+2i, so the loop stops at the
            // identifiers actually present even if count claims more; an identifier matching no
            // performance adds nothing.
            for (int i = 0; i < count && 4 + 2 * i < payload.size(); ++i) {
                const int id = static_cast<unsigned char>(payload[3 + 2 * i]) * 256 +
                               static_cast<unsigned char>(payload[4 + 2 * i]);
                for (const SimPerformance& p : data.performances)
                    if (p.id == id)
                        named.push_back(p);
            }
            // The acknowledgement goes first; the 500/700 transfer's first part then waits for the
            // program's 129.
            send(RequestAcknowledgement());
            startTransfer(Transfer500(named, m_options.pointsPerPacket, m_options.partBytes),
                          false);
        }
        return;
    case 129:
        // A 129 that arrives while anything is still queued does not advance the transfer.
        if (!m_queue.empty())
            report("ignoree (envoi en cours)");
        else
            sendNextPart();
        return;
    default:
        return;
    }
}

void SimulatedWatch::startTransfer(std::vector<QByteArray> parts, bool sendFirstPart) {
    ++m_transfers;
    // m_transfers counts every transfer started, waypoint answers included; faultTransfer 0
    // strikes all of them.
    const bool strikes = m_options.faultTransfer == 0 || m_options.faultTransfer == m_transfers;
    if (strikes && m_options.fault == SimFault::Garbage && !parts.empty())
        parts.front().prepend(garbage(64));
    if (strikes && (m_options.fault == SimFault::Cut || m_options.fault == SimFault::Vanish)) {
        qint64 total = 0;
        for (const QByteArray& part : parts)
            total += part.size();
        // The transfer keeps only its first faultAt bytes, or half its total: with two 100-byte
        // parts, half keeps the first part whole; faultAt 150 keeps it and the first 50 bytes of
        // the second.
        qint64 left = m_options.faultAt >= 0 ? m_options.faultAt : total / 2;
        std::vector<QByteArray> kept;
        for (QByteArray& part : parts) {
            if (left <= 0)
                break;
            kept.push_back(part.left(left));
            left -= kept.back().size();
        }
        parts = kept;
    }
    m_parts = std::move(parts);
    m_nextPart = 0;
    // 300 transfers and waypoint answers start at once; 500/700 transfers wait for the first 129.
    if (sendFirstPart)
        sendNextPart();
}

void SimulatedWatch::sendNextPart() {
    if (m_nextPart >= m_parts.size())
        return; // nothing more: the transfer is over
    send(m_parts[m_nextPart++]);
    const bool strikes = m_options.faultTransfer == 0 || m_options.faultTransfer == m_transfers;
    // After the last part of a struck transfer, Cut silences the watch and Vanish makes run return
    // once the queue is empty.
    if (strikes && m_nextPart == m_parts.size()) {
        if (m_options.fault == SimFault::Cut)
            m_mute = true;
        if (m_options.fault == SimFault::Vanish)
            m_exitWhenSent = true;
    }
}

void SimulatedWatch::send(const QByteArray& bytes) {
    sendAt(Clock::now(), bytes);
}

// Cuts what is sent into timed chunks: at the line's speed (pace), in small
// pieces (Slow), or all at once.
void SimulatedWatch::sendAt(Clock::time_point due, const QByteArray& bytes) {
    using namespace std::chrono;
    // Starting no earlier than the last chunk queued keeps the queue in time order, so a new
    // answer never overtakes bytes still waiting.
    Clock::time_point at = std::max(due, m_lastDue);
    int chunk = int(bytes.size());
    microseconds gap{0};
    if (m_options.fault == SimFault::Slow) {
        chunk = m_options.pieceBytes;
        gap = milliseconds(m_options.pieceGapMs);
    } else if (m_options.pace) {
        // At least 300 baud; at 9600, chunks are 9 bytes 9375 µs apart (9 bytes of 10 bits each);
        // at 300, 1 byte every 33333 µs.
        const int baud = std::max(lineSpeed(), 300);
        chunk = std::max(1, baud / 1000); // about 10 ms of line time
        gap = microseconds(int64_t(chunk) * 10 * 1000000 / baud);
    }
    // A pieceBytes of 0 or below still gives one-byte chunks; empty bytes queue nothing.
    chunk = std::max(chunk, 1);
    for (qsizetype i = 0; i < bytes.size(); i += chunk) {
        m_queue.push_back({at, bytes.mid(i, chunk)});
        m_lastDue = at;
        at += gap;
    }
    // Paced sending moves m_lastDue past the last chunk's line time, so the next answer starts
    // only after it; Slow and unpaced sending leave it at the last chunk's due time.
    if (m_options.pace && m_options.fault != SimFault::Slow)
        m_lastDue = at; // the last chunk also takes its line time
}

bool SimulatedWatch::flush() {
    // Chunks are written in queue order while due; a partial write leaves the rest at the front
    // for the next call.
    while (!m_queue.empty() && m_queue.front().due <= Clock::now()) {
        QByteArray& bytes = m_queue.front().bytes;
        const ssize_t n = ::write(m_master, bytes.constData(), size_t(bytes.size()));
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            return false; // the program is not reading: wait for room
        if (n < 0) {
            m_queue.pop_front(); // nobody to receive it
            continue;
        }
        bytes.remove(0, n);
        if (bytes.isEmpty())
            m_queue.pop_front();
    }
    return true;
}
