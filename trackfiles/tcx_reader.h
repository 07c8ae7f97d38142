#pragma once
// The TCX reader (Training Center XML v2, the XML files of sports devices and
// training sites): one performance per Activity, its laps summed for the
// figures (sortie_appareil.h), its Trackpoints with a Position as its track.
// The file is read as it goes, like the KML and GPX readers.
#include "common/performance.h"
#include "trackfiles/track_readers.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QIODevice>
#include <QString>

#include <optional>

// The largest TCX file read: read as it goes, a reading holds some 40 bytes
// per point, and a point takes some 150 bytes of the file at the least.
constexpr qint64 kTailleMaxTCX = qint64(512) * 1024 * 1024;

// Nothing when Stop was pressed. Throws RuntimeError (not well-formed XML,
// a figure that does not fit).
std::optional<PerformanceList> LireTCX(QIODevice& fichier, LectureEnv& env);
std::optional<PerformanceList> LireTCX(const QByteArray& octets, LectureEnv& env);
// The file at chemin, at most tailleMax bytes (the form of the table of formats).
std::optional<PerformanceList> LireFichierTCX(const QString& chemin, qint64 tailleMax,
                                              LectureEnv& env);

// True when the first element of a file's first bytes is TrainingCenterDatabase
// (whatever its prefix), after an XML declaration, comments or a doctype.
bool EstFichierTCX(QByteArrayView debut);
