#include "common/pause.h"
#include "controls/graphics.h"
#include "controls/gx_button.h"
#include "controls/gx_scroll_bar.h"
#include "souris.h"

#include <QElapsedTimer>
#include <gtest/gtest.h>

#include <climits>
#include <vector>

namespace {
// A vertical bar of 20 × 240 pixels: arrows a = 20, track T = 200, visible
// length V = 238; steps of 20 pixels.
struct FenetreDefilement {
    QWidget parent;
    GxScrollBar* b;
    std::vector<int> valeurs; // Value at every change event
    explicit FenetreDefilement(QSize taille = {20, 240}, int type = 0) : b(new GxScrollBar(&parent)) {
        parent.resize(400, 300);
        b->setTypeScrollBar(type);
        b->setGeometry(10, 10, taille.width(), taille.height());
        b->setPas(type == 0 ? 20 : 1);
        QObject::connect(b, &GxScrollBar::Change, [this] { valeurs.push_back(b->Value()); });
        parent.show();
    }
};
} // namespace

TEST(GxScrollBar, StepArithmeticOfAVerticalBar) {
    FenetreDefilement f;
    EXPECT_EQ(f.b->tailleFleche(), 20);
    EXPECT_EQ(f.b->longueurPiste(), 200);
    EXPECT_EQ(f.b->longueurVisible(), 238);

    // 30 steps, 238 ÷ 20 = 11.9 fit: q = 2 and L = 200 − 18.1 × 2.
    f.b->setNbPas(30);
    EXPECT_TRUE(f.b->Enabled());
    EXPECT_DOUBLE_EQ(f.b->pixelsParPas(), 2.0);
    EXPECT_DOUBLE_EQ(f.b->longueurCurseur(), 163.8);
    EXPECT_EQ(f.b->curseur()->height(), 164);
    EXPECT_EQ(f.b->curseur()->y(), 20);

    // 200 steps: L would be 200 − 188.1 × 2 < 10, so L = 10 and
    // q = 190 ÷ 188.1, kept to four decimals.
    f.b->setNbPas(200);
    EXPECT_DOUBLE_EQ(f.b->longueurCurseur(), 10.0);
    EXPECT_DOUBLE_EQ(f.b->pixelsParPas(), 1.0101);
    f.b->MoveScrollBar(GxScrollBar::VersFin);
    EXPECT_EQ(f.b->Value(), 20 * 200 - 238);
    EXPECT_DOUBLE_EQ(f.b->position(), 190.0);
    EXPECT_EQ(f.b->curseur()->geometry(), QRect(0, 210, 20, 10));
    f.b->MoveScrollBar(GxScrollBar::VersPas, 3);
    EXPECT_EQ(f.b->Value(), 60);
    f.b->MoveScrollBar(GxScrollBar::VersDebut);
    EXPECT_EQ(f.b->Value(), 0);
    EXPECT_EQ(f.valeurs, (std::vector<int>{3762, 60, 0}));

    // A fixed header, with and without a totals line, shortens V.
    f.b->setHeaderFixe(true);
    f.b->setBottomTotal(true);
    EXPECT_EQ(f.b->longueurVisible(), 199);
    f.b->setNbPas(30);
    EXPECT_DOUBLE_EQ(f.b->longueurCurseur(), 200 - (30 - 199.0 / 20) * 2);
    f.b->setBottomTotal(false);
    EXPECT_EQ(f.b->longueurVisible(), 219);
}

TEST(GxScrollBar, ValueIsAWholeNumberOfStepsExceptAtTheEnd) {
    FenetreDefilement f;
    f.b->setNbPas(30);
    f.b->MoveScrollBar(GxScrollBar::VersPas, 5); // p = 10
    EXPECT_EQ(f.b->Value(), 100);
    EXPECT_EQ(f.b->curseur()->y(), 30);

    // Dragging the thumb to p = 15: 20 × 15 ÷ 2 = 150, down to 140.
    f.b->setNbPas(30);
    GxButton* t = f.b->curseur();
    appuie(t, {10, 5});
    bouge(t, {10, 20}, Qt::LeftButton); // along the bar: 20 + 20 − 5 − 20
    relache(t, {10, 20});
    EXPECT_DOUBLE_EQ(f.b->position(), 15.0);
    EXPECT_EQ(f.b->Value(), 140);
    EXPECT_EQ(t->y(), 35);

    // Past the end: the far edge of the thumb touches the second arrow.
    f.b->MoveScrollBar(GxScrollBar::VersPas, 1000);
    EXPECT_EQ(f.b->Value(), 20 * 30 - 238);
    EXPECT_EQ(t->y() + t->height(), 220);
    // Before the start: back to 0.
    appuie(t, {10, 5});
    bouge(t, {10, -300}, Qt::LeftButton);
    relache(t, {10, -300});
    EXPECT_EQ(f.b->Value(), 0);
    EXPECT_EQ(t->y(), 20);
}

TEST(GxScrollBar, WheelAndTrackMoveByStepsAndPages) {
    FenetreDefilement f;
    f.b->setNbPas(30);
    molette(f.b, {10, 100}, -120); // towards the user: towards the end
    EXPECT_EQ(f.b->Value(), 20);
    molette(f.b, {10, 100}, -120);
    molette(f.b, {10, 100}, 120);
    EXPECT_EQ(f.b->Value(), 20);
    // Over a button of the bar the wheel works the same.
    molette(f.b->curseur(), {5, 5}, -120);
    EXPECT_EQ(f.b->Value(), 40);

    // A page is floor(240 ÷ 20) = 12 steps: p 4 → 28.
    appuie(f.b, {10, 230 - 25});
    relache(f.b, {10, 230 - 25});
    EXPECT_DOUBLE_EQ(f.b->position(), 28.0);
    EXPECT_EQ(f.b->Value(), 280);
    appuie(f.b, {10, 21}); // before the thumb
    EXPECT_DOUBLE_EQ(f.b->position(), 4.0);
    appuie(f.b, {10, 21});
    EXPECT_EQ(f.b->Value(), 0);
}

TEST(GxScrollBar, HeldArrowRepeatsUntilReleased) {
    setPauseScale(0.2);
    FenetreDefilement f;
    f.b->setNbPas(60);
    appuie(f.b->secondeFleche(), {10, 10});
    EXPECT_EQ(f.b->Value(), 20) << "one step at once";
    QElapsedTimer t;
    t.start();
    while (f.valeurs.size() < 4 && t.elapsed() < 10000)
        pause(20);
    relache(f.b->secondeFleche(), {10, 10});
    const size_t pas = f.valeurs.size();
    EXPECT_GE(pas, 4u);
    pause(500);
    EXPECT_EQ(f.valeurs.size(), pas) << "no step after the release";
    EXPECT_EQ(f.b->Value(), int(pas) * 20);

    // The first arrow steps back; at the start the repetition ends by itself.
    f.valeurs.clear();
    f.b->MoveScrollBar(GxScrollBar::VersPas, 1);
    appuie(f.b->premiereFleche(), {10, 10});
    EXPECT_EQ(f.b->Value(), 0);
    pause(500);
    relache(f.b->premiereFleche(), {10, 10});
    EXPECT_LE(f.valeurs.size(), 3u);
    EXPECT_EQ(f.b->Value(), 0);
    setPauseScale(1);
}

TEST(GxScrollBar, ContentThatFitsDisablesTheBar) {
    FenetreDefilement f;
    f.b->setNbPas(11); // 11 ≤ 238 div 20
    EXPECT_FALSE(f.b->Enabled());
    EXPECT_FALSE(f.b->curseur()->isEnabled());
    EXPECT_FALSE(f.b->premiereFleche()->isEnabled());
    EXPECT_EQ(f.b->curseur()->geometry(), QRect(0, 20, 20, 200)) << "the thumb fills the track";
    molette(f.b, {10, 100}, -120);
    appuie(f.b->secondeFleche(), {10, 10});
    relache(f.b->secondeFleche(), {10, 10});
    appuie(f.b, {10, 230});
    f.b->MoveScrollBar(GxScrollBar::VersFin);
    EXPECT_TRUE(f.valeurs.empty());
    EXPECT_EQ(f.b->Value(), 0);
    f.b->setNbPas(12);
    EXPECT_TRUE(f.b->Enabled());
    EXPECT_TRUE(f.b->curseur()->isEnabled());
}

TEST(GxScrollBar, HorizontalBarCountsTwentyPixelsAStepAndClampsItsThumb) {
    FenetreDefilement f({200, 20}, 1);
    EXPECT_EQ(f.b->longueurPiste(), 160);
    f.b->setNbPas(3);
    EXPECT_TRUE(f.b->Enabled());
    EXPECT_DOUBLE_EQ(f.b->pixelsParPas(), 20.0);
    EXPECT_DOUBLE_EQ(f.b->longueurCurseur(), 100.0);
    EXPECT_EQ(f.b->curseur()->geometry(), QRect(20, 0, 100, 20));
    f.b->MoveScrollBar(GxScrollBar::VersPas, 1);
    EXPECT_EQ(f.b->Value(), 1);
    EXPECT_EQ(f.b->curseur()->x(), 40);
    f.b->MoveScrollBar(GxScrollBar::VersFin);
    EXPECT_EQ(f.b->Value(), 3);

    // More steps than the track shows: the thumb keeps 10 pixels.
    f.b->setNbPas(10);
    EXPECT_DOUBLE_EQ(f.b->longueurCurseur(), 10.0);
    EXPECT_DOUBLE_EQ(f.b->pixelsParPas(), 15.0);
    f.b->MoveScrollBar(GxScrollBar::VersPas, 4);
    EXPECT_EQ(f.b->Value(), 4);
    f.b->MoveScrollBar(GxScrollBar::VersFin);
    EXPECT_EQ(f.b->Value(), 10);
    EXPECT_EQ(f.b->curseur()->x() + f.b->curseur()->width(), 180);

    f.b->setNbPas(0);
    EXPECT_FALSE(f.b->Enabled());
    EXPECT_EQ(f.b->secondeFleche()->GxArrowDirection(), 4);
}

TEST(GxScrollBar, BadInputKeepsTheBarUsable) {
    FenetreDefilement f;
    f.b->setPas(0);
    f.b->setNbPas(INT_MAX);
    EXPECT_TRUE(f.b->Enabled());
    EXPECT_GT(f.b->pixelsParPas(), 0.0);
    f.b->MoveScrollBar(GxScrollBar::VersFin);
    EXPECT_EQ(f.b->Value(), INT_MAX - 238); // a step of 0 counts as 1
    molette(f.b, {10, 100}, 120);
    EXPECT_GE(f.b->Value(), 0);
    f.b->setNbPas(-5);
    EXPECT_FALSE(f.b->Enabled());
    f.b->MoveScrollBar(7, 3);
    f.b->setGeometry(10, 10, 20, 10); // shorter than its two arrows
    f.b->setPas(20);
    f.b->setNbPas(40);
    f.b->MoveScrollBar(GxScrollBar::VersFin);
    f.b->setGeometry(10, 10, 0, 0);
    f.b->setNbPas(3);
    f.b->MoveScrollBar(GxScrollBar::VersPas, 2);
    for (int style : {1, 2, 3, 9})
        f.b->setButtonStyle(style);
    SUCCEED();
}
