// strivon-cli stats [--db NAME] --by week|month|year [--sport] [--filter …]…
//                   [--between …]… [--png OUT.png [--size WxH]]
// prints the "Bilan" of the main list of a database of the data folder (the
// filters are those of "strivon-cli list"): one TAB-separated line per period
// over the whole span of the rows, empty periods included, and with --sport
// one per period and sport that has outings (a period without any keeps one
// line with an empty sport):
//
//   KEY [SPORT] COUNT TIME DISTANCE KCAL
//
// KEY is "2024-W12" (ISO week), "2024-03" or "2024"; TIME in tenths of a
// second, DISTANCE in metres, KCAL in kilocalories (empty figures count 0).
// Then the totals line, "Total" in place of the key. --png writes the chart
// as the program's Bilan dialog draws it (distance, 800x300 by default); with
// --by year --cumulative, the « Année contre année » picture instead (the
// distance summed day by day, one curve per year).
//
// Exit 0; 1 with the program's message on standard error when the database
// cannot be opened or read or the picture written; 2 with the usage for a
// wrong call.
#include "browser/annee_contre_annee.h"
#include "browser/bilan_graphique.h"
#include "cli/arguments.h"
#include "cli/base_lecture.h"
#include "cli/command.h"
#include "cli/filtres_liste.h"
#include "cli/output.h"
#include "common/data_folder.h"
#include "common/settings.h"
#include "common/settings_store.h"
#include "database/main_list.h"
#include "listing/bilan_sommes.h"
#include "listing/grid_data.h"
#include "listing/main_list_columns.h"
#include "listing/records.h"

namespace {
const QString Nom = QStringLiteral("stats");

QString ligne(const QString& cle, const Bilan& b, const QString& sport, const SommeBilan& s) {
    QStringList champs{cle};
    if (b.parSport)
        champs << ChampTabule(sport);
    champs << QString::number(s.sorties) << QString::number(s.temps) << QString::number(s.distance)
           << QString::number(s.kcal);
    return champs.join(QLatin1Char('\t'));
}

int run(const QStringList& args) {
    ArgumentsCommande a({"--db", "--by", "--filter", "--between", "--png", "--size"},
                        {"--sport", "--cumulative"});
    if (QString probleme; !a.lire(args, probleme))
        return UsageError(Nom, probleme);
    std::optional<PeriodeBilan> decoupage;
    if (const QString par = a.valeur("--by"); par == QLatin1String("week"))
        decoupage = PeriodeBilan::Semaine;
    else if (par == QLatin1String("month"))
        decoupage = PeriodeBilan::Mois;
    else if (par == QLatin1String("year"))
        decoupage = PeriodeBilan::Annee;
    else if (!par.isEmpty())
        return UsageError(Nom, QStringLiteral("période inconnue : ") + par);
    const bool parSport = a.present("--sport");
    const QString base = a.valeur("--db"), png = a.valeur("--png");
    QSize taille(800, 300);
    if (a.present("--size")) {
        const std::optional<QSize> lue = LireTaille(a.valeur("--size"), QSize(100, 80));
        if (!lue)
            return UsageError(Nom, QStringLiteral("taille incorrecte : ") + a.valeur("--size"));
        taille = *lue;
    }
    const bool cumul = a.present("--cumulative");
    if (!decoupage || (a.present("--size") && png.isEmpty()) ||
        (cumul && (png.isEmpty() || *decoupage != PeriodeBilan::Annee)))
        return UsageError(Nom);
    const ArgumentsFiltre filtres = FiltresDonnes(a);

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
    Bilan b;
    std::vector<SortieRecord> sorties;
    try {
        if (QString probleme; !AppliqueFiltres(g, *db, demandes, probleme))
            return UsageError(Nom, probleme);
        g.Charge(*db);
        b = CalculeBilan(g, *decoupage, parSport);
        if (cumul)
            sorties = SortiesDeLaGrille(g);
    } catch (const RuntimeError& e) {
        Err(QString::number(e.number) + " (" + e.description + ")");
        return 1;
    }

    for (const LigneTableauBilan& l : LignesTableau(b))
        Out(ligne(ClePeriode(b.decoupage, b.periodes[l.periode]), b,
                  l.sport >= 0 ? b.sports[l.sport] : QString(), l.somme));
    Out(ligne(QStringLiteral("Total"), b, QString(), b.total));
    if (b.sansDate > 0)
        Err(QStringLiteral("%1 performance(s) sans date lisible, comptée(s) dans le total "
                           "seulement")
                .arg(b.sansDate));

    if (!png.isEmpty()) {
        OptionsGraphiqueBilan options;
        options.nautique = reglages.UniteNautique;
        const QImage image =
            cumul ? ImageAnneeContreAnnee(CumulsParAnnee(sorties, MesureCumul::Distance),
                                          {MesureCumul::Distance, reglages.UniteNautique,
                                           QDate::currentDate().year()},
                                          taille)
                  : ImageGraphique(b, options, taille);
        if (!image.save(png, "PNG")) {
            Err(QStringLiteral("Impossible d'écrire l'image : ") + png);
            return 1;
        }
    }
    return 0;
}

const CommandRegistration
    registration({"stats",
                  "stats [--db NOM] --by week|month|year [--sport] [--filter \"COL=V1|V2|...\"]... "
                  "[--between \"COL=A|B\"]... [--png SORTIE.png [--size LxH] [--cumulative]]",
                  run, true});
} // namespace
