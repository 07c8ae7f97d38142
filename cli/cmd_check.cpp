// strivon-cli check [--db NOM]: checks a database of the data folder as the
// program does at open (pages, tables and fields, version), reading it only.
// Sound: "La base « NOM » est saine (<n> performances)." and exit 0. Damaged
// or missing: the program's French report on standard error (with the newest
// sound backup) and exit 1. 2 for a wrong call.
#include "cli/arguments.h"
#include "cli/base_lecture.h"
#include "cli/command.h"
#include "cli/output.h"
#include "common/data_folder.h"
#include "database/backups.h"
#include "database/gestion_db.h"
#include "database/integrity.h"

#include <QFileInfo>

namespace {
int run(const QStringList& args) {
    ArgumentsCommande a({"--db"}, {});
    if (QString probleme; !a.lire(args, probleme))
        return UsageError(QStringLiteral("check"), probleme);
    const QString name = BaseDemandee(a.valeur("--db"));
    if (name.contains(QLatin1Char('/')))
        return UsageError(QStringLiteral("check"), QStringLiteral("nom de base incorrect"));
    const QString chemin = CheminBase(DossierDonnees(), name);
    if (!QFileInfo::exists(chemin)) {
        Err("La base « " + name + " » n'existe pas : " + chemin);
        return 1;
    }
    const EtatBase etat = VerifieFichierBase(chemin);
    if (!etat.utilisable()) {
        Err(RapportBaseEndommagee(name, DossierDonnees(), etat));
        return 1;
    }
    Out("La base « " + name + " » est saine (" + TextePerformances(etat.performances) + ").");
    return 0;
}
const CommandRegistration registration({"check", "check [--db NOM]", run});
} // namespace
