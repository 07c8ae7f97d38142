/*
 * Sums the rows of a main-list grid into a Bilan. CalculeBilan reads each row once, taking its
 * figures, its stored day and, when asked, its sport, and tracks the first and last days. It then
 * puts the sport names in French order, asks PeriodesEntre for the periods between those two days,
 * and adds each dated row into sommes[period][sport]. Bilan::periode and LignesTableau read that
 * table back, and SommeBilan::ajoute is the one step that accumulates sums.
 */
#include "listing/bilan_sommes.h"

#include "common/ordre_francais.h"
#include "listing/grid_data.h"
#include "listing/grid_format.h"
#include "listing/main_list_columns.h"

#include <QHash>

#include <algorithm>

void SommeBilan::ajoute(const SommeBilan& autre) {
    sorties += autre.sorties;
    temps += autre.temps;
    distance += autre.distance;
    kcal += autre.kcal;
}

// Metres over tenths of a second give metres per tenth; 1 m per tenth is 10 m/s, which is 36 km/h.
// For example, 10000 m in 36000 tenths (one hour) gives 10000 / 36000 × 36 = 10 km/h.
double SommeBilan::vitesseMoyenne() const {
    // metres per tenth of a second: × 36 gives km/h.
    return temps > 0 ? double(distance) / double(temps) * 36.0 : 0.0;
}

int64_t ValeurMesure(const SommeBilan& s, MesureBilan mesure) {
    switch (mesure) {
    case MesureBilan::Distance:
        return s.distance;
    case MesureBilan::Temps:
        return s.temps;
    case MesureBilan::Sorties:
        return s.sorties;
    case MesureBilan::Calories:
        return s.kcal;
    }
    // Reached only for a value outside the enum's four cases.
    return 0;
}

// A period index past the end gives an all-zero sum rather than failing.
SommeBilan Bilan::periode(size_t p) const {
    SommeBilan s;
    if (p < sommes.size())
        for (const SommeBilan& parSport : sommes[p])
            s.ajoute(parSport);
    return s;
}

namespace {
// A column that is absent (negative index) or a cell with no readable integer counts as 0, so NULL
// figures add nothing.
int64_t figure(const clsRows& r, int colonne) {
    return colonne < 0 ? 0 : EntierCellule(r.Texte(colonne)).value_or(0);
}
} // namespace

Bilan CalculeBilan(const GrilleDonnees& g, PeriodeBilan decoupage, bool parSport) {
    Bilan b;
    b.decoupage = decoupage;
    b.parSport = parSport;
    // cSport is not checked: with no sport column, r.Texte gives an empty name, so every row falls
    // under a single empty sport.
    const int cSport = ColonneDuChamp(g, "P_SPORT"), cDate = ColonneDuChamp(g, "K_DATE_PERF");
    const int cTemps = ColonneDuChamp(g, "K_TEMPS"), cDistance = ColonneDuChamp(g, "K_DISTANCE");
    const int cKcal = ColonneDuChamp(g, "K_KCAL");

    // One pass reads every row; a second places them once the span is known.
    struct Lue {
        QDate jour;
        int sport;
        SommeBilan somme;
    };
    std::vector<Lue> lues;
    lues.reserve(size_t(g.NombreLigne()));
    QHash<QString, int> sports;
    QStringList noms;
    QDate premier, dernier;
    for (int i = 1; i <= g.NombreLigne(); ++i) {
        const clsRows& r = g.Rows(i);
        Lue l;
        // Every row counts as one outing and goes into the total before its date is looked at, so
        // undated rows still reach the totals band.
        l.somme = {1, figure(r, cTemps), figure(r, cDistance), figure(r, cKcal)};
        b.total.ajoute(l.somme);
        l.jour = cDate < 0 ? QDate() : JourStocke(r.Texte(cDate));
        // Undated rows are counted in sansDate and never stored, so they affect neither the span
        // nor any period.
        if (!l.jour.isValid()) {
            ++b.sansDate;
            continue;
        }
        l.sport = 0;
        if (parSport) {
            const QString nom = r.Texte(cSport);
            // Sports get indices in the order they are first met, and noms[index] holds each name.
            auto it = sports.constFind(nom);
            if (it == sports.constEnd()) {
                it = sports.insert(nom, int(noms.size()));
                noms << nom;
            }
            l.sport = *it;
        }
        if (!premier.isValid() || l.jour < premier)
            premier = l.jour;
        if (!dernier.isValid() || l.jour > dernier)
            dernier = l.jour;
        lues.push_back(l);
    }

    // Sports in French alphabetical order, each keeping its own place.
    std::vector<int> place(size_t(noms.size()));
    // place maps a first-met index to its sorted index. For example, noms ["Vélo", "Course"] sorts
    // to ["Course", "Vélo"], so place becomes [1, 0]. The names are distinct QHash keys, so
    // indexOf finds each one exactly once.
    if (parSport) {
        QStringList tries = noms;
        std::sort(tries.begin(), tries.end(), [](const QString& a, const QString& c) {
            return CompareTextesFrancais(a, c) < 0;
        });
        for (int s = 0; s < noms.size(); ++s)
            place[size_t(s)] = int(tries.indexOf(noms[s]));
        b.sports = tries;
    } else {
        // Without parSport there is a single sport column, index 0, that takes every row.
        b.sports = QStringList{QString()};
    }

    b.periodes = PeriodesEntre(decoupage, premier, dernier);
    b.sommes.assign(b.periodes.size(), std::vector<SommeBilan>(size_t(b.sports.size())));
    for (const Lue& l : lues) {
        // Each stored row lies between premier and dernier, which are the same days PeriodesEntre
        // was given.
        const size_t p = size_t(RangPeriode(decoupage, premier, l.jour));
        const size_t s = parSport ? size_t(place[size_t(l.sport)]) : 0;
        b.sommes[p][s].ajoute(l.somme);
    }
    return b;
}

// With parSport, sports are listed in their sorted order and only those with outings appear. A
// period with none gets a line with sport -1, so that every period still shows.
std::vector<LigneTableauBilan> LignesTableau(const Bilan& b) {
    std::vector<LigneTableauBilan> lignes;
    for (size_t p = 0; p < b.periodes.size(); ++p) {
        if (!b.parSport) {
            lignes.push_back({p, -1, b.periode(p)});
            continue;
        }
        bool une = false;
        for (int s = 0; s < b.sports.size(); ++s)
            if (b.sommes[p][size_t(s)].sorties > 0) {
                lignes.push_back({p, s, b.sommes[p][size_t(s)]});
                une = true;
            }
        if (!une)
            lignes.push_back({p, -1, SommeBilan()});
    }
    return lignes;
}
