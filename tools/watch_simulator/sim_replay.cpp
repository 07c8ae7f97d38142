/*
 * Turns a serial journal into replay steps and finds the step that answers a frame. Each "W" line
 * starts a step holding the written bytes, each following "R" line becomes one timed answer of
 * that step, and "O" and "C" lines are accepted and ignored. MatchStep searches forward from a
 * cursor, so steps are used up in journal order and a frame written twice matches successive
 * steps.
 */
#include "sim_replay.h"

#include <QFile>

namespace {
// Each field from index from on must be a decimal from 0 to 255; any other field fails the whole
// line.
bool parseBytes(const QList<QByteArray>& fields, qsizetype from, QByteArray& bytes) {
    for (qsizetype i = from; i < fields.size(); ++i) {
        bool ok = false;
        const int v = fields[i].toInt(&ok);
        if (!ok || v < 0 || v > 255)
            return false;
        bytes.append(char(v));
    }
    return true;
}
} // namespace

bool ReadJournal(const QString& path, std::vector<ReplayStep>& steps, QString& error) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        error = QStringLiteral("journal illisible : ") + path;
        return false;
    }
    // The journal stamps bytes when the program read them; they came in at
    // some time after its previous read. Each answer is replayed just after
    // the event that came before it, so it reaches the same read again.
    double frameTime = 0;
    double previousTime = 0;
    int lineNumber = 0;
    while (!file.atEnd()) {
        ++lineNumber;
        const QByteArray line = file.readLine().trimmed();
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        const QList<QByteArray> fields = line.simplified().split(' ');
        // A line needs at least a time and a kind.
        bool ok = fields.size() >= 2;
        const double time = ok ? fields[0].toDouble(&ok) : 0;
        if (ok && fields[1] == "W") {
            ReplayStep step;
            ok = parseBytes(fields, 2, step.frame);
            steps.push_back(step);
            frameTime = previousTime = time;
        } else if (ok && fields[1] == "R") {
            // The delay is the time from the frame to the previous event, plus 1. For W at 10.0,
            // then R at 12.5 and R at 14.0, the answers get delays 1.0 and 3.5.
            ReplayAnswer answer{previousTime - frameTime + 1.0, {}};
            previousTime = time;
            // An R line before any W line is malformed.
            ok = parseBytes(fields, 2, answer.bytes) && !steps.empty();
            if (ok)
                steps.back().answers.push_back(answer);
        } else if (ok) {
            ok = fields[1] == "O" || fields[1] == "C";
        }
        if (!ok) {
            error = QStringLiteral("journal, ligne %1 illisible").arg(lineNumber);
            return false;
        }
    }
    return true;
}

// Steps before cursor are never matched again. On a miss, cursor is left unchanged.
int MatchStep(const std::vector<ReplayStep>& steps, size_t& cursor, const QByteArray& frame) {
    for (size_t i = cursor; i < steps.size(); ++i)
        if (steps[i].frame == frame) {
            cursor = i + 1;
            return int(i);
        }
    return -1;
}
