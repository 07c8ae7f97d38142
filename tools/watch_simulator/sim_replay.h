#pragma once
// Replaying a serial journal ("serie.log", written by the program in debug
// mode): each frame the program writes is answered with the bytes the program
// read after the same frame in the journal, each piece sent just after the
// read that came before it, so that the program reads the same pieces again.
#include <QByteArray>
#include <QString>

#include <vector>

struct ReplayAnswer {
    double delayMs = 0; // after the frame
    QByteArray bytes;
};

struct ReplayStep {
    QByteArray frame; // what the program wrote
    std::vector<ReplayAnswer> answers;
};

// The steps of a journal, in order; false with the reason in error when the
// file cannot be read or a line is malformed.
bool ReadJournal(const QString& path, std::vector<ReplayStep>& steps, QString& error);

// Finds the step answering frame at or after cursor; returns its index and
// moves cursor past it, or -1 when no step matches.
int MatchStep(const std::vector<ReplayStep>& steps, size_t& cursor, const QByteArray& frame);
