/*
 * Decides whether an SQLite file may be opened by the program, and words the report when it may
 * not. VerifieFichierBase first looks at the file itself (present, not empty, SQLite header), then
 * opens a read-only Connexion and runs verifie: the page check when asked, a SELECT of every
 * schema table and field, the version row and a row count, each outcome written into one EtatBase.
 * Each Connexion registers its handle with an optional ArretVerification, whose mutex lets another
 * thread interrupt the running statement.
 */
#include "database/integrity.h"

#include "common/messages.h"
#include "database/backups.h"
#include "database/engine_error.h"
#include "database/gestion_db.h"
#include "database/schema.h"

#include <QFile>
#include <QFileInfo>
#include <QLocale>

#include <sqlite3.h>

namespace {
// The first bytes of every SQLite 3 file.
constexpr char kEnteteSQLite[] = "SQLite format 3";
// How long the check waits for another program's write, as every statement does.
constexpr int attenteOccupeeMs = 1000;

// Owns one connection for the length of a check. The open result is kept rather than thrown, so
// the caller asks ouverte() and erreur(). The handle is attached to arret as soon as it exists, so
// a stop asked earlier interrupts its first statement.
class Connexion {
public:
    Connexion(const QString& path, int flags, ArretVerification* arret) : m_arret(arret) {
        m_rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &m_db, flags, nullptr);
        sqlite3_busy_timeout(m_db, attenteOccupeeMs);
        if (m_arret)
            m_arret->attache(m_db);
    }
    // Detaches before closing: once attache(nullptr) holds the mutex, no demande() on another
    // thread can still be interrupting this handle while it closes.
    ~Connexion() {
        if (m_arret)
            m_arret->attache(nullptr);
        sqlite3_close_v2(m_db);
    }
    Connexion(const Connexion&) = delete;
    Connexion& operator=(const Connexion&) = delete;
    bool ouverte() const { return m_rc == SQLITE_OK; }
    sqlite3* db() const { return m_db; }
    QString erreur() const { return ErreurMoteur(m_db, m_rc).description; }

private:
    sqlite3* m_db = nullptr;
    int m_rc = SQLITE_OK;
    ArretVerification* m_arret;
};

// Runs a reading statement; rows as texts of their first field. Returns the
// engine's last result (SQLITE_DONE when all went well).
int lit(sqlite3* db, const QByteArray& sql, QStringList& lignes, int maximum = 10) {
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(db, sql.constData(), int(sql.size()), &st, nullptr);
    if (rc != SQLITE_OK)
        return rc;
    // Steps to the end even past maximum, so the returned code tells whether the whole statement
    // ran; rows beyond maximum are dropped, e.g. a quick_check giving 40 lines keeps the first 10.
    while ((rc = sqlite3_step(st)) == SQLITE_ROW)
        if (lignes.size() < maximum)
            lignes << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
    sqlite3_finalize(st);
    return rc;
}

// The first fault the check names ("Page 12: free space corruption"),
// without the headings SQLite puts before them.
QString premierDefaut(const QStringList& lignes) {
    for (const QString& l : lignes)
        for (const QString& ligne : l.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
            if (!ligne.startsWith(QLatin1String("***")))
                return ligne.trimmed();
    return lignes.value(0);
}

bool enteteSQLite(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    // sizeof counts the terminating zero, so 16 bytes are compared; a file shorter than that reads
    // fewer bytes and fails.
    return f.read(sizeof kEnteteSQLite) == QByteArray(kEnteteSQLite, sizeof kEnteteSQLite);
}

// The checks on an open connection; false with the reason filled when one fails.
bool verifie(sqlite3* db, Verification niveau, EtatBase& etat, int& rc) {
    if (niveau == Verification::Pages) {
        QStringList lignes;
        rc = lit(db, "PRAGMA quick_check", lignes);
        if (rc != SQLITE_DONE) {
            // Corrupt and not-a-database codes are a verdict on the file; any other code (busy,
            // interrupted, input/output) leaves its state unknown.
            etat.nonVerifiee = rc != SQLITE_CORRUPT && rc != SQLITE_NOTADB;
            etat.raison = "la vérification n'a pas pu lire le fichier (" +
                          ErreurMoteur(db, rc).description + ')';
            return false;
        }
        if (lignes != QStringList{QStringLiteral("ok")}) {
            etat.raison =
                "la vérification a trouvé des pages abîmées (" + premierDefaut(lignes) + ')';
            return false;
        }
    }
    // Every table and field the program reads must be there.
    for (const TableSchema& table : SchemaTables()) {
        // LIMIT 0 lets the prepare step check each name without reading a row: a table T with
        // fields A and B gives "SELECT A,B FROM T LIMIT 0", and a missing name yields
        // SQLITE_ERROR.
        QByteArray sql = "SELECT ";
        for (int f = 0; f < table.fieldCount; ++f)
            sql += QByteArray(f ? "," : "") + table.fields[size_t(f)];
        sql += QByteArray(" FROM ") + table.name + " LIMIT 0";
        QStringList rien;
        if (rc = lit(db, sql, rien); rc != SQLITE_DONE) {
            // A missing table or field is another schema; a busy file is not known.
            etat.nonVerifiee = rc != SQLITE_ERROR && rc != SQLITE_CORRUPT && rc != SQLITE_NOTADB;
            etat.raison = "ce n'est pas une base de Strivon 300 (" +
                          QString::fromUtf8(sqlite3_errmsg(db)) + ')';
            return false;
        }
    }
    // Set before the version is read: a file with sound pages and schema but an empty or newer
    // VERSION ends saine without versionConnue, so utilisable() is false while ControleOuverture
    // still lets it open.
    etat.saine = true;
    QStringList version;
    lit(db, "SELECT V_VERSION FROM VERSION", version, 1);
    if (version.isEmpty()) {
        etat.raison = QStringLiteral("sa table VERSION est vide");
        return false;
    }
    if (version[0].toInt() > VersionInitiale) {
        etat.raison = "elle vient d'une version plus récente du programme (version " + version[0] +
                      ')';
        return false;
    }
    etat.versionConnue = true;
    QStringList compte;
    // A failed count leaves performances at -1 without failing the check.
    if (lit(db, "SELECT COUNT(*) FROM STRIVON", compte, 1) == SQLITE_DONE && !compte.isEmpty())
        etat.performances = compte[0].toLongLong();
    return true;
}
} // namespace

void ArretVerification::attache(sqlite3* db) {
    // The mutex keeps the handle and the stop flag consistent between threads; a stop asked before
    // this connection opened interrupts it as soon as it is attached.
    const std::lock_guard<std::mutex> verrou(m_verrou);
    m_db = db;
    if (m_db && m_demandee)
        sqlite3_interrupt(m_db);
}

void ArretVerification::demande() {
    const std::lock_guard<std::mutex> verrou(m_verrou);
    m_demandee = true;
    // Without an attached connection, the flag alone waits for the next attache().
    if (m_db)
        sqlite3_interrupt(m_db);
}

bool ArretVerification::demandee() const {
    const std::lock_guard<std::mutex> verrou(m_verrou);
    return m_demandee;
}

EtatBase VerifieFichierBase(const QString& path, Verification niveau,
                            ArretVerification* arret) {
    EtatBase etat;
    const QFileInfo info(path);
    if (!info.isFile()) {
        etat.raison = QStringLiteral("le fichier est introuvable");
        return etat;
    }
    if (info.size() == 0) {
        etat.raison = QStringLiteral("le fichier est vide");
        return etat;
    }
    if (!enteteSQLite(path)) {
        etat.raison = QStringLiteral("ce n'est pas un fichier de base de données SQLite");
        return etat;
    }
    int rc = SQLITE_OK;
    {
        const Connexion lecture(path, SQLITE_OPEN_READONLY, arret);
        if (!lecture.ouverte()) {
            etat.nonVerifiee = true;
            etat.raison = "le fichier ne s'ouvre pas (" + lecture.erreur() + ')';
            return etat;
        }
        // The read-only result is final unless rc is SQLITE_READONLY, the case of the journal
        // described below. This block closes the read-only connection before the writing one
        // opens.
        if (verifie(lecture.db(), niveau, etat, rc) || rc != SQLITE_READONLY)
            return etat;
    }
    // A program killed in the middle of a write left its journal: only a
    // connection that may write can put the file back as it was before that
    // write (SQLite's own recovery), then check it.
    etat = EtatBase();
    // etat was reset just above, so nothing of the first attempt (reason, nonVerifiee) survives;
    // this second check ends the function whatever it finds.
    const Connexion ecriture(path, SQLITE_OPEN_READWRITE, arret);
    if (!ecriture.ouverte()) {
        etat.nonVerifiee = true;
        etat.raison = "le fichier ne s'ouvre pas (" + ecriture.erreur() + ')';
        return etat;
    }
    verifie(ecriture.db(), niveau, etat, rc);
    return etat;
}

QString RapportBaseEndommagee(const QString& name, const QString& dataFolder,
                              const EtatBase& etat) {
    QString texte = "La base « " + name + " » est endommagée : " + etat.raison +
                    ".\nElle n'a pas été ouverte et n'a pas été modifiée.\n";
    // The newest backup comes from DerniereSauvegardeSaine; its date is written in the locale's
    // short format.
    const std::optional<SauvegardeSaine> s = DerniereSauvegardeSaine(dataFolder, name);
    if (!s)
        return texte + "Aucune sauvegarde saine n'a été trouvée dans " +
               DossierSauvegardes(dataFolder) + '.';
    return texte + "La dernière sauvegarde saine date du " +
           QLocale().toString(s->sauvegarde.date, QLocale::ShortFormat) + " (" +
           TextePerformances(s->performances) + ") : " + s->sauvegarde.chemin + '.';
}

bool ControleOuverture(const QString& name, const QString& dataFolder, Messages& messages,
                       Verification niveau) {
    const EtatBase etat = VerifieFichierBase(CheminBase(dataFolder, name), niveau);
    // No ArretVerification is passed here, so this check cannot be stopped; a file that could not
    // be checked is let through for its opening to report.
    if (etat.saine || etat.nonVerifiee)
        return true;
    messages.critical(RapportBaseEndommagee(name, dataFolder, etat));
    return false;
}
