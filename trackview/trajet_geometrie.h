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
// Altitudes are usable when minAlt < maxAlt, below sea level included;
// otherwise the colour is the track colour unchanged.
QRgb CouleurSegment(QRgb trackColour, int32_t alt, int32_t minAlt, int32_t maxAlt);
bool AltitudesUtilisables(int32_t minAlt, int32_t maxAlt);
// A track carries altitudes when its range is not empty (minAlt <= maxAlt)
// and not 0 ... 0, which is what a source without altitudes gives. A flat
// track at any other altitude carries them.
bool AltitudesPresentes(int32_t minAlt, int32_t maxAlt);

// --- The date line ---

// True when the longitudes of the tables (column 2) are best seen from the
// other side of the date line: moving every western longitude 360 degrees
// east makes their east-west extent smaller (a track that crosses +/-180).
bool LongitudesADerouler(const IntTable& points, const IntTable& waypoints);
// Moves the western longitudes (column 2) of a table 360 degrees east.
void DerouleLongitudes(IntTable& table);

// --- Profile ---

// The profile's scale in pixels per metre, in ten-thousandths (a four-decimal
// fixed-point number); 0 when the range cannot be drawn (amin >= amax) or
// the area has no height. Ranges below sea level are drawn like any other.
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
// (along the equator, times the cosine of the middle latitude, as the
// projection draws it) and the north-south extent, each rounded to whole
// metres, divided by 1000.
double KilometresEchelle(const Bornes& b);
// Kilometres as the scales write them, "0.0": one decimal with the regional
// separator and no grouping ("2000,5").
QString TexteKilometres(double k);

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

// The background of the track plane, numbered as the "TrajetMap" setting:
// "Aucun", "Rue (dynamique)" (one static map), "Rue (cache)", "Satellite
// (cache)", "Terrain (cache)" (mosaics of cached tiles).
enum class FondCarte { Aucun = 1, Statique = 2, Rue = 3, Satellite = 4, Terrain = 5 };
// The background of a "TrajetMap" value; none for a value outside 1 to 5.
FondCarte FondDuReglage(int valeur);
// The background after this one, as a double-click cycles them back to
// "Aucun"; only the first two when tile pictures cannot be decoded.
FondCarte FondSuivant(FondCarte fond, bool tuilesLisibles);

// The nine tiles of a mosaic, row by row, left to right, with the cache file
// name of each (under the cache folder) and the bounds of the top-left tile.
// An entry without a name lies outside the world (no tile there).
struct Mosaique {
    FondCarte fond = FondCarte::Rue;
    std::array<QString, 9> noms;
    std::array<QString, 9> cles; // satellite keys
    std::array<Tuile, 9> tuiles; // the tiles as fetched (columns wrapped)
    BornesTuile premiere;
    int niveau = 0;  // tile level z (street, terrain), depth + 1 (satellite)
    int inverse = 0; // reverse level 17 - z in the file names (street, terrain)
    // The top-left tile's numbers at level niveau; the column is not wrapped
    // (beyond the date line it runs on past 2^z - 1).
    int64_t colonne0 = 0, ligne0 = 0;
};
// The mosaic of a street, terrain or satellite background for the bounds;
// nothing when the bounds have no extent. A track too small for a level of
// its own gets the finest one, 17.
std::optional<Mosaique> CalculeMosaique(FondCarte fond, const Bornes& b);

// A tile of a mosaic's level by its numbers (column not wrapped): its cache
// name, and what to ask the source for (column wrapped into 0 ... 2^z - 1,
// the satellite key). No name for a row beyond the poles.
struct TuileMosaique {
    int64_t colonne = 0, ligne = 0; // as placed
    QString nom;
    Tuile tuile;
    QString cle;
};
TuileMosaique TuileDeMosaique(const Mosaique& m, int64_t colonne, int64_t ligne);
// The satellite key ("t" and one letter of "qrts" a level) of a tile.
QString CleDeTuile(const Tuile& t);

// Placement of the mosaic on the plane: its top-left corner and the tile step,
// from the plane's outer size wo x ho and the drawable size wp x hp.
struct PlacementMosaique {
    int ox = 0, oy = 0, q = 0;
};
std::optional<PlacementMosaique> PlaceMosaique(const Bornes& b, const BornesTuile& premiere, int wp,
                                               int hp, int wo, int ho);
// Every tile of the mosaic's level that a wp x hp plane shows with that
// placement, the nine of the mosaic first, then the neighbours that the
// plane overlaps, row by row; rows beyond the poles have none. Tile
// (colonne0 + i, ligne0 + j) is drawn q x q at (ox + q i, oy + q j). At most
// a few hundred tiles, those nearest the plane's middle.
std::vector<TuileMosaique> TuilesDuPlan(const Mosaique& m, const PlacementMosaique& pl, int wp,
                                        int hp);

// The static map request's zoom and the enlargement that approximates the
// fractional part of it. A track too small for a zoom of its own is drawn
// from zoom 17, enlarged by the rest (at most twice); nothing when the
// bounds have no extent.
struct CarteStatique {
    double zoom = 0;    // N
    int zoomEntier = 0; // floor(N), at most 17
    int agrandi = 0;    // u
    int32_t latCentre = 0, longCentre = 0;
};
std::optional<CarteStatique> CalculeCarteStatique(const Bornes& b, int wp, int hp);

// True when the bounds have an extent to fit on the plane.
bool AEtendue(const Bornes& b);
