#pragma once
// The « Records » dialog: the records of the main list's rows (its filters
// applied), overall or per sport, for every year or one, in a grid that
// names each record's outing (date, place). A double click on a record shows
// its outing in the main window and closes the dialog. Nothing is written to
// the database.
#include "listing/records.h"

#include <QDialog>

class Database;
class GrilleDonnees;
class GxButton;
class GxCheckBox;
class GxCombo;
class GxGrid;
class GxLabel;
class GxStatusBar;
class Messages;

// The grid's columns.
namespace ColonneRecords {
constexpr int Titre = 0;
constexpr int Sport = 1;
constexpr int Valeur = 2;
constexpr int Date = 3;
constexpr int Lieu = 4;
constexpr int Cle = 5; // hidden: the outing's key
constexpr int Nombre = 6;
} // namespace ColonneRecords

class frmRecords : public QDialog {
    Q_OBJECT

public:
    // The rows are the main list's, read once here; the climbs come from the
    // tracks stored in db (none without one).
    frmRecords(const GrilleDonnees& lignes, Database* db, bool nautique, int buttonStyle,
               Messages& messages, QWidget* parent = nullptr);
    ~frmRecords() override;

    GxCombo* cboAnnee = nullptr; // « Toutes les années », then the years, latest first
    GxCheckBox* chkParSport = nullptr;
    GxButton* cmdFermer = nullptr;
    GxGrid* GxGridRecords = nullptr;
    GxStatusBar* GxStatusBar1 = nullptr;

    // The records shown.
    const std::vector<RecordsGroupe>& records() const { return m_records; }
    const std::vector<SortieRecord>& sorties() const { return m_sorties; }
    // Shows the outing of the grid's row: AfficheSortie, then the dialog closes.
    void AfficheLigne(int ligne);

signals:
    // The main window selects the outing of that key in its list.
    void AfficheSortie(qint64 cle);

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* objet, QEvent* event) override;

private:
    void recalcule();
    void remplitGrille();
    void place();

    std::vector<SortieRecord> m_sorties;
    std::vector<RecordsGroupe> m_records;
    std::vector<int> m_annees;
    bool m_nautique;
    GxLabel* m_lblAnnee = nullptr;
};
