#pragma once
// The FIT reader: the activity files of most sports devices (binary; the
// protocol is published with its SDK). One performance per session, with the
// records of its time as its track and the device's figures (sortie_appareil.h);
// a file without session gives one performance of its laps and records.
//
// A file whose header, sizes or CRC do not hold is refused whole with
// RefusFIT ("ERR-001.060 Fichier FIT endommagé : ..."); nothing is returned.
#include "common/performance.h"
#include "trackfiles/track_readers.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QIODevice>
#include <QString>

#include <optional>

// The largest FIT file read. A reading holds some 40 bytes per record beside
// the track (16 bytes a point), and a record takes 13 bytes of the file at
// the least: some 4 times the file's size at worst, 1 time for a device's
// usual records.
constexpr qint64 kTailleMaxFIT = qint64(128) * 1024 * 1024;

// Read as it goes, a block at a time (an open device at its start).
// Nothing when Stop was pressed.
std::optional<PerformanceList> LireFIT(QIODevice& fichier, LectureEnv& env);
std::optional<PerformanceList> LireFIT(const QByteArray& octets, LectureEnv& env);
// The file at chemin, at most tailleMax bytes (the form of the table of formats).
std::optional<PerformanceList> LireFichierFIT(const QString& chemin, qint64 tailleMax,
                                              LectureEnv& env);

// True when a file's first bytes are a FIT header (its size, then ".FIT" at
// the ninth byte).
bool EstFichierFIT(QByteArrayView debut);
