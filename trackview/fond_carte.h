#pragma once
// The map background of a plane: the picture of "Rue (dynamique)" or the
// mosaic of cached tiles of the other backgrounds, fetched through the tile
// source where the cache lacks them, and its credit. The track view draws its
// track over it, the map of the main list all its tracks.
//
// The decoded tiles of the last drawing stay in memory: drawing the same
// place again (a resize) only places them again and fetches nothing but the
// tiles it had not needed yet. A background that could not be had, or cannot
// be drawn, says why once and is not asked for again until the place or the
// background changes.
#include "common/messages.h"
#include "common/progress.h"
#include "trackview/trajet_geometrie.h"

#include <QFont>
#include <QImage>
#include <QRgb>
#include <QSize>
#include <QString>

#include <map>
#include <optional>
#include <vector>

class TileSource;

// The plane's plain background, RGB(192,192,255).
constexpr QRgb kFondPlan = 0xffc0c0ffu;

// A picture of w x h logical pixels at the device pixel ratio, filled; none
// for an empty size. Throws RuntimeError 7 when it cannot be made.
QImage NouvelleImagePlan(int w, int h, double ratio, QRgb fond);

class FondDeCarte {
public:
    FondDeCarte();

    // Where messages go (none: AucunMessage(), the log), the wait panel of
    // map downloads and the source of map pictures (none: only cached tiles
    // are drawn). A new source forgets the tiles kept in memory.
    void setMessages(Messages* messages) { m_messages = messages ? messages : &AucunMessage(); }
    void setProgress(Progress* progress);
    void setTileSource(TileSource* source);
    TileSource* tileSource() const { return m_source; }

    // A failed fetch is remembered for the background whatever the place
    // (the map of the list, moved about), rather than for the place only.
    void setEchecParFond(bool parFond) { m_echecParFond = parFond; }

    // Draws background `fond` of bounds b into a new picture of the plane's
    // drawable size `zone` (`cadre`: its outer size, its frame included) at
    // that ratio. False, the picture untouched, when there is no background
    // to draw (« Aucun », a failure, a stop).
    bool Dessine(FondCarte fond, const Bornes& b, QSize zone, QSize cadre, double ratio,
                 QImage& plan);
    // The credit of the background Dessine drew (empty when none): drawn last,
    // over what the plane shows, in its bottom right corner.
    const QString& credit() const { return m_credit; }
    void DessineCredit(QImage& plan, const QFont& police) const;

    // Asks a running fetch to stop because a new drawing is to start: the
    // running Dessine then returns false without saying anything.
    void Interrompt();
    bool interrompu() const { return m_interrompu; }

    // The decoded map tiles kept for the next drawing.
    int tuilesEnMemoire() const { return int(m_tuiles.size()); }

private:
    bool carte(FondCarte fond, const Bornes& b);
    bool carteStatique(const Bornes& b);
    bool carteTuiles(FondCarte fond, const Bornes& b);
    bool DrawGoogleCarte(const Mosaique& m, const PlacementMosaique& pl,
                         const std::vector<TuileMosaique>& tuiles, const QString& dossier);
    void nouveauPlan();
    void signaleFond(const QString& pourquoi);
    void signaleSansSource();

    Messages* m_messages = &AucunMessage();
    Progress* m_progress = nullptr;
    NullProgress m_sansPanneau;
    TileSource* m_source = nullptr;
    bool m_sansSourceSignale = false;
    bool m_interrompu = false;
    bool m_echecParFond = false;

    // The plane of the drawing under way.
    QSize m_zone, m_cadre;
    double m_ratio = 1;
    QImage* m_plan = nullptr;

    // What is known of the background while the place and the background
    // stay the same.
    struct CleFond {
        FondCarte fond = FondCarte::Aucun;
        Bornes b;
    };
    std::optional<CleFond> m_cleFond;
    bool m_echecFond = false; // the fetch failed or was stopped
    QString m_motifDit;       // the reason already given
    std::map<QString, QImage> m_tuiles;
    QString m_credit;
};
