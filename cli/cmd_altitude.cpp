// strivon-cli altitude [--db NAME] --perf KEY [--dry-run | --restore]
// Corrects the altitudes of a stored performance as "Conv. Alt" does, from the
// .hgt folder or the elevation service of the settings: prints "pt j OLD NEW"
// for each point and a summary line, then stores the track (keeping the
// replaced text for a later restore) unless --dry-run. A correction in which
// no altitude changes stores nothing and fails. --restore puts the kept
// original back as "Rétablir les altitudes d'origine" does, printing the
// points the same way.
#include "cli/arguments.h"
#include "cli/base_lecture.h"
#include "cli/command.h"
#include "cli/output.h"
#include "cli/progress_stderr.h"
#include "common/data_folder.h"
#include "common/runtime_error.h"
#include "common/settings.h"
#include "database/stored_track.h"
#include "database/track_text.h"
#include "online/altitude.h"

namespace {
void afficheChangements(const GpsTable& avant, const GpsTable& apres) {
    for (int j = 1; j <= avant.rows(); ++j)
        Out(QStringLiteral("pt %1 %2 %3")
                .arg(j)
                .arg(avant.value(3, j))
                .arg(j <= apres.rows() ? apres.value(3, j) : avant.value(3, j)));
}

int corrige(Database& db, int cle, bool essai, const Reglages& reglages, const GpsTable& gps,
            ProgressStderr& progres) {
    QString erreur;
    const std::unique_ptr<SourceAltitude> source =
        SourceAltitudeReglee(reglages.DossierMNT, reglages.ServiceAltitude, erreur);
    if (!source) {
        Err(erreur);
        return 1;
    }
    const std::optional<CorrectionAltitude> c = CorrigeAltitudes(gps, *source, progres, erreur);
    if (!c) {
        Err(erreur);
        return 1;
    }
    afficheChangements(gps, c->tabGPS);
    Out(c->bilan.Texte().replace('\n', QStringLiteral(" ; ")));
    if (c->bilan.corriges == 0) {
        Err(MessageAucuneAltitudeChangee());
        return 1;
    }
    if (essai)
        return 0;
    QString texte;
    if (!EnregistreAltitudes(db, cle, c->tabGPS, texte, erreur)) {
        Err(erreur);
        return 1;
    }
    return 0;
}

int retablit(Database& db, int cle, const GpsTable& gps) {
    QString texte, erreur;
    if (!RetablitAltitudes(db, cle, texte, erreur)) {
        Err(erreur);
        return 1;
    }
    const GpsTable origine = LireTexteGPS(texte);
    afficheChangements(gps, origine);
    Out(QStringLiteral("Altitudes d'origine rétablies : %1 points").arg(origine.rows()));
    return 0;
}

int run(const QStringList& args) {
    ArgumentsCommande a({"--db", "--perf"}, {"--dry-run", "--restore"});
    if (QString probleme; !a.lire(args, probleme))
        return UsageError("altitude", probleme);
    bool ok = false;
    const int cle = a.valeur("--perf").toInt(&ok);
    if (a.present("--perf") && (!ok || cle <= 0))
        return UsageError("altitude", "clé incorrecte : " + a.valeur("--perf"));
    const bool essai = a.present("--dry-run"), retablir = a.present("--restore");
    if (!a.present("--perf") || (essai && retablir))
        return UsageError("altitude");

    StderrMessages messages(false);
    ProgressStderr progres;
    IniSettingsStore store(messages);
    const Reglages reglages = ChargerReglages(store);
    const QString base = BaseDemandee(a.valeur("--db"), reglages);
    const DatabasePtr db = OuvreBaseExistante(base, DossierDonnees(), messages);
    if (!db)
        return 1;
    try {
        const std::optional<TraceStockee> stockee = LitTraceStockee(*db, cle);
        if (!stockee) {
            Err(QStringLiteral("Performance %1 introuvable dans la base %2").arg(cle).arg(base));
            return 1;
        }
        const GpsTable gps = LireTexteGPS(stockee->gps);
        return retablir ? retablit(*db, cle, gps)
                        : corrige(*db, cle, essai, reglages, gps, progres);
    } catch (const RuntimeError& e) {
        Err(QString::number(e.number) + " (" + e.description + ")");
        return 1;
    }
}

const CommandRegistration registration(
    {"altitude", "altitude [--db NOM] --perf CLE [--dry-run]\naltitude [--db NOM] --perf CLE --restore",
     run});
} // namespace
