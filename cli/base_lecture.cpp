// The database a reading command works on, found without creating one.
#include "cli/base_lecture.h"

#include "cli/output.h"
#include "common/ordre_francais.h"
#include "common/progress.h"
#include "common/settings.h"
#include "common/settings_store.h"
#include "database/gestion_db.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace {
const QString Prefixe = QStringLiteral("Strivon");

// "Strivon.db" -> "Base", "StrivonVélo.mdb" -> "Vélo"; empty for another name.
QString NomDuFichier(const QString& fichier) {
    // suffix() is the text after the last dot and completeBaseName() the text before it, and any
    // folder part is dropped: "/d/StrivonVélo.db" gives "Vélo". The suffix test is case-sensitive,
    // so "Strivon.DB" gives an empty name.
    const QFileInfo info(fichier);
    const QString suffixe = info.suffix();
    if (suffixe != QLatin1String("db") && suffixe != QLatin1String("mdb"))
        return {};
    const QString base = info.completeBaseName();
    if (!base.startsWith(Prefixe))
        return {};
    const QString nom = base.mid(Prefixe.size());
    return nom.isEmpty() ? QStringLiteral("Base") : nom;
}
} // namespace

// Words that are not a database file's name are kept as given, for example "Vélo" or
// "StrivonX.txt".
QString NomBaseArgument(const QString& argument) {
    const QString nom = NomDuFichier(argument);
    return nom.isEmpty() ? argument : nom;
}

QStringList BasesDuDossier(const QString& folder) {
    QStringList noms;
    // The patterns only preselect files. NomDuFichier then checks each one, and a name that has
    // both a .db file and a .mdb file is listed once.
    const QStringList fichiers = QDir(folder).entryList(
        {Prefixe + QStringLiteral("*.db"), Prefixe + QStringLiteral("*.mdb")}, QDir::Files);
    for (const QString& f : fichiers)
        if (const QString nom = NomDuFichier(f); !nom.isEmpty() && !noms.contains(nom))
            noms << nom;
    // Names are sorted with the French text comparison, not QString order.
    std::sort(noms.begin(), noms.end(),
              [](const QString& a, const QString& b) { return CompareTextesFrancais(a, b) < 0; });
    return noms;
}

QString BaseDemandee(const QString& argumentDb, const Reglages& reglages) {
    if (!argumentDb.isEmpty())
        return NomBaseArgument(argumentDb);
    // A machine whose settings hold no last database falls back to "Base".
    return reglages.BDDSel.isEmpty() ? QStringLiteral("Base") : reglages.BDDSel;
}

QString BaseDemandee(const QString& argumentDb) {
    if (!argumentDb.isEmpty())
        return NomBaseArgument(argumentDb);
    // The settings are read only when --db is absent.
    StderrMessages messages(false);
    IniSettingsStore store(messages);
    return BaseDemandee(argumentDb, ChargerReglages(store));
}

DatabasePtr OuvreBaseExistante(const QString& name, const QString& folder, Messages& messages) {
    // The database counts as present if either its .db file or its legacy Jet file exists;
    // otherwise the error lists the names found in the folder.
    if (!QFileInfo::exists(CheminBase(folder, name)) &&
        !QFileInfo::exists(CheminBaseJet(folder, name))) {
        const QStringList bases = BasesDuDossier(folder);
        Err(QStringLiteral("La base « %1 » n'existe pas (%2)")
                .arg(name, bases.isEmpty() ? QStringLiteral("aucune base")
                                           : QStringLiteral("bases : ") + bases.join(", ")));
        return nullptr;
    }
    // Progress reports from opening are discarded.
    NullProgress progress;
    return GestionDB(name, folder, messages, progress);
}
