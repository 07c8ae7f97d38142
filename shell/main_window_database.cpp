// The main window's open database, and the check of its pages made after
// the window is up.
#include "common/data_folder.h"
#include "database/backups.h"
#include "database/gestion_db.h"
#include "database/verification_differee.h"
#include "browser/gx_grid.h"
#include "shell/frm_migration.h"
#include "shell/main_window.h"
#include "shell/restauration_base.h"

#include <QDate>
#include <QTimer>

#include <chrono>
#include <thread>

void frmMain::OuvreBase(const QString& name) {
    // The migration window exists only while a legacy file is being copied.
    MigrationProgress progress(m_reglages.ButtonStyle);
    m_verification.reset(); // before the base it watches
    m_db.reset();           // one database open at a time
    // Its structure only now: reading every page of a large base would keep
    // the window waiting. The pages are read in a thread, below.
    m_db = GestionDB(name, DossierDonnees(), m_messages, progress, AttenteVerrouBaseMs,
                     Verification::Structure);
    // A damaged base was not opened: its newest sound copy may take its place.
    if (!m_db && ProposeRestauration(name, DossierDonnees(), m_messages))
        m_db = GestionDB(name, DossierDonnees(), m_messages, progress, AttenteVerrouBaseMs,
                         Verification::Structure);
    if (!m_db)
        return;
    m_verification =
        std::make_unique<VerificationDifferee>(m_db, name, DossierDonnees(), QDate::currentDate());
    m_nomVerifie = name;
    m_etatVerifieVu = false;
    if (!m_suiviVerification) {
        m_suiviVerification = new QTimer(this);
        m_suiviVerification->setInterval(50);
        connect(m_suiviVerification, &QTimer::timeout, this, [this] { suitVerification(); });
    }
    m_suiviVerification->start();
}

void frmMain::suitVerification() {
    if (!m_verification) {
        m_suiviVerification->stop();
        return;
    }
    if (!m_etatVerifieVu) {
        if (!m_verification->pret())
            return;
        m_etatVerifieVu = true;
        const EtatBase etat = m_verification->etat();
        if (Endommagee(etat)) {
            // Closed before anything is written to it (writes waited for this
            // verdict and were refused), reported, and its copy offered.
            m_suiviVerification->stop();
            const QString name = m_nomVerifie;
            m_verification.reset();
            m_db.reset();
            GxGrid1->setDb({});
            GxGrid1->RazRow();
            GxGrid1->RefreshGrid();
            videVue();
            m_messages.critical(RapportBaseEndommagee(name, DossierDonnees(), etat));
            if (ProposeRestauration(name, DossierDonnees(), m_messages)) {
                OuvreBase(name);
                ChargeListe();
            }
            return;
        }
    }
    if (!m_verification->copieTerminee())
        return;
    m_suiviVerification->stop();
    const CopieDuJour copie = m_verification->copie();
    if (!copie.echecCopie.isEmpty())
        m_messages.warning("La sauvegarde automatique de la base « " + m_nomVerifie +
                           " » a échoué : " + copie.echecCopie);
}

void frmMain::AttendVerificationBase() {
    while (m_verification && m_suiviVerification->isActive()) {
        // The state is known before the copy ends: one call acts on both.
        if (m_verification->copieTerminee())
            suitVerification();
        else
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}
