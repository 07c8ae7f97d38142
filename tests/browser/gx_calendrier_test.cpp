// The « Calendrier » control: the month it opens on, previous and next month
// across the years, the outing under the pointer named in the status line,
// a left click giving the outing's key, a right click the menu's place.
#include "browser/gx_calendrier.h"

#include <QApplication>
#include <QMouseEvent>
#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {
SortieRecord sortieDuControle(int64_t cle, const char* date, int64_t temps, int64_t distance) {
    SortieRecord s;
    s.cle = cle;
    s.sport = "Vélo";
    s.lieu = "Lyon";
    s.date = date;
    s.temps = temps;
    s.distance = distance;
    s.couleur = 0x00ff00;
    return s;
}

void sourisCalendrier(QWidget* w, QEvent::Type type, QPoint pos, Qt::MouseButton b) {
    QMouseEvent e(type, QPointF(pos), QPointF(w->mapToGlobal(pos)), b, b, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

TEST(GxCalendrier, OpensOnTheLatestOutingsMonthAndTurnsTheMonths) {
    GxCalendrier c;
    c.resize(700, 400);
    // The latest dated outing is of January 2025; an undated one counts for nothing.
    c.setSorties({sortieDuControle(1, "2024-12-31 18:00:00", 36000, 30000),
                  sortieDuControle(2, "2025-01-02 08:00:00", 18000, 10000),
                  sortieDuControle(3, "", 100, 100)},
                 false);
    EXPECT_EQ(c.annee(), 2025);
    EXPECT_EQ(c.mois(), 1);
    EXPECT_EQ(c.miseEnPage().texteTitre, "janvier 2025");
    // Monday the 30th of December begins January 2025's first week, with both outings.
    ASSERT_EQ(c.miseEnPage().marques.size(), 2u);
    EXPECT_EQ(c.miseEnPage().semaines[0].texte, "S01");
    c.MoisPrecedent();
    EXPECT_EQ(std::pair(c.annee(), c.mois()), std::pair(2024, 12));
    EXPECT_EQ(c.miseEnPage().texteTitre, "décembre 2024");
    c.MoisSuivant();
    c.MoisSuivant();
    EXPECT_EQ(std::pair(c.annee(), c.mois()), std::pair(2025, 2));
    EXPECT_TRUE(c.miseEnPage().marques.empty());
    c.setMois(2024, 13); // no such month: nothing changes
    EXPECT_EQ(std::pair(c.annee(), c.mois()), std::pair(2025, 2));

    // No dated outing: the current month.
    GxCalendrier vide;
    vide.setSorties({sortieDuControle(3, "?", 0, 0)}, false);
    EXPECT_EQ(vide.annee(), QDate::currentDate().year());
    EXPECT_EQ(vide.mois(), QDate::currentDate().month());
}

TEST(GxCalendrier, PointerAndClicksOnAnOuting) {
    GxCalendrier c;
    c.resize(700, 400);
    c.setSorties({sortieDuControle(7, "2024-06-01 08:05:00", 36000, 10005),
                  sortieDuControle(9, "2024-06-02 09:00:00", 18000, 5000)},
                 false);
    QSignalSpy survol(&c, &GxCalendrier::Survol);
    QSignalSpy choix(&c, &GxCalendrier::ChoixSortie);
    QSignalSpy droit(&c, &GxCalendrier::MouseRight);
    ASSERT_EQ(c.miseEnPage().marques.size(), 2u);
    const MarqueCalendrier& samedi = c.miseEnPage().marques[0];
    ASSERT_EQ(samedi.sortie, 0u);
    sourisCalendrier(&c, QEvent::MouseMove, samedi.rect.center(), Qt::NoButton);
    ASSERT_EQ(survol.count(), 1);
    EXPECT_EQ(survol.takeFirst().at(0).toString(),
              "sam. 1 juin 2024 08:05 - Vélo - Lyon : 10,005 km en 01:00:00 0'");
    sourisCalendrier(&c, QEvent::MouseMove, samedi.rect.center() + QPoint(1, 0), Qt::NoButton);
    EXPECT_EQ(survol.count(), 0) << "the same outing: said once";
    sourisCalendrier(&c, QEvent::MouseMove, QPoint(2, 2), Qt::NoButton);
    ASSERT_EQ(survol.count(), 1);
    EXPECT_EQ(survol.takeFirst().at(0).toString(), "");

    sourisCalendrier(&c, QEvent::MouseButtonPress, c.miseEnPage().marques[1].rect.center(),
                     Qt::LeftButton);
    ASSERT_EQ(choix.count(), 1);
    EXPECT_EQ(choix.takeFirst().at(0).toLongLong(), 9);
    sourisCalendrier(&c, QEvent::MouseButtonPress, QPoint(2, 2), Qt::LeftButton);
    EXPECT_EQ(choix.count(), 0) << "a click beside the marks chooses nothing";
    sourisCalendrier(&c, QEvent::MouseButtonPress, samedi.rect.center(), Qt::RightButton);
    EXPECT_EQ(choix.count(), 0);
    EXPECT_EQ(droit.count(), 1);
    EXPECT_EQ(c.Image().size(), c.size());
}
} // namespace
