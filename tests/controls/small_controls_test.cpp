/*
 * Tests the check box, label, frame and status bar by driving them with the mouse helpers, the
 * keyboard and their setters, then reading their drawn surface pixel by pixel or their geometry.
 * Each test builds a Fenetre so that a known window color can be compared against colors the
 * controls take from their parent. Several checks need the parent to be shown first, because
 * taking the parent's background happens on show.
 */
#include "controls/graphics.h"
#include "controls/gx_check_box.h"
#include "controls/gx_frame.h"
#include "controls/gx_label.h"
#include "controls/gx_status_bar.h"
#include "souris.h"

#include <QPlainTextEdit>
#include <QTest>
#include <gtest/gtest.h>

namespace {
// Outline color expected on the check box's octagon and on the frame's border.
constexpr QRgb kContour = RGB(0, 60, 115);
constexpr QRgb kTique = RGB(107, 130, 239);

// The palette's Window color, 236/233/216, is the value the check box and label are expected to
// report as BackColor once shown.
struct Fenetre {
    QWidget parent;
    Fenetre() {
        parent.resize(400, 300);
        QPalette pal = parent.palette();
        pal.setColor(QPalette::Window, QColor(236, 233, 216));
        parent.setPalette(pal);
    }
};
} // namespace

TEST(GxCheckBox, ClickTogglesValueThenRaisesClick) {
    Fenetre f;
    auto* c = new GxCheckBox(QStringLiteral("WayPoints"), &f.parent);
    f.parent.show();
    QList<bool> vus;
    // Value is read inside the Click handler, so the recorded list proves the toggle happens
    // before the signal: two clicks give true, then false.
    QObject::connect(c, &GxCheckBox::Click, [&] { vus << c->Value(); });
    EXPECT_FALSE(c->Value());
    EXPECT_EQ(c->BackColor(), RGB(236, 233, 216)) << "takes the parent's background when shown";
    clique(c, {5, 5});
    clique(c, {5, 5});
    EXPECT_EQ(vus, QList<bool>({true, false}));
    // A change made through setValue must not emit Click, so the list stays at two entries.
    c->setValue(true);
    EXPECT_EQ(vus.size(), 2) << "setting Value raises nothing";
}

TEST(GxCheckBox, BoxTickAndBevelWhereTheyBelong) {
    Fenetre f;
    auto* c = new GxCheckBox(QStringLiteral("Echelle"), &f.parent);
    f.parent.show();
    // Box on the left: octagon of (0, 0, 14, 14), white inside.
    EXPECT_EQ(pixel(c->surface(), 2, 0), kContour);
    EXPECT_EQ(pixel(c->surface(), 3, 5), RGB(255, 255, 255));
    c->setValue(true);
    // Tick from (x, y + 3) with (x, y) = (3, 2).
    EXPECT_EQ(pixel(c->surface(), 3, 5), kTique);
    EXPECT_EQ(pixel(c->surface(), 9, 3), kTique);
    EXPECT_NE(pixel(c->surface(), 5, 1), kTique);
    // Style 1 redraws the box so that (5, 1), not tick-colored before, becomes tick-colored and
    // (1, 6) shows the bevel color.
    c->setButtonStyle(1);
    EXPECT_EQ(pixel(c->surface(), 5, 1), kTique);
    EXPECT_EQ(pixel(c->surface(), 1, 6), RGB(189, 215, 247));

    // Caption first: the box starts 3 pixels after the caption's end.
    c->setChkAlignement(1);
    // With alignment 1 the box moves right by the caption width plus 3, so the contour and tick
    // are looked for at o + 2 and o + 3, and the old box spot loses its contour.
    const int o = TailleTexte(c->font(), QStringLiteral("Echelle")).width() + 3;
    EXPECT_EQ(pixel(c->surface(), o + 2, 0), kContour);
    EXPECT_EQ(pixel(c->surface(), o + 3, 5), kTique);
    EXPECT_NE(pixel(c->surface(), 2, 0), kContour);
    // Any other alignment draws no caption.
    c->setChkAlignement(5);
    // ASSERT stops at the first pixel right of the 15-pixel box that differs from the background,
    // instead of reporting every one.
    for (int y = 0; y < c->height(); ++y)
        for (int x = 15; x < c->width(); ++x)
            ASSERT_EQ(pixel(c->surface(), x, y), c->BackColor()) << x << "," << y;
}

TEST(GxCheckBox, ReadingTheCaptionSizesTheControlToItsFont) {
    Fenetre f;
    auto* c = new GxCheckBox(QStringLiteral("Unités nautiques"), &f.parent);
    const QSize avant = c->size();
    const QSize t = TailleTexte(c->font(), QStringLiteral("Unités nautiques"));
    // The width is the caption plus 17 pixels for the box and its gap. The height is the caption
    // plus 2.
    EXPECT_EQ(avant, QSize(t.width() + 17, t.height() + 2));
    QFont grand = c->font();
    grand.setPixelSize(22);
    c->setFont(grand);
    // Changing the font alone keeps the size. Calling the Caption getter afterwards resizes the
    // control to the new font.
    EXPECT_EQ(c->size(), avant) << "only reading the caption resizes";
    EXPECT_EQ(c->Caption(), "Unités nautiques");
    EXPECT_GT(c->height(), avant.height());
    EXPECT_GT(c->width(), avant.width());
    c->setCaption(QString());
    c->Caption();
    // With an empty caption, only the 17 pixels of the box remain.
    EXPECT_EQ(c->width(), 17);
}

TEST(GxLabel, SizesItselfToItsTextAndTakesTheParentsBackground) {
    Fenetre f;
    auto* l = new GxLabel(&f.parent);
    l->setCaption(QStringLiteral("Base de données"));
    EXPECT_EQ(l->size(), TailleTexte(l->font(), QStringLiteral("Base de données")));
    f.parent.show();
    EXPECT_EQ(l->BackColor(), RGB(236, 233, 216));
    l->setBackColor(RGB(255, 255, 0));
    l->setCaption(QStringLiteral("Port : ttyUSB0"));
    // The yellow set here survives a new caption, because only a white background is expected to
    // be replaced by the parent's.
    EXPECT_EQ(l->BackColor(), RGB(255, 255, 0)) << "only white is replaced";
    l->setCaption(QString());
    EXPECT_EQ(l->width(), 0);
}

TEST(GxFrame, OutlineTitleAndTextArea) {
    Fenetre f;
    auto* fr = new GxFrame(QStringLiteral("Détails"), &f.parent);
    fr->setGeometry(0, 0, 200, 100);
    fr->setBackColor(RGB(255, 255, 255));
    fr->setFillColor(kContour);
    fr->setIsTexte(true);
    f.parent.show();
    // The outline starts 7 pixels down to leave room for the title, which overwrites it at (7, 7)
    // but not at (4, 7).
    EXPECT_EQ(pixel(fr->surface(), 2, 99), kContour) << "octagon of (0, 7, W, H − 7)";
    EXPECT_EQ(pixel(fr->surface(), 199, 50), kContour);
    EXPECT_EQ(pixel(fr->surface(), 4, 7), kContour);
    EXPECT_EQ(pixel(fr->surface(), 7, 7), RGB(255, 255, 255)) << "the title breaks the outline";
    // The text area is inset by 2 on the left, right and bottom and by 12 at the top: 200 − 4 =
    // 196 and 100 − 14 = 86.
    EXPECT_EQ(fr->zoneTexte()->geometry(), QRect(2, 12, 196, 86));

    // CRLF becomes LF in the edit, while Text gives CRLF back.
    fr->setText(QStringLiteral("Distance\r\nDurée"));
    EXPECT_EQ(fr->zoneTexte()->toPlainText(), "Distance\nDurée");
    EXPECT_EQ(fr->Text(), "Distance\r\nDurée");
    fr->setTextLocked(true);
    EXPECT_TRUE(fr->zoneTexte()->isReadOnly());
}

TEST(GxFrame, ScrollBarShowsFromAsManyLinesAsFit) {
    Fenetre f;
    auto* fr = new GxFrame(QStringLiteral("Commentaire"), &f.parent);
    const int r = TailleTexte(fr->font(), QStringLiteral("A")).height();
    // 14 matches the text area's 12 + 2 margins. The bar shows at five lines and hides at four.
    fr->setGeometry(0, 0, 200, 14 + 5 * r); // five lines fit
    fr->setIsTexte(true);
    f.parent.show();
    fr->setText(QStringLiteral("1\r\n2\r\n3\r\n4\r\n5"));
    EXPECT_TRUE(fr->barreVisible());
    EXPECT_EQ(fr->zoneTexte()->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    fr->setText(QStringLiteral("1\r\n2\r\n3\r\n4"));
    EXPECT_FALSE(fr->barreVisible());
    EXPECT_EQ(fr->zoneTexte()->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    fr->setText(QString());
    EXPECT_FALSE(fr->barreVisible());

    // Typing updates the bar at each key release, and stops at MaxLength.
    fr->setMaxLength(12);
    fr->zoneTexte()->setFocus();
    QTest::keyClicks(fr->zoneTexte(), QStringLiteral("a"));
    // One letter and five returns make 6 characters. Of the next 10 letters only 6 fit, for 12 in
    // all.
    for (int i = 0; i < 5; ++i)
        QTest::keyClick(fr->zoneTexte(), Qt::Key_Return);
    EXPECT_TRUE(fr->barreVisible());
    QTest::keyClicks(fr->zoneTexte(), QStringLiteral("bcdefghijk"));
    EXPECT_EQ(fr->zoneTexte()->toPlainText().size(), 12);
}

TEST(GxStatusBar, DocksAtTheBottomWithFramedPanels) {
    Fenetre f;
    auto* s = new GxStatusBar(&f.parent);
    f.parent.show();
    // Docked with a height of 21: 300 − 21 = 279, and after the resize 200 − 21 = 179.
    EXPECT_EQ(s->geometry(), QRect(0, 279, 400, 21));
    f.parent.resize(500, 200);
    EXPECT_EQ(s->geometry(), QRect(0, 179, 500, 21));
    for (int i = 1; i <= 5; ++i)
        s->AddPanel(80, i);
    EXPECT_EQ(s->PanelCount(), 5);
    const QImage vide = s->surface().copy();
    // Sunken frame of panel 1: dark top and left, white bottom and right.
    EXPECT_EQ(pixel(vide, 1, 2), RGB(117, 117, 117));
    EXPECT_EQ(pixel(vide, 1, 10), RGB(117, 117, 117));
    EXPECT_EQ(pixel(vide, 40, 19), RGB(255, 255, 255));
    EXPECT_EQ(pixel(vide, 80, 10), RGB(255, 255, 255));
    EXPECT_EQ(pixel(vide, 81, 2), RGB(117, 117, 117));
    // An empty panel shows no icon; a panel with text shows it at (x + 2, 3).
    s->setPanelText(2, QStringLiteral("45.12345 N"));
    EXPECT_EQ(s->PanelText(2), "45.12345 N");
    bool icone2 = false, icone1 = false;
    // Compares a 16 × 16 square at (x + 2, 3) of panels 1 and 2 with the copy taken before any
    // text was set.
    for (int y = 3; y < 19; ++y)
        for (int x = 0; x < 16; ++x) {
            icone1 |= pixel(s->surface(), 2 + x, y) != pixel(vide, 2 + x, y);
            icone2 |= pixel(s->surface(), 82 + x, y) != pixel(vide, 82 + x, y);
        }
    EXPECT_FALSE(icone1);
    EXPECT_TRUE(icone2);
    // Only five panels exist. Setting panel 9 changes nothing, and reading it gives an empty
    // string.
    s->setPanelText(9, QStringLiteral("x")); // no such panel
    EXPECT_EQ(s->PanelText(9), "");
}
