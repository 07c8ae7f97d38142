/*
 * Draws every owner-drawn control, in several looks and states, into one picture. DessineGalerie
 * makes a Galerie and passes a running y down through four section functions, each of which draws
 * its rows and returns the y where the next section starts. Each sample is made by nouveau as a
 * child of the shown host window. It is put in its state through setters or through mouse events
 * sent straight to it. Then pose paints it into the shared image and deletes it, so each control
 * lives only until it is drawn. The final picture is cut to the height actually used.
 */
#include "gallery.h"

#include "common/shared_tables.h"
#include "controls/graphics.h"
#include "controls/gx_attente.h"
#include "controls/gx_button.h"
#include "controls/gx_check_box.h"
#include "controls/gx_combo.h"
#include "controls/gx_frame.h"
#include "controls/gx_label.h"
#include "controls/gx_scroll_bar.h"
#include "controls/gx_status_bar.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>

namespace {
// Background of the picture, also given to the check boxes and the label so that their
// surroundings match it.
constexpr QRgb kFond = RGB(236, 233, 216);
constexpr int kLargeur = 1180;
// Full height of the picture and the host; DessineGalerie trims the unused bottom away.
constexpr int kHauteur = 1400;
// Size of the buttons with a picture, which hold a 16-pixel image above a caption.
constexpr int kLargeurImage = 110;
constexpr int kHauteurImage = 36;

// Builds a mouse event with both the local and the global position and delivers it with sendEvent,
// which runs the control's handler before returning, so the control is already in its hover or
// pressed state when it is rendered just after.
void envoie(QWidget* w, QEvent::Type type, QPoint pos, Qt::MouseButton b, Qt::MouseButtons bs) {
    QMouseEvent e(type, QPointF(pos), QPointF(w->mapToGlobal(pos)), b, bs, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}
void survole(QWidget* w, QPoint pos) {
    envoie(w, QEvent::MouseMove, pos, Qt::NoButton, Qt::NoButton);
}
// Moves the mouse over the point before pressing, so the control sees the same hover-then-press
// order as a real mouse.
void enfonce(QWidget* w, QPoint pos) {
    survole(w, pos);
    envoie(w, QEvent::MouseButtonPress, pos, Qt::LeftButton, Qt::LeftButton);
}
// The release carries no held buttons, since the left button is the one let go.
void clique(QWidget* w, QPoint pos) {
    enfonce(w, pos);
    envoie(w, QEvent::MouseButtonRelease, pos, Qt::LeftButton, Qt::NoButton);
}

// Draws the samples one by one: each control is made in a hidden-away host
// window, put in its state, then rendered (inside its window shape) onto the
// picture.
class Galerie {
public:
    // The host is resized to the whole gallery and shown, so the children made by nouveau are real
    // visible widgets that take mouse events and render as they would on screen.
    Galerie() : m_image(kLargeur, kHauteur, QImage::Format_RGB32) {
        m_image.fill(kFond);
        m_hote.resize(kLargeur, kHauteur);
        m_hote.show();
    }

    QWidget* hote() { return &m_hote; }
    QImage& image() { return m_image; }

    // The control is a child of the host, placed at (0, 0), and shown; the caller owns it until
    // pose, which deletes it.
    template <class T> T* nouveau(int w, int h) {
        auto* c = new T(&m_hote);
        c->setGeometry(0, 0, w, h);
        c->show();
        return c;
    }

    // Puts the control's top-left corner at (x, y). QWidget::render puts
    // there the top-left corner of what it draws, the control's shape: a shape
    // that does not reach the control's left or top edge (look 3's rounded
    // corners on a slanted form) would otherwise be drawn too far left or up.
    void pose(QWidget* w, int x, int y) {
        // With no mask the offset is zero. Example: a mask whose bounding box starts at (3, 0)
        // gives a corner of (3, 0), so a control posed at (120, y) is drawn from (123, y).
        const QPoint coin = w->mask().isEmpty() ? QPoint() : w->mask().boundingRect().topLeft();
        QPainter p(&m_image);
        w->render(&p, QPoint(x, y) + coin, QRegion(), QWidget::DrawChildren);
        p.end();
        // Deletes the control once it is drawn, so the pointer passed in must not be used after
        // this call.
        delete w;
    }

    // A combo at (x, y), with its open list (a pop-up window) under it.
    void poseCombo(GxCombo* c, int x, int y) {
        // The open list is drawn first, just below the closed height, and the combo then goes over
        // it, so the combo's own edge stays on top where the two meet.
        if (c->isOpen()) {
            QPainter p(&m_image);
            c->liste()->render(&p, QPoint(x, y + c->hauteurFermee()));
        }
        pose(c, x, y);
    }

    void titre(const QString& texte, int x, int y) {
        QFont f = PoliceControles();
        f.setBold(true);
        f.setPixelSize(13);
        QPainter p(&m_image);
        p.setFont(f);
        p.setPen(QColor(0, 60, 115));
        // The text is placed by its baseline, so adding 12 keeps a 13-pixel title just below y.
        p.drawText(QPoint(x, y + 12), texte);
    }

    void legende(const QString& texte, int x, int y) {
        // Each caption gets a 420 by 14 box from (x, y), left-aligned, in dark grey.
        DrawLabel(m_image, PoliceControles(), texte, x, y, 420, 14, TexteFlags::GaucheComplet,
                  RGB(60, 60, 60));
    }

private:
    QImage m_image;
    QWidget m_hote;
};

// Default size 90 by 23 for the state rows; the arrow, picture and tab buttons pass their own.
GxButton* bouton(Galerie& g, int look, int form, int w = 90, int h = 23) {
    auto* b = g.nouveau<GxButton>(w, h);
    b->setButtonTheme(look);
    b->setButtonForm(form);
    return b;
}

// Buttons with a picture: the caption goes in the box below the picture, so
// the buttons are tall enough for both, and wide enough for the slanted forms.
int lignesImages(Galerie& g, int y) {
    // A 16 by 16 red square with a block of horizontal lines from x 3 to 13 on rows 3 to 12, green
    // on rows 3 to 7 and blue on rows 8 to 12.
    QImage image(16, 16, QImage::Format_RGB32);
    image.fill(RGB(255, 0, 0));
    for (int i = 3; i < 13; ++i)
        DrawLine(image, 3, i, 13, i, i < 8 ? RGB(0, 128, 0) : RGB(0, 60, 115));
    for (int look = 1; look <= 3; ++look) {
        g.legende(QStringLiteral("image, look %1").arg(look), 10, y + 11);
        for (int form = 0; form <= 3; ++form) {
            GxButton* b = bouton(g, look, form, kLargeurImage, kHauteurImage);
            b->setPicture(image);
            b->setCaption(QStringLiteral("Image"));
            // Columns are 120 pixels apart, so forms 0 to 3 start at x 120, 240, 360 and 480.
            g.pose(b, 120 + form * (kLargeurImage + 10), y);
        }
        // Each look takes one 36-pixel row plus a 6-pixel gap, 42 in all.
        y += kHauteurImage + 6;
    }
    return y + 6;
}

int sectionBoutons(Galerie& g, int y) {
    g.titre(QStringLiteral("GxButton : looks 1-3, formes 0-3"), 10, y);
    y += 20;
    // States 0 to 3 use the plain caption and states 4 to 7 turn on the filter, so these eight
    // labels head eight 100-pixel columns from x 120.
    const QString etats[] = {QStringLiteral("normal"),         QStringLiteral("survol"),
                             QStringLiteral("enfoncé"),        QStringLiteral("désactivé"),
                             QStringLiteral("filtre"),         QStringLiteral("filtre survol"),
                             QStringLiteral("filtre enfoncé"), QStringLiteral("filtre orange")};
    for (int i = 0; i < 8; ++i)
        g.legende(etats[i], 120 + i * 100, y);
    g.legende(QStringLiteral("flèches"), 920, y);
    y += 16;
    for (int look = 1; look <= 3; ++look) {
        for (int form = 0; form <= 3; ++form) {
            g.legende(QStringLiteral("look %1, forme %2").arg(look).arg(form), 10, y + 5);
            for (int etat = 0; etat < 8; ++etat) {
                GxButton* b = bouton(g, look, form);
                b->setCaption(etat < 4 ? QStringLiteral("Ouvrir") : QStringLiteral("Lieu"));
                if (etat >= 4)
                    b->setButtonFilter(true);
                if (etat == 7)
                    b->setFiltreOrange(true);
                // corps is a point in the button's body; zone is the centre of the filter zone.
                // States 5 and 6 hover or press there instead of on the body.
                const QPoint corps(40, 12), zone = b->filterZone().center();
                if (etat == 1)
                    survole(b, corps);
                else if (etat == 2)
                    enfonce(b, corps);
                else if (etat == 3)
                    b->setEnabled(false);
                else if (etat == 5)
                    survole(b, zone);
                else if (etat == 6)
                    enfonce(b, zone);
                // State 4 (filter, no mouse) and state 7 (orange filter) only rely on the setters
                // above; all states land in the column 120 + state × 100.
                g.pose(b, 120 + etat * 100, y);
            }
            // Four arrow directions, each a 23 by 23 button at 27-pixel steps from x 920, on the
            // same row as the states.
            for (int d = 1; d <= 4; ++d) {
                GxButton* f = bouton(g, look, form == 0 ? 0 : 0, 23, 23);
                f->setGxArrowDirection(d);
                g.pose(f, 920 + (d - 1) * 27, y);
            }
            // Row step for each look and form pair; looks are split by 6 more pixels.
            y += 30;
        }
        y += 6;
    }
    y = lignesImages(g, y);
    g.legende(QStringLiteral("look 3, moins de 30 × 15 : normal, survol, enfoncé"), 10, y + 5);
    for (int etat = 0; etat < 3; ++etat) {
        GxButton* b = bouton(g, 3, 0, 25, 25);
        b->setGxArrowDirection(2);
        if (etat == 1)
            survole(b, {12, 12});
        else if (etat == 2)
            enfonce(b, {12, 12});
        g.pose(b, 320 + etat * 35, y);
    }
    g.legende(QStringLiteral("onglets imbriqués (forme Triangle)"), 450, y + 5);
    // Tab widths, forms and captions go in order, leftmost tab first.
    const int largeurs[] = {88, 114, 114, 88};
    const int formes[] = {2, 3, 3, 1};
    const char* noms[] = {"Ouvrir", "Enregistrer", "Importer", "Options"};
    int x = 660;
    for (int i = 0; i < 4; ++i) {
        GxButton* b = bouton(g, 1, formes[i], largeurs[i], 25);
        b->setCaption(QString::fromUtf8(noms[i]));
        g.pose(b, x, y);
        // Each tab starts 27 pixels before the previous one ends, so tabs overlap. Worked: x goes
        // 660, 721, 808, 895, and each later tab is drawn over the overlap with the one before it.
        x += largeurs[i] - 25 - 2;
    }
    // Leaves room for the 25-pixel tabs and the small buttons, plus a gap.
    return y + 40;
}

int sectionCombos(Galerie& g, int y) {
    g.titre(QStringLiteral("GxCombo : fermé et ouvert, liste et nuancier"), 10, y);
    y += 20;
    const std::array<CouleurRGB, 10>& couleurs = TabCouleurTrajet;
    // Tallest combo drawn so far. It is never reset between looks, so each look's row step is the
    // largest height met in that look or any earlier one.
    int hauteur = 0;
    for (int look = 1; look <= 3; ++look) {
        g.legende(QStringLiteral("look %1").arg(look), 10, y + 4);
        // Builds a list combo with three entries and Velo chosen, optionally hovered, optionally
        // opened by a click on its arrow with a row of the open list then hovered.
        auto liste = [&](bool ouvrir, bool survol) {
            auto* c = g.nouveau<GxCombo>(150, 21);
            c->setButtonStyle(look);
            c->StringToCbo(QStringLiteral("Base;Velo;Course à pied;"));
            c->setText(QStringLiteral("Velo"));
            if (survol)
                survole(c, {40, 10});
            if (ouvrir) {
                clique(c->fleche(), {5, 5});
                // Hovers one row height plus 6 pixels down the open list, so a row other than the
                // top one shows the hover look.
                survole(c->liste(), {40, c->hauteurLigne() + 6});
            }
            // An open combo counts with its list, since poseCombo draws the list under it.
            hauteur = std::max(hauteur, ouvrir ? c->hauteurOuverte() : c->height());
            return c;
        };
        g.poseCombo(liste(false, false), 120, y);
        g.poseCombo(liste(false, true), 280, y);
        g.poseCombo(liste(true, false), 440, y);
        // Same as liste but in colour mode: ten colours with the fourth (index 3) chosen, and when
        // open the hover falls two row heights plus 4 pixels down the swatches.
        auto nuancier = [&](bool ouvrir) {
            auto* c = g.nouveau<GxCombo>(150, 21);
            c->setButtonStyle(look);
            c->setColCombo(true);
            c->SetTabCouleur(couleurs);
            c->setColSel(3);
            if (ouvrir) {
                clique(c->fleche(), {5, 5});
                survole(c->liste(), {75, 2 * c->hauteurLigne() + 4});
            }
            hauteur = std::max(hauteur, ouvrir ? c->hauteurOuverte() : c->height());
            return c;
        };
        g.poseCombo(nuancier(false), 600, y);
        g.poseCombo(nuancier(true), 760, y);
        // Next look starts 10 pixels below the tallest combo, open lists included.
        y += hauteur + 10;
    }
    return y + 4;
}

int sectionBarres(Galerie& g, int y) {
    g.titre(QStringLiteral("GxScrollBar : verticale et horizontale"), 10, y);
    y += 20;
    for (int look = 1; look <= 3; ++look) {
        // Three columns 290 apart, at x 120, 410 and 700.
        const int x = 120 + (look - 1) * 290;
        g.legende(QStringLiteral("look %1").arg(look), x, y);
        auto* v = g.nouveau<GxScrollBar>(20, 150);
        v->setButtonStyle(look);
        // 40 steps of 15 pixels in a 150-pixel bar, moved to step 12: the content is larger than
        // the bar.
        v->setPas(15);
        v->setNbPas(40);
        v->MoveScrollBar(GxScrollBar::VersPas, 12);
        g.pose(v, x, y + 16);
        auto* d = g.nouveau<GxScrollBar>(20, 150);
        d->setButtonStyle(look);
        d->setPas(15);
        // Only 3 steps of 15 pixels: the content fits in the 150-pixel bar, which the legend names
        // as disabled.
        d->setNbPas(3);
        g.pose(d, x + 30, y + 16);
        auto* h = g.nouveau<GxScrollBar>(200, 20);
        // Type 1 gives the horizontal bars; h sits at step 1 of 4, h2 at the end of 40.
        h->setTypeScrollBar(1);
        h->setButtonStyle(look);
        h->setPas(1);
        h->setNbPas(4);
        h->MoveScrollBar(GxScrollBar::VersPas, 1);
        g.pose(h, x + 60, y + 16);
        auto* h2 = g.nouveau<GxScrollBar>(200, 20);
        h2->setTypeScrollBar(1);
        h2->setButtonStyle(look);
        h2->setPas(1);
        h2->setNbPas(40);
        h2->MoveScrollBar(GxScrollBar::VersFin);
        g.pose(h2, x + 60, y + 46);
    }
    g.legende(QStringLiteral("à gauche : contenu plus grand ; au milieu : contenu qui tient "
                             "(désactivée)"),
              120, y + 172);
    // The 150-pixel vertical bars start at y + 16, and the legend below them sits at y + 172, so
    // 196 clears both.
    return y + 196;
}

int sectionAttente(Galerie& g, int y) {
    g.titre(QStringLiteral("GxAttente à 40 % et petits contrôles"), 10, y);
    y += 20;
    auto* a = g.nouveau<GxAttente>(448, 150);
    a->setButtonStyle(1);
    a->setTexteAttente(QStringLiteral("Réception des informations de performance"));
    // The bar is set to 0 before the maximum is set, then moved to 4000 of 10000, which is the 40
    // % in the title.
    a->MAJProgressBar(0);
    a->setMax(10000);
    a->setTexteInfos(QStringLiteral("4000 octets reçus"));
    a->MAJProgressBar(4000);
    g.pose(a, 10, y);

    int x = 480;
    int yy = y;
    // Two styles by two alignments by two values: each style row holds four boxes at 110-pixel
    // steps (x 480, 590, 700, 810), and the rows are 22 apart.
    for (int style = 0; style <= 1; ++style) {
        for (int alignement = 0; alignement <= 1; ++alignement) {
            for (bool coche : {false, true}) {
                // Made 10 by 10 and given its text afterwards.
                auto* c = g.nouveau<GxCheckBox>(10, 10);
                c->setCaption(QStringLiteral("WayPoints"));
                c->setChkAlignement(alignement);
                c->setButtonStyle(style);
                c->setValue(coche);
                c->Caption();
                c->setBackColor(kFond);
                g.pose(c, x, yy);
                x += 110;
            }
        }
        x = 480;
        yy += 22;
    }
    g.legende(QStringLiteral("GxCheckBox : styles 0 et 1"), 920, y + 4);
    auto* l = g.nouveau<GxLabel>(10, 10);
    l->setCaption(QStringLiteral("GxLabel : Base de données"));
    l->setBackColor(kFond);
    g.pose(l, 480, yy + 6);

    auto* f = g.nouveau<GxFrame>(300, 90);
    f->setCaption(QStringLiteral("Commentaire"));
    f->setBackColor(RGB(255, 255, 255));
    f->setFillColor(RGB(0, 60, 115));
    f->setForeColor(RGB(0, 60, 115));
    f->setIsTexte(true);
    // Six lines joined by CRLF, more than the 90-pixel frame shows.
    f->setText(QStringLiteral("Sortie du dimanche matin\r\nVent de face au retour\r\n"
                              "Crevaison au km 42\r\nRetour par la vallée\r\n"
                              "Pause au col\r\nDernière ligne"));
    g.pose(f, 480, yy + 30);
    auto* f2 = g.nouveau<GxFrame>(250, 90);
    f2->setCaption(QStringLiteral("Détails"));
    f2->setBackColor(RGB(255, 255, 255));
    f2->setFillColor(RGB(0, 60, 115));
    f2->setForeColor(RGB(0, 60, 115));
    f2->setIsTexte(true);
    f2->setText(QStringLiteral("Distance : 42,2 km\r\nDurée : 01:12:33 4'"));
    g.pose(f2, 800, yy + 30);
    // The status bar goes below the frames, whose last line is their outline.
    y = std::max(y + 160, yy + 30 + 90 + 8);

    auto* s = g.nouveau<GxStatusBar>(700, 21);
    // First panel 100 wide and the four others 110, 540 pixels of the 700-pixel bar.
    for (int i = 1; i <= 5; ++i)
        s->AddPanel(i == 1 ? 100 : 110, i);
    s->setPanelText(1, QStringLiteral("128 lignes"));
    s->setPanelText(2, QStringLiteral("45.12345 N"));
    s->setPanelText(3, QStringLiteral("5.67890 E"));
    s->setPanelText(4, QStringLiteral("1234 m"));
    s->setPanelText(5, QStringLiteral("18500 m"));
    s->setGeometry(0, 0, 700, 21);
    g.pose(s, 10, y);
    // Same five panels with no text, 80 wide each, in a 450-pixel bar placed to the right at x
    // 720.
    auto* s2 = g.nouveau<GxStatusBar>(450, 21);
    for (int i = 1; i <= 5; ++i)
        s2->AddPanel(80, i);
    s2->setGeometry(0, 0, 450, 21);
    g.pose(s2, 720, y);
    g.legende(QStringLiteral("GxStatusBar : avec textes et icônes, puis vide"), 10, y + 24);
    // Leaves room for the 21-pixel bar, its legend at y + 24 and a gap.
    return y + 44;
}
} // namespace

QImage DessineGalerie() {
    Galerie g;
    // Sections are drawn top to bottom in this order, each starting where the one before returned.
    int y = 8;
    y = sectionBoutons(g, y);
    y = sectionCombos(g, y);
    y = sectionBarres(g, y);
    y = sectionAttente(g, y);
    // Cut to the height used plus a 6-pixel margin, never more than the picture's 1400 pixels.
    return g.image().copy(0, 0, kLargeur, std::min(kHauteur, y + 6));
}
