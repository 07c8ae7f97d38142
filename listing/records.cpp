/*
 * Finds, for a list of outings, the outing that holds each kind of record, and formats record
 * values and outings for display. SortiesDeLaGrille builds the outings from a main-list grid and
 * leaves their climb at 0. LitMontees must then fill that climb from the stored tracks before the
 * climb record means anything. CalculeRecords filters by year, groups by sport when asked, and
 * lets recordsDe keep the winner of bat for each kind. Records point at outings by index into the
 * vector passed in, so that vector must stay as it is while the records are used.
 */
#include "listing/records.h"

#include "common/bilan_periodes.h"
#include "common/date_time.h"
#include "common/ordre_francais.h"
#include "common/runtime_error.h"
#include "common/track_measures.h"
#include "database/database.h"
#include "database/track_text.h"
#include "listing/grid_data.h"
#include "listing/grid_format.h"
#include "listing/main_list_columns.h"

#include <QHash>
#include <QLocale>

#include <algorithm>
#include <map>

QString CleRecord(GenreRecord genre) {
    switch (genre) {
    case GenreRecord::Distance:
        return QStringLiteral("distance");
    case GenreRecord::Temps:
        return QStringLiteral("temps");
    case GenreRecord::VitesseMoyenne:
        return QStringLiteral("vitmoy");
    case GenreRecord::Montee:
        return QStringLiteral("montee");
    case GenreRecord::FcMax:
        return QStringLiteral("fcmax");
    case GenreRecord::Calories:
        return QStringLiteral("kcal");
    }
    return {};
}

QString TitreRecord(GenreRecord genre) {
    switch (genre) {
    case GenreRecord::Distance:
        return QStringLiteral("Plus longue distance");
    case GenreRecord::Temps:
        return QStringLiteral("Plus longue durée");
    case GenreRecord::VitesseMoyenne:
        return QStringLiteral("Vitesse moyenne la plus élevée");
    case GenreRecord::Montee:
        return QStringLiteral("Plus grande montée");
    case GenreRecord::FcMax:
        return QStringLiteral("Fréquence cardiaque la plus haute");
    case GenreRecord::Calories:
        return QStringLiteral("Plus de calories");
    }
    return {};
}

int SortieRecord::annee() const {
    // JourStocke reads the stored date text. A year of 0 marks an unreadable date:
    // AnneesDesSorties leaves it out and bat ranks it last.
    const QDate jour = JourStocke(date);
    return jour.isValid() ? jour.year() : 0;
}

namespace {
bool vitesseComptee(const SortieRecord& s) {
    // Both minimums must hold, so 5 km done in 4 minutes (2400 tenths) does not count.
    return s.distance >= DistanceMinVitesse && s.temps >= TempsMinVitesse;
}

// True when a holds the record over b: the better value (speeds compared
// exactly, as distance over time), then the earlier date, then the smaller
// key. An unreadable date comes after every readable one.
bool bat(GenreRecord genre, const SortieRecord& a, const SortieRecord& b) {
    // Speed is compared on the exact ratio, not on ValeurRecord's rounded hundredths. For example,
    // 10000 m in 36000 tenths beats 5000 m in 18001 tenths (180 010 000 against 180 000 000),
    // though both round to 1000. An outing under the minimums loses to any outing that counts.
    if (genre == GenreRecord::VitesseMoyenne) {
        const bool va = vitesseComptee(a), vb = vitesseComptee(b);
        if (va != vb)
            return va;
        // When neither outing counts for speed, the comparison goes straight to the date.
        if (va) {
            // a.distance / a.temps against b.distance / b.temps, without division
            // (whole numbers of 32 bits: the products hold in 64).
            const int64_t gauche = a.distance * b.temps;
            const int64_t droite = b.distance * a.temps;
            if (gauche != droite)
                return gauche > droite;
        }
    } else {
        const int64_t va = ValeurRecord(genre, a), vb = ValeurRecord(genre, b);
        if (va != vb)
            return va > vb;
    }
    // An outing with a readable date beats one without, whatever the two date texts are.
    const bool da = a.annee() != 0, db = b.annee() != 0;
    if (da != db)
        return da;
    if (a.date != b.date)
        return a.date < b.date; // the stored form sorts as time does
    // The key breaks the last tie, so with distinct keys the winner does not depend on the order
    // of the indices.
    return a.cle < b.cle;
}

// Scans the indices once per kind and keeps the one that bat ranks first. Indices refer to sorties
// itself, not to the filtered list.
std::vector<Record> recordsDe(const std::vector<SortieRecord>& sorties,
                              const std::vector<size_t>& indices) {
    std::vector<Record> records;
    for (GenreRecord genre : GenresRecord) {
        std::optional<size_t> meilleure;
        for (size_t i : indices)
            if (!meilleure || bat(genre, sorties[i], sorties[*meilleure]))
                meilleure = i;
        // An empty group of indices yields no record of any kind.
        if (!meilleure)
            continue;
        const int64_t valeur = ValeurRecord(genre, sorties[*meilleure]);
        // A best value of 0 or less drops the kind, for example speed when no outing reaches the
        // minimums, or calories when none are entered.
        if (valeur > 0)
            records.push_back({genre, valeur, *meilleure});
    }
    return records;
}
} // namespace

int64_t ValeurRecord(GenreRecord genre, const SortieRecord& s) {
    switch (genre) {
    case GenreRecord::Distance:
        return s.distance;
    case GenreRecord::Temps:
        return s.temps;
    case GenreRecord::VitesseMoyenne:
        // metres per tenth of a second × 3600 gives hundredths of km/h.
        return vitesseComptee(s) ? (s.distance * 7200 + s.temps) / (2 * s.temps) : 0;
    case GenreRecord::Montee:
        return s.montee;
    case GenreRecord::FcMax:
        return s.fcMax;
    case GenreRecord::Calories:
        return s.kcal;
    }
    return 0;
}

std::vector<RecordsGroupe> CalculeRecords(const std::vector<SortieRecord>& sorties, bool parSport,
                                          std::optional<int> annee) {
    // With no year given every outing is kept. The original indices are kept so that the records
    // point at the caller's outings.
    std::vector<size_t> retenues;
    for (size_t i = 0; i < sorties.size(); ++i)
        if (!annee || sorties[i].annee() == *annee)
            retenues.push_back(i);

    std::vector<RecordsGroupe> groupes;
    // Overall there is one group with an empty sport name, or no group at all when no record
    // exists.
    if (!parSport) {
        std::vector<Record> records = recordsDe(sorties, retenues);
        if (!records.empty())
            groupes.push_back({QString(), std::move(records)});
        return groupes;
    }
    // noms takes each sport once, when first seen, so sorting noms orders the groups. An empty
    // sport text forms a group of its own.
    QStringList noms;
    QHash<QString, std::vector<size_t>> parNom;
    for (size_t i : retenues) {
        auto it = parNom.find(sorties[i].sport);
        if (it == parNom.end()) {
            it = parNom.insert(sorties[i].sport, {});
            noms << sorties[i].sport;
        }
        it->push_back(i);
    }
    // Groups follow French text order. A group without any record is left out below.
    std::sort(noms.begin(), noms.end(),
              [](const QString& a, const QString& b) { return CompareTextesFrancais(a, b) < 0; });
    for (const QString& nom : noms) {
        std::vector<Record> records = recordsDe(sorties, parNom.value(nom));
        if (!records.empty())
            groupes.push_back({nom, std::move(records)});
    }
    return groupes;
}

std::vector<int> AnneesDesSorties(const std::vector<SortieRecord>& sorties) {
    std::vector<int> annees;
    for (const SortieRecord& s : sorties)
        if (const int a = s.annee(); a != 0 && std::find(annees.begin(), annees.end(), a) == annees.end())
            annees.push_back(a);
    // Each readable year appears once, latest first: dates in 2023, 2024 and 2023 give 2024, 2023.
    std::sort(annees.begin(), annees.end(), std::greater<>());
    return annees;
}

QString TexteValeurRecord(GenreRecord genre, int64_t valeur) {
    if (genre != GenreRecord::VitesseMoyenne)
        return QString::number(valeur);
    // Speed values are hundredths, so the remainder is padded to two digits: 1250 gives "12.50"
    // and 1205 gives "12.05".
    return QStringLiteral("%1.%2").arg(valeur / 100).arg(valeur % 100, 2, 10, QLatin1Char('0'));
}

// Each kind goes through the grid's display format for its unit. Climb has no format and gets " m"
// appended.
QString TexteAfficheRecord(GenreRecord genre, int64_t valeur, bool nautique) {
    using namespace FormatGrille;
    const QString nombre = QString::number(valeur);
    switch (genre) {
    case GenreRecord::Distance:
        return TexteAffiche(nautique ? DistanceMille : FormatGrille::Distance, nombre);
    case GenreRecord::Temps:
        return TexteAffiche(Duree, nombre);
    case GenreRecord::VitesseMoyenne:
        return TexteAffiche(nautique ? VitesseNoeudCentiemes : VitesseCentiemes, nombre);
    case GenreRecord::Montee:
        return nombre + QStringLiteral(" m");
    case GenreRecord::FcMax:
        return TexteAffiche(Cardio, nombre);
    case GenreRecord::Calories:
        return TexteAffiche(FormatGrille::Calories, nombre);
    }
    return nombre;
}

QString DescriptionSortie(const SortieRecord& s, bool nautique) {
    using namespace FormatGrille;
    // An unreadable stored date is shown as its raw text.
    const QDateTime quand = LireDateStockage(s.date);
    QStringList morceaux;
    morceaux << (quand.isValid() ? QLocale().toString(quand, QStringLiteral("ddd d MMM yyyy HH:mm"))
                                 : s.date);
    // Sport and place join the parts only when not empty, so no empty " - " segment appears.
    for (const QString& nom : {s.sport, s.lieu})
        if (!nom.isEmpty())
            morceaux << nom;
    return morceaux.join(QStringLiteral(" - ")) + QStringLiteral(" : ") +
           TexteAffiche(nautique ? DistanceMille : FormatGrille::Distance,
                        QString::number(s.distance)) +
           QStringLiteral(" en ") + TexteAffiche(Duree, QString::number(s.temps));
}

std::vector<SortieRecord> SortiesDeLaGrille(const GrilleDonnees& g) {
    // ColonneDuChamp gives a negative column for a field the grid lacks. texte then reads that
    // cell as empty and nombre as 0, so a missing column leaves its figure at 0.
    const int cCle = ColonneDuChamp(g, "K_PRIMAIRE"), cSport = ColonneDuChamp(g, "P_SPORT");
    const int cLieu = ColonneDuChamp(g, "L_LIEU"), cDate = ColonneDuChamp(g, "K_DATE_PERF");
    const int cTemps = ColonneDuChamp(g, "K_TEMPS"), cDistance = ColonneDuChamp(g, "K_DISTANCE");
    const int cFcMax = ColonneDuChamp(g, "K_FCMAX"), cKcal = ColonneDuChamp(g, "K_KCAL");
    const int cCouleur = ColonneDuChamp(g, "T_COULEUR");
    const auto texte = [](const clsRows& r, int c) { return c < 0 ? QString() : r.Texte(c); };
    const auto nombre = [&](const clsRows& r, int c) -> int64_t {
        return EntierCellule(texte(r, c)).value_or(0);
    };
    std::vector<SortieRecord> sorties;
    sorties.reserve(size_t(g.NombreLigne()));
    // Grid rows count from 1, and ligne keeps that row number.
    for (int i = 1; i <= g.NombreLigne(); ++i) {
        const clsRows& r = g.Rows(i);
        SortieRecord s;
        s.ligne = i;
        s.cle = nombre(r, cCle);
        s.sport = texte(r, cSport);
        s.lieu = texte(r, cLieu);
        s.date = texte(r, cDate);
        s.temps = nombre(r, cTemps);
        s.distance = nombre(r, cDistance);
        s.fcMax = nombre(r, cFcMax);
        s.kcal = nombre(r, cKcal);
        s.couleur = int32_t(nombre(r, cCouleur));
        // couleurConnue follows the raw text, so a non-empty colour that does not read as a number
        // still counts as known, with couleur 0.
        s.couleurConnue = !texte(r, cCouleur).isEmpty();
        sorties.push_back(std::move(s));
    }
    return sorties;
}

// Maps each key to its outing index. With duplicate keys the last index wins, and only that outing
// gets a climb.
void LitMontees(Database& db, std::vector<SortieRecord>& sorties) {
    QHash<int64_t, size_t> parCle;
    for (size_t i = 0; i < sorties.size(); ++i)
        parCle.insert(sorties[i].cle, i);
    // One pass over the table: only the listed outings' tracks are read.
    for (Recordset rs = db.query(QStringLiteral("SELECT K_PRIMAIRE, K_GPS FROM STRIVON"));
         !rs.eof(); rs.moveNext()) {
        const auto it = parCle.constFind(rs.integer(0));
        // Table rows outside the list, and rows without a track, leave montee as it was.
        if (it == parCle.constEnd() || rs.isNull(1))
            continue;
        try {
            // Only RuntimeError from reading or measuring a track is caught here; database errors
            // reach the caller.
            sorties[*it].montee = CalculCumuls(LireTexteGPS(rs.text(1))).plus;
        } catch (const RuntimeError&) {
            sorties[*it].montee = 0; // a damaged track: no climb to count
        }
    }
}
