// Row editing of the table a grid shows: the action buttons of the header
// row, the one-line cell editor, and the add, rename and delete statements.
#include "browser/gx_grid.h"

#include "browser/gx_filter_menu.h"
#include "common/messages.h"
#include "common/runtime_error.h"
#include "controls/gx_button.h"
#include "controls/gx_scroll_bar.h"
#include "database/reference_tables.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>

namespace {
// Side of each square action button, in pixels. largeurActions() counts the header room in units
// of this size.
constexpr int TailleAction = 20;

enum class Glyphe { Plus, Moins, Crayon, Croix, Coche };

// The small picture of an action button (they carry no caption).
QImage glyphe(Glyphe g) {
    // A transparent 14×14 image, so only the strokes show on the button face.
    QImage img(14, 14, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QColor c(40, 40, 40);
    // Red for the delete and cancel glyphs, green for add and confirm, dark grey for the pencil.
    if (g == Glyphe::Croix || g == Glyphe::Moins)
        c = QColor(170, 20, 20);
    if (g == Glyphe::Coche || g == Glyphe::Plus)
        c = QColor(20, 120, 20);
    p.setPen(QPen(c, 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    switch (g) {
    case Glyphe::Plus:
        p.drawLine(QPointF(7, 2), QPointF(7, 12));
        p.drawLine(QPointF(2, 7), QPointF(12, 7));
        break;
    case Glyphe::Moins:
        p.drawLine(QPointF(2, 7), QPointF(12, 7));
        break;
    case Glyphe::Crayon:
        p.drawLine(QPointF(3, 11), QPointF(11, 3));
        p.drawLine(QPointF(2, 12), QPointF(4, 12));
        break;
    case Glyphe::Croix:
        p.drawLine(QPointF(3, 3), QPointF(11, 11));
        p.drawLine(QPointF(11, 3), QPointF(3, 11));
        break;
    case Glyphe::Coche:
        p.drawLine(QPointF(2, 7), QPointF(6, 11));
        p.drawLine(QPointF(6, 11), QPointF(12, 3));
        break;
    }
    return img;
}

// Shows "Error " + number + " (" + description + the routine's words (no
// line) as a critical message, or in the log when the grid has no messages.
void signaleErreur(Messages* messages, const RuntimeError& e, const char* mots) {
    const QString texte = QStringLiteral("Error ") + QString::number(e.number) +
                          QStringLiteral(" (") + e.description + QString::fromUtf8(mots);
    messages->critical(texte);
}
} // namespace

void GxGrid::creeActions() {
    // The buttons show a glyph only: their tooltips name them.
    auto cree = [this](Glyphe g, const QString& nom) {
        // Buttons are created hidden. placeActions decides which ones appear and where.
        auto* b = new GxButton(this);
        b->setGeometry(0, 0, TailleAction, TailleAction);
        b->setPicture(glyphe(g));
        b->setToolTip(nom);
        b->hide();
        return b;
    };
    m_cmdAjouter = cree(Glyphe::Plus, QStringLiteral("Ajouter"));
    m_cmdSuppression = cree(Glyphe::Moins, QStringLiteral("Supprimer"));
    m_cmdModification = cree(Glyphe::Crayon, QStringLiteral("Modifier"));
    m_cmdAnnulerModif = cree(Glyphe::Croix, QStringLiteral("Annuler"));
    m_cmdModifOK = cree(Glyphe::Coche, QStringLiteral("Valider"));
    connect(m_cmdAjouter, &GxButton::Click, this, &GxGrid::Ajouter);
    connect(m_cmdSuppression, &GxButton::Click, this, &GxGrid::Supprimer);
    connect(m_cmdModification, &GxButton::Click, this, &GxGrid::Modifier);
    connect(m_cmdAnnulerModif, &GxButton::Click, this, &GxGrid::AnnulerModif);
    // GestionDonnees returns a bool that a Click slot cannot take, hence the lambda that drops it.
    connect(m_cmdModifOK, &GxButton::Click, this, [this] { GestionDonnees(); });

    m_txtCell = new QLineEdit(this);
    m_txtCell->setFrame(false);
    m_txtCell->setAutoFillBackground(true);
    QPalette pal = m_txtCell->palette();
    // The light-yellow background is set both in the palette and in the style sheet.
    pal.setColor(QPalette::Base, QColor(255, 255, 192));
    pal.setColor(QPalette::Window, QColor(255, 255, 192));
    pal.setColor(QPalette::Text, Qt::black);
    m_txtCell->setPalette(pal);
    m_txtCell->setStyleSheet(QStringLiteral("QLineEdit { background: rgb(255,255,192); "
                                            "color: black; border: none; }"));
    m_txtCell->hide();
    // Sends the editor's key presses through eventFilter below, where Escape and Enter are
    // handled.
    m_txtCell->installEventFilter(this);
}

void GxGrid::setAjSupMod(bool on) {
    m_ajSupMod = on;
    RefreshGrid();
}

void GxGrid::setModSup(bool on) {
    m_modSup = on;
    RefreshGrid();
}

int GxGrid::largeurActions() const {
    // Checked in order: while editing, only cancel and confirm (2 buttons); then add, delete and
    // modify (3); then delete and modify (2).
    if (m_modeEdition)
        return 2 * TailleAction;
    if (m_ajSupMod)
        return 3 * TailleAction;
    if (m_modSup)
        return 2 * TailleAction;
    return 0;
}

void GxGrid::placeActions(int gauche, int room) {
    // The buttons sit at the right end of the given room and move with the horizontal scroll.
    const int x0 = gauche + room - DecalageHorizontal();
    // Bottom-aligned in the header. A header shorter than 20 pixels puts them at y 0.
    const int y = std::max(0, m_headerHeight - TailleAction);
    // Every button is hidden first, so that only the current mode's buttons are shown afterwards.
    for (GxButton* b :
         {m_cmdAjouter, m_cmdSuppression, m_cmdModification, m_cmdAnnulerModif, m_cmdModifOK})
        b->hide();
    auto montre = [&](GxButton* b, int x) {
        b->move(x, y);
        b->setButtonTheme(m_buttonStyle);
        b->show();
        b->raise();
    };
    int x = x0;
    if (m_modeEdition) {
        montre(m_cmdAnnulerModif, x);
        montre(m_cmdModifOK, x + TailleAction);
    } else if (m_ajSupMod || m_modSup) {
        // The add button shows only in add/delete/modify mode without the delete/modify-only mode.
        if (m_ajSupMod && !m_modSup) {
            montre(m_cmdAjouter, x);
            x += TailleAction;
        }
        montre(m_cmdSuppression, x);
        montre(m_cmdModification, x + TailleAction);
    }
    const int w = largeurActions();
    // With the horizontal bar active, the buttons take their width from the visible area.
    // Otherwise the total width grows by it, e.g. +60 for three buttons.
    if (m_hs->Enabled())
        m_largeurVisible = std::max(0, m_largeurVisible - w);
    else
        m_largeurTotale += w;
}

void GxGrid::avertit(const QString& texte) {
    m_messages->warning(texte);
}

void GxGrid::ouvreEditeur(int y, const QString& texte) {
    // Column 1 when there are at least two columns, else column 0. Modifier reads its starting
    // text from the same column.
    const int colonne = NombreColonne() > 1 ? 1 : 0;
    int x = 0, w = 100, max = 0;
    if (NombreColonne() > 0) {
        const clsColumns& c = m_d.Columns(colonne);
        x = std::max(0, c.Left - DecalageHorizontal());
        w = c.Width;
        max = c.MaxSize;
    }
    // A MaxSize of 0 or less leaves 32767 characters.
    m_txtCell->setMaxLength(max > 0 ? max : 32767);
    m_txtCell->setText(texte);
    // Two pixels shorter than a row and placed one pixel down, so it fits inside the row's lines.
    m_txtCell->setGeometry(x, y, w, std::max(1, m_h - 2));
    m_txtCell->show();
    m_txtCell->raise();
    m_txtCell->setFocus();
    // Redraws the header so that it shows cancel and confirm instead of the normal buttons.
    DrawHeader();
    ajusteDerniereColonne();
    Redessine();
}

void GxGrid::Ajouter() {
    m_menu->hide();
    m_modeEdition = true;
    m_modeAjout = true;
    m_modeModif = false;
    // An add opens an empty editor on the first row's place, just under the header.
    ouvreEditeur(m_headerHeight + 1, QString());
}

void GxGrid::Modifier() {
    if (m_rowSel < 1 || m_rowSel > NombreLigne()) {
        avertit(QStringLiteral("Pour modifier, il faut selectionner une ligne"));
        return;
    }
    // With an external call set, no editor opens. A RuntimeError from that call is reported with
    // ")" as its closing words.
    if (m_appelExterne) {
        try {
            m_appelExterne();
        } catch (const RuntimeError& e) {
            signaleErreur(m_messages, e, ")");
        }
        return;
    }
    m_modeEdition = true;
    m_modeModif = true;
    m_modeAjout = false;
    // The selected row's top in view. With header 20, rows 20, row 3 and a scroll of 10: 20 + 40 −
    // 10 + 1 = 51.
    const int y = m_headerHeight + (m_rowSel - 1) * m_h - DecalageVertical() + 1;
    ouvreEditeur(y, m_d.Texte(m_rowSel, NombreColonne() > 1 ? 1 : 0));
}

void GxGrid::AnnulerModif() {
    m_modeEdition = false;
    m_modeAjout = false;
    m_modeModif = false;
    m_txtCell->hide();
    DrawHeader();
    ajusteDerniereColonne();
    Redessine();
}

bool GxGrid::GestionDonnees() {
    const QString t = m_txtCell->text();
    // Empty text and '|' are refused before any database access, and the focus returns to the
    // editor.
    if (t.isEmpty()) {
        avertit(QStringLiteral("Il faut saisir une donnée"));
        m_txtCell->setFocus();
        return false;
    }
    if (t.contains(QLatin1Char('|'))) {
        avertit(QStringLiteral("Le caractère | est interdit en saisi"));
        m_txtCell->setFocus();
        return false;
    }
    try {
        // A missing database, table or name field raises error 91, which the catch below reports
        // like a database failure.
        if (!m_db || !m_table || !m_table->nomChamp)
            throw RuntimeError(91, QStringLiteral("Variable objet ou variable de bloc With non "
                                                  "définie"));
        const TableReference& table = *m_table;
        if (m_modeAjout) {
            std::optional<int64_t> lien;
            // A table with a second key needs a link value: the key read from the Key column of
            // the linked grid's selected row.
            if (table.nomKey2) {
                // No place chosen: no link value, nothing is written.
                if (!m_gridLien || m_gridLien->RowSel() < 1 ||
                    m_gridLien->RowSel() > m_gridLien->NombreLigne())
                    throw RuntimeError::typeIncompatible();
                lien = CleEnregistrement(
                    m_gridLien->donnees().Texte(m_gridLien->RowSel(), m_gridLien->Key()));
            }
            // The duplicate check uses the link value, so the same name may exist under another
            // linked record.
            if (ReferenceExiste(*m_db, table, t, lien)) {
                avertit(QStringLiteral("Cet enregistrement existe déjà"));
                m_txtCell->setFocus();
                return false;
            }
            AjouteReference(*m_db, table, t, lien);
            // Closes the editor, reloads the list, then selects the new row by its text in the
            // m_valChamp column.
            AnnulerModif();
            GetData();
            SelectRowItem(t, m_valChamp);
            return true;
        }
        if (m_modeModif) {
            // The row is kept before the reload and restored if the reloaded list still has that
            // many rows.
            const int ligne = m_rowSel;
            if (ligne < 1 || ligne > NombreLigne())
                throw RuntimeError::indiceHorsPlage();
            // The record is found by the key text in the m_key column, not by the shown name.
            const int64_t cle = CleEnregistrement(m_d.Texte(ligne, m_key));
            RenommeReference(*m_db, table, cle, t);
            AnnulerModif();
            GetData();
            if (ligne <= NombreLigne())
                m_rowSel = ligne;
            Redessine();
            return true;
        }
        // Neither add nor modify mode is set, so nothing is written.
        return false;
    } catch (const RuntimeError& e) {
        signaleErreur(m_messages, e, ") dans la fonction GestionDonnees");
        return false;
    }
}

void GxGrid::Supprimer() {
    if (m_rowSel < 1 || m_rowSel > NombreLigne()) {
        avertit(QStringLiteral("Pour supprimer, il faut selectionner une ligne"));
        return;
    }
    try {
        if (!m_db || !m_table)
            throw RuntimeError(91, QStringLiteral("Variable objet ou variable de bloc With non "
                                                  "définie"));
        // The blank row has no key: refused before any statement.
        const int64_t cle = CleEnregistrement(m_d.Texte(m_rowSel, m_key));
        // A record used elsewhere or having child records is refused before the user is even asked
        // to confirm.
        if (ReferenceUtilisee(*m_db, *m_table, cle) || ReferenceAEnfants(*m_db, *m_table, cle)) {
            avertit(QStringLiteral("Cet enregistrement ne peut être supprimé car il est présent "
                                   "dans une autre table"));
            return;
        }
        if (!m_messages->ask(Messages::Icon::Warning,
                                            QStringLiteral("Etes-vous sûr de vouloir supprimer cet "
                                                           "enregistrement ?")))
            return;
        // The key text is read before the reload, so the signal can still carry it once the row is
        // gone.
        const QString texteCle = m_d.Texte(m_rowSel, m_key);
        SupprimeReference(*m_db, *m_table, cle);
        // The deleted row no longer exists, so the selection is cleared before the list reloads.
        m_rowSel = 0;
        GetData();
        Redessine();
        // Emitted last, after the list has been reloaded and redrawn.
        emit LigneSupprimee(texteCle);
    } catch (const RuntimeError& e) {
        signaleErreur(m_messages, e, ")");
    }
}

bool GxGrid::eventFilter(QObject* watched, QEvent* event) {
    // Escape cancels and Enter confirms. Both are consumed so that the editor does not handle them
    // too, and every other key reaches it as usual.
    if (watched == m_txtCell && event->type() == QEvent::KeyPress) {
        const int k = static_cast<QKeyEvent*>(event)->key();
        if (k == Qt::Key_Escape) {
            AnnulerModif();
            return true;
        }
        if (k == Qt::Key_Return || k == Qt::Key_Enter) {
            GestionDonnees();
            return true;
        }
    }
    return GxSurface::eventFilter(watched, event);
}
