#pragma once
// The map of the main list: every outing's track drawn over one map
// background, each in its type's colour with some transparency, so that the
// ways often taken stand out.
//
// The drawing takes positions in and gives a picture out; the tracks come
// from a reader that hands them over one at a time (the database's stored
// tracks), so that a list of any length never holds more than one track. A
// first reading measures the extent of each track, a second draws those that
// cross the view.
#include "common/position_gps.h"
#include "trackview/trajet_geometrie.h"

#include <QImage>
#include <QPoint>
#include <QRgb>
#include <QSize>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

struct SortieCarte {
    int64_t cle = 0;
    QRgb couleur = 0;
    std::optional<Bornes> etendue; // of its track; none without a position (or not measured)
};

// Receives one track: its outing's key and its positions.
using LecturePositionsCarte =
    std::function<void(int64_t cle, const std::vector<PositionGPS>& positions)>;
// Hands over the tracks of the keys given (in ascending order), one at a time.
using LecteurTraces = std::function<void(const std::vector<int64_t>& clesCroissantes,
                                         const LecturePositionsCarte& lu)>;

// The extent of a track's positions; none without a position.
std::optional<Bornes> EtendueDesPositions(const std::vector<PositionGPS>& positions);
// Reads every track to measure its extent; the extent of them all, none when
// no track has a position.
std::optional<Bornes> MesureTraces(std::vector<SortieCarte>& sorties, const LecteurTraces& lire);

class CarteListe {
public:
    // The opacity of the tracks: a way taken a few times reads darker than
    // one taken once. Their width, in logical pixels.
    static constexpr double kOpacite = 0.5;
    static constexpr double kLargeur = 2;

    // A picture of the plane's size (logical pixels) at that device pixel
    // ratio, showing the area of the bounds as the track view's projection
    // fits it; on the background given (a picture of that size) or on the
    // plane's plain background. With `reperage`, where each track is drawn is
    // kept for TraceSous.
    CarteListe(const Bornes& vue, QSize taille, double ratio, const QImage& fond = {},
               bool reperage = false);

    const Projection& projection() const { return m_proj; }
    // The whole area the picture shows.
    const Bornes& visibles() const { return m_visibles; }

    // Draws one track in one stroke: its positions projected onto the
    // picture's pixels, those on the pixel of the last one kept left out.
    // `indice` (from 0) is what TraceSous gives for a point on it.
    void DessineTrace(const std::vector<PositionGPS>& positions, QRgb couleur, int indice);
    // The track nearest a point (logical pixels), within a few pixels; of
    // two at the same place, the one drawn last (on top).
    std::optional<int> TraceSous(QPoint point) const;

    // The picture as drawn so far.
    QImage& image() { return m_image; }
    const QImage& image() const { return m_image; }
    // What was drawn: tracks, and points kept (for the benchmarks).
    int traces() const { return m_traces; }
    int64_t pointsGardes() const { return m_points; }

private:
    Projection m_proj;
    Bornes m_visibles;
    double m_ratio = 1;
    QImage m_image;
    // One pixel per logical pixel: 1 + the index of the track drawn there.
    QImage m_reperes;
    // The pixels of the track being drawn.
    std::vector<QPoint> m_pixels;
    int m_traces = 0;
    int64_t m_points = 0;
};

// Draws the tracks of the outings that cross the picture's area (a reading
// of those tracks only), in the order of their keys.
void DessineTraces(CarteListe& carte, const std::vector<SortieCarte>& sorties,
                   const LecteurTraces& lire);

class FondDeCarte;
// The whole map of a view: the background `typeFond` through `fond` (which
// fetches what the cache lacks), the tracks, then the background's credit
// in the Tahoma of the track view. None when the background's fetch was
// interrupted for a new drawing.
std::unique_ptr<CarteListe> DessineCarteListe(FondDeCarte& fond, FondCarte typeFond,
                                              const Bornes& vue, QSize taille, double ratio,
                                              const std::vector<SortieCarte>& sorties,
                                              const LecteurTraces& lire, bool reperage);
