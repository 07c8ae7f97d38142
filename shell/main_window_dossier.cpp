// « Importer un dossier… » of the main window: every track file of a folder
// and its sub-folders stored in the open database, the qualifying dialog
// asked once for the batch, the wait panel with its Stop, and a summary.
#include "shell/main_window.h"

#include "browser/gx_grid.h"
#include "controls/gx_attente.h"
#include "controls/gx_button.h"
#include "shell/frm_import.h"
#include "trackfiles/import_dossier.h"
#include "trackfiles/sport_appareil.h"

#include <QDir>
#include <QMenu>
#include <QMouseEvent>

void frmMain::mnuImporterDossier_Click() {
    if (!cmdImporter->isEnabled()) // busy
        return;
    if (!m_db) {
        m_messages.warning(QStringLiteral("Aucune base de données n'est ouverte."),
                           QStringLiteral("Importation impossible"));
        return;
    }
    m_dialogue.InitDir = m_reglages.CheminImport;
    m_dialogue.FileName.clear();
    m_dialogue.Titre = QStringLiteral("Importer un dossier");
    const bool choisi = m_dialogue.ShowDossier() && !m_dialogue.FileName.isEmpty();
    m_dialogue.Titre.clear();
    if (!choisi)
        return;
    const QString dossier = m_dialogue.FileName;
    m_reglages.CheminImport = QDir(dossier).absolutePath() + u'/';

    Occupe(true, 0);
    GxAttente1->setButtonStyle(m_reglages.ButtonStyle);
    ImportDossierEnv env(*m_db, *GxAttente1);
    // Sport, place, sub-place, type and comment for the whole batch; the
    // figures are each outing's own, so their boxes are not shown.
    env.qualifier = [this](const Performance& premiere) -> std::optional<Qualification> {
        frmImport f(
            OptionsImport{m_db, m_reglages.GrilleType, false, false, m_reglages.ButtonStyle},
            m_messages, this);
        if (!premiere.SportAppareil.isEmpty())
            f.ProposerSport(NomSportFrancais(premiere.SportAppareil));
        (MontreDialogueImport ? MontreDialogueImport : MontreModal())(f);
        if (!f.IsOK())
            return std::nullopt;
        return f.Reponses();
    };
    const BilanImport bilan = ImporterDossier(dossier, env);
    Occupe(false, 0);
    ChargeListe();
    MarqueDejaPresentes();
    m_messages.information(TexteBilanImport(bilan), bilan.arrete
                                                        ? QStringLiteral("Importation interrompue")
                                                        : QStringLiteral("Importer un dossier"));
}

bool frmMain::menuHorsDesLignes(QObject* watched, QEvent* event) {
    auto* grille = qobject_cast<GxGrid*>(watched);
    if ((grille != GxGrid1 && grille != GxGridGPS) || event->type() != QEvent::MouseButtonPress)
        return false;
    const auto* souris = static_cast<QMouseEvent*>(event);
    const int y = int(souris->position().y());
    if (souris->button() != Qt::RightButton || !grille->isEnabled() || y < grille->HeaderHeight() ||
        grille->LigneSous(y) <= grille->NombreLigne())
        return false;
    // Below the rows (an empty list too): the one command that needs none.
    for (QAction* a : mnuPopup->actions())
        a->setVisible(a == mnuImporterDossier);
    mnuPopup->popup(souris->globalPosition().toPoint());
    return true;
}
