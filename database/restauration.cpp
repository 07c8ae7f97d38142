/*
 * Puts a copy back in the place of a named base and turns every RuntimeError into the program's
 * ERR- message. RestaureBase checks the name and the copy, then saves the present base. A sound
 * base is backed up with SauvegardeBase; a damaged one is renamed aside with its journal and
 * altitude files. The copy is then written through SQLite to a temporary file that takes the
 * base's name, and its altitude originals replace the base's. The number `ligne` holds the stage
 * reached, and the error message reports it.
 */
#include "database/restauration.h"

#include "common/runtime_error.h"
#include "database/backups.h"
#include "database/copie_sqlite.h"
#include "database/database.h"
#include "database/engine_error.h"
#include "database/gestion_db.h"
#include "database/integrity.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sqlite3.h>

namespace {
// Refuses a name that could leave the data folder or cut the path short (a '/' or a NUL), and an
// empty one, before any path is built from it.
void verifieNom(const QString& name) {
    if (name.isEmpty() || name.contains(QLatin1Char('/')) || name.contains(QChar(0)))
        throw RuntimeError(52, QStringLiteral("Nom ou numéro de fichier incorrect"));
}

// The damaged base, its journal and its altitude originals renamed aside.
QString ecarte(const QString& base, const QDateTime& maintenant) {
    // The suffix is the time of `maintenant`, so two restores of a damaged base in the same second
    // would give the same aside name.
    const QString aside =
        base + QStringLiteral(".endommagee-") + maintenant.toString(QStringLiteral("yyyyMMdd-HHmmss"));
    CopieAltitudes(base, aside);
    if (QFileInfo::exists(base + QStringLiteral("-journal")))
        NommeDefinitif(base + QStringLiteral("-journal"), aside + QStringLiteral("-journal"), false);
    NommeDefinitif(base, aside, false);
    return aside;
}

// The copy's altitude originals take the place of the base's.
void remplaceAltitudes(const QString& base, const QString& copie) {
    // The base's own altitude files go even when the copy has none, so a restored base never keeps
    // altitudes that belong to the base it replaced.
    for (const QString& f : AltitudesDeLaBase(base))
        QFile::remove(f);
    const QDir source(DossierAltitudesSauvegarde(copie));
    if (!source.exists())
        return;
    const QDir cible(QFileInfo(base).dir().filePath(QStringLiteral("altitudes")));
    QDir().mkpath(cible.path());
    const QString prefixe = QFileInfo(base).completeBaseName() + '_';
    for (const QString& f : source.entryList(QDir::Files)) {
        // A copy of another base of the program keeps its numbers under this base's name.
        const QString nom = prefixe + f.section('_', -1);
        // QFile::copy does not overwrite an existing file; the removal above clears the target
        // names first.
        if (!QFile::copy(source.filePath(f), cible.filePath(nom)))
            throw RuntimeError(61, QStringLiteral("Disque plein ou erreur d'écriture"));
    }
}

void copieEnPlace(const QString& copie, const QString& base, const SuiviCopie& suivi) {
    sqlite3* source = nullptr;
    // SQLite may hand back a handle even when the open fails, so it is closed on both paths.
    const int rc = sqlite3_open_v2(QFile::encodeName(copie).constData(), &source,
                                   SQLITE_OPEN_READONLY, nullptr);
    try {
        if (rc != SQLITE_OK)
            throw ErreurMoteur(source, rc);
        const QString temporaire = NomTemporaire(base);
        // The base's name is taken only after the whole copy is written; a copy stopped by `suivi`
        // or an error does not reach the rename.
        CopieSQLite(source, temporaire, suivi);
        NommeDefinitif(temporaire, base, true);
    } catch (...) {
        sqlite3_close_v2(source);
        throw;
    }
    sqlite3_close_v2(source);
}
RuntimeError refus(const QString& copie, const EtatBase& etat) {
    return RuntimeError(SQLITE_NOTADB, "Le fichier « " + copie +
                                           " » n'est pas une base de Strivon 300 utilisable : " +
                                           etat.raison);
}
} // namespace

QString RefusCopie(const QString& copie) {
    const EtatBase etat = VerifieFichierBase(copie);
    if (etat.utilisable())
        return {};
    const RuntimeError e = refus(copie, etat);
    return MessageRestauration(e.description, e.number, 10);
}

QString MessageRestauration(const QString& description, int numero, int ligne) {
    return MessageErreurA(QStringLiteral("ERR-004.010 "), RuntimeError(numero, description),
                          QStringLiteral(" dans la fonction RestaureBase du Module modSauvegardes "
                                         "(ligne "),
                          ligne);
}

Restauration RestaureBase(const QString& name, const QString& dataFolder, const QString& copie,
                          const QDateTime& maintenant, const SuiviCopie& suivi) {
    Restauration r;
    // Stages: 10 checks, 20 backup, 30 setting aside, 40 copy, 50 altitudes. Any RuntimeError
    // becomes a message naming the stage, and `faite` stays false.
    int ligne = 0;
    try {
        ligne = 10;
        verifieNom(name);
        const QString base = CheminBase(dataFolder, name);
        const EtatBase etat = VerifieFichierBase(copie);
        if (!etat.utilisable())
            throw refus(copie, etat);
        // The paths are compared after links are resolved, so a link to the base is refused too.
        if (QFileInfo(copie).canonicalFilePath() == QFileInfo(base).canonicalFilePath())
            throw RuntimeError(5, QStringLiteral("Ce fichier est la base elle-même"));
        if (QFileInfo::exists(base)) {
            ligne = 20;
            if (VerifieFichierBase(base).saine) {
                const DatabasePtr present = Database::open(base);
                // `copieAvant` is kept in the result even if a later stage fails.
                r.copieAvant = SauvegardeBase(*present, name, dataFolder, maintenant.date());
            } else {
                ligne = 30;
                r.baseEcartee = ecarte(base, maintenant);
            }
        }
        ligne = 40;
        copieEnPlace(copie, base, suivi);
        ligne = 50;
        remplaceAltitudes(base, copie);
        r.faite = true;
        r.performances = etat.performances;
    } catch (const RuntimeError& e) {
        r.erreur = MessageRestauration(e.description, e.number, ligne);
    }
    return r;
}
