#include "controls/graphics.h"
#include "controls/gx_button.h"
#include "souris.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace {
// Records the button's events in the order they are raised.
struct Journal {
    QStringList events;
    explicit Journal(GxButton& b) {
        QObject::connect(&b, &GxButton::Click, [this] { events << "Click"; });
        QObject::connect(&b, &GxButton::FiltreClick, [this] { events << "FiltreClick"; });
        QObject::connect(&b, &GxButton::MouseDown, [this](int bt, int, int x, int y) {
            events << QStringLiteral("MouseDown %1 %2,%3").arg(bt).arg(x).arg(y);
        });
        QObject::connect(&b, &GxButton::MouseUp, [this](int bt, int, int x, int y) {
            events << QStringLiteral("MouseUp %1 %2,%3").arg(bt).arg(x).arg(y);
        });
        QObject::connect(&b, &GxButton::MouseMove, [this](int bt, int, int x, int y) {
            events << QStringLiteral("MouseMove %1 %2,%3").arg(bt).arg(x).arg(y);
        });
        QObject::connect(&b, &GxButton::FiltreMouseDown,
                         [this](int, int, int, int) { events << "FiltreMouseDown"; });
        QObject::connect(&b, &GxButton::FiltreMouseUp,
                         [this](int, int, int, int) { events << "FiltreMouseUp"; });
    }
};

struct FenetreBouton {
    QWidget parent;
    GxButton* b;
    FenetreBouton(int w, int h, int form = 0, int theme = 1) : b(new GxButton(&parent)) {
        parent.resize(300, 100);
        b->setGeometry(10, 10, w, h);
        b->setButtonForm(form);
        b->setButtonTheme(theme);
        parent.show();
    }
};

// Vertical gradient value of row y of h rows from c1 to c2.
QRgb degradeBouton(QRgb c1, QRgb c2, int y, int h) {
    const double t = double(y) / (h - 1);
    auto c = [t](int a, int b) { return Arrondi(a + (b - a) * t); };
    return RGB(c(qRed(c1), qRed(c2)), c(qGreen(c1), qGreen(c2)), c(qBlue(c1), qBlue(c2)));
}
} // namespace

TEST(GxButton, DefaultsOfANewButton) {
    GxButton b;
    EXPECT_EQ(b.Caption(), "");
    EXPECT_EQ(b.GxAlignement(), 262181);
    EXPECT_EQ(b.GxArrowDirection(), 0);
    EXPECT_EQ(b.GxArrowPosition(), 0);
    EXPECT_EQ(b.ButtonForm(), 0);
    EXPECT_EQ(b.ButtonTheme(), 1);
    EXPECT_FALSE(b.ButtonFilter());
    EXPECT_FALSE(b.FiltreOrange());
    EXPECT_EQ(b.MousePointer(), 0);
    EXPECT_EQ(b.ScaleMode(), 3);
    EXPECT_TRUE(b.isEnabled());
}

TEST(GxButton, HoverFollowsTheSlantedShapes) {
    struct Cas {
        int form;
        QPoint point;
        bool hover;
    };
    // A 60 × 20 button: form 1 cuts where Y > X, form 2 where X − 40 > Y,
    // form 3 both; the box's edges themselves are outside.
    const Cas cas[] = {
        {0, {30, 10}, true}, {0, {0, 10}, false}, {0, {59, 19}, true}, {0, {30, 0}, false},
        {1, {5, 15}, false}, {1, {15, 15}, true}, {1, {16, 15}, true}, {1, {55, 5}, true},
        {2, {55, 5}, false}, {2, {50, 10}, true}, {2, {5, 15}, true},  {3, {5, 15}, false},
        {3, {55, 5}, false}, {3, {30, 10}, true},
    };
    for (const Cas& c : cas) {
        FenetreBouton f(60, 20, c.form);
        bouge(f.b, c.point);
        EXPECT_EQ(f.b->isHover(), c.hover)
            << "form " << c.form << " at " << c.point.x() << "," << c.point.y();
    }
}

TEST(GxButton, WindowShapeOfTheFormsAndOfLookThree) {
    FenetreBouton oct(60, 20, 0);
    EXPECT_FALSE(oct.b->mask().contains(QPoint(0, 0)));
    EXPECT_TRUE(oct.b->mask().contains(QPoint(2, 0)));
    EXPECT_TRUE(oct.b->mask().contains(QPoint(59, 10)));

    FenetreBouton gauche(60, 20, 1);
    EXPECT_FALSE(gauche.b->mask().contains(QPoint(2, 17))) << "the slanted lower-left corner";
    EXPECT_TRUE(gauche.b->mask().contains(QPoint(17, 17)));
    EXPECT_TRUE(gauche.b->mask().contains(QPoint(0, 0)));

    FenetreBouton mac(60, 20, 0, 3);
    EXPECT_FALSE(mac.b->mask().isEmpty());
    EXPECT_FALSE(mac.b->mask().contains(QPoint(0, 0))) << "rounded corner";
    EXPECT_TRUE(mac.b->mask().contains(QPoint(30, 10)));

    // Look 3 below 30 × 15: a plain rectangle and the two-gradient small look
    // with its rectangle outline.
    FenetreBouton petit(25, 25, 0, 3);
    EXPECT_TRUE(petit.b->mask().isEmpty());
    const QImage& s = petit.b->surface();
    EXPECT_EQ(pixel(s, 0, 12), RGB(106, 105, 103));
    EXPECT_EQ(pixel(s, 24, 24), RGB(106, 105, 103));
    EXPECT_EQ(pixel(s, 1, 12), degradeBouton(RGB(246, 244, 246), RGB(147, 147, 147), 1, 12));
    EXPECT_EQ(pixel(s, 23, 12), degradeBouton(RGB(147, 147, 147), RGB(246, 244, 246), 11, 13));
}

TEST(GxButton, PressMoveAndReleaseRaiseTheirEventsInOrder) {
    FenetreBouton f(60, 20);
    Journal j(*f.b);
    bouge(f.b, {30, 10});
    appuie(f.b, {30, 10});
    EXPECT_TRUE(f.b->isPressed());
    EXPECT_FALSE(f.b->isHover()) << "pressing clears the hover";
    bouge(f.b, {31, 11}, Qt::LeftButton);
    relache(f.b, {31, 11});
    EXPECT_EQ(j.events, QStringList({"MouseMove 0 30,10", "MouseDown 1 30,10", "MouseMove 1 31,11",
                                     "MouseUp 1 31,11", "Click"}));
    EXPECT_FALSE(f.b->isPressed());
    EXPECT_FALSE(f.b->isHover()) << "the next move restores the hover";
    bouge(f.b, {32, 11});
    EXPECT_TRUE(f.b->isHover());

    // Released outside the button: no Click; the right button never clicks.
    j.events.clear();
    appuie(f.b, {30, 10});
    relache(f.b, {200, 10});
    appuie(f.b, {30, 10}, Qt::RightButton);
    relache(f.b, {30, 10}, Qt::RightButton);
    EXPECT_EQ(j.events, QStringList({"MouseDown 1 30,10", "MouseUp 1 200,10", "MouseDown 2 30,10",
                                     "MouseUp 2 30,10"}));
}

TEST(GxButton, DisabledButtonRaisesNothingAndDrawsGreyWithoutBevel) {
    FenetreBouton f(60, 20);
    Journal j(*f.b);
    // The top bevel line of look 1 lies one pixel inside the outline.
    EXPECT_EQ(pixel(f.b->surface(), 30, 1), RGB(206, 231, 255));
    f.b->setEnabled(false);
    clique(f.b, {30, 10});
    EXPECT_TRUE(j.events.isEmpty());
    EXPECT_FALSE(f.b->isPressed());
    EXPECT_EQ(pixel(f.b->surface(), 30, 1), degradeBouton(RGB(255, 255, 255), RGB(212, 212, 202), 1, 20));
    EXPECT_EQ(pixel(f.b->surface(), 30, 0), RGB(0, 60, 115)) << "the outline stays";

    // The caption is drawn in the grey-text colour: nothing darker than it
    // (text edges are blended with the light background), while an enabled
    // caption is drawn darker.
    auto plusSombre = [](const QImage& img) {
        int m = 3 * 255;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x) {
                const QRgb c = img.pixel(x, y);
                if (c != (RGB(0, 60, 115) | 0xff000000u))
                    m = std::min(m, qRed(c) + qGreen(c) + qBlue(c));
            }
        return m;
    };
    // Full blocks cover whole pixels: their colour is the grey-text colour
    // itself, (109, 109, 109).
    f.b->setEnabled(false);
    f.b->setCaption(QStringLiteral("\u2588\u2588"));
    EXPECT_EQ(plusSombre(f.b->surface()), 3 * 109);
    f.b->setCaption(QStringLiteral("Ouvrir"));
    EXPECT_GE(plusSombre(f.b->surface()), 3 * 109);
    f.b->setEnabled(true);
    EXPECT_LT(plusSombre(f.b->surface()), 3 * 109 - 30);
}

TEST(GxButton, LookOnePressedReversesItsGradient) {
    FenetreBouton f(60, 20);
    EXPECT_EQ(pixel(f.b->surface(), 30, 5), degradeBouton(RGB(255, 255, 255), RGB(212, 212, 202), 5, 20));
    appuie(f.b, {30, 10});
    EXPECT_EQ(pixel(f.b->surface(), 30, 5), degradeBouton(RGB(212, 212, 202), RGB(255, 255, 255), 5, 20));
    EXPECT_EQ(pixel(f.b->surface(), 30, 1), RGB(107, 130, 239)) << "pressed top bevel";
    relache(f.b, {30, 10});
    EXPECT_EQ(pixel(f.b->surface(), 30, 1), RGB(206, 231, 255));
}

TEST(GxButton, FilterZoneHasItsOwnEventsAndPressedLook) {
    FenetreBouton f(80, 20);
    f.b->setButtonFilter(true);
    EXPECT_EQ(f.b->filterZone(), QRect(63, 3, 14, 14));
    Journal j(*f.b);
    bouge(f.b, {70, 10});
    EXPECT_TRUE(f.b->isFilterHover());
    EXPECT_TRUE(f.b->isHover());
    // Zone outline in the hover colour, at rest.
    EXPECT_EQ(pixel(f.b->surface(), 65, 3), RGB(0, 60, 115));
    appuie(f.b, {70, 10});
    // The zone moves by (1, 1) and shows pressed; the body keeps its look.
    EXPECT_EQ(pixel(f.b->surface(), 66, 4), RGB(0, 60, 115));
    EXPECT_EQ(pixel(f.b->surface(), 20, 5), degradeBouton(RGB(255, 255, 255), RGB(212, 212, 202), 5, 20));
    relache(f.b, {70, 10});
    EXPECT_EQ(j.events, QStringList({"MouseMove 0 70,10", "FiltreMouseDown", "FiltreMouseUp",
                                     "FiltreClick"}));
    // On the zone's edge: the body, not the filter.
    bouge(f.b, {63, 10});
    EXPECT_FALSE(f.b->isFilterHover());

    // With a filter active the zone is orange.
    f.b->setFiltreOrange(true);
    bouge(f.b, {20, 10});
    EXPECT_EQ(pixel(f.b->surface(), 65, 3), RGB(192, 96, 0));

    // Slanted tabs move the zone and cut it along the slant.
    FenetreBouton tab(80, 20, 2);
    tab.b->setButtonFilter(true);
    EXPECT_EQ(tab.b->filterZone(), QRect(61, 3, 14, 14));
    bouge(tab.b, {64, 10});
    EXPECT_TRUE(tab.b->isFilterHover());
    bouge(tab.b, {73, 5}); // 73 − 60 > 5
    EXPECT_FALSE(tab.b->isFilterHover());
    FenetreBouton tab3(80, 20, 3);
    tab3.b->setButtonFilter(true);
    EXPECT_EQ(tab3.b->filterZone(), QRect(57, 3, 14, 14));
}

TEST(GxButton, DownArrowOnATwentyPixelButtonHasEightRows) {
    FenetreBouton f(60, 20);
    f.b->setGxArrowDirection(2);
    const QImage& s = f.b->surface();
    const QRgb bleu = RGB(0, 60, 115);
    // s = rounded(20 / 2.5) = 8 rows from y = rounded(20 / 3.5) = 6, x from
    // rounded(60 / 3.5) = 17; row i spans x + i div 2 to x + 8 − i div 2, end
    // excluded.
    for (int i = 0; i < 8; ++i) {
        const int e = i / 2;
        for (int x = 10; x < 30; ++x) {
            const bool dedans = x >= 17 + e && x < 25 - e;
            EXPECT_EQ(pixel(s, x, 6 + i) == bleu, dedans) << "row " << i << " x " << x;
        }
    }
    for (int x = 10; x < 30; ++x) {
        EXPECT_NE(pixel(s, x, 5), bleu);
        EXPECT_NE(pixel(s, x, 14), bleu);
    }
    // Pressed: the arrow moves by one pixel.
    appuie(f.b, {30, 10});
    EXPECT_EQ(pixel(s, 18, 7), bleu);
    EXPECT_NE(pixel(f.b->surface(), 17, 6), bleu);

    // Pointing left at the left edge of a slanted tab: 13 + p, two rows up.
    FenetreBouton g(60, 20, 1);
    g.b->setGxArrowDirection(3);
    g.b->setGxArrowPosition(1);
    // Column i from y + (s − i − 1) div 2 to y + s − that, y = 6 − 2.
    EXPECT_EQ(pixel(g.b->surface(), 13, 7), bleu);
    EXPECT_NE(pixel(g.b->surface(), 13, 6), bleu);
    EXPECT_EQ(pixel(g.b->surface(), 20, 4), bleu);
    EXPECT_EQ(pixel(g.b->surface(), 20, 11), bleu);
}

TEST(GxButton, PictureWithRedAsTransparentColour) {
    FenetreBouton f(40, 30);
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(RGB(255, 0, 0));
    image.setPixel(1, 1, RGB(0, 128, 0));
    f.b->setPicture(image);
    // Centred: left (40 − 4) ÷ 2 = 18, top rounded(30 / 3 − 4 / 2.5) = 8.
    EXPECT_EQ(pixel(f.b->surface(), 19, 9), RGB(0, 128, 0));
    EXPECT_EQ(pixel(f.b->surface(), 18, 8), degradeBouton(RGB(255, 255, 255), RGB(212, 212, 202), 8, 30));
    appuie(f.b, {20, 15});
    EXPECT_EQ(pixel(f.b->surface(), 21, 11), RGB(0, 128, 0));
    relache(f.b, {20, 15});
    f.b->setGxAlignement(262180);
    EXPECT_EQ(pixel(f.b->surface(), 6, 9), RGB(0, 128, 0));
}

TEST(GxButton, EveryLookShapeAndStateDrawsWithoutFault) {
    // Bad sizes included: nothing may crash, whatever the combination.
    for (QSize size : {QSize(0, 0), QSize(1, 1), QSize(5, 40), QSize(40, 5), QSize(25, 25),
                       QSize(90, 23), QSize(20, 20)}) {
        for (int theme = 0; theme <= 4; ++theme) {
            for (int form = 0; form <= 3; ++form) {
                FenetreBouton f(size.width(), size.height(), form, theme);
                f.b->setCaption(QStringLiteral("Légende"));
                f.b->setButtonFilter(true);
                f.b->setGxArrowDirection(1 + form);
                f.b->setGxArrowPosition(form % 3);
                bouge(f.b, {size.width() / 2, size.height() / 2});
                appuie(f.b, {size.width() / 2, size.height() / 2});
                relache(f.b, {size.width() / 2, size.height() / 2});
                f.b->setEnabled(false);
                EXPECT_EQ(f.b->surface().size(), size.isEmpty() ? QSize(0, 0) : size);
            }
        }
    }
}
