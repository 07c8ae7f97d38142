#include "database/copie_sqlite.h"

#include "common/runtime_error.h"
#include "database/ecritures_groupees.h"
#include "database/engine_error.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <sqlite3.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace {
constexpr char kPartielle[] = ".partielle-";
// Pages copied per step: 4 MB with the usual 4 kB pages, so the progress
// moves and another program waiting for the base gets its turn.
constexpr int pagesParPas = 1024;
// How many times a step waits for another program's write before giving up.
constexpr int essaisOccupe = 250;

struct Connexion {
    sqlite3* db = nullptr;
    ~Connexion() { sqlite3_close_v2(db); }
};

void retire(const QString& path) {
    if (QFileInfo(path).isDir())
        QDir(path).removeRecursively();
    else
        QFile::remove(path);
}
} // namespace

QString NomTemporaire(const QString& final) {
    return final + kPartielle + QString::number(QCoreApplication::applicationPid()) + '-' +
           QString::number(QRandomGenerator::global()->generate64(), 36);
}

void CopieSQLite(sqlite3* source, const QString& temporaire, const SuiviCopie& suivi) {
    try {
        Connexion dest;
        // Written through a layer that gathers the pages into large writes.
        int rc = sqlite3_open_v2(QFile::encodeName(temporaire).constData(), &dest.db,
                                 SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                                 NomVfsEcrituresGroupees());
        if (rc != SQLITE_OK)
            throw ErreurMoteur(dest.db, rc);
        // The file is not under its name yet: a failure throws it away whole,
        // so it needs no journal; it is put on disk once, at the end.
        sqlite3_exec(dest.db, "PRAGMA journal_mode=OFF;PRAGMA synchronous=OFF", nullptr, nullptr,
                     nullptr);
        sqlite3_backup* copie = sqlite3_backup_init(dest.db, "main", source, "main");
        if (!copie)
            throw ErreurMoteur(dest.db, sqlite3_errcode(dest.db));
        int occupe = 0;
        do {
            rc = sqlite3_backup_step(copie, pagesParPas);
            if (suivi)
                suivi(sqlite3_backup_remaining(copie), sqlite3_backup_pagecount(copie));
            if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED) {
                if (++occupe > essaisOccupe)
                    break;
                sqlite3_sleep(20);
            }
        } while (rc == SQLITE_OK || rc == SQLITE_BUSY || rc == SQLITE_LOCKED);
        sqlite3_backup_finish(copie);
        if (rc != SQLITE_DONE)
            throw ErreurMoteur(dest.db, rc);
        rc = VideEcrituresGroupees(dest.db);
        if (rc != SQLITE_OK)
            throw ErreurMoteur(nullptr, rc);
        rc = sqlite3_close(dest.db);
        dest.db = nullptr;
        if (rc != SQLITE_OK)
            throw ErreurMoteur(nullptr, rc);
        SurDisque(temporaire);
    } catch (...) {
        QFile::remove(temporaire);
        throw;
    }
}

void NommeDefinitif(const QString& temporaire, const QString& final, bool remplace) {
    const QByteArray de = QFile::encodeName(temporaire);
    const QByteArray vers = QFile::encodeName(final);
    bool fait = false;
    if (remplace) {
        fait = std::rename(de.constData(), vers.constData()) == 0;
    } else {
        // A hard link never replaces a file: a name taken meanwhile stays as it was.
        fait = ::link(de.constData(), vers.constData()) == 0;
        if (fait) {
            ::unlink(de.constData());
        } else if (errno == EPERM || errno == EOPNOTSUPP || errno == ENOSYS) {
            // A file system without hard links (a FAT memory stick): the name
            // is checked just before the rename instead.
            errno = EEXIST;
            fait = !QFileInfo::exists(final) &&
                   std::rename(de.constData(), vers.constData()) == 0;
        }
    }
    if (!fait) {
        const int erreur = errno;
        retire(temporaire);
        if (erreur == EEXIST)
            throw RuntimeError(58, "Le fichier existe déjà : " + final);
        throw RuntimeError::accesFichier();
    }
    SurDisque(QFileInfo(final).absolutePath());
}

void SurDisque(const QString& path) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        throw RuntimeError::accesFichier();
    const int rc = ::fsync(fd);
    ::close(fd);
    // A folder on a file system that cannot sync folders is not an error.
    if (rc != 0 && !QFileInfo(path).isDir())
        throw RuntimeError(61, QStringLiteral("Disque plein ou erreur d'écriture"));
}

void RetireCopiesInterrompues(const QString& dossier) {
    const QDir d(dossier);
    const QString marque = QLatin1String(kPartielle);
    for (const QFileInfo& f :
         d.entryInfoList({'*' + marque + '*'}, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QString reste = f.fileName().mid(f.fileName().lastIndexOf(marque) + marque.size());
        bool ok = false;
        const qint64 pid = reste.section('-', 0, 0).toLongLong(&ok);
        // A program still running may be writing it.
        if (ok && pid > 0 && (::kill(pid_t(pid), 0) == 0 || errno == EPERM))
            continue;
        retire(f.absoluteFilePath());
    }
}
