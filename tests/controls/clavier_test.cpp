// The controls by keyboard on the offscreen platform: Space and Enter on
// buttons and check boxes, the combo's opening keys and its closed arrows,
// the Tab chain (the buttons inside a control are left out), the mnemonics
// and the focus mark drawn in the text colour.
#include "controls/gx_button.h"
#include "controls/gx_check_box.h"
#include "controls/gx_combo.h"
#include "controls/gx_scroll_bar.h"

#include <QApplication>
#include <QKeyEvent>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace {
void toucheControle(QWidget* w, int key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QKeyEvent e(QEvent::KeyPress, key, mods);
    QApplication::sendEvent(w, &e);
}

// Pixels of the widget's row y (on screen, focus mark included) in a colour.
int pixelsCouleurLigne(QWidget* w, int y, QColor couleur) {
    const QImage vue = w->grab().toImage();
    int n = 0;
    for (int x = 0; x < vue.width(); ++x)
        n += QColor(vue.pixel(x, y)) == couleur;
    return n;
}

struct CasTouche {
    int key;
    Qt::KeyboardModifiers mods;
    bool agit;
};
const CasTouche kCasBouton[] = {
    {Qt::Key_Space, Qt::NoModifier, true},      {Qt::Key_Return, Qt::NoModifier, true},
    {Qt::Key_Enter, Qt::KeypadModifier, true},  {Qt::Key_Space, Qt::ControlModifier, false},
    {Qt::Key_Return, Qt::AltModifier, false},   {Qt::Key_A, Qt::NoModifier, false},
    {Qt::Key_Escape, Qt::NoModifier, false},
};
} // namespace

TEST(ClavierControles, SpaceAndEnterPressButtonsAndTickBoxes) {
    QWidget fenetre;
    auto* b = new GxButton(QStringLiteral("Valider"), &fenetre);
    auto* c = new GxCheckBox(QStringLiteral("WayPoints"), &fenetre);
    fenetre.show();
    QSignalSpy clics(b, &GxButton::Click);
    QSignalSpy coches(c, &GxCheckBox::Click);
    int attendus = 0;
    for (const CasTouche& t : kCasBouton) {
        toucheControle(b, t.key, t.mods);
        toucheControle(c, t.key, t.mods);
        attendus += t.agit ? 1 : 0;
        EXPECT_EQ(clics.count(), attendus) << t.key;
        EXPECT_EQ(coches.count(), attendus) << t.key;
    }
    // Three ticks: the box is ticked.
    EXPECT_EQ(attendus, 3);
    EXPECT_TRUE(c->Value());
    // A disabled button does nothing.
    b->setEnabled(false);
    toucheControle(b, Qt::Key_Space);
    EXPECT_EQ(clics.count(), attendus);
}

TEST(ClavierControles, ComboOpensWithAltDownOrF4AndClosedArrowsChoose) {
    QWidget fenetre;
    fenetre.resize(300, 200);
    auto* c = new GxCombo(&fenetre);
    c->setGeometry(10, 10, 150, 21);
    c->StringToCbo(QStringLiteral("Petit;Moyen;Grand"));
    c->setText(QStringLiteral("Petit"));
    QSignalSpy change(c, &GxCombo::Change);
    fenetre.show();

    // Closed: Down and Up take the neighbour at once, bounded to the list.
    toucheControle(c, Qt::Key_Down);
    EXPECT_EQ(c->Text(), "Moyen");
    toucheControle(c, Qt::Key_Down);
    toucheControle(c, Qt::Key_Down);
    EXPECT_EQ(c->Text(), "Grand");
    EXPECT_EQ(change.count(), 2); // the last Down went nowhere
    toucheControle(c, Qt::Key_Up);
    EXPECT_EQ(c->Text(), "Moyen");
    EXPECT_EQ(change.count(), 3);
    EXPECT_FALSE(c->isOpen());

    for (const auto& [key, mods] : {std::pair{int(Qt::Key_F4), Qt::KeyboardModifiers()},
                                    std::pair{int(Qt::Key_Down),
                                              Qt::KeyboardModifiers(Qt::AltModifier)}}) {
        toucheControle(c, key, mods);
        ASSERT_TRUE(c->isOpen()) << key;
        EXPECT_TRUE(c->liste()->isVisible());
        // The open list takes Escape: closed, nothing chosen.
        toucheControle(c->liste(), Qt::Key_Escape);
        EXPECT_FALSE(c->isOpen());
        EXPECT_EQ(c->Text(), "Moyen");
    }
    // Opened by F4, Down then Enter takes the next item.
    toucheControle(c, Qt::Key_F4);
    toucheControle(c->liste(), Qt::Key_Down);
    toucheControle(c->liste(), Qt::Key_Return);
    EXPECT_FALSE(c->isOpen());
    EXPECT_EQ(c->Text(), "Grand");
    EXPECT_EQ(change.count(), 4);
}

TEST(ClavierControles, TabWalksTheControlsNotTheButtonsInsideThem) {
    QWidget fenetre;
    fenetre.resize(400, 200);
    auto* b1 = new GxButton(QStringLiteral("Un"), &fenetre);
    auto* combo = new GxCombo(&fenetre);
    auto* barre = new GxScrollBar(&fenetre);
    auto* chk = new GxCheckBox(QStringLiteral("Deux"), &fenetre);
    auto* b2 = new GxButton(QStringLiteral("Trois"), &fenetre);
    b1->setGeometry(0, 0, 60, 25);
    combo->setGeometry(70, 0, 100, 21);
    barre->setGeometry(180, 0, 20, 100);
    chk->move(210, 0);
    b2->setGeometry(300, 0, 60, 25);
    fenetre.show();
    fenetre.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&fenetre));
    b1->setFocus(Qt::TabFocusReason);
    QList<QWidget*> vus{QApplication::focusWidget()};
    for (int i = 0; i < 4; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        vus << QApplication::focusWidget();
    }
    EXPECT_EQ(vus, (QList<QWidget*>{b1, combo, chk, b2, b1}));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    EXPECT_EQ(QApplication::focusWidget(), b2);
    // The arrows of the bar and of the combo are no stops, but name themselves.
    EXPECT_EQ(combo->fleche()->focusPolicy(), Qt::NoFocus);
    EXPECT_EQ(barre->premiereFleche()->focusPolicy(), Qt::NoFocus);
    EXPECT_EQ(barre->premiereFleche()->toolTip(), "Défiler vers le haut");
    EXPECT_EQ(barre->secondeFleche()->toolTip(), "Défiler vers le bas");
    barre->setTypeScrollBar(1);
    EXPECT_EQ(barre->premiereFleche()->toolTip(), "Défiler vers la gauche");
    EXPECT_EQ(barre->secondeFleche()->toolTip(), "Défiler vers la droite");
}

TEST(ClavierControles, TheFocusedControlShowsADottedMarkInTheTextColour) {
    QWidget fenetre;
    fenetre.resize(300, 100);
    QPalette pal = fenetre.palette();
    const QColor texte(200, 0, 100); // a text colour no control draws itself
    pal.setColor(QPalette::WindowText, texte);
    fenetre.setPalette(pal);
    auto* b = new GxButton(QStringLiteral("Ouvrir"), &fenetre);
    auto* c = new GxCheckBox(QStringLiteral("WayPoints"), &fenetre);
    auto* autre = new GxButton(QStringLiteral("Autre"), &fenetre);
    b->setGeometry(0, 0, 80, 25);
    c->move(100, 0);
    autre->setGeometry(200, 0, 80, 25);
    fenetre.show();
    fenetre.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&fenetre));
    for (QWidget* w : QList<QWidget*>{b, c}) {
        autre->setFocus();
        EXPECT_EQ(pixelsCouleurLigne(w, 2, texte), 0);
        w->setFocus(Qt::TabFocusReason);
        // Dotted: about every other pixel of the inner frame's top line.
        const int n = pixelsCouleurLigne(w, 2, texte);
        EXPECT_GT(n, (w->width() - 4) / 4);
        EXPECT_LT(n, w->width() - 4);
    }
    // The control's own picture is left as it is.
    const QImage avant = b->surface().copy();
    b->setFocus();
    EXPECT_EQ(b->surface(), avant);
}

TEST(ClavierControles, AltAndTheMnemonicPressTheButton) {
    QWidget fenetre;
    auto* ouvrir = new GxButton(QStringLiteral("Ouvrir"), &fenetre);
    auto* options = new GxButton(QStringLiteral("Options"), &fenetre);
    ouvrir->setGeometry(0, 0, 80, 25);
    options->setGeometry(90, 0, 80, 25);
    ouvrir->setMnemonique(u'O');
    options->setMnemonique(u'p');
    fenetre.show();
    fenetre.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&fenetre));
    QSignalSpy clicOuvrir(ouvrir, &GxButton::Click);
    QSignalSpy clicOptions(options, &GxButton::Click);
    QTest::keyClick(&fenetre, Qt::Key_P, Qt::AltModifier);
    EXPECT_EQ(clicOptions.count(), 1);
    EXPECT_EQ(clicOuvrir.count(), 0);
    QTest::keyClick(&fenetre, Qt::Key_O, Qt::AltModifier);
    EXPECT_EQ(clicOuvrir.count(), 1);
    // The caption stays the program's text; the letter is underlined on
    // screen, so the picture differs from the one without mnemonic.
    EXPECT_EQ(options->Caption(), "Options");
    const QImage souligne = options->surface().copy();
    options->setMnemonique(QChar());
    EXPECT_NE(options->surface(), souligne);
    QTest::keyClick(&fenetre, Qt::Key_P, Qt::AltModifier);
    EXPECT_EQ(clicOptions.count(), 1);
}
