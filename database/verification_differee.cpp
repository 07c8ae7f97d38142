#include "database/verification_differee.h"

#include "common/runtime_error.h"
#include "database/backups.h"

#include <sqlite3.h>

#include <chrono>

namespace {
CopieDuJour copieDuJour(const QString& path, const QString& name, const QString& dataFolder,
                        QDate jour, const ArretVerification& arret) {
    CopieDuJour c;
    if (SauvegardeDuJourFaite(dataFolder, name, jour))
        return c;
    try {
        // A connection of this thread's own: the window's goes on meanwhile
        // (a write it makes starts the copy again, as the backup API does).
        const DatabasePtr source = Database::open(path);
        // Stopped between two steps when the window closes: the unfinished
        // copy is thrown away whole, as after any failure.
        c.copie = SauvegardeBase(*source, name, dataFolder, jour, [&](int, int) {
            if (arret.demandee())
                throw RuntimeError(0, QStringLiteral("copie arrêtée à la fermeture"));
        });
    } catch (const RuntimeError& e) {
        c.echecCopie = e.description;
    }
    return c;
}

// What only reads, or opens and ends a transaction.
bool lecture(int action) {
    switch (action) {
    case SQLITE_SELECT:
    case SQLITE_READ:
    case SQLITE_FUNCTION:
    case SQLITE_RECURSIVE:
    case SQLITE_PRAGMA:
    case SQLITE_TRANSACTION:
    case SQLITE_SAVEPOINT:
        return true;
    default:
        return false;
    }
}
} // namespace

VerificationDifferee::VerificationDifferee(DatabasePtr db, const QString& name,
                                           const QString& dataFolder, QDate jour)
    : m_db(std::move(db)), m_futurEtat(m_promesseEtat.get_future()),
      m_futurCopie(m_promesseCopie.get_future()) {
    sqlite3_set_authorizer(m_db->handle(), &VerificationDifferee::autorise, this);
    m_fil = std::thread([this, path = m_db->path(), name, dataFolder, jour] {
        const EtatBase etat = VerifieFichierBase(path, Verification::Pages, &m_arret);
        m_promesseEtat.set_value(etat);
        m_promesseCopie.set_value(etat.saine ? copieDuJour(path, name, dataFolder, jour, m_arret)
                                             : CopieDuJour{});
    });
}

VerificationDifferee::~VerificationDifferee() {
    // Nothing waits for the verdict any more: the check and the copy stop.
    m_arret.demande();
    sqlite3_set_authorizer(m_db->handle(), nullptr, nullptr);
    m_fil.join();
}

bool VerificationDifferee::pret() const {
    return m_etat || m_futurEtat.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

const EtatBase& VerificationDifferee::etat() {
    if (!m_etat)
        m_etat = m_futurEtat.get();
    return *m_etat;
}

bool VerificationDifferee::copieTerminee() const {
    return m_copie || m_futurCopie.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

CopieDuJour VerificationDifferee::copie() {
    if (!m_copie)
        m_copie = m_futurCopie.get();
    return *m_copie;
}

int VerificationDifferee::autorise(void* moi, int action, const char*, const char*, const char*,
                                   const char*) {
    if (lecture(action))
        return SQLITE_OK;
    return Endommagee(static_cast<VerificationDifferee*>(moi)->etat()) ? SQLITE_DENY : SQLITE_OK;
}
