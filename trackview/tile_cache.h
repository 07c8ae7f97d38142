#pragma once
// The map tile cache: one file per tile in the data folder's "cache" folder,
// holding the image bytes as the server sent them followed by one zero byte
// (readers ignore what follows the image's own end). Tiles are fetched only
// when their file is missing; the cache is never expired, only purged.
#include "common/messages.h"
#include "common/progress.h"
#include "trackview/trajet_geometrie.h"

#include <QByteArray>
#include <QImage>
#include <QString>

#include <optional>
#include <vector>

// The cache folder, created when missing (<data folder>/cache).
QString DossierCache();
// Full path of a cache file name ("lo1la2z3.png").
QString CheminCache(const QString& name);

// Writes a tile's body into the cache under that path, followed by the zero
// byte, through a temporary file renamed into place: a write cut short never
// leaves a broken picture under the tile's name. False when it failed.
bool EcrireTuileCache(const QString& path, const QByteArray& body);

// The picture of a tile body as received; a null picture when the body is
// none (an error page, a picture cut short), is in a format tile servers do
// not send (they send PNG, JPEG, GIF and BMP) or declares another size than a
// tile's (a square of 256 or 512 pixels): the download keeps only tiles.
QImage ImageTuile(const QByteArray& body);
// The picture of a cached tile file: its bytes without the zero byte written
// after them, decoded as ImageTuile does; a null picture when it is none.
QImage LireTuileCache(const QString& path);

// Deletes every entry of the cache folder. A sub-folder that cannot be
// removed stops the purge with the error ERR-001.123 shown through messages;
// false then.
bool ViderCache(Messages& messages);

// True when tile pictures (PNG) can be decoded; without it only the
// backgrounds "Aucun" and "Rue (dynamique)" exist.
bool DecodageTuilesDisponible();

// Where the track view gets the map pictures it has not got: the network
// side implements it. Both calls report through the wait panel given
// (TexteAttente "Récupération Carte", a byte count over the bar, Stop) and
// return when done, failed or stopped; Stop() asks a running call to end as
// soon as it can.
class TileSource {
public:
    struct Demande {
        FondCarte fond = FondCarte::Rue;
        Tuile tuile;    // street and terrain
        QString cle;    // satellite quadrant key
        QString chemin; // where to write it (with EcrireTuileCache)
    };

    virtual ~TileSource() = default;
    // Fetches the missing tiles of one mosaic, one after the other, writing
    // each into the cache. False when a tile could not be had or Stop was
    // pressed (tiles already written stay).
    virtual bool RecupereTuiles(const std::vector<Demande>& manquantes, Progress& progress) = 0;
    // The static street map centred on (lat, long) at that zoom and size; no
    // picture when it could not be had or Stop was pressed.
    virtual std::optional<QImage> RecupereCarteStatique(int32_t latCentre, int32_t longCentre,
                                                        int zoom, int width, int height,
                                                        Progress& progress) = 0;
    // Asks the running fetch to stop.
    virtual void Stop() = 0;
    // The credit due to the source of that background, drawn small in a
    // corner of the plane whenever it shows; empty: none.
    virtual QString Attribution(FondCarte) const { return {}; }
};
