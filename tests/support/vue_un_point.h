#pragma once
// A track view over a single point, for the tests of the map backgrounds.
#include "common/messages.h"
#include "trackview/trajet_dessin.h"

// One point at 45 N, 0 E widened by 500: street tiles of level 15.
constexpr Bornes kPoint{-500, 500, 4499500, 4500500};

// A 400 x 200 view of that point on the street background.
inline void VueSurUnPoint(TrajetDessin& vue, Messages* messages) {
    vue.setTaille(400, 200);
    vue.setMessages(messages);
    vue.MinLongCurrent = kPoint.minLong;
    vue.MaxLongCurrent = kPoint.maxLong;
    vue.MinLatCurrent = kPoint.minLat;
    vue.MaxLatCurrent = kPoint.maxLat;
    GpsTable t(4);
    t.addRow();
    t.setValue(1, 1, 4500000);
    vue.setTabGPS(t);
    vue.TrajetPlan = FondCarte::Rue;
}
