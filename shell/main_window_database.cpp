// The main window's open database.
#include "common/data_folder.h"
#include "database/gestion_db.h"
#include "shell/frm_migration.h"
#include "shell/main_window.h"

void frmMain::OuvreBase(const QString& name) {
    // The migration window exists only while a legacy file is being copied.
    MigrationProgress progress(m_reglages.ButtonStyle);
    m_db.reset(); // one database open at a time
    m_db = GestionDB(name, DossierDonnees(), m_messages, progress);
}
