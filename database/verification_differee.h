#pragma once
// The page check of a base the window has just opened, made in a thread of
// its own, then that day's copy of the base. Reading every page of a large
// base takes as long as copying it: done before the window shows, it made a
// base of 10 000 outings open three times slower than an empty one.
//
// The base is opened after the check of its structure only. Until the
// verdict, a statement that would write to it waits for the verdict (SQLite's
// authorizer), and is refused when the base proved damaged: a damaged base is
// never written to. Reading goes on meanwhile; SQLite itself refuses a
// damaged page that a read meets.
#include "database/database.h"
#include "database/integrity.h"

#include <QDate>
#include <QString>

#include <future>
#include <optional>
#include <thread>

// A base that proved damaged: it must be closed and reported.
inline bool Endommagee(const EtatBase& etat) {
    return !etat.saine && !etat.nonVerifiee;
}

struct CopieDuJour {
    QString copie;      // that day's copy, when this check made it
    QString echecCopie; // why that day's copy could not be made (French), else empty
};

class VerificationDifferee {
public:
    // Starts the check of db's file; the copy of the day jour is made when the
    // base is sound and has none (name and dataFolder as for GestionDB).
    VerificationDifferee(DatabasePtr db, const QString& name, const QString& dataFolder, QDate jour);
    // Stops the check and the copy where they are (an unfinished copy leaves
    // nothing) and waits for the thread. The base stays open until then.
    ~VerificationDifferee();
    VerificationDifferee(const VerificationDifferee&) = delete;
    VerificationDifferee& operator=(const VerificationDifferee&) = delete;

    // True once the state of the base is known (never waits).
    bool pret() const;
    // The state of the base, waited for when not known yet.
    const EtatBase& etat();
    // True once the day's copy is made, failed or was not to be made (never waits).
    bool copieTerminee() const;
    // What became of the day's copy, waited for.
    CopieDuJour copie();

private:
    static int autorise(void* moi, int action, const char*, const char*, const char*,
                        const char*);

    DatabasePtr m_db;
    std::promise<EtatBase> m_promesseEtat;
    std::promise<CopieDuJour> m_promesseCopie;
    std::future<EtatBase> m_futurEtat;
    std::future<CopieDuJour> m_futurCopie;
    std::optional<EtatBase> m_etat;
    std::optional<CopieDuJour> m_copie;
    ArretVerification m_arret;
    std::thread m_fil;
};
