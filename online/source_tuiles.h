#pragma once
// Map pictures over HTTP: the track view's TileSource fetching the missing
// tiles of a mosaic into the cache, and the "Rue (dynamique)" background
// assembled from street tiles held in memory only.
#include "common/messages.h"
#include "common/settings.h"
#include "online/client_http.h"
#include "trackview/tile_cache.h"

#include <QString>

#include <map>

// The tile sources and their credits, from the settings.
struct SourcesCarte {
    QString rue, relief, satellite;
    QString creditRue, creditRelief, creditSatellite;

    static SourcesCarte Depuis(const Reglages& r);
    // The template of a background (street for 2 and 3).
    QString modele(FondCarte fond) const;
    QString credit(FondCarte fond) const;
};

// The address of tile (x, y) at level z from a template: {x}, {y}, {z} and
// {q} (the quadrant key, digits 0-3) replaced.
QString UrlTuile(const QString& modele, int x, int y, int z);
// The quadrant key digits of a tile ("" at level 0).
QString CleQuadrant(int x, int y, int z);
// The tile of a satellite cache key ("t" and letters of "qrts", one per
// level); nothing when the key is not one.
std::optional<Tuile> TuileDeCle(const QString& cle);

// Purges the cached tiles of every source whose template differs from the
// one the cache was filled from (kept in the cache folder), then records
// the templates. False when a purge failed.
bool VerifieSourcesCache(const SourcesCarte& sources);

class SourceTuilesHttp : public TileSource {
public:
    // Messages receive the failures (warning boxes); AucunMessage() when
    // nobody is to see them.
    SourceTuilesHttp(SourcesCarte sources, Messages& messages, OptionsHttp options = {});

    bool RecupereTuiles(const std::vector<Demande>& manquantes, Progress& progress) override;
    // The street tiles under the picture are kept in memory from one call to
    // the next: the same place drawn again at another size fetches only the
    // tiles it had not needed yet.
    std::optional<QImage> RecupereCarteStatique(int32_t latCentre, int32_t longCentre, int zoom,
                                                int width, int height, Progress& progress) override;
    void Stop() override { m_client.Stop(); }
    QString Attribution(FondCarte fond) const override { return m_sources.credit(fond); }

    // New sources: the tiles kept in memory are forgotten.
    void setSources(const SourcesCarte& sources);
    ClientHttp& client() { return m_client; }

private:
    // Fetches one picture; its body when it decodes as a picture.
    std::optional<QByteArray> image(const QString& url, Progress& progress);
    void avertit(const QString& text);

    SourcesCarte m_sources;
    Messages& m_messages;
    ClientHttp m_client;
    // The decoded tiles of the last dynamic map, by address.
    std::map<QString, QImage> m_memoire;
};
