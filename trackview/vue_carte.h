#pragma once
// The view of a map that the pointer moves: the area a plane shows with the
// track view's projection, the place under a pixel, the view zoomed about a
// pixel (the wheel) and moved by a drag. Coordinates are the program's units
// (1/100 000 degree); pixels are logical, from the plane's top-left corner.
#include "trackview/trajet_geometrie.h"

#include <QPointF>
#include <QSize>

// The bounds fitted with a margin of a twentieth of their extent on every
// side (at least 50 units, about 50 m), so that no track touches the edge.
Bornes BornesAvecMarge(const Bornes& b);

// The unrounded pixel of a place, and the place (latitude, longitude) under
// an unrounded pixel: the projection and its inverse.
QPointF PixelExact(const Projection& p, double lat, double lon);
struct PlaceCarte {
    double lat = 0, lon = 0;
};
PlaceCarte PlaceDuPixel(const Projection& p, QPointF pixel);

// The whole area a plane of that size shows: the bounds, widened in the
// direction where the projection centres them.
Bornes BornesVisibles(const Bornes& vue, QSize plan);

// The view zoomed by facteur (2: twice as close) about the pixel, whose place
// stays under it. The view keeps to the world (latitudes within +/- 85
// degrees, longitudes within one turn) and to an extent of at least 20 m.
Bornes BornesZoom(const Bornes& vue, QSize plan, QPointF pixel, double facteur);
// The view moved so that what was at pixel p is at p + decalage.
Bornes BornesDeplacees(const Bornes& vue, QSize plan, QPointF decalage);

// True when two areas have a point in common (edges included).
bool SeCroisent(const Bornes& a, const Bornes& b);
