#pragma once
// The track text an altitude correction replaced, kept in the data folder so
// that "Rétablir les altitudes d'origine" can put it back:
// <data folder>/altitudes/<database name>_<key>.gps.
//
// Keys are reused by the engine once a performance is deleted, so the file
// names what it belongs to (the performance's start as stored and its number
// of points); a file that does not belong to the row of its key is never put
// back. The file is removed with its performance.
#include "common/int_table.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <optional>

struct IdentitePerformance {
    QString datePerf; // K_DATE_PERF as stored
    int points = 0;
    bool operator==(const IdentitePerformance&) const = default;
};

struct AltitudesOrigine {
    // Nothing for a file kept by an earlier version of the program, which
    // held the track text alone.
    std::optional<IdentitePerformance> identite;
    QString texte; // K_GPS
};

QString FichierAltitudesOrigine(const QString& cheminBase, int32_t cle);

// The file's content and its reading back; any content reads (an unknown
// one as a text of an earlier version).
QByteArray ContenuAltitudesOrigine(const AltitudesOrigine& a);
AltitudesOrigine LireAltitudesOrigine(const QByteArray& contenu);

// True when the kept track is the original of the performance whose identity
// and present track are given: same start, same number of points and the
// same positions point by point (a correction changes altitudes only). A file
// without identity is judged by its positions alone; an unreadable text
// belongs to nothing.
bool AppartientA(const AltitudesOrigine& gardee, const IdentitePerformance& perf,
                 const GpsTable& traceActuelle);

// Forgets the kept original of a performance (after its row was deleted).
void OublieAltitudesOrigine(const QString& cheminBase, int32_t cle);
