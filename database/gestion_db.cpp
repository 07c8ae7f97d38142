#include "database/gestion_db.h"

#include "database/backups.h"
#include "database/integrity.h"
#include "database/migration_separee.h"
#include "database/schema.h"

#include "common/pause.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QRandomGenerator>

#include <sqlite3.h>

namespace {
// A database name becomes part of a file name: it may not lead elsewhere.
void checkName(const QString& name) {
    if (name.contains(QLatin1Char('/')) || name.contains(QChar(0)))
        throw RuntimeError(52, QStringLiteral("Nom ou numéro de fichier incorrect"));
}

// A file is built under a temporary name of its own and takes its real name
// only once complete, so a failure never leaves a half-made database behind
// and two programs building the same database never touch each other's file.
QString temporaryName(const QString& path, const QString& purpose) {
    return path + '.' + purpose + '-' + QString::number(QCoreApplication::applicationPid()) + '-' +
           QString::number(QRandomGenerator::global()->generate64(), 36);
}

void removeTemporary(const QString& temporary) {
    QFile::remove(temporary);
    QFile::remove(temporary + QStringLiteral("-journal"));
}

// What a program killed while building the file left behind. Only called with
// the name locked, when nobody else can be building it.
void removeLeftovers(const QString& path) {
    const QFileInfo info(path);
    const QDir folder = info.dir();
    const QStringList patterns{info.fileName() + QStringLiteral(".creation-*"),
                               info.fileName() + QStringLiteral(".migration-*")};
    for (const QString& leftover : folder.entryList(patterns, QDir::Files | QDir::Hidden))
        QFile::remove(folder.filePath(leftover));
}

// The rename never replaces a file: a database that is already there stays
// as it is and the new copy is dropped.
void giveFinalName(const QString& temporary, const QString& path) {
    if (!QFile::rename(temporary, path)) {
        removeTemporary(temporary);
        if (!QFileInfo::exists(path))
            throw RuntimeError::accesFichier();
    }
}

void create(const QString& path) {
    const QString temporary = temporaryName(path, QStringLiteral("creation"));
    try {
        const DatabasePtr db = Database::open(temporary, true);
        Database::Transaction transaction(*db);
        for (const TableSchema& table : SchemaTables())
            db->execute(QLatin1String(table.create));
        db->execute(InsertVersion());
        transaction.commit();
    } catch (...) {
        removeTemporary(temporary);
        throw;
    }
    giveFinalName(temporary, path);
}

// False when the copy failed or was stopped (already reported). The Jet file
// is read in the helper program (migration_separee.h).
bool migrate(const QString& jetPath, const QString& path, const QString& baseName,
             Messages& messages, Progress& progress) {
    const QString temporary = temporaryName(path, QStringLiteral("migration"));
    bool done = false;
    try {
        done = MigrerJetSepare(jetPath, temporary, baseName, messages, progress);
    } catch (...) {
        removeTemporary(temporary);
        throw;
    }
    if (!done) {
        removeTemporary(temporary);
        return false;
    }
    giveFinalName(temporary, path);
    return true;
}

// Every table and field the program uses must be there (a file made by the
// Windows version's migration has exactly these).
void checkTables(Database& db) {
    for (const TableSchema& table : SchemaTables()) {
        QString fields;
        for (int f = 0; f < table.fieldCount; ++f)
            fields += (f ? "," : "") + QLatin1String(table.fields[size_t(f)]);
        // Preparing the statement is enough to know every name is there.
        db.prepare("SELECT " + fields + " FROM " + QLatin1String(table.name));
    }
}

// Held while a database is created or migrated, so that a second program
// opening the same name at the same time waits, then finds the finished file.
// The lock of a program that died is taken over at once; a live holder is
// waited for at most waitMs, serving the window system meanwhile.
class CreationLock {
public:
    CreationLock(const QString& path, const QString& baseName, int waitMs)
        : m_lock(path + QStringLiteral(".verrou")) {
        m_lock.setStaleLockTime(0); // only a dead holder's lock is stale
        const QDeadlineTimer deadline(waitMs);
        while (!m_lock.tryLock(50)) {
            // A folder where no lock can be made cannot take the new file
            // either: the creation itself reports that.
            if (m_lock.error() != QLockFile::LockFailedError)
                return;
            if (deadline.hasExpired())
                throw RuntimeError(
                    SQLITE_BUSY,
                    "La base de données " + baseName +
                        " est en cours de création par un autre programme ; réessayez plus tard");
            serviceEvents();
        }
    }

private:
    QLockFile m_lock;
};

// The list's index (CreateIndexListe). A file that cannot take it (read-only)
// is listed from its records, as before: slower, but the same rows.
void ensureListIndex(Database& db) {
    try {
        db.execute(CreateIndexListe());
    } catch (const RuntimeError&) {
    }
}

bool IndexListePresent(Database& db) {
    return !db.scalar(QStringLiteral(
                          "SELECT 1 FROM sqlite_master WHERE type='index' AND name='STRIVON_LISTE'"))
                .isNull();
}

int readVersion(Database& db) {
    Recordset rs = db.query(QStringLiteral("SELECT V_VERSION FROM VERSION"));
    if (rs.eof())
        throw RuntimeError(3021, QStringLiteral("Aucun enregistrement en cours"));
    return int(rs.integer(0));
}
} // namespace

QString NomBase(const QString& name) {
    return name == QLatin1String("Base") ? QStringLiteral("Strivon") : "Strivon" + name;
}

QString CheminBase(const QString& folder, const QString& name) {
    return folder + '/' + NomBase(name) + QStringLiteral(".db");
}

QString CheminBaseJet(const QString& folder, const QString& name) {
    return folder + '/' + NomBase(name) + QStringLiteral(".mdb");
}

DatabasePtr GestionDB(const QString& name, const QString& folder, Messages& messages,
                      Progress& progress, int lockWaitMs, Verification niveau) {
    int line = 0;
    try {
        line = 10;
        checkName(name);
        const QString path = CheminBase(folder, name);
        const QString jetPath = CheminBaseJet(folder, name);
        const bool existait = QFileInfo::exists(path);
        if (existait && !ControleOuverture(name, folder, messages, niveau))
            return nullptr; // damaged: reported, never written to
        if (!existait) {
            line = 15;
            const CreationLock lock(path, NomBase(name), lockWaitMs);
            // Another program may have made the file while this one waited.
            if (!QFileInfo::exists(path)) {
                removeLeftovers(path);
                if (QFileInfo::exists(jetPath)) {
                    line = 20;
                    SauvegardeFichierAncien(jetPath, name, folder, QDate::currentDate(), messages);
                    if (!migrate(jetPath, path, NomBase(name), messages, progress))
                        return nullptr;
                } else {
                    line = 30;
                    create(path);
                }
            }
        }
        line = 40;
        DatabasePtr db = Database::open(path);
        line = 50;
        checkTables(*db);
        line = 60;
        readVersion(*db);
        // Adding the index changes the file's structure: a copy comes first.
        if (!existait || IndexListePresent(*db) ||
            SauvegardeAvantChangement(*db, name, folder, QDate::currentDate(), messages))
            ensureListIndex(*db);
        return db;
    } catch (const RuntimeError& e) {
        messages.critical(MessageErreurA(
            QStringLiteral("ERR-004.001 "), e,
            QStringLiteral(" dans la fonction GestionDB du Module modGestionDB (ligne "), line));
        return nullptr;
    }
}
