// strivon-cli altitude --db NAME --perf KEY [--dry-run]
// Corrects the altitudes of a stored performance as "Conv. Alt" does, from the
// .hgt folder or the elevation service of the settings: prints "pt j OLD NEW"
// for each point and a summary line, then stores the track (keeping the
// replaced text for a later restore) unless --dry-run.
#include "cli/command.h"
#include "cli/output.h"
#include "cli/progress_stderr.h"
#include "common/data_folder.h"
#include "common/runtime_error.h"
#include "common/settings.h"
#include "database/gestion_db.h"
#include "database/track_text.h"
#include "online/altitude.h"

namespace {
int run(const QStringList& args) {
    QString base;
    int cle = 0;
    bool essai = false, avecCle = false;
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        const bool suite = i + 1 < args.size();
        if (a == "--db" && suite) {
            base = args[++i];
        } else if (a == "--perf" && suite) {
            bool ok = false;
            cle = args[++i].toInt(&ok);
            if (!ok || cle <= 0)
                return UsageError("altitude", "clé incorrecte : " + args[i]);
            avecCle = true;
        } else if (a == "--dry-run") {
            essai = true;
        } else {
            return UsageError("altitude", "argument inattendu : " + a);
        }
    }
    if (base.isEmpty() || !avecCle)
        return UsageError("altitude");

    StderrMessages messages(false);
    ProgressStderr progres;
    IniSettingsStore store(messages);
    const Reglages reglages = ChargerReglages(store);
    QString erreur;
    const std::unique_ptr<SourceAltitude> source =
        SourceAltitudeReglee(reglages.DossierMNT, reglages.ServiceAltitude, erreur);
    if (!source) {
        Err(erreur);
        return 1;
    }
    const DatabasePtr db = GestionDB(base, DossierDonnees(), messages, progres);
    if (!db)
        return 1;
    try {
        Recordset rs =
            db->query(QStringLiteral("SELECT K_GPS FROM STRIVON WHERE K_PRIMAIRE = ?"), {cle});
        if (rs.eof()) {
            Err(QStringLiteral("Performance %1 introuvable dans la base %2").arg(cle).arg(base));
            return 1;
        }
        const GpsTable gps = LireTexteGPS(rs.text(0));
        rs = Recordset();
        const std::optional<CorrectionAltitude> c = CorrigeAltitudes(gps, *source, progres, erreur);
        if (!c) {
            Err(erreur);
            return 1;
        }
        for (int j = 1; j <= gps.rows(); ++j)
            Out(QStringLiteral("pt %1 %2 %3")
                    .arg(j)
                    .arg(gps.value(3, j))
                    .arg(c->tabGPS.value(3, j)));
        Out(c->bilan.Texte().replace('\n', QStringLiteral(" ; ")));
        if (essai)
            return 0;
        QString texte;
        if (!EnregistreAltitudes(*db, cle, c->tabGPS, texte, erreur)) {
            Err(erreur);
            return 1;
        }
    } catch (const RuntimeError& e) {
        Err(QString::number(e.number) + " (" + e.description + ")");
        return 1;
    }
    return 0;
}

const CommandRegistration registration({"altitude", "altitude --db NOM --perf CLE [--dry-run]",
                                        run});
} // namespace
