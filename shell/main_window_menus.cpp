// The pop-up menus of the three lists: exports of the shown performance or
// of the main list's rows, the one-click filter, and the waypoint edits.
#include "browser/gx_grid.h"
#include "controls/gx_combo.h"
#include "common/data_folder.h"
#include "common/date_time.h"
#include "common/messages.h"
#include "common/settings_sources.h"
#include "database/backups.h"
#include "database/waypoint_edits.h"
#include "online/source_tuiles.h"
#include "shell/frm_bilan.h"
#include "shell/frm_carte_liste.h"
#include "shell/frm_nom.h"
#include "shell/frm_records.h"
#include "shell/main_window.h"
#include "trackfiles/export_data.h"
#include "trackfiles/grid_rows.h"
#include "trackfiles/preformat_name.h"

#include <QDate>
#include <QMenu>

namespace {
// The main list's rows as the exports read them; the track and waypoint
// texts come from the database row by row.
class LignesListe : public LignesGrille {
public:
    // Holds a reference to the grid, not a copy, so it must not outlive it; exporte builds one on
    // the stack for a single export.
    explicit LignesListe(GxGrid& grid) : m_grid(grid) {}
    int nombreLignes() const override { return m_grid.NombreLigne(); }
    // Columns 6, 7, 8 and 10 come from the row's texts, while 12 and 13 go through TexteCellule,
    // so every call reads that row's track and waypoints again.
    LigneGrille ligne(int i) const override {
        LigneGrille l;
        l.datePerf = LireDateStockage(m_grid.Rows(i).Texte(6));
        l.temps = m_grid.Rows(i).Texte(7);
        l.distance = m_grid.Rows(i).Texte(8);
        l.vitMax = m_grid.Rows(i).Texte(10);
        l.gps = m_grid.TexteCellule(i, 12);
        l.waypoint = m_grid.TexteCellule(i, 13);
        return l;
    }

private:
    GxGrid& m_grid;
};

// Gives 0 when no row is selected or the selection is past the last row; the waypoint commands
// pass that 0 on as the performance key unchanged.
int64_t cleChoisie(GxGrid* grid) {
    const int r = grid->RowSel();
    if (r < 1 || r > grid->NombreLigne())
        return 0;
    // Column 0 holds the key, the same column ChargeListe and AfficheSortieListe search to select
    // a row.
    return grid->Rows(r).Texte(0).toLongLong();
}

// The waypoint of a row of the GPS list (waypoint mode) or of the waypoint list.
std::optional<LigneWayPoint> wayPointChoisi(GxGrid* grid) {
    // The same bounds test as cleChoisie, so an empty list or a stale selection yields no waypoint
    // and the caller returns without touching the base.
    const int r = grid->RowSel();
    if (r < 1 || r > grid->NombreLigne())
        return std::nullopt;
    const clsRows& row = grid->Rows(r);
    // Columns 1 to 5 in the order AddGPSWayPoints writes them: padded number, name, then the
    // table's values 2, 1 and 3, so both lists it fills read alike here.
    return LigneWayPoint{row.Texte(1), row.Texte(2), row.Texte(3), row.Texte(4), row.Texte(5)};
}
} // namespace

// Builds the three menus once, keeping their actions in members; the right-click handlers then
// only show or hide these actions, so this must run before any of them.
void frmMain::buildMenus() {
    mnuPopup = new QMenu(this);
    mnuPopup->setObjectName("mnuPopup");
    mnuEnregistrer = mnuPopup->addAction(QStringLiteral("Enregistrer"), this,
                                         [this] { cmdEnregistrer_Click(); });
    mnuImporter =
        mnuPopup->addAction(QStringLiteral("Importer"), this, [this] { cmdImporter_Click(); });
    mnuImporterDossier = mnuPopup->addAction(QStringLiteral("Importer un dossier…"), this,
                                             [this] { mnuImporterDossier_Click(); });
    // Right clicks below the rows (main_window_dossier.cpp).
    GxGrid1->installEventFilter(this);
    GxGridGPS->installEventFilter(this);
    mnuSep1 = mnuPopup->addSeparator();
    mnuModifier = mnuPopup->addAction(QStringLiteral("Modifier"), this, [this] { ModifPerf(); });
    mnuRetablirAlt = mnuPopup->addAction(QStringLiteral("Rétablir les altitudes d'origine"), this,
                                         [this] { RetablirAltitudesOrigine(); });
    // Format codes run from 1, so formats[f - 1] names each one: f = 3 gives "Exporter GPX" and
    // calls exporte(3, false, false); code 1 is TXT, the case exporte tests.
    const char* formats[] = {"TXT", "KML", "GPX", "CSV"};
    for (int f = 1; f <= 4; ++f)
        mnuPopup->addAction(QStringLiteral("Exporter %1").arg(QLatin1String(formats[f - 1])), this,
                            [this, f] { exporte(f, false, false); });
    mnuPopup->addAction(QStringLiteral("Google Earth"), this, [this] { cmdGoogleEarth_Click(); });
    mnuSep3 = mnuPopup->addSeparator();
    // Grid mode without assembling: exporte turns this into one TXT performance per row of the
    // main list.
    mnuExporterGrille = mnuPopup->addAction(QStringLiteral("Exporter la grille TXT"), this,
                                            [this] { exporte(1, true, false); });
    // The four Assembler actions are kept in a list so both right-click handlers can show or hide
    // them together.
    for (int f = 1; f <= 4; ++f)
        mnuAssembler << mnuPopup->addAction(
            QStringLiteral("Assembler %1").arg(QLatin1String(formats[f - 1])), this,
            [this, f] { exporte(f, true, true); });
    mnuBilan = mnuPopup->addAction(QStringLiteral("Bilan de la liste…"), this,
                                   [this] { mnuBilan_Click(); });
    mnuRecords =
        mnuPopup->addAction(QStringLiteral("Records…"), this, [this] { mnuRecords_Click(); });
    mnuCarteListe = mnuPopup->addAction(QStringLiteral("Carte de la liste…"), this,
                                        [this] { mnuCarteListe_Click(); });
    mnuSepFiltre = mnuPopup->addSeparator();
    // Left without text here: GxGrid_MouseRight sets it each time before the menu is shown.
    mnuFiltrer = mnuPopup->addAction(QString(), this, [this] { mnuFiltrer_Click(); });

    mnuWPGPS = new QMenu(this);
    mnuWPGPS->setObjectName("mnuWPGPS");
    mnuWPGPS->addAction(QStringLiteral("Enregistrer ce WP dans la performance sélectionnée"), this,
                        [this] { enregistreWPGPS(false); });
    mnuWPGPS->addSeparator();
    mnuWPGPS->addAction(
        QStringLiteral("Enregistrer les WayPoints dans la performance sélectionnée"), this,
        [this] { enregistreWPGPS(true); });

    mnuWP = new QMenu(this);
    mnuWP->setObjectName("mnuWP");
    mnuWP->addAction(QStringLiteral("Supprimer ce WP de la performance sélectionnée"), this,
                     [this] { supprimeWP(false); });
    mnuWP->addSeparator();
    mnuWP->addAction(QStringLiteral("Renommer ce Waypoint"), this, [this] { renommeWP(); });
    mnuWP->addSeparator();
    mnuWP->addAction(QStringLiteral("Supprimer les WayPoints de la performance sélectionnée"), this,
                     [this] { supprimeWP(true); });
}

// Stores the clicked cell in m_colPopup and m_rowPopup, because the chosen action runs only after
// popup has returned and must still know the cell.
void frmMain::GxGrid_MouseRight(int col, int row) {
    m_colPopup = col;
    m_rowPopup = row;
    mnuEnregistrer->setVisible(false);
    mnuImporter->setVisible(false);
    mnuImporterDossier->setVisible(true);
    mnuSep1->setVisible(false);
    mnuModifier->setVisible(true);
    mnuRetablirAlt->setVisible(true);
    // Shown on the main list but disabled when AltitudesOrigineGardees reports no original
    // altitudes to restore.
    mnuRetablirAlt->setEnabled(AltitudesOrigineGardees());
    mnuSep3->setVisible(true);
    mnuExporterGrille->setVisible(true);
    for (QAction* a : mnuAssembler)
        a->setVisible(true);
    mnuBilan->setVisible(true);
    mnuRecords->setVisible(true);
    mnuCarteListe->setVisible(true);
    // The one-click filter: on a filled cell of a shown column.
    const bool cellule = col > 0 && row > 0 && row <= GxGrid1->NombreLigne() &&
                         col < GxGrid1->NombreColonne() && !GxGrid1->Rows(row).Texte(col).isEmpty();
    // Column 0 is excluded by col > 0, so the hidden key column never offers a filter.
    mnuSepFiltre->setVisible(cellule);
    mnuFiltrer->setVisible(cellule);
    if (cellule) {
        const clsColumns& c = GxGrid1->Columns(col);
        // A column that already has a filter offers to cancel it, whatever cell was clicked;
        // otherwise the item shows the clicked text, for example "Filtrer sur : " followed by that
        // text.
        mnuFiltrer->setText(!c.ChaineSQL.isEmpty()
                                ? QStringLiteral("Annuler le filtre sur la colonne ") + c.Caption
                                : QStringLiteral("Filtrer sur : ") + GxGrid1->Rows(row).Texte(col));
    }
    // popup does not wait for a choice; the chosen lambda runs later, using the cell stored above.
    mnuPopup->popup(GxGrid1->PositionMenu());
}

void frmMain::mnuFiltrer_Click() {
    const int c = m_colPopup;
    const int r = m_rowPopup;
    if (c < 1 || c >= GxGrid1->NombreColonne())
        return;
    // The choice between cancelling and filtering rests on the text GxGrid_MouseRight wrote, so
    // that text and this "Annuler" prefix must stay in step.
    if (mnuFiltrer->text().startsWith(QLatin1String("Annuler"))) {
        // An empty value removes the filter from column c.
        GxGrid1->FiltreDonnee(c, QString());
    } else if (r >= 1 && r <= GxGrid1->NombreLigne()) {
        GxGrid1->FiltreDonnee(c, GxGrid1->Rows(r).Texte(c));
    }
    // Recounts the rows in the status bar and sets the empty-list text, which GxGrid_GridChange
    // shows only when no filter is set.
    GxGrid_GridChange();
}

void frmMain::AfficheSortieListe(qint64 cle) {
    // Selects the main-list row whose column 0 equals the key sent by a dialog's AfficheSortie
    // signal.
    GxGrid1->setRowSel(GxGrid1->donnees().ChercheLigne(QString::number(cle), 0));
}

void frmMain::mnuBilan_Click() {
    // The dialogs are modal through exec and get the main list's current rows, so a filter narrows
    // what they cover.
    frmBilan dialogue(GxGrid1->donnees(), m_reglages.UniteNautique, m_reglages.ButtonStyle,
                      &m_dialogue, m_messages, this);
    dialogue.setBase(m_db.get());
    connect(&dialogue, &frmBilan::AfficheSortie, this, &frmMain::AfficheSortieListe);
    dialogue.exec();
}

void frmMain::mnuRecords_Click() {
    frmRecords dialogue(GxGrid1->donnees(), m_db.get(), m_reglages.UniteNautique,
                        m_reglages.ButtonStyle, m_messages, this);
    connect(&dialogue, &frmRecords::AfficheSortie, this, &frmMain::AfficheSortieListe);
    dialogue.exec();
}

void frmMain::mnuCarteListe_Click() {
    // A source of its own: the track view's may be fetching for the outing
    // the map shows in the list.
    Reglages utilisables = m_reglages;
    RefuseSourcesIncorrectes(utilisables); // said when the sources were installed
    // The source lives on the stack and the dialog only gets its address, so it stays valid for
    // exactly as long as exec runs.
    SourceTuilesHttp source(SourcesCarte::Depuis(utilisables), m_messages);
    frmCarteListe dialogue(GxGrid1->donnees(), m_db.get(), &source, m_reglages, m_messages, this);
    connect(&dialogue, &frmCarteListe::AfficheSortie, this, &frmMain::AfficheSortieListe);
    dialogue.exec();
}

void frmMain::GxGridGPS_MouseRight(int col, int row) {
    Q_UNUSED(col)
    Q_UNUSED(row)
    if (GxGridGPS->NombreColonne() > 1 &&
        GxGridGPS->Columns(1).Caption == QLatin1String("WayPoints")) {
        mnuWPGPS->popup(GxGridGPS->PositionMenu());
        return;
    }
    // The received performances are not main-list rows, so PerfDepuisListe is cleared before any
    // command from this menu reads it.
    PerfDepuisListe = false;
    mnuEnregistrer->setVisible(true);
    mnuImporter->setVisible(true);
    mnuImporterDossier->setVisible(true);
    mnuSep1->setVisible(true);
    mnuModifier->setVisible(false);
    mnuRetablirAlt->setVisible(false);
    mnuSep3->setVisible(false);
    mnuExporterGrille->setVisible(false);
    for (QAction* a : mnuAssembler)
        a->setVisible(false);
    mnuBilan->setVisible(false);
    mnuRecords->setVisible(false);
    mnuCarteListe->setVisible(false);
    mnuSepFiltre->setVisible(false);
    mnuFiltrer->setVisible(false);
    mnuPopup->popup(GxGridGPS->PositionMenu());
}

void frmMain::GxGridWP_MouseRight(int col, int row) {
    Q_UNUSED(col)
    Q_UNUSED(row)
    mnuWP->popup(GxGridWP->PositionMenu());
}

QString frmMain::nomPreformate() {
    LignePreformatage l;
    const int r = GxGrid1->RowSel();
    if (r >= 1 && r <= GxGrid1->NombreLigne()) {
        l.sport = GxGrid1->Rows(r).Texte(1);
        l.lieu = GxGrid1->Rows(r).Texte(2);
        l.sousLieu = GxGrid1->Rows(r).Texte(3);
        l.datePerf = LireDateStockage(GxGrid1->Rows(r).Texte(6));
    }
    // With no valid selection the row fields stay default, and NomPreformate still receives the
    // PerfDepuisListe flag.
    return NomPreformate(m_reglages.ChainePreformatage, PerfDepuisListe, l, m_messages);
}

void frmMain::exporte(int format, bool grille, bool assembler) {
    LignesListe lignes(*GxGrid1);
    // Grid exports clear PerfDepuisListe, and it stays cleared after the export until the next
    // selection sets it again.
    if (grille)
        PerfDepuisListe = false;
    ExportEnv env(m_messages);
    env.dialogue = &m_dialogue;
    env.perfCourante = &PerfCourante;
    env.perfDepuisListe = PerfDepuisListe;
    env.grille = &lignes;
    env.cheminImport = &m_reglages.CheminImport;
    env.nomPreformate = [this] { return nomPreformate(); };
    // "Exporter la grille TXT" writes each row as its own performance;
    // "Assembler TXT" joins them; the other formats always join the points.
    const bool gridRows = grille && (!assembler || format != 1);
    // Traced: (1, true, false) and (3, true, true) give gridRows true, while (1, true, true) gives
    // false.
    ExportData(format, true, QString(), gridRows, grille, env);
}

void frmMain::enregistreWPGPS(bool tous) {
    if (!m_db)
        return;
    const int64_t key = cleChoisie(GxGrid1);
    bool fait = false;
    if (tous) {
        // All shown watch waypoints (tabWPMontre) go into the performance selected in the main
        // list.
        fait = EnregistrerWayPoints(*m_db, key, tabWPMontre, m_messages);
    } else {
        const std::optional<LigneWayPoint> wp = wayPointChoisi(GxGridGPS);
        if (!wp)
            return;
        fait = EnregistrerWP(*m_db, key, *wp, m_messages);
    }
    if (fait) {
        // The row is refreshed first so that GxGrid_RowColChange reads the updated waypoint text
        // when it shows the performance again.
        GxGrid1->RefreshCurrentRow();
        GxGrid_RowColChange(GxGrid1->RowSel());
    }
}

void frmMain::supprimeWP(bool tous) {
    if (!m_db)
        return;
    const int64_t key = cleChoisie(GxGrid1);
    bool fait = false;
    if (tous) {
        // Several waypoints go at once: the base is copied first.
        fait = SupprimerWayPoints(*m_db, key, m_messages, [this] {
            return SauvegardeAvantChangement(*m_db, cboBDD->Text(), DossierDonnees(),
                                             QDate::currentDate(), m_messages);
        });
    } else {
        const std::optional<LigneWayPoint> wp = wayPointChoisi(GxGridWP);
        if (!wp)
            return;
        fait = SupprimerWP(*m_db, key, *wp, m_messages);
    }
    if (fait) {
        GxGrid1->RefreshCurrentRow();
        GxGrid_RowColChange(GxGrid1->RowSel());
    }
}

void frmMain::renommeWP() {
    if (!m_db)
        return;
    const std::optional<LigneWayPoint> wp = wayPointChoisi(GxGridWP);
    if (!wp)
        return;
    frmNom dialogue(this);
    dialogue.Nom = wp->nom;
    // A new name is limited to 8 characters; a cancelled dialog leaves IsOK false and nothing is
    // written.
    dialogue.MaxLength = 8;
    dialogue.ButtonStyle = m_reglages.ButtonStyle;
    dialogue.exec();
    if (!dialogue.IsOK)
        return;
    if (RenommerWP(*m_db, cleChoisie(GxGrid1), *wp, dialogue.Nom, m_messages)) {
        GxGrid1->RefreshCurrentRow();
        GxGrid_RowColChange(GxGrid1->RowSel());
    }
}
