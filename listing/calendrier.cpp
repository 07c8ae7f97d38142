/*
 * Lays out one month as whole Monday-to-Sunday weeks and places the outings on them. It also
 * builds per-year running sums for one measure. The weeks run from the Monday before or on the 1st
 * through the week that holds the last day. Each outing's index is dropped on its day by its
 * offset from that first Monday and added to the week's total; the day lists are then sorted. Both
 * functions read days through JourStocke and skip outings whose day cannot be read.
 */
#include "listing/calendrier.h"

#include "common/bilan_periodes.h"

#include <algorithm>

std::vector<SemaineCalendrier> CalculeCalendrier(const std::vector<SortieRecord>& sorties,
                                                 int annee, int mois) {
    std::vector<SemaineCalendrier> semaines;
    const QDate premier(annee, mois, 1);
    // An invalid year or month gives no weeks. For a valid one the loop below runs at least once,
    // which is what semaines.back() relies on.
    if (!premier.isValid())
        return semaines;
    const QDate dernier = premier.addDays(premier.daysInMonth() - 1);
    // dayOfWeek runs from 1 for Monday to 7 for Sunday. For example, a 1st falling on a Wednesday
    // (3) steps back 2 days to its Monday.
    const QDate lundi = premier.addDays(1 - premier.dayOfWeek());
    for (QDate debut = lundi; debut <= dernier; debut = debut.addDays(7)) {
        SemaineCalendrier s;
        s.numero = debut.weekNumber();
        for (int j = 0; j < 7; ++j) {
            s.jours[size_t(j)].jour = debut.addDays(j);
            s.jours[size_t(j)].duMois = s.jours[size_t(j)].jour.month() == mois;
        }
        semaines.push_back(s);
    }
    const QDate fin = semaines.back().jours[6].jour;
    for (size_t i = 0; i < sorties.size(); ++i) {
        const QDate jour = JourStocke(sorties[i].date);
        // Outings on the days shown from the neighbouring months are kept. Only those outside the
        // displayed weeks are skipped.
        if (!jour.isValid() || jour < lundi || jour > fin)
            continue;
        // The offset in days picks the week and the weekday. For example, offset 9 is week 1,
        // index 2 (Wednesday).
        const qint64 rang = lundi.daysTo(jour);
        SemaineCalendrier& s = semaines[size_t(rang / 7)];
        s.jours[size_t(rang % 7)].sorties.push_back(i);
        ++s.total.sorties;
        s.total.temps += sorties[i].temps;
        s.total.distance += sorties[i].distance;
    }
    // Within a day, in time order (the stored form sorts as time does).
    for (SemaineCalendrier& s : semaines)
        for (JourCalendrier& j : s.jours)
            std::stable_sort(j.sorties.begin(), j.sorties.end(), [&](size_t a, size_t b) {
                // Equal stored dates fall back to the key, so the order of a day's outings does
                // not depend on their order in the list.
                return sorties[a].date != sorties[b].date ? sorties[a].date < sorties[b].date
                                                          : sorties[a].cle < sorties[b].cle;
            });
    return semaines;
}

namespace {
int64_t mesureDe(const SortieRecord& s, MesureCumul mesure) {
    switch (mesure) {
    case MesureCumul::Distance:
        return s.distance;
    case MesureCumul::Temps:
        return s.temps;
    case MesureCumul::Montee:
        return s.montee;
    }
    return 0;
}
} // namespace

std::vector<CourbeAnnee> CumulsParAnnee(const std::vector<SortieRecord>& sorties,
                                        MesureCumul mesure) {
    int premiere = 0, derniere = 0;
    std::vector<std::pair<QDate, int64_t>> jours;
    for (const SortieRecord& s : sorties) {
        const QDate jour = JourStocke(s.date);
        if (!jour.isValid())
            continue;
        jours.emplace_back(jour, mesureDe(s, mesure));
        // Here 0 stands for no year seen yet.
        premiere = premiere == 0 ? jour.year() : std::min(premiere, jour.year());
        derniere = std::max(derniere, jour.year());
    }
    std::vector<CourbeAnnee> courbes;
    if (jours.empty())
        return courbes;
    // Every year from the first to the last gets a zero-filled curve of 365 or 366 days, including
    // years without outings.
    for (int a = premiere; a <= derniere; ++a)
        courbes.push_back({a, std::vector<int64_t>(size_t(QDate(a, 1, 1).daysInYear()), 0)});
    // Each day's own sum first, then the running sum.
    for (const auto& [jour, valeur] : jours)
        courbes[size_t(jour.year() - premiere)].cumuls[size_t(jour.dayOfYear() - 1)] += valeur;
    // Turns per-day sums into running sums. For example, days [2, 0, 3] become [2, 2, 5].
    for (CourbeAnnee& c : courbes)
        for (size_t d = 1; d < c.cumuls.size(); ++d)
            c.cumuls[d] += c.cumuls[d - 1];
    return courbes;
}
