// The track view in words: distance with its place, lowest and highest
// altitude of the points, and the climb, as a screen reader says them.
#include "common/track_measures.h"
#include "trackview/description_trajet.h"

#include <gtest/gtest.h>

namespace {
Performance traceMontante(int32_t distance, std::initializer_list<int32_t> altitudes) {
    Performance p;
    p.Distance = distance;
    int k = 0;
    for (int32_t a : altitudes) {
        const int i = p.tabGPS.addRow();
        p.tabGPS.setValue(1, i, 4512345 + 100 * k++);
        p.tabGPS.setValue(2, i, 550000);
        p.tabGPS.setValue(3, i, a);
    }
    p.NbPoints = p.tabGPS.rows();
    return p;
}
} // namespace

TEST(DescriptionTrajet, SaysDistancePlaceAltitudesAndClimb) {
    const Performance p = traceMontante(10500, {150, 120, 130, 140, 150, 160, 170, 180, 175, 160});
    const QString montee = QString::number(CalculCumuls(p.tabGPS).plus);
    struct Cas {
        int32_t distance;
        QString lieu;
        QString attendu;
    };
    const Cas cas[] = {
        {10500, "Grenoble", "10,5 km de Grenoble, altitude 120 à 180 m, montée " + montee + " m"},
        {10500, "", "10,5 km, altitude 120 à 180 m, montée " + montee + " m"},
        {960, "L'Isle", "1,0 km de L'Isle, altitude 120 à 180 m, montée " + montee + " m"},
        {123456, "Lyon", "123,5 km de Lyon, altitude 120 à 180 m, montée " + montee + " m"},
    };
    for (const Cas& c : cas) {
        Performance q = p;
        q.Distance = c.distance;
        EXPECT_EQ(DescriptionTrajet(q, c.lieu), c.attendu) << c.distance;
    }
    // Below sea level and a single point.
    EXPECT_EQ(DescriptionTrajet(traceMontante(0, {-5}), "Delta"),
              "0,0 km de Delta, altitude -5 à -5 m, montée 0 m");
    // Nothing drawn, nothing said.
    EXPECT_EQ(DescriptionTrajet(Performance(), "Grenoble"), "");
}
