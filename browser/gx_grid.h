#pragma once
// The program's data grid: every list of the user interface. It is filled
// from a statement over the performance database (Db, then Requete) or row by
// row (RazRow, AddItem, RefreshGrid), and draws itself: header buttons that
// sort (plain and Ctrl+click) and carry filter zones, the rows, the totals
// band, two scroll bars, a resize handle and a "Total" button.
//
// Only the rows in view are painted, at the widget's pixel ratio, so a list
// of 10 000 rows costs what one of 30 does. The data, sorting and filtering
// rules live in GrilleDonnees (grid_data.h).
#include "common/messages.h"
#include "controls/gx_surface.h"
#include "database/database.h"
#include "listing/grid_data.h"

#include <QFont>

#include <functional>
#include <vector>

class GxButton;
class GxFilterMenu;
class QLineEdit;
struct TableReference;
class GxScrollBar;

class GxGrid : public GxSurface {
    Q_OBJECT

public:
    explicit GxGrid(QWidget* parent = nullptr);
    ~GxGrid() override;

    // --- Methods ---
    void RefreshGrid();
    void RazColumn();
    void RazRow();
    clsColumns& AddColumn(int index);
    void AddItem(const QStringList& values);
    void DrawHeader();
    void SelectRowItem(const QString& value, int colonne);
    void RefreshCurrentRow();
    void FiltreDonnee(int colonne, const QString& value);
    // A cell's text, deferred columns included (read from Db by the row's
    // key, cell ValKey); a database failure is reported and gives "".
    QString TexteCellule(int ligne, int colonne);

    // --- Properties ---
    // The statement, and the lighter one the list loads with (GrilleDonnees::setRequete).
    void setRequete(const QString& statement, const QString& liste = QString());
    void setBtnTotal(bool on);
    void setTotal(bool on);
    bool Total() const { return m_total; }
    void setDb(DatabasePtr db) { m_db = std::move(db); }
    void setNomKey(const QString& name) { m_nomKey = name; }
    void setValKey(int colonne) { m_valKey = colonne; }
    void setSizable(bool on);
    void setGridHeightMax(int pixels) { m_gridHeightMax = pixels; }
    int GridHeightMax() const { return m_gridHeightMax; }
    void setWithBlankItem(bool on) { m_d.WithBlankItem = on; }
    void setColorColumn(int colonne);
    // A line drawn in grey in the middle of the list while it has no row
    // (empty: none).
    void setTexteVide(const QString& texte);
    QString TexteVide() const { return m_texteVide; }
    void setScrollBarWidth(int pixels);
    void setHeaderHeight(int pixels);
    int HeaderHeight() const { return m_headerHeight; }
    void setFontSize(double points);
    void setButtonStyle(int style);
    void setButtonForm(int form);
    int Key() const { return m_key; }
    void setKey(int colonne) { m_key = colonne; }
    clsColumns& Columns(int i) { return m_d.Columns(i); }
    clsRows& Rows(int n) { return m_d.Rows(n); }
    QString RequeteOrder() const { return m_d.RequeteOrder(); }
    void setRequeteOrder(const QString& text) { m_d.setRequeteOrder(text); }
    QString RequeteFiltre() const { return m_d.RequeteFiltre(); }
    int RowSel() const { return m_rowSel; }
    void setRowSel(int row);
    int HauteurLigne() const { return m_h; }
    void setHauteurLigne(int pixels);
    int ScaleWidth() const { return width(); }
    int ScaleHeight() const { return height(); }
    int NombreLigne() const { return m_d.NombreLigne(); }
    int NombreColonne() const { return m_d.NombreColonne(); }

    // --- Row editing of the table shown ---
    // Add, delete and modify buttons on the header row.
    void setAjSupMod(bool on);
    // Delete and modify buttons only.
    void setModSup(bool on);
    bool AjSupMod() const { return m_ajSupMod; }
    bool ModSup() const { return m_modSup; }
    // The table edited (with its key, name and link fields and the check that
    // finds performances still using a record): one of the program's own
    // table descriptions, never a text.
    void setTable(const TableReference* table) { m_table = table; }
    const TableReference* Table() const { return m_table; }
    // Column showing the name written by an add (to select the new row).
    void setValChamp(int colonne) { m_valChamp = colonne; }
    // The grid whose selected record a linked record belongs to (its Key cell
    // gives the link value).
    void setGridLien(GxGrid* grid) { m_gridLien = grid; }
    // Called by the modify button instead of opening the editor (the owner's
    // own modification).
    void setAppelExterne(std::function<void()> call) { m_appelExterne = std::move(call); }
    bool ModeEdition() const { return m_modeEdition; }
    bool ModeAjout() const { return m_modeAjout; }
    bool ModeModif() const { return m_modeModif; }
    QLineEdit* txtCell() const { return m_txtCell; }
    GxButton* cmdAjouter() const { return m_cmdAjouter; }
    GxButton* cmdSuppression() const { return m_cmdSuppression; }
    GxButton* cmdModification() const { return m_cmdModification; }
    GxButton* cmdAnnulerModif() const { return m_cmdAnnulerModif; }
    GxButton* cmdModifOK() const { return m_cmdModifOK; }
    // What the five buttons and the editor's keys do.
    void Ajouter();
    void Modifier();
    void Supprimer();
    void AnnulerModif();
    // Confirms the editor's text (add or rename); false when refused or failed.
    bool GestionDonnees();

    // Where failures are reported; none (nullptr) is AucunMessage(), the log.
    void setMessages(Messages* messages) { m_messages = messages ? messages : &AucunMessage(); }
    GrilleDonnees& donnees() { return m_d; }

    // --- Layout, for the owner's window and for tests ---
    int LargeurTotale() const { return m_largeurTotale; }
    int LargeurVisible() const { return m_largeurVisible; }
    int HauteurDonnees() const { return m_hauteurDonnees; }
    int NbLignesPage() const { return m_nbLignesPage; }
    int HauteurMin() const { return m_hauteurMin; }
    // Vertical scroll value in pixels and horizontal offset in pixels.
    int DecalageVertical() const;
    int DecalageHorizontal() const;
    // The row (from 1) and the visible column under a point, as a press sees them.
    int LigneSous(int y) const;
    int ColonneSous(int x) const;
    GxButton* BoutonEntete(int i) const;
    GxScrollBar* BarreVerticale() const { return m_vs; }
    GxScrollBar* BarreHorizontale() const { return m_hs; }
    GxButton* BoutonTotal() const { return m_cmdTotal; }
    GxButton* Poignee() const { return m_cmdSize; }
    GxFilterMenu* MenuFiltre() const { return m_menu; }
    // Composes the picture now (what a paint request does).
    void Repeindre() { Redessine(); }

    // --- Keyboard ---
    // The column the header's keys work on (Left/Right move it, Enter sorts
    // on it), and whether the keys are on the header rather than the rows.
    int ColonneCourante() const { return m_colCourante; }
    bool EnteteCourant() const { return m_enteteCourant; }
    // Where a pop-up menu of the list opens: under the selected row when the
    // Menu key or Shift+F10 asked for it, else at the pointer (global).
    QPoint PositionMenu() const;
    // The selected row's place in the grid (empty when it is out of view).
    QRect RectLigne(int ligne) const;

signals:
    void RowColChange(int p_lngRow);
    void GridChange();
    void MouseRight(int p_lngCol, int p_lngRow);
    void ShowColorPicker(int p_lngColor, int p_lnX, int p_lngY, int p_lngWidth, int p_lngHeight,
                         bool p_blnVisible);
    void SizeMove();
    void SizeMoveStop();
    // A row deleted by the "−" button, by the text of its key column.
    void LigneSupprimee(const QString& cle);

protected:
    void Dessine() override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    QRect rectMarqueClavier() const override;

private:
    // Selects a row from the keyboard (bounded to the list), keeps it in view
    // and raises what a click raises.
    void choisitAuClavier(int ligne);
    // Scrolls as little as needed for the row to be wholly in view.
    void garderEnVue(int ligne);
    // Moves the header's current column to the next visible one (sens ±1).
    void deplaceColonne(int sens);
    void marqueEntete();
    int premiereColonneVisible() const;
    // Loads the base statement; false (after the message) on failure.
    bool GetData();
    void rapporte(const RuntimeError& e, const char* mots, int ligne);
    void barres();
    void basDeGrille();
    void ajusteDerniereColonne();
    void place();
    void dessineLignes(QImage& vue, int p, int v);
    void dessineLigne(QImage& vue, int ligne, int y, int p, bool choisie);
    void dessineTotaux(QImage& s, int p);
    int hauteurLignesVues() const;
    void deplaceSelection(int ligne);
    void montreLigne(int ligne);
    void gardeSelectionEnVue();
    void clicEntete(int k, int button, int shift);
    void filtreEntete(int k);
    void filtreChange();
    void marqueFiltres();
    void poigneeAppui(int button);
    void poigneeBouge(int button, int y);
    void poigneeRelache();
    void placeActions(int gauche, int room);
    int largeurActions() const;
    void creeActions();
    void ouvreEditeur(int y, const QString& texte);
    void avertit(const QString& texte);
    bool eventFilter(QObject* watched, QEvent* event) override;

    GrilleDonnees m_d;
    DatabasePtr m_db;
    Messages* m_messages = &AucunMessage();
    QString m_nomKey;
    int m_valKey = 0;
    int m_key = 0;
    int m_colorColumn = 0;
    int m_h = 20;
    int m_headerHeight = 20;
    int m_buttonStyle = 1;
    int m_buttonForm = 0;
    int m_gridHeightMax = 0;
    int m_hauteurMin = 0;
    bool m_total = false;
    bool m_btnTotal = false;
    bool m_sizable = false;
    bool m_enTetesCrees = false;
    bool m_redimEnCours = false;
    bool m_selectionAMontrer = false; // the selected row is brought into view soon
    int m_colCourante = -1;           // the header's current column for the keys
    bool m_enteteCourant = false;     // Left/Right put the keys on the header
    bool m_menuClavier = false;       // a pop-up asked for by the keyboard is opening
    int m_rowSel = 0;
    int m_largeurTotale = 0;
    int m_largeurVisible = 0;
    int m_hauteurDonnees = 0;
    int m_nbLignesPage = 0;
    int m_derniereColonne = 0;
    QFont m_font;
    QString m_texteVide;

    QWidget* m_strip;
    std::vector<GxButton*> m_entetes;
    GxScrollBar* m_vs;
    GxScrollBar* m_hs;
    GxButton* m_cmdSize;
    GxButton* m_cmdTotal;
    GxFilterMenu* m_menu;
    QImage m_vue; // the rows in view, at the surface's pixel ratio

    bool m_ajSupMod = false;
    bool m_modSup = false;
    bool m_modeEdition = false;
    bool m_modeAjout = false;
    bool m_modeModif = false;
    const TableReference* m_table = nullptr;
    int m_valChamp = 1;
    GxGrid* m_gridLien = nullptr;
    std::function<void()> m_appelExterne;
    QLineEdit* m_txtCell = nullptr;
    GxButton* m_cmdAjouter = nullptr;
    GxButton* m_cmdSuppression = nullptr;
    GxButton* m_cmdModification = nullptr;
    GxButton* m_cmdAnnulerModif = nullptr;
    GxButton* m_cmdModifOK = nullptr;
};
