// The main window's open database.
#include "common/data_folder.h"
#include "database/backups.h"
#include "database/gestion_db.h"
#include "shell/frm_migration.h"
#include "shell/main_window.h"
#include "shell/restauration_base.h"

#include <QDate>

void frmMain::OuvreBase(const QString& name) {
    // The migration window exists only while a legacy file is being copied.
    MigrationProgress progress(m_reglages.ButtonStyle);
    m_db.reset(); // one database open at a time
    m_db = GestionDB(name, DossierDonnees(), m_messages, progress);
    // A damaged base was not opened: its newest sound copy may take its place.
    if (!m_db && ProposeRestauration(name, DossierDonnees(), m_messages))
        m_db = GestionDB(name, DossierDonnees(), m_messages, progress);
    if (m_db)
        SauvegardeDuJour(*m_db, name, DossierDonnees(), QDate::currentDate(), m_messages);
}
