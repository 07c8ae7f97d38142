/*
 * Draws and drives a data grid whose columns and rows are read through m_d. GetData loads through
 * m_d.Charge and reports failures through rapporte. It then lays out the scroll bars, the bottom
 * controls and the header buttons, in that order, and emits GridChange. Painting composes the rows
 * in view into an off-screen image shifted by DecalageHorizontal and DecalageVertical, with an
 * optional totals band; LigneSous and ColonneSous map the pointer back using the same offsets.
 * Header buttons sit on a strip that moves with the horizontal bar: a press sorts, and the filter
 * arrow toggles the GxFilterMenu, whose Filtered signal rebuilds the filter and reloads.
 */
#include "browser/gx_grid.h"

#include "browser/couleurs_grille.h"
#include "browser/gx_filter_menu.h"
#include "common/messages.h"
#include "common/runtime_error.h"
#include "controls/accessible_controles.h"
#include "controls/graphics.h"
#include "controls/gx_button.h"
#include "controls/gx_scroll_bar.h"
#include "database/recordset.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>

#include <algorithm>
#include <cmath>

namespace {
using namespace CouleursGrille;
constexpr QRgb ChoixHaut = RGB(206, 229, 255);
constexpr QRgb ChoixBas = RGB(231, 242, 255);
constexpr QRgb ChoixTexte = RGB(132, 132, 132);
// Height in pixels of the bottom resize handle.
constexpr int HauteurPoignee = 9;
constexpr int LargeurBarre = 20;

// The grid's height for a wanted one: the nearest height in whole rows (a
// multiple of the row height plus the handle and one pixel), within bounds.
// Snapping rather than waiting for an exact pixel keeps every movement,
// however fast the pointer goes.
int HauteurEnLignes(int voulue, int ligne, int minimum, int maximum) {
    // The base is the handle plus one pixel. With a row of 20 and a wanted height of 75,
    // (75-10)/20 rounds to 3, giving 70, which is then clamped to the bounds. A maximum below the
    // minimum is lifted to it, so the clamp's bounds stay ordered.
    const int base = HauteurPoignee + 1;
    const int lignes = int(std::lround(double(voulue - base) / ligne));
    return std::clamp(base + lignes * ligne, minimum, std::max(minimum, maximum));
}
} // namespace

GxGrid::GxGrid(QWidget* parent) : GxSurface(parent) {
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    m_font = PoliceControles(this);
    m_strip = new QWidget(this);
    m_strip->setGeometry(0, 0, 125, m_headerHeight + 1);
    // Header 0 always exists: place reads its height, setHeaderHeight resizes it, and RazColumn
    // keeps it.
    m_entetes.push_back(new GxButton(m_strip));
    m_entetes[0]->setGeometry(0, 0, 125, 20);
    m_entetes[0]->setGxArrowPosition(1);
    m_entetes[0]->setFocusPolicy(Qt::NoFocus);
    connect(m_entetes[0], &GxButton::MouseUp, this,
            [this](int b, int s, int, int) { clicEntete(0, b, s); });
    connect(m_entetes[0], &GxButton::FiltreMouseUp, this, [this] { filtreEntete(0); });

    m_vs = new GxScrollBar(this);
    m_vs->setTypeScrollBar(0);
    // The step is one row height, so the bar's value is read as a pixel offset by
    // DecalageVertical.
    m_vs->setPas(m_h);
    m_vs->setHeaderFixe(true);
    m_vs->setGeometry(0, 0, LargeurBarre, 100);
    m_vs->hide();
    connect(m_vs, &GxScrollBar::Change, this, [this] {
        // Any vertical scroll closes the colour picker, whose position was computed from the
        // previous offset.
        emit ShowColorPicker(0, 0, 0, 0, 0, false);
        Redessine();
    });
    m_hs = new GxScrollBar(this);
    m_hs->setTypeScrollBar(1);
    // One step per column: DecalageHorizontal turns the value k into the width of the first k
    // visible columns.
    m_hs->setPas(1);
    m_hs->setGeometry(0, 0, 100, LargeurBarre);
    m_hs->hide();
    connect(m_hs, &GxScrollBar::Change, this, [this] {
        // The strip moves opposite to the offset so the headers stay above their cells.
        m_strip->move(-DecalageHorizontal(), 0);
        Redessine();
    });

    m_cmdSize = new GxButton(this);
    m_cmdSize->setGeometry(0, 0, 100, HauteurPoignee);
    m_cmdSize->setCursor(Qt::SizeVerCursor);
    m_cmdSize->setFocusPolicy(Qt::NoFocus);
    m_cmdSize->setToolTip(QStringLiteral("Glisser pour redimensionner"));
    MarqueSeparateur(m_cmdSize, QStringLiteral("Hauteur de la liste"));
    m_cmdSize->hide();
    connect(m_cmdSize, &GxButton::MouseDown, this,
            [this](int b, int, int, int) { poigneeAppui(b); });
    connect(m_cmdSize, &GxButton::MouseMove, this,
            [this](int b, int, int, int y) { poigneeBouge(b, y); });
    connect(m_cmdSize, &GxButton::MouseUp, this, [this] { poigneeRelache(); });

    m_cmdTotal = new GxButton(QStringLiteral("Total"), this);
    m_cmdTotal->setGeometry(0, 0, 40, 20);
    m_cmdTotal->hide();
    connect(m_cmdTotal, &GxButton::Click, this, [this] {
        // Toggling the totals reloads the data through GetData.
        m_total = !m_total;
        GetData();
        Redessine();
    });

    m_menu = new GxFilterMenu(this);
    connect(m_menu, &GxFilterMenu::Filtered, this, &GxGrid::filtreChange);

    // Three 20-pixel rows plus the handle: the least height the handle can drag to.
    m_hauteurMin = 3 * 20 + HauteurPoignee;
    creeActions();
}

GxGrid::~GxGrid() = default;

// --- Reports ---

void GxGrid::rapporte(const RuntimeError& e, const char* mots, int ligne) {
    const QString texte = MessageErreurC(e, QString::fromUtf8(mots), ligne);
    m_messages->critical(texte);
}

// --- Columns and rows ---

void GxGrid::RazColumn() {
    m_d.RazColumn();
    // Every header except 0 is deleted. The menu drops its column pointer so it points into no
    // cleared column.
    for (size_t i = 1; i < m_entetes.size(); ++i)
        delete m_entetes[i];
    m_entetes.resize(1);
    m_enTetesCrees = false;
    m_menu->setClsColumn(nullptr);
    m_menu->hide();
}

void GxGrid::RazRow() {
    m_d.RazRow();
    m_rowSel = 0;
}

clsColumns& GxGrid::AddColumn(int index) {
    // The menu holds a pointer to a column, so it lets go of it before the columns change.
    m_menu->setClsColumn(nullptr);
    return m_d.AddColumn(index);
}

void GxGrid::AddItem(const QStringList& values) {
    m_d.AddItem(values);
}

GxButton* GxGrid::BoutonEntete(int i) const {
    // Returns nullptr for any index outside the buttons created so far.
    return i >= 0 && size_t(i) < m_entetes.size() ? m_entetes[size_t(i)] : nullptr;
}

// --- Layout ---

void GxGrid::DrawHeader() {
    // Each visible column gets a button starting where the previous visible one ends. The loop
    // sums visible widths into m_largeurTotale and records the last visible column for
    // ajusteDerniereColonne.
    m_largeurTotale = 0;
    m_derniereColonne = 0;
    if (!m_enTetesCrees)
        m_strip->move(0, 0);
    const int n = NombreColonne();
    int precedentVisible = -1;
    for (int i = 0; i < n; ++i) {
        clsColumns& col = m_d.Columns(i);
        if (size_t(i) >= m_entetes.size()) {
            auto* b = new GxButton(m_strip);
            b->setGxArrowPosition(1);
            b->setFocusPolicy(Qt::NoFocus); // the grid's keys work the header
            // Falls back to 8.25 points when the font reports no point size.
            b->setFontSize(m_font.pointSizeF() > 0 ? m_font.pointSizeF() : 8.25);
            connect(b, &GxButton::MouseUp, this,
                    [this, i](int bt, int s, int, int) { clicEntete(i, bt, s); });
            connect(b, &GxButton::FiltreMouseUp, this, [this, i] { filtreEntete(i); });
            m_entetes.push_back(b);
        }
        GxButton* b = m_entetes[size_t(i)];
        b->setButtonFilter(col.Filtered);
        int gauche = 0;
        if (i > 0) {
            GxButton* a = m_entetes[size_t(i - 1)];
            // A hidden previous column has width 0 and x equal to its own left, so the next column
            // starts at that same left.
            gauche = a->x() + (m_d.Columns(i - 1).Visible ? a->width() : 0);
        }
        col.Left = gauche;
        if (col.Visible) {
            b->raise();
            b->show();
            b->setCaption(col.Caption);
            b->setButtonTheme(m_buttonStyle);
            if (col.AutoSize) {
                int avant = 0;
                if (i > 0)
                    avant = m_entetes[size_t(i - 1)]->x() + m_d.Columns(i - 1).Width;
                // An AutoSize column takes the width left to the right of the previous column,
                // less the vertical bar when it is enabled.
                col.setWidth(std::max(0, width() - avant - (m_vs->Enabled() ? m_vs->width() : 0)));
            }
            int bx = gauche, bw = col.Width;
            // In form 2 the first visible button gets form 2 and each later one form 3. A later
            // button is widened and shifted left to overlap its neighbour: with a header 20 high
            // it grows by 22 and moves left by 22, or by 18 when the previous visible column is
            // index 1.
            if (m_buttonForm != 2) {
                b->setButtonForm(0);
            } else if (precedentVisible < 0) {
                b->setButtonForm(2);
            } else {
                b->setButtonForm(3);
                bw += m_headerHeight + 2;
                bx -= precedentVisible == 1 ? m_headerHeight - 2 : m_headerHeight + 2;
            }
            b->setGeometry(bx, 0, std::max(0, bw), m_headerHeight);
            precedentVisible = i;
            m_derniereColonne = i;
            m_largeurTotale += col.Width;
        } else {
            b->hide();
            b->setGeometry(gauche, 0, 0, m_headerHeight);
        }
        b->setGxArrowDirection(0);
    }
    // Buttons left over from an earlier, wider set of columns are hidden rather than deleted.
    for (size_t i = size_t(n); i < m_entetes.size(); ++i)
        m_entetes[i]->hide();
    // Sort arrows are shown only while an ordering query is set; every arrow was reset to 0 above.
    if (!m_d.RequeteOrder().isEmpty())
        for (const TriItem& t : m_d.tabTri())
            if (t.colonne < n)
                m_entetes[size_t(t.colonne)]->setGxArrowDirection(t.direction);
    m_enTetesCrees = true;
    m_strip->resize(std::max(1, m_largeurTotale), m_headerHeight + 1);
    marqueFiltres();
}

void GxGrid::ajusteDerniereColonne() {
    // With no columns, the action buttons take the whole width.
    if (NombreColonne() == 0) {
        placeActions(0, width() - largeurActions());
        return;
    }
    clsColumns& col = m_d.Columns(m_derniereColonne);
    const int gauche = m_derniereColonne == 0 ? 0 : col.Left;
    const int droite = m_vs->Enabled() ? m_vs->x() : width();
    // The room is the last column's share of the space. For example, with a width of 400, the bar
    // at x=380, the last column at 300 and actions 30 wide, the room is 50.
    const int room = droite - gauche - largeurActions();
    // The last column stretches only when there is no horizontal scrolling; otherwise it keeps its
    // width.
    if (!m_hs->Enabled()) {
        GxButton* b = m_entetes[size_t(m_derniereColonne)];
        if (m_buttonForm == 2) {
            b->setButtonForm(1);
            const int w = room + 2 + b->height();
            b->resize(w, b->height());
            m_largeurTotale += 4 + b->height();
            col.setWidth(w);
        } else {
            b->resize(std::max(0, room), b->height());
        }
        // The total width is corrected by the change in the last column's width, so the strip
        // matches.
        m_largeurTotale += room - col.Width;
        m_strip->resize(std::max(1, m_largeurTotale), m_headerHeight + 1);
    }
    placeActions(gauche, room);
}

void GxGrid::barres() {
    m_vs->setPas(m_h);
    m_vs->setBottomTotal(m_total);
    m_vs->setNbPas(NombreLigne());
    int somme = 0, pas = 0;
    // Counts one horizontal step for each visible column whose right edge passes the grid's width.
    // Widths 200, 200 and 200 in a 450 grid give cumulative edges 200, 400 and 600, so 1 step.
    for (int i = 0; i < NombreColonne(); ++i) {
        const clsColumns& c = m_d.Columns(i);
        if (!c.Visible)
            continue;
        somme += c.Width;
        if (somme > width())
            ++pas;
    }
    m_hs->setNbPas(pas);
    m_vs->setButtonStyle(m_buttonStyle);
    m_hs->setButtonStyle(m_buttonStyle);
    m_vs->setVisible(m_vs->Enabled());
    // The visible width excludes the vertical bar only while that bar is enabled.
    m_largeurVisible = m_vs->Enabled() ? width() - m_vs->width() : width();
    m_hs->setVisible(m_hs->Enabled());
    // The strip is realigned to the offset under the new step count.
    m_strip->move(-DecalageHorizontal(), 0);
}

void GxGrid::basDeGrille() {
    // The handle sits at the bottom and the horizontal bar above it; rows get what is left under
    // the header. For example, 300 high with a 20-pixel header and both 9-pixel handle and
    // 20-pixel bar leaves 251 for the rows.
    const int poignee = m_sizable ? HauteurPoignee : 0;
    const int hBarre = m_hs->Enabled() ? m_hs->height() : 0;
    if (m_sizable) {
        m_cmdSize->setGeometry(0, height() - HauteurPoignee, width(), HauteurPoignee);
        m_cmdSize->setButtonTheme(m_buttonStyle);
        m_cmdSize->show();
        m_cmdSize->raise();
    } else {
        m_cmdSize->hide();
    }
    m_hauteurDonnees = height() - poignee - m_headerHeight - hBarre;
    m_vs->setGeometry(width() - m_vs->width(), 0, m_vs->width(),
                      std::max(0, height() - poignee - hBarre));
    m_hs->setGeometry(0, height() - m_hs->height() - poignee,
                      std::max(0, width() - (m_vs->Enabled() ? m_vs->width() : 0)), m_hs->height());
    const int droite = m_vs->Enabled() ? m_vs->x() : width();
    // The Total button sits in the bottom-right corner of the vertical bar's span, left of the bar
    // when it is enabled.
    m_cmdTotal->move(droite - m_cmdTotal->width(),
                     m_vs->y() + m_vs->height() - m_cmdTotal->height());
    m_cmdTotal->setButtonTheme(m_buttonStyle);
    m_cmdTotal->setVisible(m_btnTotal);
    if (m_btnTotal)
        m_cmdTotal->raise();
}

void GxGrid::place() {
    // Rows per page come from the height below header 0, rounded to the nearest whole row. The
    // header height is refreshed from header 0, so setHeaderHeight takes effect here.
    m_vs->setGeometry(width() - m_vs->width(), 0, m_vs->width(), height());
    m_hs->setGeometry(0, height() - m_hs->height() - (m_sizable ? HauteurPoignee : 0),
                      std::max(0, width() - m_vs->width()), m_hs->height());
    const int entete = m_entetes[0]->height();
    m_nbLignesPage = int(std::nearbyint(double(height() - entete) / m_h));
    m_headerHeight = entete;
    m_largeurVisible = width();
    basDeGrille();
}

void GxGrid::resizeEvent(QResizeEvent* event) {
    // barres must run before basDeGrille, which reads the bars' Enabled state that barres just
    // settled. The selection is then brought back into view.
    GxSurface::resizeEvent(event);
    place();
    barres();
    basDeGrille();
    gardeSelectionEnVue();
    // The last column and the action buttons follow the new width; a grid
    // loaded before the window was laid out would keep them where they were.
    if (m_enTetesCrees) {
        DrawHeader();
        ajusteDerniereColonne();
    }
    Redessine();
}

void GxGrid::RefreshGrid() {
    // Same order as resizeEvent, followed by the header layout and the last-column fit.
    place();
    barres();
    basDeGrille();
    gardeSelectionEnVue();
    DrawHeader();
    ajusteDerniereColonne();
    Redessine();
}

// --- Properties ---

void GxGrid::setRequete(const QString& statement, const QString& liste) {
    m_d.setRequete(statement, liste);
    GetData();
    Redessine();
}

void GxGrid::setBtnTotal(bool on) {
    m_btnTotal = on;
    basDeGrille();
}

void GxGrid::setTotal(bool on) {
    m_total = on;
    m_vs->setBottomTotal(on);
    Redessine();
}

void GxGrid::setSizable(bool on) {
    m_sizable = on;
    basDeGrille();
}

void GxGrid::setTexteVide(const QString& texte) {
    // Setting the same text again does not repaint.
    if (texte == m_texteVide)
        return;
    m_texteVide = texte;
    Redessine();
}

void GxGrid::setColorColumn(int colonne) {
    // Column whose cell value colours each row's text; 0 or less turns this off (dessineLigne
    // checks for > 0).
    m_colorColumn = colonne;
}

void GxGrid::setScrollBarWidth(int pixels) {
    m_vs->resize(pixels, m_vs->height());
    RefreshGrid();
}

void GxGrid::setHeaderHeight(int pixels) {
    m_entetes[0]->resize(m_entetes[0]->width(), pixels);
    m_headerHeight = pixels;
    m_hauteurDonnees = height() - pixels;
    m_strip->resize(m_strip->width(), pixels + 1);
}

void GxGrid::setFontSize(double points) {
    m_font = PolicePoints(PoliceControles(this).family(), points, this);
    for (GxButton* b : m_entetes)
        b->setFontSize(points);
}

void GxGrid::setButtonStyle(int style) {
    m_buttonStyle = style;
    m_menu->setButtonStyle(style);
}

void GxGrid::setButtonForm(int form) {
    m_buttonForm = form;
}

void GxGrid::setHauteurLigne(int pixels) {
    // Kept at least 1, so the divisions by m_h in place, LigneSous, dessineLignes and montreLigne
    // never divide by zero.
    m_h = std::max(1, pixels);
    m_vs->setPas(m_h);
}

int GxGrid::DecalageVertical() const {
    return m_vs->Enabled() ? m_vs->Value() : 0;
}

int GxGrid::DecalageHorizontal() const {
    // Returns a pixel offset. At or past the last step the table's right end is aligned to the
    // view: widths 200, 200 and 200 seen through 450 with one step give 600-450 = 150 at k=1, and
    // 0 at k=0.
    if (!m_hs->Enabled() || !m_hs->isVisible())
        return 0;
    const int k = m_hs->Value();
    if (k >= m_hs->NbPas())
        return std::max(0, m_largeurTotale - m_largeurVisible);
    int p = 0, vues = 0;
    for (int i = 0; i < NombreColonne() && vues < k; ++i)
        if (m_d.Columns(i).Visible) {
            p += m_d.Columns(i).Width;
            ++vues;
        }
    return p;
}

// --- Loading ---

bool GxGrid::GetData() {
    // The selection is cleared and the menu closed before any load. A missing database is thrown
    // as error 91, so it is reported like any load failure.
    m_rowSel = 0;
    m_menu->hide();
    try {
        if (!m_db)
            throw RuntimeError(91, QStringLiteral("Variable objet ou variable de bloc With non "
                                                  "définie"));
        m_d.Charge(*m_db);
    } catch (const RuntimeError& e) {
        rapporte(e, ") dans la fonction GetData de la Contrôle utilisateur GxGrid (ligne ", 0);
        return false;
    }
    // Only a successful load relays the grid out and emits GridChange.
    m_vs->setBottomTotal(m_total);
    barres();
    basDeGrille();
    DrawHeader();
    ajusteDerniereColonne();
    emit GridChange();
    return true;
}

void GxGrid::RefreshCurrentRow() {
    try {
        // Needs a selected row within range, a database and a valid key field name; otherwise an
        // out-of-range error is reported.
        if (m_rowSel < 1 || m_rowSel > NombreLigne() || !m_db || !NomChampValide(m_nomKey))
            throw RuntimeError::indiceHorsPlage();
        const QString base = m_d.Requete();
        // The key condition is appended to the grid's query with AND when the upper-cased query
        // already contains " WHERE ", and with WHERE otherwise. The key value is bound as a
        // parameter.
        const QString sql =
            base +
            (base.toUpper().contains(QLatin1String(" WHERE ")) ? QLatin1String(" AND ")
                                                               : QLatin1String(" WHERE ")) +
            m_nomKey + QLatin1String("= ?");
        Recordset rs = m_db->query(sql, {ValeurCle(m_d.Texte(m_rowSel, m_valKey))});
        if (rs.eof())
            throw RuntimeError(3021, QStringLiteral("Aucun enregistrement en cours."));
        clsRows& r = m_d.Rows(m_rowSel);
        // Fields are copied by position onto the columns, skipping Differee ones and stopping at
        // whichever count is smaller.
        for (int i = 0; i < rs.fieldCount() && i < NombreColonne(); ++i)
            if (!m_d.Columns(i).Differee)
                r.setTexte(i, TexteChamp(rs, i));
    } catch (const RuntimeError& e) {
        rapporte(
            e, ") dans la fonction RefreshCurrentRow de la Contrôle utilisateur GxGrid (ligne ", 0);
    }
    // The grid repaints even when the refresh failed and was reported.
    Redessine();
}

QString GxGrid::TexteCellule(int ligne, int colonne) {
    try {
        // Without a database the stored text is returned. A failure in TexteDiffere is reported
        // and gives an empty string.
        if (!m_db)
            return m_d.Texte(ligne, colonne);
        return m_d.TexteDiffere(*m_db, ligne, colonne, m_valKey);
    } catch (const RuntimeError& e) {
        rapporte(e, ") dans la fonction GetData de la Contrôle utilisateur GxGrid (ligne ", 0);
        return {};
    }
}

// --- Painting ---

int GxGrid::hauteurLignesVues() const {
    // The totals band takes one row plus one pixel off the height for rows, never below 0.
    return std::max(0, m_total ? m_hauteurDonnees - m_h - 1 : m_hauteurDonnees);
}

void GxGrid::dessineLigne(QImage& vue, int ligne, int y, int p, bool choisie) {
    const clsRows& r = m_d.Rows(ligne);
    if (choisie)
        GradientRect(vue, 0, y + 1, m_largeurVisible, m_h - 1, ChoixHaut, ChoixBas, true);
    // Text colour priority: grey on the selected row, else the colour held in m_colorColumn's
    // cell, else black.
    QRgb couleur = RGB(0, 0, 0);
    if (choisie)
        couleur = ChoixTexte;
    else if (m_colorColumn > 0)
        couleur = CouleurDepuisLong(EntierCellule(r.Texte(m_colorColumn)).value_or(0));
    // The blank first row always gets text, never a colour swatch.
    const bool blanche = m_d.WithBlankItem && ligne == 1;
    int x = -p;
    for (int i = 0; i < NombreColonne(); ++i) {
        const clsColumns& c = m_d.Columns(i);
        if (!c.Visible)
            continue;
        // Columns wholly left or right of the view are skipped, but x still advances past them.
        if (x < m_largeurVisible && x + c.Width > 0) {
            if (!c.ColorPicker || blanche) {
                DrawLabel(vue, m_font, TexteAffiche(c.Format, r.Texte(i)), x + 1, y,
                          c.WidthReel - 1, m_h, c.Alignement, couleur);
            } else if (const int n = EntierCellule(r.Texte(i)).value_or(0); n != 0) {
                FillBox(vue, c.Left - p + 1, y + 1, c.Width - 2, m_h - 2, CouleurDepuisLong(n));
            }
        }
        x += c.Width;
    }
}

void GxGrid::dessineLignes(QImage& vue, int p, int v) {
    const int n = NombreLigne();
    const int hauteur = int(vue.height() / vue.devicePixelRatio());
    // The rows' own height, from the first row in view.
    const int contenu = std::min(hauteur, n * m_h - v);
    if (contenu > 0)
        GradientRect(vue, -p, 0, std::max(m_largeurTotale, m_largeurVisible + p), contenu,
                     FondGauche, FondDroite, false);
    if (n == 0)
        return;
    if (v == 0)
        DrawLine(vue, 0, 0, m_largeurVisible, 0, Trait);
    // v is negative in add mode: v=-20 with rows of 20 gives 0, lifted to 1. Row 1 then lands at
    // y=20, leaving the top slot for the editor.
    const int premiere = std::max(1, v / m_h + 1);
    const int derniere = std::min(n, (v + hauteur) / m_h + 1);
    for (int i = premiere; i <= derniere; ++i) {
        const int y = (i - 1) * m_h - v;
        dessineLigne(vue, i, y, p, i == m_rowSel);
        // A separator goes under every row but the last.
        if (i < n)
            DrawLine(vue, 0, y + m_h, m_largeurVisible, y + m_h, Trait);
    }
}

void GxGrid::dessineTotaux(QImage& s, int p) {
    // The band is one row high at the Total button's y. Its columns advance by WidthReel and their
    // labels are clipped at fin.
    const int y = m_cmdTotal->y();
    // The band stops at the "Total" button; a grid without the button (the
    // Bilan's table) has the band up to its scroll bar, with nothing blank
    // after it.
    const int fin = m_btnTotal ? m_cmdTotal->x() : m_cmdTotal->x() + m_cmdTotal->width();
    GradientRect(s, 0, y, fin, m_h, TotalHaut, TotalBas, true);
    int x = -p;
    for (int i = 0; i < NombreColonne(); ++i) {
        const clsColumns& c = m_d.Columns(i);
        if (!c.Visible)
            continue;
        if (x < fin && x + c.WidthReel > 0)
            DrawLabel(s, m_font, m_d.TexteTotalColonne(i), x + 1, y,
                      std::min(c.WidthReel - 1, fin - x - 1), m_h, c.Alignement,
                      RGB(255, 255, 255));
        x += c.WidthReel;
    }
}

void GxGrid::Dessine() {
    QImage& s = m_surface;
    s.fill(RGB(255, 255, 255));
    const double ratio = s.devicePixelRatio();
    const int p = DecalageHorizontal();
    // While a record is being added, the editor takes the first row slot.
    const int v = DecalageVertical() - (m_modeAjout ? m_h : 0);
    const int w = std::max(0, m_largeurVisible), h = hauteurLignesVues();
    if (w > 0 && h > 0) {
        const QSize taille(int(w * ratio), int(h * ratio));
        // The row image is rebuilt only when the view's size or pixel ratio changes; otherwise it
        // is refilled and reused.
        if (m_vue.size() != taille || m_vue.devicePixelRatio() != ratio) {
            m_vue = QImage(taille, QImage::Format_RGB32);
            m_vue.setDevicePixelRatio(ratio);
        }
        m_vue.fill(RGB(255, 255, 255));
        dessineLignes(m_vue, p, v);
        // The empty-grid text is shown only when there are no rows and a text is set.
        if (NombreLigne() == 0 && !m_texteVide.isEmpty())
            DrawLabel(m_vue, m_font, m_texteVide, 0, 0, w, h, TexteFlags::CentreComplet,
                      kGrisTexte);
        QPainter painter(&s);
        // The rows are drawn below the header strip.
        painter.drawImage(QPoint(0, m_headerHeight), m_vue);
    }
    if (m_total)
        dessineTotaux(s, p);
}

// --- Selection ---

int GxGrid::LigneSous(int y) const {
    // For example, a pointer 45 pixels below the header with v=0 and rows of 20 gives 45/20+1 = 3.
    // Positions above the data give 0, which callers reject.
    const int d = y + DecalageVertical() - m_headerHeight;
    return (d < 0 ? -1 : d / m_h) + 1;
}

int GxGrid::ColonneSous(int x) const {
    const int p = DecalageHorizontal();
    for (int i = 0; i < NombreColonne(); ++i) {
        const clsColumns& c = m_d.Columns(i);
        // Both comparisons are strict, so a pixel on a column's edge belongs to no column and
        // gives -1.
        if (c.Visible && c.Left < x + p && x + p < c.Left + c.Width)
            return i;
    }
    return -1;
}

void GxGrid::deplaceSelection(int ligne) {
    m_rowSel = ligne;
    Redessine();
}

void GxGrid::montreLigne(int ligne) {
    // Without an enabled vertical bar, nothing scrolls.
    if (!m_vs->Enabled())
        return;
    // The rows wholly in view: above the handle, the horizontal bar and the
    // totals band.
    const int pleines = std::max(1, hauteurLignesVues() / m_h);
    // Scrolls so the row is the last one fully in view: with 5 full rows, row 8 moves the bar to
    // step 3; rows within the first page scroll to the top.
    if (ligne > pleines)
        m_vs->MoveScrollBar(GxScrollBar::VersPas, ligne - pleines);
    else
        m_vs->MoveScrollBar(GxScrollBar::VersDebut);
}

void GxGrid::gardeSelectionEnVue() {
    // Sizing the scroll bar brings it back to the top: the selected row is
    // brought back into view, once the event that resized the grid is over
    // (moving the bar lets the event loop run).
    if (m_selectionAMontrer)
        return;
    m_selectionAMontrer = true;
    QTimer::singleShot(0, this, [this] {
        m_selectionAMontrer = false;
        if (m_rowSel >= 1 && m_rowSel <= NombreLigne())
            montreLigne(m_rowSel);
    });
}

void GxGrid::setRowSel(int ligne) {
    // Nothing clears the selection here, and no row beyond the last is taken.
    if (ligne <= 0 || ligne > NombreLigne())
        return;
    deplaceSelection(ligne);
    montreLigne(ligne);
    emit RowColChange(ligne);
}

void GxGrid::SelectRowItem(const QString& value, int colonne) {
    // A value that is not found keeps the previous selection, which is still shown and sent with
    // RowColChange.
    if (const int i = m_d.ChercheLigne(value, colonne); i > 0)
        m_rowSel = i;
    if (m_rowSel > 0)
        montreLigne(m_rowSel);
    deplaceSelection(m_rowSel);
    emit RowColChange(m_rowSel);
}

void GxGrid::mousePressEvent(QMouseEvent* event) {
    // Any press closes the filter menu and cancels a pending edit.
    m_menu->hide();
    if (m_modeEdition)
        AnnulerModif();
    const QPoint pos = event->position().toPoint();
    const int c = ColonneSous(pos.x()), r = LigneSous(pos.y());
    // Presses on the header, past the last row, or on the totals band leave the selection alone.
    if ((m_total && pos.y() > m_hauteurDonnees) || r > NombreLigne() || r < 1 ||
        pos.y() < m_headerHeight)
        return;
    const int avant = m_rowSel;
    deplaceSelection(r);
    if (event->button() == Qt::RightButton) {
        emit MouseRight(c, r);
        // A right press on the row already selected emits MouseRight but no RowColChange.
        if (avant == r)
            return;
    } else {
        emit ShowColorPicker(0, 0, 0, 0, 0, false);
        // The picker opens only for a colour column after the first, not on the blank first row.
        // It is placed at r*m_h minus the vertical offset, e.g. 40 for row 2 with rows of 20 and
        // no scrolling.
        if (c > 0 && m_d.Columns(c).ColorPicker && !(m_d.WithBlankItem && r == 1)) {
            const clsColumns& col = m_d.Columns(c);
            emit ShowColorPicker(EntierCellule(m_d.Texte(r, c)).value_or(0), col.Left,
                                 r * m_h - DecalageVertical(), col.Width, m_h, true);
        }
    }
    emit RowColChange(r);
}

void GxGrid::mouseMoveEvent(QMouseEvent*) {
    // The pointer passing over never takes the focus from the list itself.
    if (m_vs->Enabled() && m_vs->isVisible() && !hasFocus())
        m_vs->setFocus();
}

void GxGrid::wheelEvent(QWheelEvent* event) {
    if (m_vs->Enabled() && m_vs->isVisible())
        QCoreApplication::sendEvent(m_vs, event);
}

// --- Sorting ---

void GxGrid::clicEntete(int k, int, int shift) {
    m_menu->hide();
    // The selected row's key text is kept so the same record can be reselected after reordering.
    const QString garde = m_rowSel > 0 ? m_d.Texte(m_rowSel, m_valKey) : QString();
    m_d.ClicEntete(k, (shift & 2) != 0);
    // With a query the data is reloaded in the new order. Otherwise rows are sorted in memory,
    // with true passed when tabTri is empty or its first item's direction is 1.
    if (!m_d.Requete().isEmpty()) {
        GetData();
        Redessine();
    } else {
        const std::vector<TriItem>& tri = m_d.tabTri();
        m_d.TriMemoire(k, tri.empty() || tri.front().direction == 1);
        m_rowSel = 0;
        RefreshGrid();
    }
    if (!garde.isEmpty()) {
        SelectRowItem(garde, m_valKey);
    } else {
        // Nothing was selected: nothing is found, the event carries the
        // selection as the load left it.
        emit RowColChange(m_rowSel);
    }
}

// --- Filters ---

void GxGrid::filtreEntete(int k) {
    if (k < 0 || k >= NombreColonne())
        return;
    // A second press on a filter arrow closes the open menu instead of reopening it.
    if (m_menu->isHidden()) {
        const clsColumns& col = m_d.Columns(k);
        m_d.ChaineFiltre(k); // the values the pop-up lists
        m_menu->setClsColumn(&m_d.Columns(k));
        m_menu->setMessages(m_messages);
        GxButton* b = m_entetes[size_t(k)];
        // Date columns get a 130-pixel menu; others get at least 100 pixels, or the button's width
        // if wider.
        const int large = col.Format == FormatGrille::Date ? 130 : std::max(100, b->width());
        // The menu opens under the button, shifted by the strip's offset so it follows a scrolled
        // header.
        m_menu->setGeometry(b->x() - DecalageHorizontal(), b->y() + b->height(), large, 123);
        m_menu->Montre();
        m_menu->show();
        m_menu->raise();
    } else {
        m_menu->hide();
    }
}

void GxGrid::marqueFiltres() {
    // Bounded by both the columns and the buttons, for when headers have not been created yet.
    for (int i = 0; i < NombreColonne() && size_t(i) < m_entetes.size(); ++i)
        m_entetes[size_t(i)]->setFiltreOrange(m_d.ColonneFiltree(i));
}

void GxGrid::filtreChange() {
    // The filter is rebuilt from the columns' conditions, the header marks are refreshed, and the
    // data is reloaded.
    m_d.ReconstruitFiltre();
    marqueFiltres();
    GetData();
    Redessine();
}

void GxGrid::FiltreDonnee(int colonne, const QString& value) {
    m_d.FiltreDonnee(colonne, value);
    marqueFiltres();
    GetData();
    Redessine();
}

// --- Resize handle ---

void GxGrid::poigneeAppui(int button) {
    // Only button 1 starts a resize.
    if (button == 1)
        m_redimEnCours = true;
}

void GxGrid::poigneeBouge(int, int yPoignee) {
    if (!m_redimEnCours)
        return;
    // The handle keeps the pointer while the button is held (the press grabs
    // it), wherever the pointer goes.
    const int y =
        HauteurEnLignes(m_cmdSize->y() + yPoignee, m_h, m_hauteurMin, m_gridHeightMax);
    // Moves that snap to the current height do no work and emit nothing.
    if (y == height())
        return;
    resize(width(), y);
    // The handle follows the new bottom at once, so the next move is measured from there.
    m_cmdSize->move(0, height() - HauteurPoignee);
    barres();
    basDeGrille();
    gardeSelectionEnVue();
    Redessine();
    emit SizeMove();
}

void GxGrid::poigneeRelache() {
    if (!m_redimEnCours)
        return;
    m_redimEnCours = false;
    // SizeMoveStop is emitted only for a drag that actually started.
    emit SizeMoveStop();
}
