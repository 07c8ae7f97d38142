// The main performance list: loading, the count, the selection that shows a
// stored performance, and the commands whose dialogs come with their windows.
#include "browser/gx_grid.h"
#include "common/data_folder.h"
#include "common/date_time.h"
#include "common/messages.h"
#include "common/runtime_error.h"
#include "controls/gx_combo.h"
#include "controls/gx_frame.h"
#include "controls/gx_status_bar.h"
#include "database/main_list.h"
#include "listing/main_list_columns.h"
#include "shell/frm_options.h"
#include "shell/import_flow.h"
#include "shell/list_selection.h"
#include "shell/main_window.h"

#include "common/track_measures.h"
#include "trackview/affiche_trajet.h"
#include "trackview/description_trajet.h"
#include "trackview/gx_trajet.h"

void frmMain::ChargeListe(int keyToSelect) {
    GxGrid1->setDb(m_db);
    GxGrid1->setRequete(RequetePrincipale(), RequeteListePrincipale());
    GxGrid_GridChange();
    if (keyToSelect > 0)
        GxGrid1->SelectRowItem(QString::number(keyToSelect), 0);
}

void frmMain::ChangeOptGrille() {
    const int key = GxGrid1->RowSel() > 0 ? GxGrid1->Rows(GxGrid1->RowSel()).Texte(0).toInt() : 0;
    const QString ordre = GxGrid1->RequeteOrder();
    GxGrid1->RazColumn();
    GxGrid1->setRequeteOrder(ordre);
    AjouteColonnesListePrincipale(GxGrid1->donnees(), m_reglages, GxGrid1->width());
    ChargeListe(key);
}

void frmMain::GxGrid_GridChange() {
    const int n = GxGrid1->NombreLigne();
    GxStatusBar1->setPanelText(
        1, QString::number(n) + (n < 2 ? QStringLiteral(" ligne") : QStringLiteral(" lignes")));
    // An empty database tells a new user where to begin (not a filter that
    // leaves no row).
    const bool vide = n == 0 && GxGrid1->RequeteFiltre().isEmpty();
    GxGrid1->setTexteVide(vide ? QStringLiteral("Aucune performance : branchez la montre et "
                                                "cliquez « Recevoir », ou ouvrez un fichier GPX, "
                                                "KML, TXT ou CSV avec « Ouvrir ».")
                               : QString());
}

void frmMain::videVue() {
    GxTrajet1->setTabGPS(GpsTable(4));
    GxTrajet1->setTabWP(WaypointTable(5));
    GxTrajet1->DrawTrajet();
    GxTrajet1->setAccessibleDescription(QString());
}

void frmMain::GxGrid_LigneSupprimee(const QString& cle) {
    // The shown performance deleted: nothing of it stays on screen, and no
    // command acts on it any more.
    if (!PerfDepuisListe || cle != ClePerfListe)
        return;
    PerfCourante = Performance();
    PerfDepuisListe = false;
    ClePerfListe.clear();
    videVue();
    AddGPSWayPoints(WaypointTable(5), {}, false, true);
    montreListeWP(false);
    fraDetails->setText(QString());
    fraCommentaire->setText(QString());
}

void frmMain::montreListeWP(bool visible) {
    if (GxGridWP->isVisibleTo(this) == visible)
        return;
    GxGridWP->setVisible(visible);
    const int largeur = fraDetails->width();
    const int gauche = visible ? largeur / 2 : largeur;
    GxGridGPS->resize(gauche, GxGridGPS->height());
    GxGridWP->setGeometry(gauche, GxGridGPS->y(), largeur - gauche, GxGridGPS->height());
    ajusteListesGPS();
}

void frmMain::GxGrid_RowColChange(int row) {
    if (row <= 0)
        return;
    int line = 10;
    try {
        for (int i = 2; i <= 5; ++i)
            GxStatusBar1->setPanelText(i, QString());
        line = 20;
        QStringList cells;
        for (int c = 0; c <= 11; ++c)
            cells << GxGrid1->Rows(row).Texte(c);
        // The track and waypoint texts are read from the database on demand.
        cells << GxGrid1->TexteCellule(row, 12) << GxGrid1->TexteCellule(row, 13);
        line = 30;
        Performance p = PerformanceDepuisCellules(cells);
        line = 40;
        if (p.NbPoints < 1) {
            // The highlighted row is the current performance even without a
            // track: the commands must not act on the previous one.
            PerfCourante = p;
            PerfDepuisListe = true;
            ClePerfListe = cells[0];
            videVue();
            AddGPSWayPoints(WaypointTable(5), {}, false, true);
            montreListeWP(false);
            fraDetails->setText(TexteDetails(p, m_reglages.UniteNautique));
            fraCommentaire->setText(p.Comment);
            return;
        }
        line = 50;
        if (p.NbWayPoints < 1) {
            AddGPSWayPoints(WaypointTable(5), {}, false, true);
            montreListeWP(false);
        } else {
            AddGPSWayPoints(p.tabWP, p.NomsWP, false, false);
            montreListeWP(true);
        }
        line = 60;
        PerfDepuisListe = true;
        ClePerfListe = cells[0];
        AffichePerf(p);
    } catch (const RuntimeError& e) {
        m_messages.critical(MessageErreurB(
            QStringLiteral("ERR-001.103 "), e,
            QStringLiteral(") dans la fonction GxGrid_RowColChange de la Feuille frmMain (ligne "),
            line));
    }
}

void frmMain::AffichePerf(const Performance& perf) {
    Performance p = perf;
    // Every performance shown has its climb, whether stored, received or
    // read from a file: counted from its altitudes as for a stored one.
    CalculCumuls(p);
    GxTrajet1->setButtonStyle(m_reglages.ButtonStyle);
    AfficheTrajet(*GxTrajet1, p, m_reglages);
    fraDetails->setText(TexteDetails(p, m_reglages.UniteNautique));
    fraCommentaire->setText(p.Comment);
    // The view in words for a screen reader, with the main list's place.
    const int r = GxGrid1->RowSel();
    const QString lieu = PerfDepuisListe && r >= 1 && r <= GxGrid1->NombreLigne()
                             ? GxGrid1->Rows(r).Texte(2)
                             : QString();
    GxTrajet1->setAccessibleDescription(DescriptionTrajet(p, lieu));
    PerfCourante = std::move(p);
}

void frmMain::AfficheWP(const WaypointTable& table) {
    AfficheWayPointsTrajet(*GxTrajet1, table, m_reglages);
}

void frmMain::AfficheWayPointsMontre(const QStringList& noms) {
    AddGPSWayPoints(tabWPMontre, noms, true, false);
    AfficheWP(tabWPMontre);
}

void frmMain::cmdImporter_Click() {
    // The GPS list's chosen row: its hidden column 0 is the performance's
    // number in tabPerf (from 1) when the list shows performances; Importer
    // takes its position from 0.
    const bool listeWaypoints = GxGridGPS->NombreColonne() > 1 &&
                                GxGridGPS->Columns(1).Caption == QLatin1String("WayPoints");
    const int r = GxGridGPS->RowSel();
    const int index =
        r >= 1 && r <= GxGridGPS->NombreLigne() ? GxGridGPS->Rows(r).Texte(0).toInt() - 1 : -1;
    const ResultatImport res =
        Importer(OptionsImport{m_db, m_reglages.GrilleType, m_reglages.GrilleCardio,
                               m_reglages.GrillePedalage, m_reglages.ButtonStyle},
                 tabPerf, index, listeWaypoints, m_messages,
                 MontreDialogueImport ? MontreDialogueImport : MontreModal(), this);
    if (res.IsOK)
        fraCommentaire->setText(res.Commentaire);
    if (res.CleSelection > 0 || res.RechargeGrille)
        ChargeListe(int(res.CleSelection));
    MarqueDejaPresentes();
}

void frmMain::MarqueDejaPresentes() {
    // Column 2 is hidden for performances: it carries the row's colour.
    if (GxGridGPS->NombreColonne() < 3 ||
        GxGridGPS->Columns(1).Caption != QLatin1String("Performances")) {
        GxGridGPS->setColorColumn(0);
        GxGridGPS->RefreshGrid();
        return;
    }
    std::vector<bool> presentes;
    if (m_db)
        presentes = PerformancesDejaPresentes(*m_db, tabPerf);
    for (int r = 1; r <= GxGridGPS->NombreLigne(); ++r) {
        const int index = GxGridGPS->Rows(r).Texte(0).toInt();
        const bool presente =
            index >= 1 && size_t(index) <= presentes.size() && presentes[size_t(index - 1)];
        GxGridGPS->Rows(r).setTexte(2, presente ? QString::number(kCouleurDejaPresente)
                                                : QStringLiteral("0"));
    }
    GxGridGPS->setColorColumn(2);
    GxGridGPS->RefreshGrid();
}

void frmMain::cmdOptions_Click() {
    const ResultatOptions res = OuvrirOptions(
        OptionsCopies{m_reglages, DebugStrivon, isMaximized()}, cboBDD, DossierDonnees(),
        m_messages, MontreDialogueOptions ? MontreDialogueOptions : [](frmOptions& f) { f.exec(); },
        this);
    const int16_t planAvant = m_reglages.TrajetMap;
    const ApplicationOptions a = AppliqueOptions(m_reglages, DebugStrivon, isMaximized(), res);
    if (!res.IsOK)
        return;
    if (a.Maximiser)
        showMaximized();
    else if (a.Restaurer)
        showNormal();
    // A new size or new grid options: the full layout, centred on the screen.
    if (a.RedimFenetre)
        RedimFenetre(m_reglages.DimLogiciel, true, false);
    if (a.AppliqueAspect) {
        AppliqueAspect(true);
        for (GxGrid* g : {GxGrid1, GxGridGPS, GxGridWP})
            g->RefreshGrid();
    }
    // The full layout already rebuilt the main list from the new settings.
    if (res.ChangeOptGrille && !a.RedimFenetre)
        ChangeOptGrille();
    if (a.InstalleSourceCarte)
        installeSourceCarte();
    // Another background, or new tiles under a map: the shown track is drawn
    // again at once.
    const bool autreFond = m_reglages.TrajetMap != planAvant;
    const bool autresTuiles = a.InstalleSourceCarte && m_reglages.TrajetMap > 1;
    if ((autreFond || autresTuiles) && PerfCourante.NbPoints > 0)
        AfficheTrajet(*GxTrajet1, PerfCourante, m_reglages);
    // Kept at once: a crash or a killed session does not lose them.
    EnregistreReglages();
}

void frmMain::ModifPerf() {
    const int r = GxGrid1->RowSel();
    if (r < 1 || r > GxGrid1->NombreLigne() || !m_db) {
        m_messages.warning(QStringLiteral("ERR-001.020 Il faut choisir une performance"));
        return;
    }
    const int64_t key = GxGrid1->Rows(r).Texte(0).toLongLong();
    QStringList textes;
    for (int c : {1, 2, 3, 4, 11, 16, 17, 18, 14, 15})
        textes << GxGrid1->Rows(r).Texte(c);
    const ResultatModifPerf res = ::ModifPerf(
        OptionsImport{m_db, m_reglages.GrilleType, m_reglages.GrilleCardio,
                      m_reglages.GrillePedalage, m_reglages.ButtonStyle},
        key, textes, m_messages, MontreDialogueImport ? MontreDialogueImport : MontreModal(), this);
    if (res.Enregistre) {
        GxGrid1->RefreshCurrentRow();
        fraCommentaire->setText(res.Commentaire);
    }
    if (res.RechargeGrille)
        ChargeListe(int(key));
}

QList<int> frmMain::LignesGPSChoisies() const {
    QList<int> lignes;
    if (GxGridGPS->NombreColonne() < 2 ||
        GxGridGPS->Columns(1).Caption != QLatin1String("Performances"))
        return lignes;
    const int r = GxGridGPS->RowSel();
    if (r < 1 || r > GxGridGPS->NombreLigne())
        return lignes;
    const int index = GxGridGPS->Rows(r).Texte(0).toInt();
    if (index >= 1 && index <= int(tabPerf.size()))
        lignes << index;
    return lignes;
}
