#pragma once
// Checking a database file before trusting it: SQLite's own check of its
// pages (PRAGMA quick_check), then the tables and fields of the program, then
// its version. The file is only read, never written to.
#include <QString>

class Messages;

#include <cstdint>
#include <mutex>

struct EtatBase {
    bool saine = false;      // pages sound, tables and fields of the program present
    bool versionConnue = false; // VERSION holds a version this program writes
    QString raison;          // why it is not sound (French, lower case, no final stop)
    int64_t performances = -1; // rows of STRIVON, -1 when they could not be counted
    // The file could not be read through (busy with another program's
    // write, input/output error): nothing is known of its state.
    bool nonVerifiee = false;
    // A base the program can open and write to.
    bool utilisable() const { return saine && versionConnue; }
};

// How far a file is checked. Pages: SQLite reads every page of the file
// (PRAGMA quick_check), as long as reading it whole. Structure: the header,
// the tables and fields and the version only; SQLite still refuses a damaged
// page when a later read or write meets it.
enum class Verification { Pages, Structure };

struct sqlite3;

// Stops a check under way from another thread: the statement running is
// interrupted at once (SQLite reads a page check to its end otherwise).
class ArretVerification {
public:
    void demande();
    bool demandee() const;
    // Set by the check itself: its connection while it is open, else nullptr.
    void attache(sqlite3* db);

private:
    mutable std::mutex m_verrou;
    sqlite3* m_db = nullptr;
    bool m_demandee = false;
};

// The state of the file at path (an SQLite file of the program or anything
// else). A check stopped through arret reports the file as not checked
// (nonVerifiee).
EtatBase VerifieFichierBase(const QString& path, Verification niveau = Verification::Pages,
                            ArretVerification* arret = nullptr);

// "La base « Base » est endommagée : <raison>." followed by what the person
// can do: the newest sound backup with its date and row count, or that there
// is none. name is the database's name as the person knows it.
QString RapportBaseEndommagee(const QString& name, const QString& dataFolder,
                              const EtatBase& etat);

// The check at open of the database of that name: true when it is sound
// enough to be opened, or when it could not be checked (its opening then
// reports why); otherwise the report above (critical icon) and false.
// niveau Structure leaves the pages to a later check (the window's, see
// verification_differee.h).
bool ControleOuverture(const QString& name, const QString& dataFolder, Messages& messages,
                       Verification niveau = Verification::Pages);
