#include "database/gestion_db.h"

#include "database/jet_file.h"
#include "database/migration.h"
#include "database/schema.h"

#include <QFile>
#include <QFileInfo>

#include <sqlite3.h>

namespace {
// A database name becomes part of a file name: it may not lead elsewhere.
void checkName(const QString& name) {
    if (name.contains(QLatin1Char('/')) || name.contains(QChar(0)))
        throw RuntimeError(52, QStringLiteral("Nom ou numéro de fichier incorrect"));
}

// A file is built under a temporary name and takes its real name only once
// complete, so a failure never leaves a half-made database behind.
void removeTemporary(const QString& temporary) {
    QFile::remove(temporary);
    QFile::remove(temporary + QStringLiteral("-journal"));
}

void giveFinalName(const QString& temporary, const QString& path) {
    if (!QFile::rename(temporary, path)) {
        removeTemporary(temporary);
        throw RuntimeError::accesFichier();
    }
}

void create(const QString& path) {
    const QString temporary = path + QStringLiteral(".creation");
    removeTemporary(temporary);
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

// False when the copy failed or was stopped (already reported).
bool migrate(const QString& jetPath, const QString& path, const QString& baseName,
             Messages& messages, Progress& progress) {
    JetFile jet(jetPath);
    const QString temporary = path + QStringLiteral(".migration");
    removeTemporary(temporary);
    DatabasePtr db;
    try {
        db = Database::open(temporary, true);
    } catch (const RuntimeError&) {
        removeTemporary(temporary);
        messages.warning(QStringLiteral("Erreur de création de la base SQLITE"));
        return false;
    }
    bool done = false;
    try {
        done = MigrerBase(jet, *db, baseName, messages, progress);
    } catch (...) {
        db.reset();
        removeTemporary(temporary);
        throw;
    }
    db.reset();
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
        sqlite3_finalize(db.prepare("SELECT " + fields + " FROM " + QLatin1String(table.name)));
    }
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
                      Progress& progress) {
    int line = 0;
    try {
        line = 10;
        checkName(name);
        const QString path = CheminBase(folder, name);
        const QString jetPath = CheminBaseJet(folder, name);
        if (!QFileInfo::exists(path)) {
            if (QFileInfo::exists(jetPath)) {
                line = 20;
                if (!migrate(jetPath, path, NomBase(name), messages, progress))
                    return nullptr;
            } else {
                line = 30;
                create(path);
            }
        }
        line = 40;
        DatabasePtr db = Database::open(path);
        line = 50;
        checkTables(*db);
        line = 60;
        readVersion(*db);
        return db;
    } catch (const RuntimeError& e) {
        messages.critical(MessageErreurA(
            QStringLiteral("ERR-004.001 "), e,
            QStringLiteral(" dans la fonction GestionDB du Module modGestionDB (ligne "), line));
        return nullptr;
    }
}
