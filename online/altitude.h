#pragma once
// Altitude correction: the terrain elevation of every GPS point, from an
// elevation web service or from SRTM .hgt tiles on disk, decoded into a copy
// of the track (the track in memory is untouched until the caller takes the
// copy), summarised for the user, stored with the previous track text kept
// in the data folder, and put back from it.
//
// Positions are in 1/100 000 degree, altitudes in whole metres. A point the
// source has no elevation for (over the sea, outside the tiles, a void)
// keeps its altitude and is counted.
#include "common/int_table.h"
#include "common/progress.h"
#include "online/client_http.h"

#include <QByteArray>
#include <QHash>
#include <QString>

#include <optional>
#include <vector>

class Database;

using AltitudeLue = std::optional<int32_t>; // nothing: no data there

// The answer of a {locations} request: "results"[i]."elevation", null for no
// data. Nothing when the text is not such an answer or holds another number
// of results than expected.
std::optional<std::vector<AltitudeLue>> DecodeAltitudesJson(const QByteArray& body,
                                                            size_t attendus);
// The answer of a one-point request: the number between <astergdem> tags
// (any letter case) or a number alone; -9999 is the model's no-data value.
// Nothing when there is no number.
std::optional<AltitudeLue> DecodeAltitudeTexte(const QByteArray& body);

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
// Progress: "Récupération altitude", count/n.
class ServiceAltitudeHttp : public SourceAltitude {
public:
    explicit ServiceAltitudeHttp(QString modele, OptionsHttp options = {});
    bool Altitudes(const std::vector<PointGeo>& points, std::vector<AltitudeLue>& out,
                   Progress& progress, QString& erreur) override;
    static constexpr size_t kLot = 100;
    static constexpr int kEssais = 5; // asks again after a 429 answer

private:
    QString m_modele;
    ClientHttp m_client;
};

// SRTM tiles (N45E005.hgt: 1201 or 3601 rows of big-endian 16-bit samples,
// north row first) in a folder; bilinear between the four samples around a
// point, no data when one of them is void (-32768) or the tile is absent.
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
    int64_t monteeAvant = 0, monteeApres = 0; // sum of the rises, metres
    // "Points corrigés : ... Altitude max : A → B m ..." over several lines.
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
// else the service; nothing (erreur set) when neither is configured.
std::unique_ptr<SourceAltitude> SourceAltitudeReglee(const QString& dossierMNT,
                                                     const QString& service, QString& erreur,
                                                     OptionsHttp options = {});

// Where the track text a correction replaced is kept for a performance of a
// database file: <data folder>/altitudes/<database name>_<key>.gps.
QString FichierAltitudesOrigine(const QString& cheminBase, int32_t cle);

// Stores the corrected track of the stored performance cle. The first
// correction keeps the text it replaces; later ones keep that original. No
// row updated is a failure. The new track text is returned in texte.
bool EnregistreAltitudes(Database& db, int32_t cle, const GpsTable& gps, QString& texte,
                         QString& erreur);
// Puts the kept track text back and forgets it; the text put back is
// returned. False when nothing is kept or no row was updated.
bool RetablitAltitudes(Database& db, int32_t cle, QString& texte, QString& erreur);
