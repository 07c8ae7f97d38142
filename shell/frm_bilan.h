#pragma once
// The "Bilan" dialog: training totals of the main list's rows (its filters
// applied) by week, month or year, drawn as bars (stacked by sport with
// « Par sport ») over a table of the same figures with its totals line.
// The pointer over a bar shows its period and value in the status line; a
// right click offers to save the picture (PNG, BMP) or the table (CSV).
// Two more views of the same rows (frm_bilan_vues.cpp): « Calendrier », a
// month of outings whose click shows the outing in the main window, and
// « Année contre année », each year's sums day by day.
// Nothing is written to the database.
#include "browser/bilan_graphique.h"
#include "listing/records.h"

#include <QDialog>

#include <vector>

class Database;
class DialogueFichier;
class GxAnneeContreAnnee;
class GxCalendrier;
class GrilleDonnees;
class GxBilan;
class GxButton;
class GxCheckBox;
class GxCombo;
class GxGrid;
class GxLabel;
class GxStatusBar;
class Messages;
class QMenu;

class frmBilan : public QDialog {
    Q_OBJECT

public:
    // The rows are the main list's (read while the dialog is open); the save
    // dialogs are the program's; the style is the buttons' theme.
    frmBilan(const GrilleDonnees& lignes, bool nautique, int buttonStyle, DialogueFichier* dialogue,
             Messages& messages, QWidget* parent = nullptr);
    ~frmBilan() override;

    GxCombo* cboPeriode = nullptr; // « Semaine », « Mois », « Année »
    GxCombo* cboMesure = nullptr;  // « Distance », « Temps », « Sorties », « Calories »
    GxCheckBox* chkParSport = nullptr;
    GxButton* cmdFermer = nullptr;
    GxBilan* GxBilan1 = nullptr;
    GxGrid* GxGridBilan = nullptr;
    GxStatusBar* GxStatusBar1 = nullptr;
    QMenu* mnuBilan = nullptr; // the right click's menu
    QAction* mnuEnregistrerImage = nullptr;
    QAction* mnuExporterCsv = nullptr;

    const Bilan& bilan() const;

    // The views, in the order of « Vue »'s list.
    enum class Vue { Bilan = 1, Calendrier = 2, Annees = 3 };
    GxCombo* cboVue = nullptr; // « Bilan », « Calendrier », « Année contre année »
    GxButton* cmdMoisPrecedent = nullptr;
    GxButton* cmdMoisSuivant = nullptr;
    GxCombo* cboCumul = nullptr; // « Distance », « Temps », « Montée »
    GxCalendrier* GxCalendrier1 = nullptr;
    GxAnneeContreAnnee* GxAnnees1 = nullptr;
    Vue vue() const;
    // The database of the rows' tracks, where « Montée » reads the climbs
    // (none without it: the climbs count 0).
    void setBase(Database* db) { m_db = db; }
    // Shows the outing of that key in the main window: AfficheSortie, then
    // the dialog closes.
    void AfficheLaSortie(qint64 cle);

    // The menu's commands: ask for a file, then write it; false when the
    // user gave up or the file could not be written (with a message).
    bool EnregistrerImage();
    bool ExporterCsv();
    // Write to the file given: the view's picture (PNG when the name ends in
    // .png, else BMP) or the table.
    bool EcrireImage(const QString& chemin);
    bool EcrireCsv(const QString& chemin);

signals:
    // The main window selects the outing of that key in its list.
    void AfficheSortie(qint64 cle);

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // The views (frm_bilan_vues.cpp): their controls, the first row's view
    // choice (returns the x where the view's own controls start), the
    // layout of the calendar and year views, a change of view.
    void construitVues(int theme);
    void montreVue();
    int placeChoixVue();
    void placeVues(int x);
    void changeVue();
    void recalculeAnnees();
    const std::vector<SortieRecord>& sorties();
    // The view's picture and the name its file is offered under.
    QImage imageVue() const;
    QString nomImageVue() const;

    void recalcule();
    void redessine();
    void place();
    void montreMenu(QPoint global);
    bool demandeFichier(const QString& filtre, const QString& nom, QString& chemin,
                        int& filtreChoisi);

    const GrilleDonnees& m_lignes;
    bool m_nautique;
    DialogueFichier* m_dialogue;
    Messages& m_messages;
    GxLabel* m_lblPeriode = nullptr;
    GxLabel* m_lblMesure = nullptr;
    GxLabel* m_lblVue = nullptr;
    GxLabel* m_lblCumul = nullptr;
    Database* m_db = nullptr;
    // The outings of the rows, read at the first view that needs them; their
    // climbs at the first « Montée ».
    std::vector<SortieRecord> m_sorties;
    bool m_sortiesLues = false;
    bool m_monteesLues = false;
};
