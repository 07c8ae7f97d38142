#include "trackfiles/releves_points.h"

#include "common/date_time.h"

#include <cmath>
#include <limits>

namespace {
// 1 January 1980, 00:00, in milliseconds since 1970.
constexpr int64_t kDebutGPS = int64_t(3652) * 86400000;
} // namespace

BornesTemps::BornesTemps(const QDateTime& maintenant) {
    // maintenant is a wall-clock reading held on a UTC basis (DateHeure).
    const QDateTime m = maintenant.isValid() ? maintenant : MaintenantLocal();
    maxHorloge = m.toMSecsSinceEpoch();
    maxInstant = QDateTime(m.date(), m.time(), Qt::LocalTime).toMSecsSinceEpoch();
}

std::optional<InstantFichier> LireTempsUtilisable(QStringView texte, const BornesTemps& bornes) {
    const std::optional<InstantFichier> i = LireInstantFichier(texte);
    if (!i || i->ms < kDebutGPS || i->ms > (i->avecZone ? bornes.maxInstant : bornes.maxHorloge))
        return std::nullopt;
    return i;
}

void RelevesPoints::ajouterTemps(int point, QStringView texte, const BornesTemps& bornes) {
    const std::optional<InstantFichier> t = LireTempsUtilisable(texte, bornes);
    if (!t)
        return;
    if (!premiereDate.isValid())
        premiereDate = DateLocale(*t);
    temps.push_back(TempsPoint{point, t->ms});
}

namespace {
// The times in point order, each not earlier than the one before it: a time
// going back (a clock set during the outing) is left out.
std::vector<TempsPoint> tempsOrdonnes(const std::vector<TempsPoint>& temps, int points) {
    std::vector<TempsPoint> v;
    v.reserve(temps.size());
    for (const TempsPoint& t : temps) {
        if (t.point < 1 || t.point > points)
            continue;
        if (!v.empty() && (t.point <= v.back().point || t.ms < v.back().ms))
            continue;
        v.push_back(t);
    }
    return v;
}

// Tenths of a second between two instants given in milliseconds (halves to
// even); nothing when it does not fit.
std::optional<int32_t> dixiemesEntre(int64_t debut, int64_t fin) {
    const double d = std::nearbyint(double(fin - debut) / 100.0);
    if (d < 0 || d > std::numeric_limits<int32_t>::max())
        return std::nullopt;
    return int32_t(d);
}

} // namespace

void CompleterAltitudes(GpsTable& t, const std::vector<int>& sansAltitude) {
    const int n = t.rows();
    if (sansAltitude.empty() || n < 1)
        return;
    std::vector<bool> manque(size_t(n) + 1, false);
    int manquants = 0;
    for (int r : sansAltitude)
        if (r >= 1 && r <= n && !manque[size_t(r)]) {
            manque[size_t(r)] = true;
            ++manquants;
        }
    if (manquants == n) // no altitude in the whole track: it has none
        return;
    int avant = 0; // the last known point before the gap
    int i = 1;
    while (i <= n) {
        if (!manque[size_t(i)]) {
            avant = i++;
            continue;
        }
        int apres = i; // the first known point after it
        while (apres <= n && manque[size_t(apres)])
            ++apres;
        for (int m = i; m < apres; ++m) {
            int32_t a;
            if (avant == 0) {
                a = t.value(3, apres);
            } else if (apres > n) {
                a = t.value(3, avant);
            } else {
                const double a0 = t.value(3, avant), a1 = t.value(3, apres);
                const double d0 = t.value(4, avant), d1 = t.value(4, apres);
                // Points at the same place share the gap by their rank.
                const double part = d1 > d0 ? (t.value(4, m) - d0) / (d1 - d0)
                                            : double(m - avant) / double(apres - avant);
                a = int32_t(std::nearbyint(a0 + (a1 - a0) * part));
            }
            t.setValue(3, m, a);
        }
        i = apres;
    }
}

namespace {
// Average over time of the heart rates of the timed points, each value
// holding until the next; without two timed values, the plain average.
int32_t frequenceMoyenne(const std::vector<FrequencePoint>& frequences,
                         const std::vector<TempsPoint>& ordonnes) {
    double somme = 0, duree = 0;
    size_t k = 0;
    std::optional<std::pair<int64_t, int32_t>> precedente; // time, bpm
    for (const FrequencePoint& f : frequences) {
        while (k < ordonnes.size() && ordonnes[k].point < f.point)
            ++k;
        if (k == ordonnes.size() || ordonnes[k].point != f.point)
            continue;
        const int64_t ms = ordonnes[k].ms;
        if (precedente) {
            somme += double(precedente->second) * double(ms - precedente->first);
            duree += double(ms - precedente->first);
        }
        precedente = std::pair(ms, f.bpm);
    }
    if (duree > 0)
        return int32_t(std::nearbyint(somme / duree));
    double total = 0;
    for (const FrequencePoint& f : frequences)
        total += f.bpm;
    return int32_t(std::nearbyint(total / double(frequences.size())));
}
} // namespace

int64_t VitesseMaxSur(const std::vector<TempsPoint>& temps, const GpsTable& points,
                      int64_t dureeMinMs) {
    // Points of the same tenth of a second count as one instant: the first
    // one's distance starts a stretch, the last one's ends it.
    struct Instant {
        int64_t dixiemes;
        int32_t debut;
        int32_t fin;
    };
    std::vector<Instant> v;
    for (const TempsPoint& t : tempsOrdonnes(temps, points.rows())) {
        const int64_t d = (t.ms + 50) / 100;
        const int32_t distance = points.value(4, t.point);
        if (!v.empty() && v.back().dixiemes >= d) {
            v.back().fin = distance;
            continue;
        }
        v.push_back(Instant{d, distance, distance});
    }
    const int64_t duree = std::max<int64_t>(1, (dureeMinMs + 50) / 100);
    // A stretch that holds a point far enough from both its ends is no
    // faster than one of its two halves; so for each end j only the starts
    // from the latest one far enough back (k) down to duree before k need
    // be tried, a bounded number whatever the length of the track.
    double meilleure = 0;
    size_t suivant = 0; // one past the latest instant at least duree before j
    for (size_t j = 0; j < v.size(); ++j) {
        while (suivant < j && v[j].dixiemes - v[suivant].dixiemes >= duree)
            ++suivant;
        if (suivant == 0)
            continue;
        const size_t k = suivant - 1;
        for (size_t i = k + 1; i-- > 0;) {
            if (v[k].dixiemes - v[i].dixiemes >= duree)
                break;
            const double vitesse = 3600.0 * double(v[j].fin - v[i].debut) /
                                   double(v[j].dixiemes - v[i].dixiemes);
            meilleure = std::max(meilleure, vitesse);
        }
    }
    return int64_t(std::nearbyint(meilleure));
}

void AppliquerReleves(Performance& perf, const RelevesPoints& r) {
    GpsTable& t = perf.tabGPS;
    CompleterAltitudes(t, r.sansAltitude);
    const std::vector<TempsPoint> ordonnes = tempsOrdonnes(r.temps, t.rows());
    if (perf.Temps == 0 && ordonnes.size() >= 2)
        perf.Temps = dixiemesEntre(ordonnes.front().ms, ordonnes.back().ms).value_or(0);
    if (t.columns() >= 4)
        perf.VitMax = Currency::fromInt(VitesseMaxSur(ordonnes, t, kDureeVitesseMaxMs));
    if (!r.frequences.empty()) {
        perf.FCMoy = frequenceMoyenne(r.frequences, ordonnes);
        int32_t max = 0;
        for (const FrequencePoint& f : r.frequences)
            max = std::max(max, f.bpm);
        perf.FCMax = max;
    }
}
