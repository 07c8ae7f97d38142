#pragma once
// Bevels and rims: lines drawn one and two pixels inside a control's outline,
// coloured by the side of the control each edge faces.
#include <QImage>
#include <QPolygon>
#include <QRgb>

// Colours by side (top, right, bottom, left), outer line then inner line; 0
// draws nothing.
struct CouleursBiseau {
    QRgb c[4][2];
    static constexpr CouleursBiseau uniforme(QRgb outer, QRgb inner) {
        return {{{outer, inner}, {outer, inner}, {outer, inner}, {outer, inner}}};
    }
};

// Draws `lignes` (1 or 2) bevel lines inside the closed convex outline (listed
// clockwise on the screen): each edge is copied 1 and 2 pixels inwards, and only
// pixels strictly inside the outline are painted.
void DrawBiseau(QImage& s, const QPolygon& outline, const CouleursBiseau& colours, int lignes);

// Draws a rim along the edge of a shape given as a mask (pixels with alpha set):
// the edge pixels in `fonce`, the ring just inside in `clair`, and the edge
// pixels where the edge turns (two open sides) in `coin`.
void DrawBordMasque(QImage& s, const QImage& mask, QRgb fonce, QRgb clair, QRgb coin);
