// The TXT reader: the program's own sectioned track files.
#include "trackfiles/private_profile.h"
#include "trackfiles/track_readers.h"
#include "trackfiles/track_values.h"
#include "trackfiles/track_writers.h"

#include "common/gx_lib.h"
#include "common/runtime_error.h"
#include "database/track_text.h"

#include <QHash>

#include <vector>

namespace {
// "Location=date,temps,distance," then "SPEED=", then the points 1, 2, ...
void lireSection(const ProfilPrive& profil, int section, Performance& perf, LectureEnv& env) {
    env.ligne = 30;
    const QString location = profil.valeur(section, u"Location");
    if (const auto temps = EntierSiNumerique(ChampVue(location, 2, u',')))
        perf.Temps = *temps;
    if (const auto distance = EntierSiNumerique(ChampVue(location, 3, u',')))
        perf.Distance = *distance;
    perf.VitMoy = VitesseMoyenne(perf.Distance, perf.Temps);

    env.ligne = 40;
    const QString vitesse = profil.valeur(section, u"SPEED");
    if (!vitesse.isEmpty()) {
        const auto vitMax = LireMonnaie(vitesse);
        if (!vitMax)
            throw RuntimeError::typeIncompatible();
        perf.VitMax = *vitMax;
    }

    env.ligne = 50;
    GpsTable& t = perf.tabGPS;
    for (int i = 1;; ++i) {
        const QString point = profil.valeur(section, QString::number(i));
        if (point.isEmpty())
            break;
        const qsizetype virgule = point.indexOf(u',');
        const int r = t.addRow();
        t.setValue(1, r, LireEntier(QStringView(point).left(virgule < 0 ? 0 : virgule)));
        t.setValue(2, r, LireEntier(ChampVue(point, 2, u',')));
    }
    perf.NbPoints = t.rows();
}

// The waypoints of a "[Location]" section. A "NONE" entry is passed over
// without leaving a gap; an entry whose first field is not a number is a
// waypoint named by that field and numbered by its key.
void lireWaypoints(const ProfilPrive& profil, int section, Performance& perf, LectureEnv& env) {
    env.ligne = 60;
    for (int w = 1;; ++w) {
        const QString valeur = profil.valeur(section, QString::number(w));
        if (valeur.isEmpty())
            break;
        const QStringView v(valeur);
        const qsizetype virgule = v.indexOf(u',');
        const QStringView premier = virgule < 0 ? v : v.left(virgule);
        if (premier.trimmed().compare(u"NONE", Qt::CaseInsensitive) == 0)
            continue;
        const int32_t valeur3 = LireEntier(ChampVue(v, 3, u','));
        const int32_t lat = LireEntier(ChampVue(v, 4, u','));
        const int32_t lon = LireEntier(ChampVue(v, 5, u','));
        const auto numero = EntierSiNumerique(premier);
        AjouterWaypointLu(perf, lat, lon, numero ? QString() : premier.trimmed().toString());
        const int r = perf.tabWP.rows();
        perf.tabWP.setValue(3, r, valeur3);
        perf.tabWP.setValue(5, r, numero ? *numero : w);
    }
}
} // namespace

PerformanceList LireTXT(const QString& texte, LectureEnv& env) {
    env.ligne = 10;
    const ProfilPrive profil(texte);
    PerformanceList perfs;
    std::vector<int> sections; // the section of each performance
    // Entries of the same date read the sections of that name in turn.
    QHash<int, int> dejaLues; // first section of a name -> sections of it taken
    for (int p = 1;; ++p) {
        env.ligne = 20;
        const QString valeur = profil.valeur(u"TP", QString::number(p));
        // A performance without a date has "-" for its date; any other text
        // that is no date ("NONE") ends the list.
        const bool sansDate = valeur == QLatin1StringView(kSansDateTXT);
        const QDateTime date = sansDate ? QDateTime() : LireDateNom(valeur);
        if (!date.isValid() && !sansDate)
            break;
        Performance perf;
        perf.DatePerf = date;
        const int premiere = profil.section(valeur);
        const int section = premiere < 0 ? -1 : profil.section(valeur, dejaLues[premiere]++);
        lireSection(profil, section, perf, env);
        perfs.push_back(std::move(perf));
        sections.push_back(section);
    }
    if (perfs.empty())
        return perfs;

    // Each "[Location]" section belongs to the performance whose section comes
    // just before it in the file (a file of one performance has its waypoints
    // after its points); one before every performance goes to the last one.
    std::vector<int> perfDeSection(size_t(profil.nombreSections()), -1);
    for (size_t p = 0; p < perfs.size(); ++p)
        if (sections[p] >= 0)
            perfDeSection[size_t(sections[p])] = int(p);
    std::vector<bool> pris(perfs.size(), false);
    int precedente = -1;
    for (int s = 0; s < profil.nombreSections(); ++s) {
        if (perfDeSection[size_t(s)] >= 0) {
            precedente = perfDeSection[size_t(s)];
            continue;
        }
        if (profil.nomSection(s).compare(u"Location", Qt::CaseInsensitive) != 0)
            continue;
        const size_t proprietaire = precedente >= 0 ? size_t(precedente) : perfs.size() - 1;
        if (pris[proprietaire])
            continue;
        pris[proprietaire] = true;
        lireWaypoints(profil, s, perfs[proprietaire], env);
    }
    return perfs;
}
