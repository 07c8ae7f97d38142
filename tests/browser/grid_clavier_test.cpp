// GxGrid by keyboard on the offscreen platform: the arrows, the page keys,
// Home and End move the selection, keep it in view and raise what a click
// raises; Enter modifies or sorts on the header's current column; Delete
// asks as the "−" button; the Menu key and Shift+F10 ask for the row's
// pop-up under the row.
#include "browser/gx_grid.h"
#include "browser_fixture.h"
#include "controls/gx_button.h"
#include "database/reference_tables.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace {
void toucheGrille(QWidget* w, int key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QKeyEvent e(QEvent::KeyPress, key, mods);
    QApplication::sendEvent(w, &e);
}

// Forty rows in memory in a grid that shows about seven.
class GrilleClavier : public ::testing::Test {
protected:
    void SetUp() override {
        fenetre.resize(400, 300);
        g = new GxGrid(&fenetre);
        g->setGeometry(0, 0, 300, 170);
        g->AddColumn(0).setWidth(60);
        g->AddColumn(1).setWidth(100);
        g->AddColumn(2).Visible = false;
        g->AddColumn(3).setWidth(100);
        for (int i = 1; i <= 40; ++i)
            g->AddItem({QString::number(i), QStringLiteral("Ligne %1").arg(41 - i), "",
                        QString::number(i % 3)});
        g->RefreshGrid();
        fenetre.show();
    }
    // The row is wholly in the rows' band.
    bool enVue(int ligne) const {
        const int haut = (ligne - 1) * g->HauteurLigne() - g->DecalageVertical();
        return haut >= 0 && haut + g->HauteurLigne() <= g->HauteurDonnees();
    }
    QWidget fenetre;
    GxGrid* g;
};
} // namespace

TEST_F(GrilleClavier, MovingKeysSelectKeepInViewAndRaiseRowColChange) {
    QSignalSpy change(g, &GxGrid::RowColChange);
    const int page = g->HauteurDonnees() / g->HauteurLigne();
    ASSERT_GT(page, 2);
    struct Cas {
        int key;
        int attendue;
    };
    const Cas cas[] = {
        {Qt::Key_Down, 1},         {Qt::Key_Down, 2},
        {Qt::Key_Up, 1},           {Qt::Key_Up, 1}, // bounded: no event
        {Qt::Key_PageDown, 1 + page}, {Qt::Key_PageDown, 1 + 2 * page},
        {Qt::Key_End, 40},         {Qt::Key_Down, 40},
        {Qt::Key_PageUp, 40 - page}, {Qt::Key_Home, 1},
    };
    QList<int> attendus;
    int avant = 0;
    for (const Cas& c : cas) {
        toucheGrille(g, c.key);
        EXPECT_EQ(g->RowSel(), c.attendue) << c.key;
        EXPECT_TRUE(enVue(c.attendue)) << c.key << " " << c.attendue << " décalage "
                                       << g->DecalageVertical() << " hauteur "
                                       << g->HauteurDonnees();
        if (c.attendue != avant)
            attendus << c.attendue;
        avant = c.attendue;
    }
    QList<int> recus;
    for (const QList<QVariant>& e : change)
        recus << e.at(0).toInt();
    EXPECT_EQ(recus, attendus);
}

TEST_F(GrilleClavier, LeftRightMoveTheHeaderColumnAndEnterSorts) {
    g->setRowSel(5); // "Ligne 36", key 5
    EXPECT_FALSE(g->EnteteCourant());
    toucheGrille(g, Qt::Key_Right); // the keys go to the header, first visible column
    EXPECT_TRUE(g->EnteteCourant());
    EXPECT_EQ(g->ColonneCourante(), 0);
    toucheGrille(g, Qt::Key_Right);
    EXPECT_EQ(g->ColonneCourante(), 1);
    toucheGrille(g, Qt::Key_Right); // column 2 is hidden
    EXPECT_EQ(g->ColonneCourante(), 3);
    toucheGrille(g, Qt::Key_Right);
    EXPECT_EQ(g->ColonneCourante(), 3);
    toucheGrille(g, Qt::Key_Left);
    EXPECT_EQ(g->ColonneCourante(), 1);
    // The header button of the current column carries the mark while the
    // grid has the focus.
    fenetre.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&fenetre));
    g->setFocus();
    EXPECT_TRUE(g->BoutonEntete(1)->MarqueClavierVisible());
    EXPECT_FALSE(g->BoutonEntete(0)->MarqueClavierVisible());

    // Enter sorts on it as a click would, and the selected record is kept.
    toucheGrille(g, Qt::Key_Return);
    EXPECT_EQ(g->Rows(1).Texte(1), "Ligne 1");
    EXPECT_EQ(g->Rows(g->RowSel()).Texte(0), "5");
    // Down goes back to the rows: the mark leaves the header.
    toucheGrille(g, Qt::Key_Down);
    EXPECT_FALSE(g->EnteteCourant());
    EXPECT_FALSE(g->BoutonEntete(1)->MarqueClavierVisible());
    EXPECT_EQ(g->Rows(g->RowSel()).Texte(0), "4");
}

TEST_F(GrilleClavier, MenuKeyAndShiftF10AskForThePopUpUnderTheRow) {
    QSignalSpy menu(g, &GxGrid::MouseRight);
    QPoint ouvert;
    QObject::connect(g, &GxGrid::MouseRight, g, [&] { ouvert = g->PositionMenu(); });
    toucheGrille(g, Qt::Key_Menu); // no row selected: nothing
    EXPECT_EQ(menu.count(), 0);
    g->setRowSel(30);
    toucheGrille(g, Qt::Key_Menu);
    ASSERT_EQ(menu.count(), 1);
    EXPECT_EQ(menu.at(0).at(1).toInt(), 30);
    const QRect ligne = g->RectLigne(30);
    ASSERT_FALSE(ligne.isEmpty());
    const QPoint basLigne = g->mapToGlobal(ligne.bottomLeft());
    EXPECT_NEAR(ouvert.y(), basLigne.y(), 2);
    EXPECT_GE(ouvert.x(), basLigne.x());
    toucheGrille(g, Qt::Key_F10, Qt::ShiftModifier);
    EXPECT_EQ(menu.count(), 2);
    toucheGrille(g, Qt::Key_F10); // F10 alone is no menu key
    EXPECT_EQ(menu.count(), 2);
}

namespace {
class GrilleClavierEdition : public ::testing::Test, public BaseTemporaire {
protected:
    void SetUp() override {
        references();
        g.resize(200, 140);
        g.setDb(db);
        g.setMessages(&messages);
        g.AddColumn(0).Visible = false;
        g.AddColumn(1).setWidth(120);
        g.setTable(&TableSport);
        g.setValChamp(1);
        g.setAjSupMod(true);
        g.setRequete(QStringLiteral("SELECT P_PRIMAIRE, P_SPORT FROM SPORT ORDER BY P_PRIMAIRE"));
        g.RefreshGrid();
        g.show();
    }
    GxGrid g;
};
} // namespace

TEST_F(GrilleClavierEdition, EnterModifiesAndDeleteAsksAsTheMinusButton) {
    ASSERT_EQ(g.NombreLigne(), 2);
    toucheGrille(&g, Qt::Key_Down);
    toucheGrille(&g, Qt::Key_Down);
    ASSERT_EQ(g.Rows(g.RowSel()).Texte(1), "Course");
    toucheGrille(&g, Qt::Key_Return);
    EXPECT_TRUE(g.ModeModif());
    EXPECT_EQ(g.txtCell()->text(), "Course");
    // While the editor is open the keys are its own: the selection stays.
    toucheGrille(&g, Qt::Key_Up);
    EXPECT_EQ(g.RowSel(), 2);
    g.AnnulerModif();

    // Delete asks first; "Non" keeps the record.
    messages.answerNext(false);
    toucheGrille(&g, Qt::Key_Delete);
    ASSERT_GE(messages.count(), 1);
    EXPECT_EQ(messages.last().text, "Etes-vous sûr de vouloir supprimer cet enregistrement ?");
    EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM SPORT").toInt(), 2);
    messages.answerNext(true);
    toucheGrille(&g, Qt::Key_Delete);
    EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM SPORT").toInt(), 1);
    // The modify call of an owner replaces the editor (the main list).
    int appels = 0;
    g.setAppelExterne([&] { ++appels; });
    toucheGrille(&g, Qt::Key_Down);
    toucheGrille(&g, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(appels, 1);
}

TEST(GrilleClavierBoutons, GlyphButtonsNameThemselvesAndHeadersTakeNoFocus) {
    GxGrid g;
    g.setAjSupMod(true);
    EXPECT_EQ(g.cmdAjouter()->toolTip(), "Ajouter");
    EXPECT_EQ(g.cmdSuppression()->toolTip(), "Supprimer");
    EXPECT_EQ(g.cmdModification()->toolTip(), "Modifier");
    EXPECT_EQ(g.cmdAnnulerModif()->toolTip(), "Annuler");
    EXPECT_EQ(g.cmdModifOK()->toolTip(), "Valider");
    EXPECT_EQ(g.focusPolicy(), Qt::StrongFocus);
    EXPECT_EQ(g.BoutonEntete(0)->focusPolicy(), Qt::NoFocus);
    EXPECT_EQ(g.Poignee()->focusPolicy(), Qt::NoFocus);
}

namespace {
// The selected row of a main-list-like grid (font 7, rows of 15 pixels, a
// left-aligned first column), drawn with the given texts and the focus on
// the grid.
struct GrilleMarquee {
    QWidget fenetre;
    GxGrid* g = new GxGrid(&fenetre);

    explicit GrilleMarquee(const QStringList& textes) {
        fenetre.resize(360, 120);
        g->setGeometry(0, 0, 340, 110);
        g->setFontSize(7);
        g->setHauteurLigne(15);
        g->setHeaderHeight(15);
        g->AddColumn(0).Visible = false;
        const int alignements[] = {0x40024, 0x40025, 0x40026};
        for (int c = 1; c <= 3; ++c) {
            clsColumns& col = g->AddColumn(c);
            col.setWidth(100);
            col.Alignement = alignements[c - 1];
        }
        g->AddItem(QStringList{"1"} + textes);
        g->AddItem({"2", "", "", ""});
        g->RefreshGrid();
        fenetre.show();
        fenetre.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&fenetre));
        g->setRowSel(1);
        g->setFocus(Qt::TabFocusReason);
    }
    // The grid as the screen shows it: its picture with the mark over it.
    QImage ecran() const { return g->grab().toImage().convertToFormat(QImage::Format_RGB32); }
};
} // namespace

TEST(GrilleMarqueClavier, TheCurrentRowsFrameCoversNoTextPixel) {
    // Texts whose ink touches their box's edges: a V and a W at the left of
    // a left-aligned cell, a wide centred text, a right-aligned figure.
    const QStringList textes{"Vélo", "Wattignies", "12345,67"};
    GrilleMarquee sans({"", "", ""});
    GrilleMarquee avec(textes); // shown last: it has the focus
    ASSERT_TRUE(avec.g->MarqueClavierVisible());
    const QRect ligne = avec.g->RectLigne(1);
    ASSERT_FALSE(ligne.isEmpty());
    const QImage texte = avec.g->surface(), fond = sans.g->surface();
    const QImage ecran = avec.ecran();
    ASSERT_EQ(texte.size(), ecran.size());
    int encre = 0, marque = 0;
    for (int y = ligne.top(); y <= ligne.bottom(); ++y)
        for (int x = ligne.left(); x <= ligne.right(); ++x) {
            const bool estEncre = texte.pixel(x, y) != fond.pixel(x, y);
            const bool estMarque = ecran.pixel(x, y) != texte.pixel(x, y);
            encre += estEncre;
            marque += estMarque;
            EXPECT_FALSE(estEncre && estMarque) << "texte recouvert en " << x << "," << y;
        }
    // Both are there: the text and a dotted frame round the row.
    EXPECT_GT(encre, 40);
    EXPECT_GT(marque, ligne.width() / 2);
    // The frame's left side is on the row's edge, left of the texts.
    bool gauche = false;
    for (int y = ligne.top(); y <= ligne.bottom(); ++y)
        gauche |= ecran.pixel(ligne.left(), y) != texte.pixel(ligne.left(), y);
    EXPECT_TRUE(gauche);
}
