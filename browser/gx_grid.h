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
#include "browser/grid_data.h"
#include "controls/gx_surface.h"
#include "database/database.h"

#include <QFont>

#include <vector>

class GxButton;
class GxFilterMenu;
class GxScrollBar;
class Messages;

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
    void setRequete(const QString& statement);
    void setBtnTotal(bool on);
    void setTotal(bool on);
    bool Total() const { return m_total; }
    void setDb(DatabasePtr db) { m_db = std::move(db); }
    void setNomKey(const QString& name) { m_nomKey = name; }
    void setValKey(int colonne) { m_valKey = colonne; }
    void setSizable(bool on);
    void setGridHeightMax(int pixels) { m_gridHeightMax = pixels; }
    void setWithBlankItem(bool on) { m_d.WithBlankItem = on; }
    void setColorColumn(int colonne);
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

    // Where failures are reported (none: the log).
    void setMessages(Messages* messages) { m_messages = messages; }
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

signals:
    void RowColChange(int p_lngRow);
    void GridChange();
    void MouseRight(int p_lngCol, int p_lngRow);
    void ShowColorPicker(int p_lngColor, int p_lnX, int p_lngY, int p_lngWidth, int p_lngHeight,
                         bool p_blnVisible);
    void SizeMove();
    void SizeMoveStop();

protected:
    void Dessine() override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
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
    void clicEntete(int k, int button, int shift);
    void filtreEntete(int k);
    void filtreChange();
    void marqueFiltres();
    void poigneeAppui(int button);
    void poigneeBouge(int button, int y);
    void poigneeRelache();

    GrilleDonnees m_d;
    DatabasePtr m_db;
    Messages* m_messages = nullptr;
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
    int m_rowSel = 0;
    int m_largeurTotale = 0;
    int m_largeurVisible = 0;
    int m_hauteurDonnees = 0;
    int m_nbLignesPage = 0;
    int m_derniereColonne = 0;
    QFont m_font;

    QWidget* m_strip;
    std::vector<GxButton*> m_entetes;
    GxScrollBar* m_vs;
    GxScrollBar* m_hs;
    GxButton* m_cmdSize;
    GxButton* m_cmdTotal;
    GxFilterMenu* m_menu;
    QImage m_vue; // the rows in view, at the surface's pixel ratio
};
