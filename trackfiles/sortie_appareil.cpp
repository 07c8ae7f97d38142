#include "trackfiles/sortie_appareil.h"

#include "common/date_time.h"
#include "common/runtime_error.h"
#include "trackfiles/releves_points.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {
// 1980-01-01 00:00:00 UTC: the GPS epoch, before which no device dated anything.
constexpr int64_t kInstantMin = 315532800;

// n / d rounded to the nearest, halves to even (d > 0).
int64_t diviserArrondi(int64_t n, int64_t d) {
    int64_t q = n / d;
    const int64_t r = n % d;
    const int64_t deux = 2 * (r < 0 ? -r : r);
    if (deux > d || (deux == d && q % 2 != 0))
        q += n < 0 ? -1 : 1;
    return q;
}

int32_t entier32(int64_t v) {
    if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max())
        throw RuntimeError::depassement();
    return int32_t(v);
}

template <typename T> void completer(std::optional<T>& a, const std::optional<T>& b) {
    if (!a)
        a = b;
}

void completer(ChiffresAppareil& a, const ChiffresAppareil& b) {
    completer(a.debut, b.debut);
    completer(a.tempsMs, b.tempsMs);
    completer(a.distanceCm, b.distanceCm);
    completer(a.kcal, b.kcal);
    completer(a.fcMoy, b.fcMoy);
    completer(a.fcMax, b.fcMax);
    completer(a.vitMaxMmS, b.vitMaxMmS);
}

// A sum of figures, held below a bound that no figure reaches (the
// performance then refuses it as too large) rather than overflowing.
int64_t ajouter(std::optional<int64_t> somme, int64_t v) {
    constexpr int64_t kBorne = int64_t(1) << 60;
    return std::min(somme.value_or(0) + std::clamp<int64_t>(v, 0, kBorne), kBorne);
}

// The laps taken together: sums, maxima, the average heart rate weighted by
// the laps' times (by lap when no lap has a time).
ChiffresAppareil sommeDesTours(const std::vector<ChiffresAppareil>& tours) {
    ChiffresAppareil s;
    double poidsFc = 0, sommeFc = 0;
    for (const ChiffresAppareil& t : tours) {
        if (t.debut && (!s.debut || *t.debut < *s.debut))
            s.debut = t.debut;
        if (t.tempsMs)
            s.tempsMs = ajouter(s.tempsMs, *t.tempsMs);
        if (t.distanceCm)
            s.distanceCm = ajouter(s.distanceCm, *t.distanceCm);
        if (t.kcal)
            s.kcal = ajouter(s.kcal, *t.kcal);
        if (t.fcMax)
            s.fcMax = std::max(s.fcMax.value_or(0), *t.fcMax);
        if (t.vitMaxMmS)
            s.vitMaxMmS = std::max(s.vitMaxMmS.value_or(0), *t.vitMaxMmS);
        if (t.fcMoy) {
            const double poids = t.tempsMs ? double(*t.tempsMs) : 1.0;
            poidsFc += poids;
            sommeFc += poids * double(*t.fcMoy);
        }
    }
    if (poidsFc > 0)
        s.fcMoy = std::llround(sommeFc / poidsFc);
    return s;
}

// What the points say: the time from the first to the last, the last distance
// measured, the heart rate (each sample held until the next).
ChiffresAppareil chiffresDesPoints(const std::vector<PointAppareil>& points) {
    ChiffresAppareil c;
    int64_t premier = PointAppareil::kSansInstant, dernier = PointAppareil::kSansInstant;
    double poidsFc = 0, sommeFc = 0;
    int64_t fcMax = 0;
    const PointAppareil* precedentFc = nullptr;
    for (const PointAppareil& p : points) {
        if (p.instant != PointAppareil::kSansInstant) {
            if (premier == PointAppareil::kSansInstant)
                premier = p.instant;
            dernier = std::max(dernier, p.instant);
        }
        if (p.distance >= 0)
            c.distanceCm = std::llround(double(p.distance) * 100);
        if (p.fc > 0) {
            fcMax = std::max<int64_t>(fcMax, p.fc);
            if (precedentFc && precedentFc->instant != PointAppareil::kSansInstant &&
                p.instant > precedentFc->instant) {
                const double duree = double(p.instant - precedentFc->instant);
                poidsFc += duree;
                sommeFc += duree * precedentFc->fc;
            }
            precedentFc = &p;
        }
    }
    if (premier != PointAppareil::kSansInstant) {
        c.debut = premier;
        if (dernier > premier)
            c.tempsMs = (dernier - premier) * 1000;
    }
    if (fcMax > 0) {
        c.fcMax = fcMax;
        c.fcMoy = poidsFc > 0 ? std::llround(sommeFc / poidsFc) : int64_t(precedentFc->fc);
    }
    return c;
}

// An instant as the local wall-clock date; invalid before 1980 or after now.
QDateTime dateLocale(std::optional<int64_t> instant, const QDateTime& maintenant) {
    if (!instant || *instant < kInstantMin)
        return {};
    const QDateTime local = QDateTime::fromSecsSinceEpoch(*instant, Qt::UTC).toLocalTime();
    const QDateTime date = DateHeure(local.date(), local.time());
    if (!date.isValid() || (maintenant.isValid() && date > maintenant))
        return {};
    return date;
}

} // namespace

std::optional<int32_t> CoordonneeAppareil(double degres) {
    if (!(degres >= -180.0 && degres <= 180.0))
        return std::nullopt;
    return int32_t(std::nearbyint(degres * 100000.0));
}

std::optional<Performance> PerformanceAppareil(SortieAppareil& sortie, const QString& titre,
                                               LectureEnv& env) {
    ChiffresAppareil c = sortie.chiffres;
    completer(c, sommeDesTours(sortie.tours));
    const ChiffresAppareil desPoints = chiffresDesPoints(sortie.points);
    const ChiffresAppareil avantPoints = c;
    completer(c, desPoints);

    Performance perf;
    perf.DatePerf = dateLocale(c.debut, env.maintenant);
    perf.SportAppareil = sortie.sport;

    // The track: the points that have a position.
    int n = 0;
    for (const PointAppareil& p : sortie.points)
        n += p.aPosition ? 1 : 0;
    perf.tabGPS.reserveRows(n);
    perf.tabGPS.setRows(n);
    std::vector<int> sansAltitude;
    std::vector<TempsPoint> temps; // the track's times, for a maximum speed the device did not give
    if (!c.vitMaxMmS)
        temps.reserve(size_t(n));
    int i = 0;
    for (const PointAppareil& p : sortie.points) {
        if (!p.aPosition)
            continue;
        ++i;
        if (!c.vitMaxMmS && p.instant != PointAppareil::kSansInstant &&
            p.instant <= std::numeric_limits<int64_t>::max() / 1000 &&
            p.instant >= std::numeric_limits<int64_t>::min() / 1000)
            temps.push_back(TempsPoint{i, p.instant * 1000});
        perf.tabGPS.setValue(1, i, p.lat);
        perf.tabGPS.setValue(2, i, p.lon);
        if (p.aAltitude && std::abs(p.altitude) < 1e6f) {
            perf.tabGPS.setValue(3, i, int32_t(std::nearbyint(double(p.altitude))));
        } else {
            sansAltitude.push_back(i);
        }
    }
    std::vector<PointAppareil>().swap(sortie.points); // their memory back before the distances
    if (!CalculerDistances(perf, titre, env))
        return std::nullopt;
    CompleterAltitudes(perf.tabGPS, sansAltitude);

    // Figures: the device's; the distance along the track only when the
    // device measured none.
    if (c.tempsMs)
        perf.Temps = entier32(diviserArrondi(*c.tempsMs, 100));
    if (avantPoints.distanceCm || desPoints.distanceCm)
        perf.Distance = entier32(diviserArrondi(*c.distanceCm, 100));
    // The device's maximum speed; without one, that of the track over 30 s
    // at least, as for the GPX and KML files.
    if (c.vitMaxMmS)
        perf.VitMax = Currency::fromInt(entier32(diviserArrondi(*c.vitMaxMmS * 36, 100)));
    else
        perf.VitMax = Currency::fromInt(VitesseMaxSur(temps, perf.tabGPS, kDureeVitesseMaxMs));
    perf.VitMoy = VitesseMoyenne(perf.Distance, perf.Temps);
    perf.KCal = entier32(c.kcal.value_or(0));
    perf.FCMoy = entier32(c.fcMoy.value_or(0));
    perf.FCMax = entier32(c.fcMax.value_or(0));
    return perf;
}
