// strivon-cli backup [--db NOM] [FICHIER]: copies a database of the data
// folder now, with SQLite's online backup API, to FICHIER or, by default,
// under the next name of the day in sauvegardes/ (the rotation then runs as
// at the program's start). The base is opened as the program does: a damaged
// base is refused. Prints "Sauvegarde : <path> (<n> performances)".
//
// Exit 0; 1 with the program's message on standard error; 2 wrong call.
#include "cli/arguments.h"
#include "cli/base_lecture.h"
#include "cli/command.h"
#include "cli/output.h"
#include "common/data_folder.h"
#include "common/progress.h"
#include "common/runtime_error.h"
#include "database/backups.h"
#include "database/gestion_db.h"
#include "database/integrity.h"

#include <QDate>
#include <QFileInfo>

namespace {
int run(const QStringList& args) {
    ArgumentsCommande a({"--db"}, {});
    if (QString probleme; !a.lire(args, probleme, 1))
        return UsageError(QStringLiteral("backup"), probleme);
    const QString name = BaseDemandee(a.valeur("--db"));
    const QString fichier = a.autres().value(0);
    StderrMessages messages(false);
    const DatabasePtr db = OuvreBaseExistante(name, DossierDonnees(), messages);
    if (!db)
        return 1;
    try {
        QString copie;
        if (fichier.isEmpty()) {
            copie = SauvegardeBase(*db, name, DossierDonnees(), QDate::currentDate());
        } else {
            copie = QFileInfo(fichier).absoluteFilePath();
            CopieBase(*db, copie);
        }
        Out("Sauvegarde : " + copie + " (" + TextePerformances(VerifieFichierBase(copie).performances) +
            ')');
        return 0;
    } catch (const RuntimeError& e) {
        Err(MessageErreurA(QStringLiteral("ERR-004.011 "), e,
                           QStringLiteral(" dans la fonction SauvegardeBase du Module "
                                          "modSauvegardes (ligne "),
                           10));
        return 1;
    }
}
const CommandRegistration registration({"backup", "backup [--db NOM] [FICHIER]", run});
} // namespace
