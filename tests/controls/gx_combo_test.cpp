#include "common/runtime_error.h"
#include "controls/graphics.h"
#include "controls/gx_button.h"
#include "controls/gx_combo.h"
#include "souris.h"

#include <QGuiApplication>
#include <QScreen>
#include <QStringList>
#include <gtest/gtest.h>

namespace {
struct FenetreCombo {
    QWidget parent;
    GxCombo* c;
    QStringList events;
    FenetreCombo() : c(new GxCombo(&parent)) {
        parent.resize(300, 200);
        c->setGeometry(10, 10, 150, 21);
        QObject::connect(c, &GxCombo::Change, [this] { events << "Change"; });
        QObject::connect(c, &GxCombo::ComboOpen, [this](bool open) {
            events << (open ? "ComboOpen(true)" : "ComboOpen(false)");
        });
        parent.show();
    }
};
} // namespace

// The open list is a pop-up window of its own under the control: the open
// picture from Hc down, one row of r pixels an item.
TEST(GxCombo, ListOpensInAPopupUnderTheControlAndAClickChoosesThePointedItem) {
    FenetreCombo f;
    f.c->StringToCbo(QStringLiteral("Base;Velo;Course"));
    EXPECT_EQ(f.c->ItemCount(), 3);
    EXPECT_EQ(f.c->CboToString(), "Base;Velo;Course;");
    const int hc = f.c->hauteurFermee(), r = f.c->hauteurLigne();
    EXPECT_EQ(hc, 21);
    EXPECT_GT(r, 0);

    clique(f.c->fleche(), {3, 3});
    QWidget* liste = f.c->liste();
    EXPECT_TRUE(f.c->isOpen());
    ASSERT_TRUE(liste->isVisible());
    EXPECT_TRUE(liste->isWindow());
    EXPECT_EQ(liste->windowType(), Qt::Popup);
    EXPECT_EQ(f.c->height(), hc) << "the control itself does not grow";
    EXPECT_EQ(f.c->hauteurOuverte(), hc + 3 * r + 1);
    EXPECT_EQ(liste->geometry(), QRect(f.c->mapToGlobal(QPoint(0, hc)), QSize(150, 3 * r + 1)));
    EXPECT_EQ(f.events, QStringList({"ComboOpen(true)"}));

    // The top row of the list: item 1; the middle of each drawn row points
    // at its item; past the last row the pointer stays on the last item.
    bouge(liste, {40, 1});
    EXPECT_EQ(f.c->Item(), 1);
    for (int i = 1; i <= 3; ++i) {
        bouge(liste, {40, r * (i - 1) + r / 2});
        EXPECT_EQ(f.c->Item(), i) << i;
    }
    bouge(liste, {40, liste->height() - 1});
    EXPECT_EQ(f.c->Item(), 3);

    clique(liste, {40, 1});
    EXPECT_EQ(f.c->Text(), "Base");
    EXPECT_FALSE(f.c->isOpen());
    EXPECT_FALSE(liste->isVisible());
    EXPECT_EQ(f.events, QStringList({"ComboOpen(true)", "Change", "ComboOpen(false)"}));

    // A click on the closed control opens it without choosing.
    f.events.clear();
    clique(f.c, {40, 10});
    EXPECT_EQ(f.events, QStringList({"ComboOpen(true)"}));
    EXPECT_EQ(f.c->Text(), "Base");
}

// Counts the pixels of exactly that colour in the rectangle.
int compte(const QImage& s, const QRect& r, QRgb c) {
    int n = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            n += pixel(s, x, y) == c;
    return n;
}

// The text of the closed combo and the rows not pointed at are drawn in the
// system's grey-text colour (109, 109, 109), legible on the light gradient;
// full blocks cover whole pixels, so that colour shows exactly.
TEST(GxCombo, TextIsDrawnInTheGreyTextColour) {
    FenetreCombo f;
    f.c->StringToCbo(QStringLiteral("\u2588\u2588;\u2588\u2588;"));
    f.c->setText(QStringLiteral("\u2588\u2588"));
    const int hc = f.c->hauteurFermee(), r = f.c->hauteurLigne();
    const QRgb gris = RGB(109, 109, 109);
    const QRect ferme(3, 3, 60, hc - 6);
    EXPECT_GT(compte(f.c->surface(), ferme, gris), 10);
    EXPECT_EQ(compte(f.c->surface(), ferme, RGB(190, 190, 190)), 0);

    clique(f.c->fleche(), {3, 3});
    ASSERT_TRUE(f.c->isOpen());
    bouge(f.c->liste(), {40, r / 2}); // row 1 pointed: drawn in RGB(132,132,132)
    ASSERT_EQ(f.c->Item(), 1);
    const QImage& liste = f.c->surfaceListe();
    const QRect ligne1(5, 0, 60, r), ligne2(5, r, 60, r);
    EXPECT_GT(compte(liste, ligne1, RGB(132, 132, 132)), 10);
    EXPECT_GT(compte(liste, ligne2, gris), 10);
    EXPECT_EQ(compte(liste, ligne2, RGB(190, 190, 190)), 0);
}

TEST(GxCombo, OpenListDrawsTheChosenRowAndClosesOnFocusLoss) {
    FenetreCombo f;
    f.parent.activateWindow();
    f.c->StringToCbo(QStringLiteral("A;B;"));
    clique(f.c->fleche(), {3, 3});
    const int r = f.c->hauteurLigne();
    bouge(f.c->liste(), {40, r + r / 2});
    // Row 2 is pointed: its gradient starts at (3, r) in RGB(206,229,255).
    EXPECT_EQ(pixel(f.c->surfaceListe(), 3, r + 1), RGB(206, 229, 255));
    EXPECT_EQ(pixel(f.c->surfaceListe(), 3, 1), RGB(255, 255, 255));

    // The pop-up taking the focus does not close it; another control does.
    QFocusEvent pourLaListe(QEvent::FocusOut, Qt::PopupFocusReason);
    QApplication::sendEvent(f.c, &pourLaListe);
    EXPECT_TRUE(f.c->isOpen());
    QFocusEvent perte(QEvent::FocusOut, Qt::MouseFocusReason);
    QApplication::sendEvent(f.c, &perte);
    EXPECT_FALSE(f.c->isOpen());
    EXPECT_FALSE(f.c->liste()->isVisible());
    EXPECT_EQ(f.events, QStringList({"ComboOpen(true)", "ComboOpen(false)"}));
}

TEST(GxCombo, KeysMoveTakeAndClose) {
    FenetreCombo f;
    f.c->StringToCbo(QStringLiteral("Petit;Moyen;Grand"));
    f.c->setText(QStringLiteral("Petit"));
    auto touche = [&](int key) {
        QKeyEvent e(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(f.c->liste(), &e);
    };
    clique(f.c->fleche(), {3, 3});
    touche(Qt::Key_Up); // already at the first
    EXPECT_EQ(f.c->Item(), 1);
    touche(Qt::Key_Down);
    touche(Qt::Key_Down);
    touche(Qt::Key_Down); // stays on the last
    EXPECT_EQ(f.c->Item(), 3);
    touche(Qt::Key_Up);
    EXPECT_EQ(f.c->Text(), "Petit") << "moving does not choose";
    touche(Qt::Key_Return);
    EXPECT_EQ(f.c->Text(), "Moyen");
    EXPECT_FALSE(f.c->isOpen());
    EXPECT_EQ(f.events, QStringList({"ComboOpen(true)", "Change", "ComboOpen(false)"}));

    f.events.clear();
    clique(f.c->fleche(), {3, 3});
    touche(Qt::Key_Down);
    touche(Qt::Key_Escape);
    EXPECT_FALSE(f.c->isOpen());
    EXPECT_EQ(f.c->Text(), "Moyen");
    EXPECT_EQ(f.events, QStringList({"ComboOpen(true)", "ComboOpen(false)"}));

    // Swatches: Up and Down move by a row of three, Left and Right by one.
    f.c->setColCombo(true);
    f.c->setColSel(5);
    clique(f.c->fleche(), {3, 3});
    touche(Qt::Key_Down);
    EXPECT_EQ(f.c->Item(), 8);
    touche(Qt::Key_Left);
    touche(Qt::Key_Enter);
    EXPECT_EQ(f.c->ColSel(), 7);
}

// The list shows whole whatever holds the control: a frame too small for it,
// the bottom or the side of the screen.
TEST(GxCombo, TheListIsNeverClipped) {
    const QRect ecran = QGuiApplication::primaryScreen()->availableGeometry();
    QWidget fenetre(nullptr, Qt::FramelessWindowHint);
    fenetre.setGeometry(ecran);
    QWidget cadre(&fenetre);
    cadre.setGeometry(0, 0, ecran.width(), ecran.height());
    auto* c = new GxCombo(&cadre);
    c->StringToCbo(QStringLiteral("1;2;3;4;5;6;7;8"));
    const int hc = c->hauteurFermee(), r = c->hauteurLigne();
    fenetre.show();
    struct Cas {
        QPoint coin;   // of the combo in the window
        QRect attendu; // the pop-up's place on the screen
    };
    const int h = 8 * r + 1;
    const int bas = ecran.height() - hc;
    const Cas cas[] = {
        {{10, 10}, {ecran.left() + 10, ecran.top() + 10 + hc, 150, h}},
        // At the bottom: above the control.
        {{10, bas}, {ecran.left() + 10, ecran.top() + bas - h, 150, h}},
        // Sticking out on the right: pulled back onto the screen.
        {{ecran.width() - 100, 10}, {ecran.right() + 1 - 150, ecran.top() + 10 + hc, 150, h}},
    };
    for (const Cas& k : cas) {
        c->setGeometry(QRect(k.coin, QSize(150, hc)));
        cadre.setFixedHeight(k.coin.y() + hc); // the frame ends with the control
        clique(c->fleche(), {3, 3});
        ASSERT_TRUE(c->liste()->isVisible());
        EXPECT_EQ(c->liste()->geometry(), k.attendu) << k.coin.x() << "," << k.coin.y();
        EXPECT_TRUE(ecran.contains(c->liste()->geometry()));
        c->liste()->hide();
        EXPECT_FALSE(c->isOpen());
    }
}

// A press outside the open list closes it without choosing; on the control
// itself the press is not passed on, so the list does not open again.
TEST(GxCombo, APressOutsideClosesWithoutChoosing) {
    FenetreCombo f;
    f.c->StringToCbo(QStringLiteral("A;B"));
    f.c->setText(QStringLiteral("A"));
    clique(f.c->fleche(), {3, 3});
    QWidget* liste = f.c->liste();
    bouge(liste, {40, f.c->hauteurLigne() + 2});
    appuie(liste, liste->mapFromGlobal(f.c->mapToGlobal(QPoint(40, 10))));
    EXPECT_FALSE(f.c->isOpen());
    EXPECT_TRUE(liste->testAttribute(Qt::WA_NoMouseReplay));
    EXPECT_EQ(f.c->Text(), "A");
    clique(f.c->fleche(), {3, 3});
    appuie(liste, liste->mapFromGlobal(f.parent.mapToGlobal(QPoint(250, 150))));
    EXPECT_FALSE(f.c->isOpen());
    EXPECT_FALSE(liste->testAttribute(Qt::WA_NoMouseReplay));
    EXPECT_EQ(f.events, QStringList({"ComboOpen(true)", "ComboOpen(false)", "ComboOpen(true)",
                                     "ComboOpen(false)"}));
}

TEST(GxCombo, TextAndItemOnlyChooseWhatExists) {
    FenetreCombo f;
    f.c->AddItem(QStringLiteral("Base"));
    f.c->AddItem(QStringLiteral("Velo"));
    f.c->setText(QStringLiteral("Velo"));
    EXPECT_EQ(f.c->Item(), 2);
    f.c->setText(QStringLiteral("Marche"));
    EXPECT_EQ(f.c->Text(), "Velo");
    EXPECT_EQ(f.c->Item(), 2);
    f.c->setText(QStringLiteral("velo")); // exact comparison
    EXPECT_EQ(f.c->Text(), "Velo");
    f.c->setItem(1);
    EXPECT_EQ(f.c->Text(), "Base");
    f.c->setItem(3);
    f.c->setItem(0);
    f.c->setItem(-7);
    EXPECT_EQ(f.c->Item(), 1);
    EXPECT_EQ(f.c->Text(), "Base");
    EXPECT_TRUE(f.events.isEmpty());
}

TEST(GxCombo, RemovingTheChosenItemByTextChoosesTheFirst) {
    FenetreCombo f;
    f.c->StringToCbo(QStringLiteral("Base;Velo;Course;"));
    f.c->setText(QStringLiteral("Velo"));
    f.c->RemoveItem(QStringLiteral("VELO"));
    EXPECT_EQ(f.c->CboToString(), "Base;Course;");
    EXPECT_EQ(f.c->Text(), "Base");
    EXPECT_EQ(f.c->Item(), 1);
    EXPECT_EQ(f.events, QStringList({"Change"}));

    // Another item: no change of choice.
    f.events.clear();
    f.c->RemoveItem(QStringLiteral("course"));
    EXPECT_EQ(f.c->CboToString(), "Base;");
    EXPECT_TRUE(f.events.isEmpty());

    // By position, even the chosen one: no Change, the text stays.
    f.c->AddItem(QStringLiteral("Velo"));
    f.c->RemoveItem(QString(), 1);
    EXPECT_EQ(f.c->CboToString(), "Velo;");
    EXPECT_EQ(f.c->Text(), "Base");
    EXPECT_TRUE(f.events.isEmpty());
    f.c->RemoveItem(QString(), 9); // no such position: nothing happens

    // The last item: nothing is left to choose.
    f.c->setText(QStringLiteral("Velo"));
    f.c->RemoveItem(QStringLiteral("velo"));
    EXPECT_EQ(f.c->ItemCount(), 0);
    EXPECT_TRUE(f.events.isEmpty());

    f.c->StringToCbo(QStringLiteral("X;Y"));
    f.c->setText(QStringLiteral("Y"));
    f.c->RemoveAllItems();
    EXPECT_EQ(f.c->ItemCount(), 0);
    EXPECT_EQ(f.c->Text(), "Y") << "the chosen text stays";
}

TEST(GxCombo, KeysAreUniqueAndADuplicateReachesTheCaller) {
    GxCombo c;
    c.AddItem(QStringLiteral("Rouge"), 12);
    c.AddItem(QStringLiteral("Vert"), 0);
    c.AddItem(QStringLiteral("Bleu"), 0); // no key: never a duplicate
    EXPECT_EQ(c.IndexDeCle(12), 1);
    EXPECT_EQ(c.IndexDeCle(13), 0);
    try {
        c.AddItem(QStringLiteral("Jaune"), 12);
        FAIL() << "a duplicate key must fail";
    } catch (const RuntimeError& e) {
        EXPECT_EQ(e.number, 457);
        EXPECT_EQ(e.description, "Cette clé est déjà associée à un élément de cette collection");
    }
    EXPECT_EQ(c.ItemCount(), 3);
    c.RemoveItem(QString(), 1);
    c.AddItem(QStringLiteral("Jaune"), 12); // the key is free again
    EXPECT_EQ(c.IndexDeCle(12), 3);
}

TEST(GxCombo, SwatchModeOpensToThreeRowsAndChoosesThePointedSwatch) {
    FenetreCombo f;
    std::array<int32_t, 10> couleurs{};
    for (int i = 1; i <= 9; ++i)
        couleurs[size_t(i)] = LongDepuisCouleur(RGB(20 * i, 0, 255 - 20 * i));
    f.c->setColCombo(true);
    f.c->SetTabCouleur(couleurs);
    f.c->setColSel(2);
    // Closed: the chosen colour fills the text part.
    EXPECT_EQ(pixel(f.c->surface(), 10, 8), RGB(40, 0, 215));

    clique(f.c->fleche(), {3, 3});
    const int hc = f.c->hauteurFermee(), r = f.c->hauteurLigne();
    QWidget* liste = f.c->liste();
    EXPECT_EQ(f.c->hauteurOuverte(), hc + 3 * r + 3);
    EXPECT_EQ(liste->height(), 3 * r + 3);
    // Pointing at the middle of each drawn swatch chooses it: swatch (k, j) is
    // drawn at x = W/3 × j + 2 … + W/3 − 10, y = k r + 4 … + r − 4 of the
    // picture copied to (4, 4) of the open picture, whose rows from Hc down
    // the pop-up shows.
    const int W = f.c->width();
    for (int k = 1; k <= 3; ++k) {
        for (int j = 0; j <= 2; ++j) {
            const int x = 4 + Arrondi(W / 3.0 * j + 2) + Arrondi(W / 3.0 - 10) / 2;
            const int y = 4 + k * r + 4 + (r - 4) / 2 - hc;
            bouge(liste, {x, y});
            EXPECT_EQ(f.c->Item(), 3 * k + j - 2) << k << "," << j;
            EXPECT_EQ(pixel(f.c->surfaceListe(), x, y),
                      CouleurDepuisLong(couleurs[size_t(3 * k + j - 2)]));
        }
    }
    bouge(liste, {W - 5, liste->height() - 2});
    EXPECT_EQ(f.c->Item(), 9);
    clique(liste, {W - 5, liste->height() - 2});
    EXPECT_EQ(f.c->ColSel(), 9);
    EXPECT_FALSE(f.c->isOpen());
    EXPECT_EQ(f.events, QStringList({"ComboOpen(true)", "Change", "ComboOpen(false)"}));
    EXPECT_EQ(pixel(f.c->surface(), 10, 8), RGB(180, 0, 75));

    // A click on the closed swatch combo keeps the chosen colour.
    f.events.clear();
    clique(f.c, {40, 10});
    EXPECT_EQ(f.c->ColSel(), 9);
    EXPECT_EQ(f.events, QStringList({"Change", "ComboOpen(true)"}));
}

TEST(GxCombo, EmptyAndTinyCombosStayUsable) {
    FenetreCombo f;
    clique(f.c->fleche(), {3, 3});
    EXPECT_EQ(f.c->liste()->height(), 1);
    bouge(f.c->liste(), {40, 0});
    clique(f.c->liste(), {40, 0});
    EXPECT_FALSE(f.c->isOpen());
    EXPECT_EQ(f.c->Text(), "");
    f.c->setGeometry(10, 10, 0, 0);
    f.c->StringToCbo(QStringLiteral("a;b"));
    clique(f.c, {0, 0});
    f.c->setGeometry(10, 10, 3, 2);
    for (int style : {1, 2, 3, 0})
        f.c->setButtonStyle(style);
    f.c->setColCombo(true);
    clique(f.c->fleche(), {0, 0});
    bouge(f.c->liste(), {1, 1});
    f.c->liste()->hide();
}
