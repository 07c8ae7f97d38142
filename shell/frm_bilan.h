#pragma once
// The "Bilan" dialog: training totals of the main list's rows (its filters
// applied) by week, month or year, drawn as bars (stacked by sport with
// « Par sport ») over a table of the same figures with its totals line.
// The pointer over a bar shows its period and value in the status line; a
// right click offers to save the picture (PNG, BMP) or the table (CSV).
// Nothing is written to the database.
#include "browser/bilan_graphique.h"

#include <QDialog>

class DialogueFichier;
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

    // The menu's commands: ask for a file, then write it; false when the
    // user gave up or the file could not be written (with a message).
    bool EnregistrerImage();
    bool ExporterCsv();
    // Write to the file given: the chart's picture (PNG when the name ends in
    // .png, else BMP) or the table.
    bool EcrireImage(const QString& chemin);
    bool EcrireCsv(const QString& chemin);

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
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
};
