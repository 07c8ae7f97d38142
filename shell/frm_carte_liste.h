#pragma once
// « Carte de la liste »: every track of the main list's rows (its filters
// applied) drawn together over the map background chosen, each in its type's
// colour with some transparency, the view fitted to them all. The wheel
// zooms about the pointer, a drag moves the map, « Tout voir » comes back to
// all of them; the pointer over a track names its outing in the status line,
// a click selects that outing in the main list (and marks it on the map), a
// double click does so and closes the window. Nothing is written to the
// database.
#include "listing/records.h"

#include <QDialog>

#include <vector>

class Database;
class GrilleDonnees;
class GxButton;
class GxCarteListe;
class GxCombo;
class GxLabel;
class GxStatusBar;
class Messages;
class TileSource;
struct Reglages;

class frmCarteListe : public QDialog {
    Q_OBJECT

public:
    // The rows are the main list's, read once here; their tracks are read
    // from db as the map needs them (none without it). `source` fetches the
    // map pictures the cache lacks (none: the cache only). The settings give
    // the first background, the track colour of an outing without a type,
    // the units and the buttons' theme.
    frmCarteListe(const GrilleDonnees& lignes, Database* db, TileSource* source,
                  const Reglages& reglages, Messages& messages, QWidget* parent = nullptr);
    ~frmCarteListe() override;

    GxCombo* cboFond = nullptr; // « Aucun » … « Terrain (cache) »
    GxButton* cmdToutVoir = nullptr;
    GxButton* cmdFermer = nullptr;
    GxCarteListe* GxCarteListe1 = nullptr;
    GxStatusBar* GxStatusBar1 = nullptr;

    // The outings of the rows, in the map's order.
    const std::vector<SortieRecord>& sorties() const { return m_sorties; }
    // The outing of the map's index shown in the main list (AfficheSortie);
    // with `fermer`, the window closes too.
    void ChoisitSortie(int indice, bool fermer);
    // The status line when the pointer is over no track.
    QString TexteAide() const;

signals:
    // The main window selects the outing of that key in its list.
    void AfficheSortie(qint64 cle);

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void place();
    void survol(int indice);

    std::vector<SortieRecord> m_sorties;
    int m_avecTrace = 0; // the outings whose track could be read
    bool m_nautique = false;
    GxLabel* m_lblFond = nullptr;
};
