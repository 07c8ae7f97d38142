/*
 * Measures and draws the main list's map tracks. MesureTraces reads every outing's track once,
 * stores each extent and returns their union. DessineTraces keeps only the outings whose extent
 * crosses the visible area and reads only those. Each of them goes to CarteListe::DessineTrace,
 * which projects the track to pixels, straightens it, paints it and, with reperage, records its
 * index in a marker picture for TraceSous. In both readings the keys are sorted and asked once
 * each in ascending order, and each track read is matched back to its outing by binary search.
 */
#include "trackview/carte_liste.h"

#include "controls/graphics.h"
#include "trackview/fond_carte.h"
#include "trackview/trait_carte.h"
#include "trackview/vue_carte.h"

#include <algorithm>
#include <climits>
#include <cmath>

std::optional<Bornes> EtendueDesPositions(const std::vector<PositionGPS>& positions) {
    if (positions.empty())
        return std::nullopt;
    // Starting from the first position, the loop (which visits it again) can only widen.
    Bornes b{positions[0].lon, positions[0].lon, positions[0].lat, positions[0].lat};
    for (const PositionGPS& p : positions) {
        b.minLong = std::min(b.minLong, p.lon);
        b.maxLong = std::max(b.maxLong, p.lon);
        b.minLat = std::min(b.minLat, p.lat);
        b.maxLat = std::max(b.maxLat, p.lat);
    }
    return b;
}

namespace {
// The outings given by their indices, sorted by key: where the track of
// each key read goes.
using IndexCles = std::vector<std::pair<int64_t, size_t>>;

// Sorting pairs orders by key, then by outing index when two outings share a key.
IndexCles parCle(const std::vector<SortieCarte>& sorties, const std::vector<size_t>& indices) {
    IndexCles index;
    index.reserve(indices.size());
    for (size_t i : indices)
        index.emplace_back(sorties[i].cle, i);
    std::sort(index.begin(), index.end());
    return index;
}

// The keys to read, in ascending order, each once.
std::vector<int64_t> cles(const IndexCles& index) {
    std::vector<int64_t> c;
    c.reserve(index.size());
    for (const auto& [cle, i] : index)
        if (c.empty() || c.back() != cle)
            c.push_back(cle);
    return c;
}

std::optional<size_t> sortieDeCle(const IndexCles& index, int64_t cle) {
    // lower_bound on (cle, 0) finds the first entry with that key; of two outings sharing a key,
    // only the one with the smallest index gets its track.
    const auto it = std::lower_bound(index.begin(), index.end(), std::pair(cle, size_t(0)));
    if (it == index.end() || it->first != cle)
        return std::nullopt;
    return it->second;
}
} // namespace

std::optional<Bornes> MesureTraces(std::vector<SortieCarte>& sorties, const LecteurTraces& lire) {
    std::vector<size_t> toutes(sorties.size());
    for (size_t i = 0; i < sorties.size(); ++i) {
        toutes[i] = i;
        // Every extent is cleared first, so an outing whose track is never handed over stays
        // without extent.
        sorties[i].etendue.reset();
    }
    const auto index = parCle(sorties, toutes);
    lire(cles(index), [&](int64_t cle, const std::vector<PositionGPS>& p) {
        // A key handed over that was not asked for is ignored.
        if (const std::optional<size_t> i = sortieDeCle(index, cle))
            sorties[*i].etendue = EtendueDesPositions(p);
    });
    // Outings without extent take no part; when none has one, the result is nullopt.
    std::optional<Bornes> tout;
    for (const SortieCarte& s : sorties) {
        if (!s.etendue)
            continue;
        if (!tout) {
            tout = s.etendue;
            continue;
        }
        tout->minLong = std::min(tout->minLong, s.etendue->minLong);
        tout->maxLong = std::max(tout->maxLong, s.etendue->maxLong);
        tout->minLat = std::min(tout->minLat, s.etendue->minLat);
        tout->maxLat = std::max(tout->maxLat, s.etendue->maxLat);
    }
    return tout;
}

CarteListe::CarteListe(const Bornes& vue, QSize taille, double ratio, const QImage& fond,
                       bool reperage)
    : m_ratio(std::max(1.0, std::round(ratio))) {
    m_proj = CalculeProjection(vue, taille.width(), taille.height());
    m_visibles = BornesVisibles(vue, taille);
    // A background is used only when it has the device size, taille times the ratio; otherwise the
    // plain plane picture is used.
    if (!fond.isNull() && fond.size() == taille * m_ratio)
        m_image = fond.convertToFormat(QImage::Format_RGB32);
    else
        m_image = NouvelleImagePlan(taille.width(), taille.height(), m_ratio, kFondPlan);
    m_image.setDevicePixelRatio(m_ratio);
    if (reperage && !m_image.isNull()) {
        // The marker picture is in logical pixels, filled with 0 for no track.
        m_reperes = QImage(taille, QImage::Format_RGB32);
        m_reperes.fill(0);
    }
}

void CarteListe::DessineTrace(const std::vector<PositionGPS>& positions, QRgb couleur, int indice) {
    if (m_image.isNull() || !m_proj.valide() || positions.empty())
        return;
    // The track on the picture's pixels: a point on the pixel of the last
    // one kept adds nothing that shows. The projection of PixelExact, its
    // factors worked out once.
    m_pixels.clear();
    // Clamping keeps the conversion to int in range for points far off the picture.
    static constexpr double kLoin = 1 << 28; // far outside any picture
    const auto pixel = [](double v) {
        v = std::clamp(v, -kLoin, kLoin);
        // Rounds half away from zero: 2.5 gives 3 and -2.5 gives -3.
        return int(v >= 0 ? v + 0.5 : v - 0.5);
    };
    // Device-pixel coordinates come out as x = x0 + lon * kx and y = y0 - lat * ky; y is
    // subtracted because latitude grows upward.
    const double kx = m_proj.r / m_proj.s * m_ratio, ky = m_ratio / m_proj.s;
    const double x0 = m_proj.mx * m_ratio - m_proj.b.minLong * kx;
    const double y0 = (m_proj.hp - m_proj.my) * m_ratio + m_proj.b.minLat * ky;
    int gauche = INT_MAX, droite = INT_MIN, haut = INT_MAX, bas = INT_MIN;
    for (const PositionGPS& p : positions) {
        const QPoint q(pixel(x0 + p.lon * kx), pixel(y0 - p.lat * ky));
        // Only consecutive repeats are dropped: a track coming back to an earlier pixel keeps it.
        // The bounding box covers the kept pixels only.
        if (m_pixels.empty() || q != m_pixels.back()) {
            m_pixels.push_back(q);
            gauche = std::min(gauche, q.x());
            droite = std::max(droite, q.x());
            haut = std::min(haut, q.y());
            bas = std::max(bas, q.y());
        }
    }
    // A track wholly outside the picture draws nothing.
    if (droite < -2 || bas < -2 || gauche > m_image.width() + 2 || haut > m_image.height() + 2)
        return;
    // Runs along a straight line drawn as one segment, to a third of a pixel.
    RedresseTrait(m_pixels, 0.35);
    // Counted only for tracks actually drawn.
    ++m_traces;
    m_points += int64_t(m_pixels.size());
    TraitTransparent(m_image, m_pixels, couleur, kOpacite, kLargeur * m_ratio);
    if (!m_reperes.isNull()) {
        // The device pixels are reused, divided by the ratio to land on the logical marker
        // picture.
        for (QPoint& p : m_pixels)
            p = QPoint(int(std::lround(p.x() / m_ratio)), int(std::lround(p.y() / m_ratio)));
        // The index is stored plus one with opaque alpha, so 0 stays free for no track: track 0
        // writes 1.
        TraitRepere(m_reperes, m_pixels, 0xff000000u | QRgb(indice + 1));
    }
}

std::optional<int> CarteListe::TraceSous(QPoint point) const {
    if (m_reperes.isNull())
        return std::nullopt;
    // The nearest track within a few pixels.
    constexpr int kRayon = 4;
    std::optional<int> trouve;
    // Starting at 17 keeps only offsets with dx² + dy² ≤ 16, a disc of radius 4 inside the 9 × 9
    // square scanned.
    int meilleure = kRayon * kRayon + 1;
    for (int dy = -kRayon; dy <= kRayon; ++dy)
        for (int dx = -kRayon; dx <= kRayon; ++dx) {
            const QPoint p = point + QPoint(dx, dy);
            if (!m_reperes.rect().contains(p))
                continue;
            const QRgb v = m_reperes.pixel(p) & 0xffffffu;
            const int d = dx * dx + dy * dy;
            // Strictly less, so on equal distance the first pixel in scan order wins.
            if (v != 0 && d < meilleure) {
                meilleure = d;
                // Back from index plus one to the index given to DessineTrace.
                trouve = int(v) - 1;
            }
        }
    return trouve;
}

void DessineTraces(CarteListe& carte, const std::vector<SortieCarte>& sorties,
                   const LecteurTraces& lire) {
    std::vector<size_t> vues;
    // Outings without extent are skipped; when none is left, nothing is read.
    for (size_t i = 0; i < sorties.size(); ++i)
        if (sorties[i].etendue && SeCroisent(*sorties[i].etendue, carte.visibles()))
            vues.push_back(i);
    if (vues.empty())
        return;
    const auto index = parCle(sorties, vues);
    lire(cles(index), [&](int64_t cle, const std::vector<PositionGPS>& p) {
        if (const std::optional<size_t> i = sortieDeCle(index, cle))
            carte.DessineTrace(p, sorties[*i].couleur, int(*i));
    });
}

std::unique_ptr<CarteListe> DessineCarteListe(FondDeCarte& fond, FondCarte typeFond,
                                              const Bornes& vue, QSize taille, double ratio,
                                              const std::vector<SortieCarte>& sorties,
                                              const LecteurTraces& lire, bool reperage) {
    QImage image;
    const bool carte = fond.Dessine(typeFond, vue, taille, taille, ratio, image);
    // When interrupted, nothing is returned and no tracks are read.
    if (fond.interrompu())
        return nullptr;
    // A failed background passes a null picture, so CarteListe falls back to the plain plane.
    auto dessin =
        std::make_unique<CarteListe>(vue, taille, ratio, carte ? image : QImage(), reperage);
    DessineTraces(*dessin, sorties, lire);
    // The credit is drawn after the tracks so that no track covers it.
    if (carte)
        fond.DessineCredit(dessin->image(), PolicePoints(QStringLiteral("Tahoma"), 6));
    return dessin;
}
