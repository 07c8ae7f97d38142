// strivon-cli restore [--db NOM] FICHIER: puts a copy back in the place of a
// database of the data folder (database/restauration.h): the copy is checked
// and refused when it is not a sound base of this program; the present base
// is copied into sauvegardes/ first (or, damaged, renamed aside); then the
// copy replaces it in one step. Prints what was done.
//
// Exit 0; 1 with the program's ERR- message on standard error; 2 wrong call.
#include "cli/arguments.h"
#include "cli/base_lecture.h"
#include "cli/command.h"
#include "cli/output.h"
#include "common/data_folder.h"
#include "database/backups.h"
#include "database/restauration.h"

#include <QDateTime>
#include <QFileInfo>

namespace {
int run(const QStringList& args) {
    ArgumentsCommande a({"--db"}, {});
    if (QString probleme; !a.lire(args, probleme, 1))
        return UsageError(QStringLiteral("restore"), probleme);
    const QString name = BaseDemandee(a.valeur("--db"));
    const QString fichier = a.autres().value(0);
    if (fichier.isEmpty())
        return UsageError(QStringLiteral("restore"), QStringLiteral("il manque le fichier"));
    const Restauration r = RestaureBase(name, DossierDonnees(), QFileInfo(fichier).absoluteFilePath(),
                                        QDateTime::currentDateTime());
    if (!r.faite) {
        Err(r.erreur);
        return 1;
    }
    if (!r.copieAvant.isEmpty())
        Out("Base précédente sauvegardée : " + r.copieAvant);
    if (!r.baseEcartee.isEmpty())
        Out("Base endommagée gardée sous le nom : " + r.baseEcartee);
    Out("Base « " + name + " » restaurée (" + TextePerformances(r.performances) + ')');
    return 0;
}
const CommandRegistration registration({"restore", "restore [--db NOM] FICHIER", run});
} // namespace
