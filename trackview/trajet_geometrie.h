#pragma once
// The geometry of the track view, free of any drawing: the plane's projection,
// the track colour, the profile's fixed-point scale, the scale ticks, the map
// zoom, Web-Mercator tile numbers, satellite quadrant keys and the placement of
// the 3 x 3 map mosaic.
//
// Coordinates are the program's units (1/100 000 degree, metres); pixels are
// counted from the top-left corner of the surface named, y growing downwards.
// "Rounded" is to the nearest integer with halves to the even neighbour.
#include "common/int_table.h"

#include <QPoint>
#include <QRgb>
#include <QString>

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

// The area to fit on the plane.
struct Bornes {
    int32_t minLong = 0, maxLong = 0, minLat = 0, maxLat = 0;
};

// Bounds of a point or waypoint table (columns 1 latitude, 2 longitude, 3
// altitude). One point gives its position +/- 500 and no altitude bounds;
// otherwise each bound is the first smallest or largest value of its column,
// and the altitudes only when the table has more than two columns.
struct BornesTable {
    int32_t minLong = 0, maxLong = 0, minLat = 0, maxLat = 0;
    std::optional<int32_t> minAlt, maxAlt;
};
std::optional<BornesTable> CalculBornes(const IntTable& table);

// The plane's projection: one ground scale in both directions (the east-west
// extent shrunk by the cosine of the mid-latitude), the governing direction
// filling the plane, the other centred.
struct Projection {
    double r = 1;  // cos(mid-latitude)
    double sx = 0; // latitude units per pixel needed east-west
    double sy = 0; // latitude units per pixel needed north-south
    double s = 0;  // the scale used; 0: nothing can be drawn
    int mx = 0, my = 0;
    int hp = 0;
    Bornes b;

    bool valide() const { return s != 0; }
    QPoint pixel(int32_t lat, int32_t lon) const;
};
// The projection for a drawable plane of wp x hp pixels. A plane without area
// or bounds without extent give a projection of scale 0.
Projection CalculeProjection(const Bornes& b, int wp, int hp);

// Cosine of the rounded mid-latitude of the bounds.
double CosMiLatitude(const Bornes& b);

// The colour of a segment ending at altitude alt: each channel of the track
// colour fades linearly from its full value at minAlt to black at maxAlt.
// Altitudes are usable only when maxAlt > 0 and minAlt < maxAlt; otherwise
// the colour is the track colour unchanged.
QRgb CouleurSegment(QRgb trackColour, int32_t alt, int32_t minAlt, int32_t maxAlt);
bool AltitudesUtilisables(int32_t minAlt, int32_t maxAlt);

// --- Profile ---

// The profile's scale in pixels per metre, in ten-thousandths (a four-decimal
// fixed-point number); 0 when the range cannot be drawn (amax <= 0 or
// amin >= amax) or the area has no height.
int64_t EchelleProfil(int ha, int32_t amin, int32_t amax);
// The row where the curve meets a column: ha - (alt - amin) x q, in the same
// fixed point, rounded.
int HauteurProfil(int ha, int32_t alt, int32_t amin, int64_t q);
// The point (1 ... n) under a pointer position x of the profile area: rounded
// x when the profile is not squeezed, else rounded(n x X / wa); kept within
// 1 ... n.
int IndexPointeur(double x, int n, int wa);
// The fractional point position the pointer stands for (n x X / wa when
// squeezed, else x).
double PositionPointeur(double x, int n, int wa);
// A point index from a fractional position, kept within 1 ... n (0 when n < 1).
int IndexDepuisPosition(double position, int n);

// Positions of the kilometre ticks of the plane's scale along an edge of
// length, for i = 1 ... floor(k) when k >= 4 (else none): rounded(length x i
// / k), or rounded(length - length x i / k) counted from the far end.
std::vector<int> GraduationsPlan(double k, int length, bool depuisFin);
// Positions of the profile's ticks: every s = floor(k / 10) + 1 km up to
// floor(k), at rounded(m x width / k) when k >= 4, else none.
std::vector<int> GraduationsProfil(double k, int width);
// The kilometres of the plane's scale: the larger of the east-west extent
// measured along the equator and the north-south extent, each rounded to
// whole metres, divided by 1000.
double KilometresEchelle(const Bornes& b);

// --- Map imagery ---

// The map zoom for an area drawn on wref x href pixels of a c-pixel world
// (360 for the static map, 256 for tiles); at most 18, and 18 for an area
// without extent.
double ZoomLevel(const Bornes& b, int wref, int href, double c);

// Web-Mercator vertical position of a latitude: 0 at the world's north edge,
// 1 at its south edge.
double MercY(double latDegrees);

struct Tuile {
    int colonne = 0, ligne = 0, z = 0;
};
// The tile holding a position at level z (latitudes beyond +/-90 brought back
// into range). The tile numbers stay within 0 ... 2^z - 1.
Tuile NumeroTuile(int32_t lon, int32_t lat, int z);
// Bounds of a tile, in 1/100 000 degree.
struct BornesTuile {
    int32_t est = 0, ouest = 0, nord = 0, sud = 0;
};
BornesTuile BornesDeTuile(const Tuile& t);

// Satellite quadrant key: "t" and depth + 1 letters of "qrts".
QString QuadKey(int32_t lon, int32_t lat, int depth);
BornesTuile BornesDeCle(const QString& key);

enum class FondCarte { Aucun = 1, Statique = 2, Rue = 3, Satellite = 4, Terrain = 5 };

// The nine tiles of a mosaic, row by row, left to right, with the cache file
// name of each (under the cache folder) and the bounds of the top-left tile.
// An entry without a name lies outside the world (no tile there).
struct Mosaique {
    std::array<QString, 9> noms;
    std::array<QString, 9> cles; // satellite keys
    std::array<Tuile, 9> tuiles; // street and terrain tiles
    BornesTuile premiere;
    int niveau = 0;  // tile level z (street, terrain), depth + 1 (satellite)
    int inverse = 0; // reverse level 17 - z in the file names (street, terrain)
};
// The mosaic of a street, terrain or satellite background for the bounds;
// nothing when the area is too small for a tile level (zoom beyond 16).
std::optional<Mosaique> CalculeMosaique(FondCarte fond, const Bornes& b);

// Placement of the mosaic on the plane: its top-left corner and the tile step,
// from the plane's outer size wo x ho and the drawable size wp x hp.
struct PlacementMosaique {
    int ox = 0, oy = 0, q = 0;
};
std::optional<PlacementMosaique> PlaceMosaique(const Bornes& b, const BornesTuile& premiere, int wp,
                                               int hp, int wo, int ho);

// The static map request's zoom and the enlargement that approximates the
// fractional part of it.
struct CarteStatique {
    double zoom = 0;    // N
    int zoomEntier = 0; // floor(N)
    int agrandi = 0;    // u
    int32_t latCentre = 0, longCentre = 0;
};
std::optional<CarteStatique> CalculeCarteStatique(const Bornes& b, int wp, int hp);
