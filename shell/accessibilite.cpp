/*
 * Registers the accessibility factories of the controls, the grids and the track view with Qt, and
 * gives screen-reader names to those main-window controls that have no visible caption of their
 * own.
 */
#include "shell/accessibilite.h"

#include "browser/gx_grid.h"
#include "browser/gx_grid_accessible.h"
#include "controls/accessible_controles.h"
#include "controls/gx_attente.h"
#include "controls/gx_button.h"
#include "controls/gx_combo.h"
#include "controls/gx_label.h"
#include "controls/gx_status_bar.h"
#include "shell/main_window.h"
#include "trackview/gx_trajet.h"
#include "trackview/gx_trajet_accessible.h"

#include <QAccessible>

void InstalleAccessibilite() {
    // Qt keeps a factory once, whatever the number of calls.
    QAccessible::installFactory(FabriqueAccessibleControles);
    QAccessible::installFactory(FabriqueAccessibleGrille);
    QAccessible::installFactory(FabriqueAccessibleTrajet);
}

// Reads the window's controls directly, so they must already have been created when this is
// called.
void NommeControlesAccessibles(frmMain& f) {
    f.GxGrid1->setAccessibleName(QStringLiteral("Liste des performances"));
    f.GxGridGPS->setAccessibleName(QStringLiteral("Liste GPS"));
    f.GxGridWP->setAccessibleName(QStringLiteral("Liste des WayPoints"));
    f.GxStatusBar1->setAccessibleName(QStringLiteral("Barre d'état"));
    LieLibelle(f.lblBDD, f.cboBDD);
    MarqueSeparateur(f.cmdSizeCom, QStringLiteral("Hauteur du commentaire"));
    MarqueSeparateur(f.cmdSizeDetail, QStringLiteral("Hauteur de la liste GPS"));
}
