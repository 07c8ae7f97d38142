/*
 * Makes, lists and rotates the dated copies of a database. SauvegardeBase holds a process-wide
 * mutex and ensures the folder exists. It clears leftovers of killed copies, takes the day's first
 * free name and calls CopieBase, which copies under a temporary name, brings the altitude
 * originals and only then gives the final name. The rotation then removes each copy it lets go,
 * together with that copy's altitudes folder. SauvegardeDuJour and SauvegardeAvantChangement wrap
 * this and turn a RuntimeError into a warning. DerniereSauvegardeSaine walks the copies newest
 * first and checks each one.
 */
#include "database/backups.h"

#include "common/messages.h"
#include "common/runtime_error.h"
#include "database/copie_sqlite.h"
#include "database/gestion_db.h"
#include "database/integrity.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <mutex>
#include <set>

namespace {
constexpr int joursGardes = 7;
constexpr int semainesGardees = 8;

// Group 1 captures the date and the optional group 2 the number. For example,
// <base>-AAAA-MM-JJ-3.db gives number 3, and a name without that suffix gets 1 in
// ListeSauvegardes.
QRegularExpression motifCopie(const QString& name) {
    return QRegularExpression('^' + QRegularExpression::escape(NomBase(name)) +
                              QStringLiteral("-(\\d{4}-\\d{2}-\\d{2})(?:-(\\d+))?\\.db$"));
}

QDate lundi(QDate d) {
    // dayOfWeek is 1 for Monday through 7 for Sunday, so a Sunday moves back 6 days and a Monday
    // stays where it is.
    return d.addDays(1 - d.dayOfWeek());
}
} // namespace

QStringList AltitudesDeLaBase(const QString& cheminBase) {
    const QFileInfo base(cheminBase);
    const QDir dossier(base.dir().filePath(QStringLiteral("altitudes")));
    // The key part accepts a minus sign, so files of negative keys are copied too.
    const QRegularExpression motif('^' + QRegularExpression::escape(base.completeBaseName()) +
                                   QStringLiteral("_-?\\d+\\.gps$"));
    QStringList fichiers;
    for (const QString& f : dossier.entryList(QDir::Files))
        if (motif.match(f).hasMatch())
            fichiers << dossier.filePath(f);
    return fichiers;
}

// Made under its final name before the copy gets its own: a copy under its
// final name always has all of its altitude originals.
void CopieAltitudes(const QString& cheminBase, const QString& destination) {
    const QStringList fichiers = AltitudesDeLaBase(cheminBase);
    if (fichiers.isEmpty())
        return;
    const QString final = DossierAltitudesSauvegarde(destination);
    const QString temporaire = NomTemporaire(final);
    // The files are gathered under a temporary folder name, so a copy interrupted midway never
    // lies under the final folder name.
    if (!QDir().mkpath(temporaire))
        throw RuntimeError::accesFichier();
    for (const QString& f : fichiers) {
        const QString cible = QDir(temporaire).filePath(QFileInfo(f).fileName());
        if (!QFile::copy(f, cible)) {
            QDir(temporaire).removeRecursively();
            throw RuntimeError(61, QStringLiteral("Disque plein ou erreur d'écriture"));
        }
        SurDisque(cible);
    }
    QDir(final).removeRecursively(); // a folder left by a copy that never got its name
    // Replacing is allowed because any folder under the final name was just removed.
    NommeDefinitif(temporaire, final, true);
}

QString DossierSauvegardes(const QString& dataFolder) {
    return dataFolder + QStringLiteral("/sauvegardes");
}

QString DossierAltitudesSauvegarde(const QString& cheminCopie) {
    QString d = cheminCopie;
    // "X.db" becomes "X.altitudes"; a path without ".db" just gets ".altitudes" appended.
    if (d.endsWith(QLatin1String(".db")))
        d.chop(3);
    return d + QStringLiteral(".altitudes");
}

QList<Sauvegarde> ListeSauvegardes(const QString& dataFolder, const QString& name) {
    const QRegularExpression motif = motifCopie(name);
    const QDir dossier(DossierSauvegardes(dataFolder));
    QList<Sauvegarde> copies;
    for (const QString& f : dossier.entryList(QDir::Files)) {
        const QRegularExpressionMatch m = motif.match(f);
        if (!m.hasMatch())
            continue;
        const QDate date = QDate::fromString(m.captured(1), Qt::ISODate);
        // The pattern accepts any two digits for month and day, so impossible dates such as month
        // 13 are skipped here.
        if (!date.isValid())
            continue;
        copies.append({dossier.filePath(f), date, m.hasCaptured(2) ? m.captured(2).toInt() : 1});
    }
    std::sort(copies.begin(), copies.end(), [](const Sauvegarde& a, const Sauvegarde& b) {
        // Newest date first, and within one day the higher number first, so the list runs from the
        // most recent copy back.
        return a.date != b.date ? a.date > b.date : a.numero > b.numero;
    });
    return copies;
}

QString ProchainNomSauvegarde(const QString& dataFolder, const QString& name, QDate jour) {
    const QString debut = DossierSauvegardes(dataFolder) + '/' + NomBase(name) + '-' +
                          jour.toString(Qt::ISODate);
    for (int n = 1;; ++n) {
        const QString chemin = debut + (n == 1 ? QString() : '-' + QString::number(n)) + ".db";
        // A name is free only when neither the file nor its altitudes folder exists, so a new copy
        // never inherits a leftover folder of altitude originals.
        if (!QFileInfo::exists(chemin) && !QFileInfo::exists(DossierAltitudesSauvegarde(chemin)))
            return chemin;
    }
}

QStringList SauvegardesAEcarter(const QList<Sauvegarde>& copies, QDate aujourdhui) {
    std::set<QDate> jours;
    // Copies dated after today do not count toward the 7 kept days.
    for (const Sauvegarde& s : copies)
        if (s.date <= aujourdhui)
            jours.insert(s.date);
    // The 7 most recent days that have a copy keep all of theirs.
    std::set<QDate> joursGardesSet;
    // Walks the days newest first and stops once 7 are taken.
    for (auto it = jours.rbegin(); it != jours.rend() && int(joursGardesSet.size()) < joursGardes;
         ++it)
        joursGardesSet.insert(*it);
    // Monday of this week minus 7 weeks, which covers 8 weeks including the current one.
    const QDate premierLundi = lundi(aujourdhui).addDays(-7 * (semainesGardees - 1));
    std::set<QDate> semainesVues;
    QStringList ecartees;
    for (const Sauvegarde& s : copies) { // newest first: the first of a week is its newest
        // The insert runs only for weeks in range and succeeds only for the first copy met in a
        // week. A copy already kept for its day still claims its week, so no older copy of that
        // week is kept by the week rule.
        const bool semaineGardee =
            lundi(s.date) >= premierLundi && semainesVues.insert(lundi(s.date)).second;
        if (s.date > aujourdhui || joursGardesSet.count(s.date) || semaineGardee)
            continue;
        ecartees << s.chemin;
    }
    return ecartees;
}

void CopieBase(Database& db, const QString& destination, const SuiviCopie& suivi) {
    if (QFileInfo::exists(destination))
        throw RuntimeError(58, "Le fichier existe déjà : " + destination);
    const QString temporaire = NomTemporaire(destination);
    CopieSQLite(db.handle(), temporaire, suivi);
    try {
        // The altitudes folder gets its final name before the database file does, so a copy under
        // its final name always has its originals.
        CopieAltitudes(db.path(), destination);
        // Without replacing, a name taken meanwhile makes this throw instead of being overwritten.
        NommeDefinitif(temporaire, destination, false);
    } catch (...) {
        QFile::remove(temporaire);
        // Also removes an altitudes folder that CopieAltitudes had already renamed before the
        // final rename failed.
        QDir(DossierAltitudesSauvegarde(destination)).removeRecursively();
        throw;
    }
}

QString SauvegardeBase(Database& db, const QString& name, const QString& dataFolder, QDate jour,
                       const SuiviCopie& suivi) {
    // The day's copy is made in a thread of its own (verification_differee.h)
    // while the window may ask for another: one at a time, each its own name.
    static std::mutex uneALaFois;
    const std::lock_guard<std::mutex> verrou(uneALaFois);
    const QString dossier = DossierSauvegardes(dataFolder);
    if (!QDir().mkpath(dossier))
        throw RuntimeError::accesFichier();
    // Clears temporary files of killed copies while the lock is held, before the name is chosen.
    RetireCopiesInterrompues(dossier);
    const QString chemin = ProchainNomSauvegarde(dataFolder, name, jour);
    CopieBase(db, chemin, suivi);
    // The rotation runs after the new copy exists, so it is included in the list and counts for
    // its day and week.
    for (const QString& ecartee : SauvegardesAEcarter(ListeSauvegardes(dataFolder, name), jour)) {
        QFile::remove(ecartee);
        QDir(DossierAltitudesSauvegarde(ecartee)).removeRecursively();
    }
    return chemin;
}

void SauvegardeFichierAncien(const QString& jetPath, const QString& name,
                             const QString& dataFolder, QDate jour, Messages& messages) {
    const QString copie = DossierSauvegardes(dataFolder) + '/' + NomBase(name) + '-' +
                          jour.toString(Qt::ISODate) + QStringLiteral(".mdb");
    // One legacy copy a day: if that name already exists, nothing is copied.
    if (QFileInfo::exists(copie))
        return;
    const QString temporaire = NomTemporaire(copie);
    try {
        if (!QDir().mkpath(DossierSauvegardes(dataFolder)) || !QFile::copy(jetPath, temporaire))
            throw RuntimeError::accesFichier();
        SurDisque(temporaire);
        // Not replacing, so a copy made meanwhile under the day's name is kept and this one is
        // thrown away.
        NommeDefinitif(temporaire, copie, false);
    } catch (const RuntimeError& e) {
        QFile::remove(temporaire);
        messages.warning("Le fichier « " + QFileInfo(jetPath).fileName() +
                         " » n'a pas pu être sauvegardé avant d'être copié dans la nouvelle "
                         "base : " + e.description);
    }
}

bool SauvegardeDuJourFaite(const QString& dataFolder, const QString& name, QDate jour) {
    const QList<Sauvegarde> copies = ListeSauvegardes(dataFolder, name);
    return std::any_of(copies.begin(), copies.end(),
                       [&](const Sauvegarde& s) { return s.date == jour; });
}

QString SauvegardeDuJour(Database& db, const QString& name, const QString& dataFolder, QDate jour,
                         Messages& messages) {
    // Any copy dated that day counts, whatever its number.
    if (SauvegardeDuJourFaite(dataFolder, name, jour))
        return {};
    try {
        return SauvegardeBase(db, name, dataFolder, jour);
    } catch (const RuntimeError& e) {
        messages.warning("La sauvegarde automatique de la base « " + name +
                         " » a échoué : " + e.description);
        return {};
    }
}

bool SauvegardeAvantChangement(Database& db, const QString& name, const QString& dataFolder,
                               QDate jour, Messages& messages) {
    try {
        SauvegardeBase(db, name, dataFolder, jour);
        return true;
    } catch (const RuntimeError& e) {
        messages.warning("La base « " + name +
                         " » n'a pas pu être sauvegardée avant d'être modifiée, elle reste telle "
                         "quelle : " +
                         e.description);
        // The caller must then leave the database unchanged.
        return false;
    }
}

std::optional<SauvegardeSaine> DerniereSauvegardeSaine(const QString& dataFolder,
                                                       const QString& name) {
    for (const Sauvegarde& s : ListeSauvegardes(dataFolder, name)) {
        // The list is newest first, so the first copy that passes the check is the one returned;
        // older copies are not checked.
        const EtatBase etat = VerifieFichierBase(s.chemin);
        if (etat.utilisable())
            return SauvegardeSaine{s, etat.performances};
    }
    return std::nullopt;
}

QString TextePerformances(int64_t n) {
    // Only counts above 1 take the plural, so 0 and 1 both read "performance".
    return QString::number(n) + (n > 1 ? QStringLiteral(" performances")
                                       : QStringLiteral(" performance"));
}
