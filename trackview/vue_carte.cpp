/*
 * Turns pointer actions on the map plane into new view bounds. BornesZoom and BornesDeplacees
 * first widen the view to what the plane shows (BornesVisibles) and build a projection on that.
 * They then map pixels to places with PlaceDuPixel, the inverse of PixelExact, and hand a centre
 * and half extents to autour, which keeps the result in the world. BornesAvecMarge and SeCroisent
 * work on bounds alone.
 */
#include "trackview/vue_carte.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr double kLatMax = 8500000;   // 85 degrees: the tiles' world ends there
constexpr double kLongMax = 18000000; // 180 degrees
constexpr double kEtendueMin = 20;    // about 20 m

// Clamped before rounding so the value always fits int32_t; lround sends halves away from zero.
int32_t borne(double v, double limite) {
    return int32_t(std::lround(std::clamp(v, -limite, limite)));
}

// The bounds of a centre and a half extent in each direction, kept in the
// world: an area too large for it is reduced about the world's middle.
Bornes autour(double lat, double lon, double demiLat, double demiLon) {
    // Half extents of at least 10 units keep a 20-unit extent; demiLat is capped at kLatMax, so
    // the clamp range below has lo <= hi, as std::clamp requires.
    demiLat = std::clamp(demiLat, kEtendueMin / 2, kLatMax);
    demiLon = std::clamp(demiLon, kEtendueMin / 2, 2 * kLongMax);
    // The centre moves, not the extent: with demiLat 1 000 000 the centre stays within +/- 7 500
    // 000.
    lat = std::clamp(lat, -kLatMax + demiLat, kLatMax - demiLat);
    if (demiLat >= kLatMax)
        lat = 0;
    Bornes b;
    b.minLat = borne(lat - demiLat, kLatMax);
    b.maxLat = borne(lat + demiLat, kLatMax);
    // Longitudes are only clamped, to +/- 360 degrees, so an area beyond that is cut on that side
    // rather than shifted.
    b.minLong = borne(lon - demiLon, 2 * kLongMax);
    b.maxLong = borne(lon + demiLon, 2 * kLongMax);
    return b;
}
} // namespace

Bornes BornesAvecMarge(const Bornes& b) {
    // Example: a latitude extent of 10 000 gives 500 on each side; one of 400 gives 20, raised to
    // 50.
    const double mLat = std::max(50.0, (double(b.maxLat) - b.minLat) / 20);
    const double mLong = std::max(50.0, (double(b.maxLong) - b.minLong) / 20);
    Bornes r;
    r.minLat = borne(b.minLat - mLat, kLatMax);
    r.maxLat = borne(b.maxLat + mLat, kLatMax);
    r.minLong = borne(b.minLong - mLong, 2 * kLongMax);
    r.maxLong = borne(b.maxLong + mLong, 2 * kLongMax);
    return r;
}

// No rounding; the longitude offset is shrunk by r before dividing by s, and rows count up from hp
// - my at minLat.
QPointF PixelExact(const Projection& p, double lat, double lon) {
    return {p.mx + (lon - p.b.minLong) * p.r / p.s, p.hp - p.my - (lat - p.b.minLat) / p.s};
}

PlaceCarte PlaceDuPixel(const Projection& p, QPointF pixel) {
    // Without a usable scale, the south-west corner is returned instead of dividing by zero.
    if (!p.valide() || p.r == 0)
        return {double(p.b.minLat), double(p.b.minLong)};
    return {p.b.minLat + (p.hp - p.my - pixel.y()) * p.s,
            p.b.minLong + (pixel.x() - p.mx) * p.s / p.r};
}

Bornes BornesVisibles(const Bornes& vue, QSize plan) {
    const Projection p = CalculeProjection(vue, plan.width(), plan.height());
    if (!p.valide())
        return vue;
    // y grows downwards, so the top-left pixel holds the largest latitude and smallest longitude.
    const PlaceCarte hautGauche = PlaceDuPixel(p, QPointF(0, 0));
    const PlaceCarte basDroite = PlaceDuPixel(p, QPointF(plan.width(), plan.height()));
    Bornes b;
    // Clamped only to twice the world's limits.
    b.minLat = borne(basDroite.lat, 2 * kLatMax);
    b.maxLat = borne(hautGauche.lat, 2 * kLatMax);
    b.minLong = borne(hautGauche.lon, 4 * kLongMax);
    b.maxLong = borne(basDroite.lon, 4 * kLongMax);
    return b;
}

Bornes BornesZoom(const Bornes& vue, QSize plan, QPointF pixel, double facteur) {
    // Built on the visible bounds, the plane's edges are the bounds' edges, so a pixel's share of
    // the plane matches its place's share of the bounds.
    const Projection p = CalculeProjection(BornesVisibles(vue, plan), plan.width(), plan.height());
    // Also rejects zero, negative and NaN factors.
    if (!p.valide() || !(facteur > 0))
        return vue;
    // The place under the pixel keeps its share of the width and height.
    const PlaceCarte ici = PlaceDuPixel(p, pixel);
    const double fx = pixel.x() / plan.width(), fy = pixel.y() / plan.height();
    // Example: width 10 000, facteur 2, pixel at fx 0.25 over longitude L: largeur 5 000, ouest L
    // - 1 250, so L stays a quarter across.
    const double largeur = (double(p.b.maxLong) - p.b.minLong) / facteur;
    const double hauteur = (double(p.b.maxLat) - p.b.minLat) / facteur;
    const double ouest = ici.lon - fx * largeur;
    const double nord = ici.lat + fy * hauteur;
    // autour clamps, so near the world's edges or at the minimum extent the place can drift from
    // under the pixel.
    return autour(nord - hauteur / 2, ouest + largeur / 2, hauteur / 2, largeur / 2);
}

Bornes BornesDeplacees(const Bornes& vue, QSize plan, QPointF decalage) {
    const Projection p = CalculeProjection(BornesVisibles(vue, plan), plan.width(), plan.height());
    if (!p.valide() || p.r == 0)
        return vue;
    // Dragging right moves the view west: s 10, r 0.5, 30 pixels right give dLon = -600; a
    // downward drag moves it north.
    const double dLon = -decalage.x() * p.s / p.r;
    const double dLat = decalage.y() * p.s;
    return autour((double(p.b.maxLat) + p.b.minLat) / 2 + dLat,
                  (double(p.b.maxLong) + p.b.minLong) / 2 + dLon,
                  (double(p.b.maxLat) - p.b.minLat) / 2, (double(p.b.maxLong) - p.b.minLong) / 2);
}

bool SeCroisent(const Bornes& a, const Bornes& b) {
    // Closed intervals: areas sharing only an edge intersect.
    return a.minLong <= b.maxLong && b.minLong <= a.maxLong && a.minLat <= b.maxLat &&
           b.minLat <= a.maxLat;
}
