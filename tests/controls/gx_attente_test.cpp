#include "controls/graphics.h"
#include "controls/gx_attente.h"
#include "controls/gx_button.h"
#include "souris.h"

#include <QTimer>
#include <gtest/gtest.h>

namespace {
// A 448 × 150 panel in a 600 × 400 window. Its bar box is (24, 65, 400, 20):
// upper half rows 66-75, lower half from row 75.
struct Fenetre {
    QWidget parent;
    GxAttente* a;
    int fermetures = 0;
    bool cacheAuFermer = false;
    Fenetre() : a(new GxAttente(&parent)) {
        parent.resize(600, 400);
        a->resize(448, 150);
        a->setSupport(&parent);
        QObject::connect(a, &GxAttente::Fermer, [this] {
            ++fermetures;
            cacheAuFermer = !a->isVisible() && a->stopAsked();
        });
        parent.show();
    }
};

QRgb degrade(QRgb c1, QRgb c2, int i, int n) {
    const double t = double(i) / (n - 1);
    auto c = [t](int a, int b) { return Arrondi(a + (b - a) * t); };
    return RGB(c(qRed(c1), qRed(c2)), c(qGreen(c1), qGreen(c2)), c(qBlue(c1), qBlue(c2)));
}
const QRgb kPleinHaut = degrade(RGB(225, 247, 255), RGB(67, 208, 255), 4, 10);
const QRgb kVideHaut = degrade(RGB(250, 253, 254), RGB(228, 243, 252), 4, 10);
} // namespace

TEST(GxAttente, ProgressDrawsTheValueModuloMaxPlusOne) {
    Fenetre f;
    Progress& p = *f.a;
    p.setTexteAttente(QStringLiteral("Réception des informations de performance"));
    p.MAJProgressBar(0);
    EXPECT_TRUE(f.a->isVisible());
    p.setMax(100);
    p.MAJProgressBar(150); // 150 mod 101 = 49: 0.49 × 400 = 196 pixels
    EXPECT_EQ(f.a->largeurRemplie(), 196);
    EXPECT_EQ(pixel(f.a->surface(), 25 + 195, 70), kPleinHaut);
    EXPECT_EQ(pixel(f.a->surface(), 25 + 196, 70), kVideHaut);
    EXPECT_EQ(pixel(f.a->surface(), 24 + 2, 65), RGB(23, 139, 211)) << "bar outline";
    p.MAJProgressBar(100);
    EXPECT_EQ(f.a->largeurRemplie(), 400);
    p.MAJProgressBar(101);
    EXPECT_EQ(f.a->largeurRemplie(), 0);
    // A smaller value empties the part that was filled.
    p.MAJProgressBar(150);
    p.MAJProgressBar(10);
    EXPECT_EQ(pixel(f.a->surface(), 25 + 100, 70), kVideHaut);

    // Setting the title repaints the panel with an empty bar.
    p.MAJProgressBar(60);
    EXPECT_EQ(pixel(f.a->surface(), 25 + 100, 70), kPleinHaut);
    p.setTexteAttente(QStringLiteral("Décodage des données"));
    EXPECT_EQ(pixel(f.a->surface(), 25 + 100, 70), kVideHaut);

    p.MAJProgressBar(-1);
    EXPECT_FALSE(f.a->isVisible());
}

TEST(GxAttente, MaxOfZeroOrMinusOneGivesAnEmptyBarButShowsTheText) {
    Fenetre f;
    f.a->MAJProgressBar(0);
    for (int max : {0, -1}) {
        f.a->setMax(max);
        f.a->setTexteInfos(QStringLiteral("1234 octets"));
        f.a->MAJProgressBar(7);
        EXPECT_EQ(f.a->largeurRemplie(), 0) << max;
        // The text is drawn in black over the middle of the panel (smoothed
        // edges and thin strokes: a near-black pixel is enough).
        bool noir = false;
        for (int y = 60; y < 90 && !noir; ++y)
            for (int x = 150; x < 300 && !noir; ++x)
                noir = qGray(pixel(f.a->surface(), x, y)) < 64;
        EXPECT_TRUE(noir) << max;
    }
    f.a->setMax(100);
    f.a->MAJProgressBar(-150); // negative values draw nothing
    EXPECT_EQ(f.a->largeurRemplie(), 0);
}

TEST(GxAttente, StopSetsStopAskedHidesThePanelThenRaisesFermer) {
    Fenetre f;
    f.a->MAJProgressBar(0);
    EXPECT_FALSE(f.a->stopAsked());
    EXPECT_EQ(f.a->boutonStop()->geometry(), QRect(448 - 24 - 85, 150 - 23 - 5, 85, 23));
    EXPECT_EQ(f.a->boutonStop()->Caption(), "Stop");
    clique(f.a->boutonStop(), {40, 10});
    EXPECT_EQ(f.fermetures, 1);
    EXPECT_TRUE(f.cacheAuFermer);
    EXPECT_TRUE(f.a->stopAsked()) << "kept after closing";
    f.a->MAJProgressBar(-1);
    EXPECT_TRUE(f.a->stopAsked());
    f.a->MAJProgressBar(0);
    EXPECT_FALSE(f.a->stopAsked());
    EXPECT_TRUE(f.a->isVisible());
}

TEST(GxAttente, AClickOnStopIsSeenByTheNextProgressUpdate) {
    Fenetre f;
    f.a->setMax(10);
    f.a->MAJProgressBar(0);
    // The user presses Stop while the operation works: the click waits in the
    // event queue until the operation reports progress.
    QTimer::singleShot(0, f.a, [&f] { clique(f.a->boutonStop(), {40, 10}); });
    EXPECT_FALSE(f.a->stopAsked());
    f.a->MAJProgressBar(1);
    EXPECT_TRUE(f.a->stopAsked());
    EXPECT_FALSE(f.a->isVisible());
}

TEST(GxAttente, OpeningCentresOnTheSupport) {
    Fenetre f;
    // The container itself (and the track plane): its inner area.
    f.a->MAJProgressBar(0);
    EXPECT_EQ(f.a->pos(), QPoint((600 - 448) / 2, (400 - 150) / 2));

    // Another part of the window: its outer box.
    QWidget liste(&f.parent);
    liste.setGeometry(50, 40, 300, 200);
    f.a->setSupport(&liste);
    f.a->MAJProgressBar(0);
    EXPECT_EQ(f.a->pos(), QPoint(50 + (300 - 448) / 2, 40 + 25));

    QWidget plan(&f.parent);
    plan.setObjectName(QStringLiteral("picTrajet"));
    plan.setGeometry(100, 100, 500, 300);
    f.a->setSupport(&plan);
    f.a->MAJProgressBar(0);
    EXPECT_EQ(f.a->pos(), QPoint((500 - 448) / 2, (300 - 150) / 2));
}

TEST(GxAttente, OctagonalShapeAndButtonStyle) {
    Fenetre f;
    f.a->MAJProgressBar(0);
    EXPECT_FALSE(f.a->mask().contains(QPoint(0, 0)));
    EXPECT_FALSE(f.a->mask().contains(QPoint(447, 149)));
    EXPECT_TRUE(f.a->mask().contains(QPoint(2, 0)));
    EXPECT_EQ(pixel(f.a->surface(), 2, 0), RGB(0, 60, 115));
    EXPECT_EQ(pixel(f.a->surface(), 10, 1),
              degrade(RGB(236, 227, 255), RGB(188, 159, 255), 1, 150));
    EXPECT_EQ(f.a->boutonStop()->ButtonTheme(), 1);
    f.a->setButtonStyle(3);
    EXPECT_EQ(f.a->boutonStop()->ButtonTheme(), 3);
    // Bad sizes and long texts do not break it.
    f.a->setTexteAttente(QString(500, QLatin1Char('x')));
    f.a->setTexteInfos(QString(500, QLatin1Char('y')));
    f.a->resize(0, 0);
    f.a->MAJProgressBar(3);
    f.a->resize(30, 10);
    f.a->MAJProgressBar(0);
    f.a->MAJProgressBar(5);
}
