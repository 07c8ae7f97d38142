/*
 * Computes the geometry behind the track view, with coordinates as integers in hundred-thousandths
 * of a degree: the bounds of a track table, the flat projection of those bounds onto the plane's
 * pixels, the profile's altitude scale and pointer index, the scale ticks, and the map-tile
 * arithmetic (zoom level, tile numbers, quad keys, the 3 x 3 mosaic and the extra tiles that cover
 * the plane). CalculBornes yields the Bornes that CalculeProjection, ZoomLevel, CalculeMosaique
 * and CalculeCarteStatique start from. PlaceMosaique then sets where the mosaic's first tile lands
 * on the plane, and TuilesDuPlan lists every tile that plane needs. Non-finite or huge
 * intermediate values are clamped or replaced, so no double-to-int conversion leaves its range.
 */
#include "trackview/trajet_geometrie.h"

#include "common/gx_lib.h"
#include "controls/graphics.h"

#include <QLocale>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {
constexpr double kPi = std::numbers::pi;

// 4500000 units are 45 degrees, about 0.785 radians.
double radians(double units) {
    return units / 100000.0 * kPi / 180.0;
}

// Rounded to a whole number kept within +/- 2^30, so that a point far outside
// the bounds still gives a pixel the drawing code can clip.
int pixelBorne(double v) {
    // A zero scale in Projection::pixel divides into infinity or NaN; these give 0 instead of an
    // undefined conversion.
    if (!std::isfinite(v))
        return 0;
    return Arrondi(std::clamp(v, -1073741824.0, 1073741824.0));
}

// The 64-bit counterpart of pixelBorne; the limit sits just under INT64_MAX so the conversion
// stays defined.
int64_t arrondi64(double v) {
    if (!std::isfinite(v))
        return 0;
    return int64_t(std::nearbyint(std::clamp(v, -9.0e18, 9.0e18)));
}
} // namespace

// Reads column 1 as latitude, column 2 as longitude and column 3, when present, as altitude, over
// rows 1..n. Fewer than one row or two columns gives no bounds.
std::optional<BornesTable> CalculBornes(const IntTable& table) {
    const int n = table.rows();
    if (n < 1 || table.columns() < 2)
        return std::nullopt;
    BornesTable b;
    // A single point gets a box 500 units (0.005 degree) each way, so the projection has an
    // extent; its altitude bounds keep BornesTable's defaults.
    if (n == 1) {
        const int64_t lat = table.value(1, 1), lon = table.value(2, 1);
        b.minLong = int32_t(std::clamp<int64_t>(lon - 500, INT32_MIN, INT32_MAX));
        b.maxLong = int32_t(std::clamp<int64_t>(lon + 500, INT32_MIN, INT32_MAX));
        b.minLat = int32_t(std::clamp<int64_t>(lat - 500, INT32_MIN, INT32_MAX));
        b.maxLat = int32_t(std::clamp<int64_t>(lat + 500, INT32_MIN, INT32_MAX));
        return b;
    }
    b.minLat = b.maxLat = table.value(1, 1);
    b.minLong = b.maxLong = table.value(2, 1);
    const bool alt = table.columns() > 2;
    int32_t minAlt = alt ? table.value(3, 1) : 0, maxAlt = minAlt;
    for (int i = 2; i <= n; ++i) {
        const int32_t lat = table.value(1, i), lon = table.value(2, i);
        b.minLat = std::min(b.minLat, lat);
        b.maxLat = std::max(b.maxLat, lat);
        b.minLong = std::min(b.minLong, lon);
        b.maxLong = std::max(b.maxLong, lon);
        if (alt) {
            const int32_t a = table.value(3, i);
            minAlt = std::min(minAlt, a);
            maxAlt = std::max(maxAlt, a);
        }
    }
    // Without an altitude column the altitude bounds are left as BornesTable sets them.
    if (alt) {
        b.minAlt = minAlt;
        b.maxAlt = maxAlt;
    }
    return b;
}

// The mid-latitude is rounded to a whole unit first: bounds 4500000 and 4600000 give 4550000, and
// cos(45.5 degrees) is about 0.70.
double CosMiLatitude(const Bornes& b) {
    const double mid = Arrondi((double(b.maxLat) + double(b.minLat)) / 2.0);
    return std::cos(radians(mid));
}

// sx and sy are the units per pixel needed to fit each extent, longitude shortened by r; the
// larger wins so the whole track fits, and the other axis is centred. Example: dLong 10000, r 0.7,
// wp 700 give sx 10; dLat 5000, hp 1000 give sy 5; so s is 10 and my is (1000 - 500) / 2 = 250.
Projection CalculeProjection(const Bornes& b, int wp, int hp) {
    Projection p;
    p.b = b;
    p.hp = hp;
    if (wp <= 0 || hp <= 0)
        return p; // a plane without area: nothing to draw
    p.r = CosMiLatitude(b);
    const double dLong = double(b.maxLong) - double(b.minLong);
    const double dLat = double(b.maxLat) - double(b.minLat);
    p.sx = dLong / wp * p.r;
    p.sy = dLat / hp;
    if (p.sx > p.sy) {
        p.s = p.sx;
        p.mx = 0;
        p.my = Arrondi((hp - dLat / p.s) / 2.0);
    } else {
        p.s = p.sy;
        p.my = 0;
        // With no extent either way s stays 0 and mx keeps its default.
        if (p.s != 0)
            p.mx = Arrondi((wp - dLong / p.s * p.r) / 2.0);
    }
    if (!std::isfinite(p.s))
        p.s = 0;
    return p;
}

// Longitude is scaled by r as in sx; y is taken from hp because pixel rows grow downward while
// latitude grows north.
QPoint Projection::pixel(int32_t lat, int32_t lon) const {
    const double x = mx + (double(lon) - double(b.minLong)) * r / s;
    const double y = hp - my - (double(lat) - double(b.minLat)) / s;
    return {pixelBorne(x), pixelBorne(y)};
}

// A usable range needs two different altitudes; AltitudesPresentes below also accepts a flat track
// but reads 0..0 as no altitudes at all.
bool AltitudesUtilisables(int32_t minAlt, int32_t maxAlt) {
    return minAlt < maxAlt;
}

bool AltitudesPresentes(int32_t minAlt, int32_t maxAlt) {
    return minAlt <= maxAlt && (minAlt != 0 || maxAlt != 0);
}

namespace {
constexpr int64_t kTour = 36000000; // 360 degrees

// The east-west extent of the longitudes of the tables, each western one
// first moved a turn east when deroule.
int64_t etendueLongitudes(const IntTable& points, const IntTable& waypoints, bool deroule) {
    // With no rows mini stays above maxi and the extent is 0.
    int64_t mini = INT64_MAX, maxi = INT64_MIN;
    for (const IntTable* t : {&points, &waypoints}) {
        if (t->columns() < 2)
            continue;
        for (int i = 1; i <= t->rows(); ++i) {
            int64_t lon = t->value(2, i);
            if (deroule && lon < 0)
                lon += kTour;
            mini = std::min(mini, lon);
            maxi = std::max(maxi, lon);
        }
    }
    return maxi >= mini ? maxi - mini : 0;
}
} // namespace

// Unwrapping pays only when the raw extent exceeds half a turn and shrinks once moved: longitudes
// -17900000 and 17900000 span 35800000 raw, but moving the western one gives 18100000, a span of
// 200000.
bool LongitudesADerouler(const IntTable& points, const IntTable& waypoints) {
    const int64_t brute = etendueLongitudes(points, waypoints, false);
    return brute > kTour / 2 && etendueLongitudes(points, waypoints, true) < brute;
}

void DerouleLongitudes(IntTable& table) {
    if (table.columns() < 2)
        return;
    for (int i = 1; i <= table.rows(); ++i) {
        const int32_t lon = table.value(2, i);
        if (lon < 0 && lon > INT32_MIN + int32_t(kTour))
            table.setValue(2, i, int32_t(lon + kTour));
    }
}

QRgb CouleurSegment(QRgb trackColour, int32_t alt, int32_t minAlt, int32_t maxAlt) {
    if (!AltitudesUtilisables(minAlt, maxAlt))
        return trackColour;
    const double part = (double(alt) - minAlt) / (double(maxAlt) - minAlt);
    auto canal = [part](int c) { return std::clamp(Arrondi(c - part * c), 0, 255); };
    return RGB(canal(qRed(trackColour)), canal(qGreen(trackColour)), canal(qBlue(trackColour)));
}

// The profile's pixels per altitude unit, times 10000: 200 pixels over a range of 400 give 5000.
// No height or no range gives 0.
int64_t EchelleProfil(int ha, int32_t amin, int32_t amax) {
    if (ha <= 0 || amin >= amax)
        return 0;
    return arrondi64(double(ha) / (double(amax) - double(amin)) * 10000.0);
}

// The row counted from the top: amin lands on row ha, amax near row 0. Example ha 200, amin 100, q
// 5000, alt 300: (2000000 - 200 x 5000) / 10000 = 100.
int HauteurProfil(int ha, int32_t alt, int32_t amin, int64_t q) {
    // Exact in ten-thousandths: ha x 10000 - (alt - amin) x q.
    const long double v = (static_cast<long double>(ha) * 10000.0L -
                           (static_cast<long double>(alt) - static_cast<long double>(amin)) * q) /
                          10000.0L;
    return pixelBorne(double(v));
}

// With more points than columns a column stands for n / wa points: 1000 points over 250 columns
// put x 100 at position 400. Otherwise x itself is the position.
double PositionPointeur(double x, int n, int wa) {
    if (n > wa && wa > 0)
        return double(n) * x / wa;
    return x;
}

// Tables are 1-based, so the rounded position is kept in 1..n; an empty track gives 0.
int IndexDepuisPosition(double position, int n) {
    if (n < 1)
        return 0;
    return std::clamp(Arrondi(position), 1, n);
}

int IndexPointeur(double x, int n, int wa) {
    return IndexDepuisPosition(PositionPointeur(x, n, wa), n);
}

// k is the scale's length in kilometres; one tick per whole kilometre at length x i / k, mirrored
// from the far end when depuisFin. k 4.5 over 450 pixels gives 100, 200, 300, 400. Under 4 (or
// NaN) gives none, and the count is capped at 100000.
std::vector<int> GraduationsPlan(double k, int length, bool depuisFin) {
    std::vector<int> out;
    if (!(k >= 4) || !std::isfinite(k))
        return out;
    const int64_t fin = int64_t(std::floor(k));
    for (int64_t i = 1; i <= fin && i <= 100000; ++i)
        out.push_back(depuisFin ? pixelBorne(length - length * double(i) / k)
                                : pixelBorne(length * double(i) / k));
    return out;
}

// The step s = floor(k / 10) + 1 keeps the ticks to about ten: k 25 gives s 3 and ticks at 3, 6,
// ..., 24.
std::vector<int> GraduationsProfil(double k, int width) {
    std::vector<int> out;
    if (!(k >= 4) || !std::isfinite(k))
        return out;
    const int64_t s = int64_t(std::floor(k / 10)) + 1;
    const int64_t fin = int64_t(std::floor(k));
    for (int64_t m = s; m <= fin; m += s)
        out.push_back(pixelBorne(double(m) * width / k));
    return out;
}

double KilometresEchelle(const Bornes& b) {
    // East-west, a degree of longitude is shortened by the cosine of the
    // latitude, as the projection draws it.
    const double ew = Arrondi(CalcDistance(b.minLong, b.maxLong, 0, 0) * CosMiLatitude(b));
    // The larger of the two rounded extents is returned divided by 1000.
    const double ns = Arrondi(CalcDistance(0, 0, b.minLat, b.maxLat));
    return std::max(ew, ns) / 1000.0;
}

// One decimal in the current locale without group separators, so 1234.5 reads "1234.5" or "1234,5"
// but never with a thousands mark.
QString TexteKilometres(double k) {
    QLocale locale;
    locale.setNumberOptions(locale.numberOptions() | QLocale::OmitGroupSeparator);
    return locale.toString(k, 'f', 1);
}

// The limiting axis is chosen as CalculeProjection chooses it, then the level is log2(40000000 x
// size / c / d), capped at 18; with size equal to c, d of 40000 gives about 9.97. No extent, or
// one that rounds to 0, gives 18.
double ZoomLevel(const Bornes& b, int wref, int href, double c) {
    const double r = CosMiLatitude(b);
    const double ex = (double(b.maxLong) - double(b.minLong)) / wref * r;
    const double ey = (double(b.maxLat) - double(b.minLat)) / href;
    double d = 0;
    int size = 0;
    if (ex > ey) {
        d = CalcDistance(b.maxLong, b.minLong, 0, 0) * r;
        size = wref;
    } else {
        if (ex == 0 && ey == 0)
            return 18;
        d = CalcDistance(0, 0, b.maxLat, b.minLat);
        size = href;
    }
    d = Arrondi(d);
    if (!(d > 0))
        return 18; // an extent below half a metre: the finest level
    const double n = std::log2(40000000.0 * size / c / d);
    if (!std::isfinite(n))
        return 18;
    return std::min(n, 18.0);
}

// Runs from 0 toward the north to 1 toward the south, 0.5 at the equator; at the poles the
// logarithm is infinite.
double MercY(double latDegrees) {
    const double phi = latDegrees * kPi / 180.0;
    const double sn = std::sin(-phi);
    return 0.5 * std::log((1 + sn) / (1 - sn)) / (2 * kPi) + 0.5;
}

// Latitudes past +/- 90 degrees are folded by 180; the column counts 360 / n degree strips from
// -180, the row comes from MercY, and both are clamped to 0..n - 1. At z 1, longitude 0 and any
// northern latitude give column 1, row 0.
Tuile NumeroTuile(int32_t lon, int32_t lat, int z) {
    Tuile t;
    t.z = std::clamp(z, 0, 30);
    const double n = std::ldexp(1.0, t.z);
    double latDeg = lat / 100000.0;
    if (latDeg > 90)
        latDeg -= 180;
    else if (latDeg < -90)
        latDeg += 180;
    const double col = std::floor((180 + lon / 100000.0) / (360 / n));
    double y = MercY(latDeg);
    if (!std::isfinite(y))
        y = latDeg > 0 ? 0 : 1;
    const double row = std::floor(y * n);
    const double last = n - 1;
    t.colonne = int(std::clamp(col, 0.0, last));
    t.ligne = int(std::clamp(row, 0.0, last));
    return t;
}

namespace {
// Converts degrees back to units, kept within int32.
int32_t degres(double deg) {
    return int32_t(std::clamp<int64_t>(arrondi64(deg * 100000.0), INT32_MIN, INT32_MAX));
}
// The inverse of MercY's projection: asin(tanh(y)) maps a Mercator ordinate back to degrees.
double latitudeMercator(double y) {
    return std::asin(std::tanh(y)) * 180.0 / kPi;
}
} // namespace

// Column c spans 360 c / n - 180 to 360 (c + 1) / n - 180 degrees; row edges go back through
// latitudeMercator.
BornesTuile BornesDeTuile(const Tuile& t) {
    const double n = std::ldexp(1.0, t.z);
    BornesTuile b;
    b.ouest = degres(360.0 * t.colonne / n - 180);
    b.est = degres(360.0 * (t.colonne + 1) / n - 180);
    b.nord = degres(latitudeMercator(kPi * (1 - 2.0 * t.ligne / n)));
    b.sud = degres(latitudeMercator(kPi * (1 - 2.0 * (t.ligne + 1) / n)));
    return b;
}

// After the leading "t", each of the depth + 1 letters picks a quadrant from the fractional
// halves: index 0 for west-north, +1 for the east half, +2 for the south half; the fractions are
// then doubled for the next level. An infinite ordinate at a pole becomes the top or just above
// the bottom.
QString QuadKey(int32_t lon, int32_t lat, int depth) {
    static const char lettres[] = "qrts";
    QString key = QStringLiteral("t");
    double ex = (180 + lon / 100000.0) / 360;
    double ey = MercY(lat / 100000.0);
    if (!std::isfinite(ey))
        ey = lat > 0 ? 0 : 0.999999;
    for (int i = 0; i <= depth; ++i) {
        int a = ex - std::floor(ex) >= 0.5 ? 2 : 1;
        if (ey - std::floor(ey) >= 0.5)
            a += 2;
        key += QLatin1Char(lettres[a - 1]);
        ex = (ex - std::floor(ex)) * 2;
        ey = (ey - std::floor(ey)) * 2;
    }
    return key;
}

// Undoes the quad key: each letter after the first halves the size, 'r' and 's' add it to x, 't'
// and 's' to y. The latitudes are negated because y grows southward.
BornesTuile BornesDeCle(const QString& key) {
    double size = 1, x = 0, y = 0;
    for (int i = 1; i < key.size(); ++i) {
        size /= 2;
        const QChar c = key[i];
        if (c == 'r' || c == 's')
            x += size;
        if (c == 't' || c == 's')
            y += size;
    }
    BornesTuile b;
    b.ouest = degres((x - 0.5) * 360);
    b.est = degres((x + size - 0.5) * 360);
    b.nord = degres(-latitudeMercator(2 * kPi * (y - 0.5)));
    b.sud = degres(-latitudeMercator(2 * kPi * (y + size - 0.5)));
    return b;
}

bool AEtendue(const Bornes& b) {
    return b.minLong != b.maxLong || b.minLat != b.maxLat;
}

// One letter per level from the top bit of column and row down, in QuadKey's order: column 1, row
// 2 at z 2 give bit 2 as row only ('t') then bit 1 as column only ('r'), so "ttr".
QString CleDeTuile(const Tuile& t) {
    static const char lettres[] = "qrts";
    QString key = QStringLiteral("t");
    for (int i = t.z; i > 0; --i) {
        const int masque = 1 << (i - 1);
        key += QLatin1Char(lettres[((t.colonne & masque) ? 1 : 0) + ((t.ligne & masque) ? 2 : 0)]);
    }
    return key;
}

// n tiles per side; the column wraps, and a row past the poles keeps an empty name. Street and
// terrain names carry the wrapped column, the row and the reversed level; satellite names carry
// the key.
TuileMosaique TuileDeMosaique(const Mosaique& m, int64_t colonne, int64_t ligne) {
    TuileMosaique t;
    t.colonne = colonne;
    t.ligne = ligne;
    const int64_t n = int64_t(1) << m.niveau;
    // Columns wrap around the date line; rows beyond the poles have no tile.
    t.tuile = Tuile{int(((colonne % n) + n) % n), int(ligne), m.niveau};
    if (ligne < 0 || ligne >= n)
        return t;
    switch (m.fond) {
    case FondCarte::Rue:
    case FondCarte::Terrain:
        t.nom = (m.fond == FondCarte::Rue ? QStringLiteral("lo") : QStringLiteral("tlo")) +
                QString::number(t.tuile.colonne) + QStringLiteral("la") +
                QString::number(t.tuile.ligne) + QStringLiteral("z") + QString::number(m.inverse) +
                QStringLiteral(".png");
        break;
    case FondCarte::Satellite:
        t.cle = CleDeTuile(t.tuile);
        t.nom = QStringLiteral("ad") + t.cle + QStringLiteral(".png");
        break;
    default:
        break;
    }
    return t;
}

// A stored value outside the enum's range gives no background.
FondCarte FondDuReglage(int valeur) {
    return valeur >= int(FondCarte::Aucun) && valeur <= int(FondCarte::Terrain) ? FondCarte(valeur)
                                                                                : FondCarte::Aucun;
}

// Steps through the backgrounds in the enum's order and wraps to none after the last; without
// readable tiles the last is Statique.
FondCarte FondSuivant(FondCarte fond, bool tuilesLisibles) {
    const FondCarte dernier = tuilesLisibles ? FondCarte::Terrain : FondCarte::Statique;
    return int(fond) >= int(dernier) ? FondCarte::Aucun : FondCarte(int(fond) + 1);
}

std::optional<Mosaique> CalculeMosaique(FondCarte fond, const Bornes& b) {
    if (fond != FondCarte::Rue && fond != FondCarte::Terrain && fond != FondCarte::Satellite)
        return std::nullopt;
    if (!AEtendue(b))
        return std::nullopt;
    Mosaique m;
    m.fond = fond;
    const double zoom = ZoomLevel(b, 256, 256, 256);
    if (fond == FondCarte::Satellite) {
        // Keys of depth + 1 letters name tiles of level depth + 1; a track
        // smaller than a tile of level 17 is drawn over one of level 17.
        const int depth = std::clamp(Arrondi(zoom - 1), 0, 16);
        m.niveau = depth + 1;
    } else {
        // The reverse level 17 - z of the file names: at least 0 (level 17)
        // for a track smaller than a tile of level 16.
        const int oi = std::clamp(Arrondi(17 - zoom), 0, 17);
        m.niveau = 17 - oi;
        m.inverse = oi;
    }
    // The north-west corner's tile, its column not brought back into the
    // world: a track moved past the date line keeps its tiles beside it.
    const int z = m.niveau;
    const double n = std::ldexp(1.0, z);
    // Floor without clamping: a minimum longitude moved past 180 degrees gives a column of n or
    // more.
    m.colonne0 = int64_t(std::floor((180 + b.minLong / 100000.0) / (360 / n)));
    m.ligne0 = NumeroTuile(b.minLong, b.maxLat, z).ligne;
    Tuile premiere{0, int(m.ligne0), z};
    m.premiere = BornesDeTuile(premiere);
    // The bounds of the unwrapped column: 360 x column / n - 180 degrees.
    m.premiere.ouest = degres(360.0 * double(m.colonne0) / n - 180);
    m.premiere.est = degres(360.0 * double(m.colonne0 + 1) / n - 180);
    // The nine tiles run row by row from the north-west: column colonne0 + j % 3, row ligne0 + j /
    // 3.
    for (int j = 0; j < 9; ++j) {
        const TuileMosaique t = TuileDeMosaique(m, m.colonne0 + j % 3, m.ligne0 + j / 3);
        m.tuiles[size_t(j)] = t.tuile;
        m.noms[size_t(j)] = t.nom;
        m.cles[size_t(j)] = t.cle;
    }
    return m;
}

// hx and hy are the first tile's extent divided by 256; uu is units per output pixel on the
// limiting axis, tt the scale from one to the other. (ox, oy) is the tile's corner and the other
// axis is centred through v - (512 tt - size) / 2. q is the tile's side minus one, refused below 4
// or above 2^24.
std::optional<PlacementMosaique> PlaceMosaique(const Bornes& b, const BornesTuile& t, int wp,
                                               int hp, int wo, int ho) {
    const Projection p = CalculeProjection(b, wp, hp);
    const double hx = (double(t.est) - t.ouest) / 256;
    const double hy = (double(t.nord) - t.sud) / 256;
    const double m = (double(b.maxLat) + b.minLat) / 2;
    const double g = (double(b.maxLong) + b.minLong) / 2;
    if (hx <= 0 || hy <= 0 || wo <= 0 || ho <= 0)
        return std::nullopt;
    PlacementMosaique r;
    double tt = 0;
    if (p.sx > p.sy) {
        const double uu = (double(b.maxLong) - b.minLong) / wo;
        if (uu <= 0)
            return std::nullopt;
        r.ox = pixelBorne((t.ouest - double(b.minLong)) / uu);
        tt = hx / uu;
        const int v = pixelBorne((m - t.sud) / hy * tt);
        r.oy = pixelBorne(v - (512 * tt - ho) / 2);
    } else {
        const double uu = (double(b.maxLat) - b.minLat) / ho;
        if (uu <= 0)
            return std::nullopt;
        r.oy = pixelBorne((double(b.maxLat) - t.nord) / uu);
        tt = hy / uu;
        const int v = pixelBorne((t.est - g) / hx * tt);
        r.ox = pixelBorne(v - (512 * tt - wo) / 2);
    }
    r.q = pixelBorne(256 * tt - 1);
    if (r.q < 4 || r.q > (1 << 24))
        return std::nullopt;
    return r;
}

// The nine mosaic tiles come first, then every other step whose tile meets the plane; rows beyond
// the world are skipped and columns wrap inside TuileDeMosaique.
std::vector<TuileMosaique> TuilesDuPlan(const Mosaique& m, const PlacementMosaique& pl, int wp,
                                        int hp) {
    std::vector<TuileMosaique> out;
    for (int j = 0; j < 9; ++j)
        out.push_back(TuileDeMosaique(m, m.colonne0 + j % 3, m.ligne0 + j / 3));
    if (pl.q <= 0 || wp <= 0 || hp <= 0)
        return out;
    // The steps i (and j) whose tile meets the plane: ox + q i < wp and
    // ox + q (i + 1) > 0.
    auto etendue = [&](int o, int taille) {
        // Example ox -300, q 255, wp 800: the first step is floor(300 / 255) = 1 and the last
        // floor(1099 / 255) = 4.
        const int64_t premier = int64_t(std::floor(double(-o) / pl.q));
        const int64_t dernier = int64_t(std::floor(double(taille - 1 - o) / pl.q));
        return std::pair<int64_t, int64_t>(premier, dernier);
    };
    auto [i0, i1] = etendue(pl.ox, wp);
    auto [j0, j1] = etendue(pl.oy, hp);
    // Never a flood of tiles: keep those nearest the plane's middle.
    constexpr int64_t kCote = 16;
    // A span over 16 steps is cut to 16 around its middle: steps 0..39 have middle 19 and become
    // 11..26.
    auto borne = [&](int64_t& a, int64_t& b) {
        if (b - a + 1 > kCote) {
            const int64_t milieu = (a + b) / 2;
            a = milieu - kCote / 2;
            b = a + kCote - 1;
        }
    };
    borne(i0, i1);
    borne(j0, j1);
    const int64_t n = int64_t(1) << m.niveau;
    for (int64_t j = j0; j <= j1; ++j) {
        const int64_t ligne = m.ligne0 + j;
        if (ligne < 0 || ligne >= n)
            continue;
        for (int64_t i = i0; i <= i1; ++i) {
            if (i >= 0 && i < 3 && j >= 0 && j < 3)
                continue; // one of the nine
            out.push_back(TuileDeMosaique(m, m.colonne0 + i, ligne));
        }
    }
    return out;
}

std::optional<CarteStatique> CalculeCarteStatique(const Bornes& b, int wp, int hp) {
    if (wp <= 0 || hp <= 0)
        return std::nullopt;
    if (!AEtendue(b))
        return std::nullopt;
    CarteStatique c;
    c.zoom = ZoomLevel(b, wp, hp, 360);
    // Beyond zoom 17 the picture of zoom 17 is enlarged by the rest.
    c.zoomEntier = std::min(17, int(std::floor(c.zoom)));
    const double f = c.zoom - c.zoomEntier;
    c.agrandi = f > 0.03 ? Arrondi(wp * f) : 0;
    c.latCentre = Arrondi((double(b.maxLat) + b.minLat) / 2);
    c.longCentre = Arrondi((double(b.maxLong) + b.minLong) / 2);
    return c;
}
