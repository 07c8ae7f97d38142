#pragma once
// The strokes of the list's map, drawn straight into a picture's pixels
// (a painter's wide strokes cost too much for ten thousand tracks): a line
// through whole pixels, anti-aliased, of any width, blended over what is
// there with an opacity; each pixel of a stroke is blended once where two of
// its segments meet. And the record of where each track lies: a one-pixel
// line of a value, without blending.
//
// Pixels are those of the picture (device pixels), pixel (x, y) centred on
// the point (x, y); points may lie outside the picture (within +/- 2^28).
#include <QImage>
#include <QPoint>
#include <QRgb>

#include <vector>

// A stroke through the points of `largeur` pixels across (measured across
// the line), of `couleur` at `opacite` (0 to 1) over what lies under it, on
// a 32-bit picture. One point gives a dot.
void TraitTransparent(QImage& image, const std::vector<QPoint>& points, QRgb couleur,
                      double opacite, double largeur);

// Leaves out the points of every run that keeps within `tolerance` pixels
// of a straight line and goes on along it (Reumann and Witkam's strip, the
// run turned back ends it): the line through the points kept stays within
// about twice the tolerance of the line through them all, with far fewer
// segments to draw. The first and last points stay.
void RedresseTrait(std::vector<QPoint>& points, double tolerance);

// A one-pixel line through the points, each of its pixels set to `valeur`.
void TraitRepere(QImage& image, const std::vector<QPoint>& points, QRgb valeur);
