// The status bar's panels hold their whole text.
#include "controls/graphics.h"
#include "controls/gx_status_bar.h"

#include <QWidget>
#include <gtest/gtest.h>

namespace {
// The panel's text as drawn: the pixels from its icon's right to its frame.
QImage texteDuPanneau(const GxStatusBar& s, int x, int largeur) {
    return s.surface().copy(x + 19, 3, largeur, 15);
}

TEST(GxStatusBarPanels, APanelWidensToItsWholeText) {
    const QString longitude = QStringLiteral("179.99999 O");
    QWidget parent;
    parent.resize(800, 100);
    auto* etroit = new GxStatusBar(&parent);
    auto* large = new GxStatusBar(&parent);
    for (int i = 1; i <= 3; ++i) {
        etroit->AddPanel(40, i);
        large->AddPanel(i == 2 ? 400 : 40, i);
    }
    parent.show();
    etroit->setPanelText(2, longitude);
    large->setPanelText(2, longitude);
    const int tw = TailleTexte(etroit->font(), longitude).width();
    EXPECT_GE(etroit->PanelWidth(2), 19 + tw);
    EXPECT_EQ(etroit->PanelWidth(1), 40); // an empty panel keeps its width
    // The text reads the same as in a panel wide enough from the start.
    EXPECT_EQ(texteDuPanneau(*etroit, 40, tw), texteDuPanneau(*large, 40, tw));
    // The next panel's frame starts after the widened one.
    const int x3 = 40 + etroit->PanelWidth(2);
    EXPECT_EQ(GetPixel(etroit->surface(), x3 + 1, 10), RGB(117, 117, 117));
    EXPECT_EQ(GetPixel(etroit->surface(), x3, 10), RGB(255, 255, 255));
    // A short text keeps the panel's own width.
    etroit->setPanelText(2, QStringLiteral("1"));
    EXPECT_EQ(etroit->PanelWidth(2), 40);
}
} // namespace
