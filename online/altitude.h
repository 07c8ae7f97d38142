#pragma once
// Altitude correction: the terrain elevation of every GPS point, from an
// elevation web service or from SRTM .hgt tiles on disk, decoded into a copy
// of the track (the track in memory is untouched until the caller takes the
// copy), summarised for the user, stored with the previous track text kept
// in the data folder, and put back from it.
//
// Positions are in 1/100 000 degree, altitudes in whole metres. A point the
// source has no elevation for (over the sea, outside the tiles, a void, a
// value that is not a number or cannot be true) keeps its altitude and is
// counted.
#include "common/int_table.h"
#include "common/progress.h"
#include "common/track_measures.h"
#include "database/altitudes_origine.h"
#include "online/client_http.h"

#include <QByteArray>
#include <QHash>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

class Database;

using AltitudeLue = std::optional<int32_t>; // nothing: no data there

// The elevations that can be true, in metres (the Dead Sea's shore to above
// Everest); any other value, as the models' no-data values -9999 and -32768,
// is no data.
constexpr int32_t kAltitudeMin = -450;
constexpr int32_t kAltitudeMax = 8900;
// The elevation a value gives: rounded when finite and within the range,
// else no data.
AltitudeLue AltitudePlausible(double valeur);

// The answer of a {locations} request: "results"[i]."elevation"; null, a
// value that is not a number or one out of the range is no data. Nothing
// when the text is not such an answer or holds another number of results
// than expected.
std::optional<std::vector<AltitudeLue>> DecodeAltitudesJson(const QByteArray& body,
                                                            size_t attendus);
// The answer of a one-point request: the value between <astergdem> tags (any
// letter case; no data when it is not a number) or a number alone. Nothing
// when there are no tags and no number.
std::optional<AltitudeLue> DecodeAltitudeTexte(const QByteArray& body);

// The elevation of a position from the bytes of the .hgt tile holding it
// (1201 or 3601 rows of big-endian 16-bit samples, north row first, the
// tile's south-west corner at the whole degrees below the position):
// bilinear between the four samples around the point; no data when one of
// them is not an elevation (a void, -32768) or the bytes are not a tile.
AltitudeLue AltitudeHgt(const QByteArray& tuile, int32_t lat, int32_t lng);

struct PointGeo {
    int32_t lat = 0, lng = 0;
};

class SourceAltitude {
public:
    virtual ~SourceAltitude() = default;
    // The elevations of the points, in order. False on a failure (erreur is
    // the message to show) or when Stop was pressed (erreur empty).
    virtual bool Altitudes(const std::vector<PointGeo>& points, std::vector<AltitudeLue>& out,
                           Progress& progress, QString& erreur) = 0;
};

// The elevation service: with {locations} in the template, batches of 100
// points per request; with {lat} and {lng}, one request per point.
// Progress: "Récupération altitude", count/n and the bytes of the answer
// coming in.
class ServiceAltitudeHttp : public SourceAltitude {
public:
    explicit ServiceAltitudeHttp(QString modele, OptionsHttp options = OptionsHttp::Altitude());
    bool Altitudes(const std::vector<PointGeo>& points, std::vector<AltitudeLue>& out,
                   Progress& progress, QString& erreur) override;
    static constexpr size_t kLot = 100;
    // Asks again after a 429 answer, or a 503 that says when to come back.
    static constexpr int kEssais = 5;

private:
    QString m_modele;
    ClientHttp m_client;
};

// SRTM tiles (N45E005.hgt) in a folder, read by AltitudeHgt; no data where
// the tile is absent.
class SourceMNT : public SourceAltitude {
public:
    explicit SourceMNT(QString dossier);
    bool Altitudes(const std::vector<PointGeo>& points, std::vector<AltitudeLue>& out,
                   Progress& progress, QString& erreur) override;
    AltitudeLue Altitude(int32_t lat, int32_t lng);
    // The file name of the tile holding a position ("N45E005.hgt").
    static QString NomTuile(int32_t lat, int32_t lng);

private:
    const QByteArray* tuile(const QString& nom);
    QString m_dossier;
    QHash<QString, std::optional<QByteArray>> m_tuiles;
};

struct BilanAltitude {
    int points = 0;
    int corriges = 0;   // points whose altitude changed
    int sansDonnee = 0; // points that kept theirs for want of data
    int32_t maxAvant = 0, minAvant = 0, maxApres = 0, minApres = 0;
    // Climb and descent counted as the "Cumul" line of "Détails" counts them.
    Cumuls cumulsAvant, cumulsApres;
    // "Points corrigés : ... Altitude max : A → B m ... Cumul (+) : ..."
    // over several lines.
    QString Texte() const;
};

struct CorrectionAltitude {
    GpsTable tabGPS{4};
    BilanAltitude bilan;
};

// The corrected copy of the track (altitudes in column 3) and its summary,
// showing "Décodage altitude" and "i/n : alt m". Nothing on a failure
// (erreur set) or Stop (erreur empty).
std::optional<CorrectionAltitude> CorrigeAltitudes(const GpsTable& gps, SourceAltitude& source,
                                                   Progress& progress, QString& erreur);

// The source the settings choose: the .hgt folder when DossierMNT is set,
// else the service; nothing (erreur set) when neither is usable.
std::unique_ptr<SourceAltitude> SourceAltitudeReglee(const QString& dossierMNT,
                                                     const QString& service, QString& erreur,
                                                     OptionsHttp options = OptionsHttp::Altitude());

// The message of a correction in which no point changes.
QString MessageAucuneAltitudeChangee();

// Stores the corrected track of the stored performance cle. The first
// correction keeps the text it replaces, with what it belongs to
// (altitudes_origine.h); later ones keep that original, unless the kept file
// belongs to another performance, which this one's replaces. A track in which
// no altitude changes stores nothing and keeps nothing; no row updated is a
// failure. The new track text is returned in texte.
bool EnregistreAltitudes(Database& db, int32_t cle, const GpsTable& gps, QString& texte,
                         QString& erreur);
// Puts the kept track text back and forgets it; the text put back is
// returned. False, changing nothing, when nothing is kept, when the kept
// file belongs to another performance, or when no row was updated.
bool RetablitAltitudes(Database& db, int32_t cle, QString& texte, QString& erreur);
