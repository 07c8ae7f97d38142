// strivon-cli records [--db NAME] [--sport] [--year YYYY] [--filter …]…
//                     [--between …]…
// prints the records of the main list of a database of the data folder (the
// filters are those of "strivon-cli list"), one TAB-separated line each:
//
//   RECORD [SPORT] VALUE KEY DATE
//
// RECORD is distance (metres), temps (tenths of a second), vitmoy (km/h, two
// decimals, outings of at least 1 km and 5 min), montee (metres, the climb of
// the stored track), fcmax or kcal; KEY the outing's K_PRIMAIRE and DATE its
// K_DATE_PERF as stored. With --sport one block per sport in French order.
// A record whose best value is 0 is left out; on a tie the earliest outing
// holds it. --year keeps the outings of that year.
//
// Exit 0; 1 with the program's message on standard error when the database
// cannot be opened or read; 2 with the usage for a wrong call.
#include "cli/arguments.h"
#include "cli/base_lecture.h"
#include "cli/command.h"
#include "cli/filtres_liste.h"
#include "cli/output.h"
#include "common/data_folder.h"
#include "common/settings.h"
#include "common/settings_store.h"
#include "database/main_list.h"
#include "listing/grid_data.h"
#include "listing/main_list_columns.h"
#include "listing/records.h"

#include <QRegularExpression>

namespace {
const QString Nom = QStringLiteral("records");

int run(const QStringList& args) {
    ArgumentsCommande lus({"--db", "--year", "--filter", "--between"}, {"--sport"});
    if (QString probleme; !lus.lire(args, probleme))
        return UsageError(Nom, probleme);
    const QString base = lus.valeur("--db");
    const bool parSport = lus.present("--sport");
    std::optional<int> annee;
    if (lus.present("--year")) {
        static const QRegularExpression forme(QStringLiteral("^\\d{4}$"));
        if (!forme.match(lus.valeur("--year")).hasMatch())
            return UsageError(Nom, QStringLiteral("année incorrecte : ") + lus.valeur("--year"));
        annee = lus.valeur("--year").toInt();
    }
    const ArgumentsFiltre filtres = FiltresDonnes(lus);

    StderrMessages messages(false);
    IniSettingsStore store(messages);
    const Reglages reglages = ChargerReglages(store);
    GrilleDonnees g;
    PrepareListePrincipale(g, reglages);
    std::vector<FiltreDemande> demandes;
    if (QString probleme; !LireFiltres(filtres, g, demandes, probleme))
        return UsageError(Nom, probleme);

    const DatabasePtr db =
        OuvreBaseExistante(BaseDemandee(base, reglages), DossierDonnees(), messages);
    if (!db)
        return 1;
    std::vector<SortieRecord> sorties;
    try {
        if (QString probleme; !AppliqueFiltres(g, *db, demandes, probleme))
            return UsageError(Nom, probleme);
        g.Charge(*db);
        sorties = SortiesDeLaGrille(g);
        LitMontees(*db, sorties);
    } catch (const RuntimeError& e) {
        Err(QString::number(e.number) + " (" + e.description + ")");
        return 1;
    }

    for (const RecordsGroupe& groupe : CalculeRecords(sorties, parSport, annee))
        for (const Record& r : groupe.records) {
            const SortieRecord& s = sorties[r.sortie];
            QStringList champs{CleRecord(r.genre)};
            if (parSport)
                champs << ChampTabule(groupe.sport);
            champs << TexteValeurRecord(r.genre, r.valeur) << QString::number(s.cle)
                   << ChampTabule(s.date);
            Out(champs.join(QLatin1Char('\t')));
        }
    return 0;
}

const CommandRegistration
    registration({"records",
                  "records [--db NOM] [--sport] [--year AAAA] [--filter \"COL=V1|V2|...\"]... "
                  "[--between \"COL=A|B\"]...",
                  run, false});
} // namespace
