// "Sauvegarder la base…" and "Restaurer une sauvegarde…" of the Options
// dialog's database frame. Both act at once on the database the window's
// combo shows, whatever button closes the dialog.
#include "controls/gx_combo.h"
#include "shell/frm_options.h"
#include "shell/frm_sauvegardes.h"
#include "shell/restauration_base.h"

void frmOptions::SauvegarderBDD() {
    if (m_cboBDD)
        SauvegarderBase(m_cboBDD->Text(), m_dossierBases, m_messages);
}

bool frmOptions::RestaurerBDD() {
    if (!m_cboBDD)
        return false;
    const QString nom = m_cboBDD->Text();
    const QString copie = ChoixSauvegarde ? ChoixSauvegarde(nom) : [&] {
        frmSauvegardes f(nom, m_dossierBases, m_copies.reglages.ButtonStyle, this);
        f.exec();
        return f.Choix;
    }();
    if (copie.isEmpty() || !RestaurerSauvegarde(nom, m_dossierBases, copie, m_messages))
        return false;
    // The window opens the database again and reloads its list, as when it is chosen.
    emit m_cboBDD->Change();
    return true;
}
