/*
 * Imports one received performance into the open database. It checks the choice and the database,
 * and refuses a dated performance that is already stored. It then prefills the qualifying dialog
 * from the record, shows the dialog through the caller's montre callback, and stores the
 * performance once the dialog is validated. PerformancesDejaPresentes marks the received
 * performances whose start date-time is already stored. Both functions take the database from the
 * caller and keep nothing between calls.
 */
#include "shell/import_flow.h"

#include "common/messages.h"
#include "common/runtime_error.h"
#include "database/performance_store.h"
#include "trackfiles/sport_appareil.h"

ResultatImport Importer(const OptionsImport& options, const PerformanceList& tabPerf, int index,
                        bool listeWaypoints, Messages& messages, const MontreImport& montre,
                        QWidget* parent) {
    ResultatImport r;
    // Each refusal returns the default ResultatImport: nothing stored (key 0), IsOK false and no
    // reload. An index of -1, or 3 in a list of 3, gives the same warning as a waypoint list.
    if (listeWaypoints || index < 0 || size_t(index) >= tabPerf.size()) {
        messages.warning(
            QStringLiteral("ERR-001.050 Il faut au moins une performance pour pouvoir l'importer"),
            QStringLiteral("Importation impossible"));
        return r;
    }
    if (!options.Db) {
        messages.warning(QStringLiteral("Aucune base de données n'est ouverte."),
                         QStringLiteral("Importation impossible"));
        return r;
    }
    const Performance& p = tabPerf[size_t(index)];
    // A performance whose file gave no date is given one in the dialog, which
    // then checks that it is not stored yet.
    const bool sansDate = !p.DatePerf.isValid();
    // An undated performance skips this check, because there is no date yet to compare.
    if (!sansDate && !ControleImport(*options.Db, p, messages))
        return r;
    frmImport f(options, messages, parent);
    if (sansDate)
        f.DemanderDate();
    // Values of zero or less, and an empty sport, leave the dialog's fields at their defaults.
    if (!p.SportAppareil.isEmpty())
        f.ProposerSport(NomSportFrancais(p.SportAppareil));
    if (p.KCal > 0)
        f.setKCal(QString::number(p.KCal));
    if (p.FCMax > 0)
        f.setFCMax(QString::number(p.FCMax));
    if (p.FCMoy > 0)
        f.setFCMoy(QString::number(p.FCMoy));
    montre(f);
    // Read before the IsOK test, so that a colour change made in a cancelled dialog still reloads
    // the list.
    r.RechargeGrille = f.RechargeGrille();
    if (!f.IsOK())
        return r;
    r.IsOK = true;
    r.Commentaire = f.Reponses().Commentaire;
    r.CleSelection = ImportBDD(*options.Db, p, f.Reponses(), messages);
    return r;
}

std::vector<bool> PerformancesDejaPresentes(Database& db, const PerformanceList& tabPerf) {
    std::vector<bool> presentes(tabPerf.size(), false);
    try {
        for (size_t i = 0; i < tabPerf.size(); ++i)
            presentes[i] =
                tabPerf[i].DatePerf.isValid() && PerformancePresente(db, tabPerf[i].DatePerf);
    } catch (const RuntimeError&) {
        // A failure part way through also clears the entries already set, so the result never
        // mixes checked and unchecked rows.
        std::fill(presentes.begin(), presentes.end(), false);
    }
    return presentes;
}
