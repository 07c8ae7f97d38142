// The grid's keys: the selection moves with the arrows, the page keys, Home
// and End, and does what a click does; Enter modifies (or sorts on the
// header's current column), Delete deletes as the "−" button, the Menu key
// and Shift+F10 open the row's pop-up menu; Left/Right put the keys on the
// header and move its current column.
#include "browser/gx_filter_menu.h"
#include "browser/gx_grid.h"
#include "controls/gx_button.h"
#include "controls/gx_scroll_bar.h"

#include <QCursor>
#include <QFocusEvent>
#include <QKeyEvent>

#include <algorithm>

void GxGrid::keyPressEvent(QKeyEvent* event) {
    if (m_modeEdition) {
        GxSurface::keyPressEvent(event);
        return;
    }
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    const bool ctrl = mods & Qt::ControlModifier;
    const int page = std::max(1, hauteurLignesVues() / std::max(1, m_h));
    const int depart = m_rowSel >= 1 ? m_rowSel : 0;
    switch (event->key()) {
    case Qt::Key_Up:
        choisitAuClavier(depart - 1);
        break;
    case Qt::Key_Down:
        choisitAuClavier(depart + 1);
        break;
    case Qt::Key_PageUp:
        choisitAuClavier(depart - page);
        break;
    case Qt::Key_PageDown:
        choisitAuClavier(depart + page);
        break;
    case Qt::Key_Home:
        choisitAuClavier(1);
        break;
    case Qt::Key_End:
        choisitAuClavier(NombreLigne());
        break;
    case Qt::Key_Left:
    case Qt::Key_Right:
        deplaceColonne(event->key() == Qt::Key_Left ? -1 : 1);
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (m_enteteCourant && m_colCourante >= 0 && m_colCourante < NombreColonne())
            clicEntete(m_colCourante, 1, ctrl ? 2 : 0);
        else if (m_ajSupMod || m_modSup)
            Modifier();
        else
            GxSurface::keyPressEvent(event);
        break;
    case Qt::Key_Delete:
        if (m_ajSupMod || m_modSup)
            Supprimer();
        else
            GxSurface::keyPressEvent(event);
        break;
    case Qt::Key_Escape:
        if (m_enteteCourant) {
            m_enteteCourant = false;
            marqueEntete();
            Redessine();
        } else {
            GxSurface::keyPressEvent(event);
        }
        break;
    case Qt::Key_F10:
        if (!(mods & Qt::ShiftModifier)) {
            GxSurface::keyPressEvent(event);
            break;
        }
        [[fallthrough]];
    case Qt::Key_Menu: {
        if (m_rowSel < 1 || m_rowSel > NombreLigne())
            break;
        const int colonne = m_colCourante >= 0 ? m_colCourante : premiereColonneVisible();
        m_menuClavier = true;
        emit MouseRight(colonne, m_rowSel);
        m_menuClavier = false;
        break;
    }
    default:
        GxSurface::keyPressEvent(event);
    }
}

void GxGrid::choisitAuClavier(int ligne) {
    const int n = NombreLigne();
    if (n < 1)
        return;
    ligne = std::clamp(ligne, 1, n);
    if (m_enteteCourant) {
        m_enteteCourant = false;
        marqueEntete();
    }
    if (ligne == m_rowSel) {
        garderEnVue(ligne);
        Redessine();
        return;
    }
    m_menu->hide();
    emit ShowColorPicker(0, 0, 0, 0, 0, false);
    deplaceSelection(ligne);
    garderEnVue(ligne);
    emit RowColChange(ligne);
}

void GxGrid::garderEnVue(int ligne) {
    if (!m_vs->Enabled() || ligne < 1)
        return;
    // The offset at the end of the list is no whole number of rows: a row is
    // in view when the whole of it is.
    const int h = std::max(1, m_h);
    const int decalage = DecalageVertical();
    const int pleines = std::max(1, hauteurLignesVues() / h);
    if ((ligne - 1) * h < decalage)
        m_vs->MoveScrollBar(GxScrollBar::VersPas, ligne - 1);
    else if (ligne * h > decalage + hauteurLignesVues())
        m_vs->MoveScrollBar(GxScrollBar::VersPas, ligne - pleines);
}

int GxGrid::premiereColonneVisible() const {
    for (int i = 0; i < NombreColonne(); ++i)
        if (m_d.Columns(i).Visible)
            return i;
    return -1;
}

void GxGrid::deplaceColonne(int sens) {
    const int n = NombreColonne();
    if (n < 1)
        return;
    int c = m_colCourante;
    if (!m_enteteCourant && c >= 0 && c < n && m_d.Columns(c).Visible) {
        // The first Left/Right puts the keys on the header's current column.
    } else if (c < 0 || c >= n || !m_d.Columns(c).Visible) {
        c = premiereColonneVisible();
    } else {
        for (int i = c + sens; i >= 0 && i < n; i += sens)
            if (m_d.Columns(i).Visible) {
                c = i;
                break;
            }
    }
    if (c < 0)
        return;
    m_colCourante = c;
    m_enteteCourant = true;
    marqueEntete();
    Redessine();
}

void GxGrid::marqueEntete() {
    for (size_t i = 0; i < m_entetes.size(); ++i)
        m_entetes[i]->setMarqueClavier(hasFocus() && m_enteteCourant && int(i) == m_colCourante);
}

void GxGrid::focusInEvent(QFocusEvent* event) {
    GxSurface::focusInEvent(event);
    marqueEntete();
}

void GxGrid::focusOutEvent(QFocusEvent* event) {
    GxSurface::focusOutEvent(event);
    marqueEntete();
}

QRect GxGrid::RectLigne(int ligne) const {
    if (ligne < 1 || ligne > NombreLigne())
        return {};
    const int y = m_headerHeight + (ligne - 1) * m_h - DecalageVertical();
    const QRect lignes(0, m_headerHeight, std::max(0, m_largeurVisible), hauteurLignesVues());
    return QRect(0, y, lignes.width(), m_h).intersected(lignes);
}

QRect GxGrid::rectMarqueClavier() const {
    if (m_enteteCourant)
        return {}; // the header button carries the mark
    // On the row's own edges: the cells' texts start one pixel in, and a
    // frame drawn there would cover their first column.
    const QRect ligne = RectLigne(m_rowSel);
    if (!ligne.isEmpty())
        return ligne;
    return QRect(0, m_headerHeight, std::max(0, m_largeurVisible), hauteurLignesVues())
        .adjusted(2, 2, -2, -2);
}

QPoint GxGrid::PositionMenu() const {
    if (!m_menuClavier)
        return QCursor::pos();
    const QRect ligne = RectLigne(m_rowSel);
    const QPoint ici = ligne.isEmpty() ? QPoint(0, m_headerHeight) : ligne.bottomLeft();
    return mapToGlobal(ici + QPoint(8, 1));
}
