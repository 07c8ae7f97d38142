#pragma once
// The drawing routines every owner-drawn surface of the program composes its
// picture with (the graphics module "modGraphique").
//
// Coordinates are logical pixels from the surface's top-left corner. A surface
// may carry a whole device-pixel ratio (2 on a HiDPI screen): each logical pixel
// is then a square of device pixels, so the pixel rules below hold at any ratio.
// Nothing here draws outside the surface; sizes of zero or less draw nothing.
#include <QFont>
#include <QImage>
#include <QPolygon>
#include <QRegion>
#include <QRgb>
#include <QString>

#include <cstdint>
#include <memory>

class Messages;
class QPaintDevice;

// A colour from its red, green and blue channels.
constexpr QRgb RGB(int r, int g, int b) {
    return 0xff000000u | (QRgb(r & 0xff) << 16) | (QRgb(g & 0xff) << 8) | QRgb(b & 0xff);
}
// Colours stored as one number: red + 256 × green + 65 536 × blue (the form the
// colour tables and the stored settings use).
constexpr QRgb CouleurDepuisLong(int32_t c) {
    return RGB(c & 0xff, (c >> 8) & 0xff, (c >> 16) & 0xff);
}
constexpr int32_t LongDepuisCouleur(QRgb c) {
    return int32_t(qRed(c)) | (int32_t(qGreen(c)) << 8) | (int32_t(qBlue(c)) << 16);
}

// The system's grey-text colour (captions of disabled buttons, the combos'
// text): the classic scheme's (109, 109, 109), whatever the style's palette
// gives for disabled text, which is far too pale on the controls' gradients.
constexpr QRgb kGrisTexte = RGB(109, 109, 109);

// Rounds to the nearest integer, halves to the even neighbour.
int Arrondi(double v);

// Text layout flags of DrawLabel (and of the button's GxAlignement), with the
// values stored by callers.
namespace TexteFlags {
constexpr int Gauche = 0x0;
constexpr int Centre = 0x1;
constexpr int Droite = 0x2;
constexpr int CentreVertical = 0x4;
constexpr int Bas = 0x8;
constexpr int LigneSimple = 0x20;
constexpr int EllipseFin = 0x8000;
constexpr int EllipseMot = 0x40000;
// The letter after "&" is underlined ("&&" draws one "&").
constexpr int Mnemonique = 0x100000;
// Single line, centred both ways, ellipsis: 262181.
constexpr int CentreComplet = LigneSimple | Centre | CentreVertical | EllipseMot;
// The same, left-aligned: 262180.
constexpr int GaucheComplet = LigneSimple | CentreVertical | EllipseMot;
} // namespace TexteFlags

// An off-screen surface and the font selected into it.
struct VirtualDC {
    QImage image;
    QFont font;
    bool hasFont = false;
};

// Makes an off-screen surface of width × height logical pixels, at the pixel
// ratio of the reference surface (1 without one). With a font, selects a font
// of the same face whose pixel height is the point size × the reference's
// vertical dots per inch ÷ 72, rounded. A size of zero or less gives an empty
// surface; a surface too large to allocate is reported and gives none.
std::unique_ptr<VirtualDC> CreateVirtualDC(const QPaintDevice* reference, int width, int height,
                                           const QFont* font = nullptr);
// Releases the surface and its picture.
void DestroyVirtualDC(std::unique_ptr<VirtualDC>& dc);

// Where the drawing module reports its failures (the program's message boxes);
// without one they go to the log.
void setMessagesGraphiques(Messages* messages);

// A font of the face given (Tahoma, or "DejaVu Sans" where Tahoma is absent)
// sized by the point-size rule above for the reference surface (96 dots per
// inch without one).
QFont PolicePoints(const QString& face, double points, const QPaintDevice* reference = nullptr);
// The controls' font: Tahoma 8.25 pt.
QFont PoliceControles(const QPaintDevice* reference = nullptr);
// Width and height of a single line of text in the font.
QSize TailleTexte(const QFont& font, const QString& text);

// Walks the pixels of the line from (x1, y1) towards (x2, y2), the end pixel
// excluded (Bresenham), calling f(x, y) for each.
template <class F> void ParcoursLigne(int x1, int y1, int x2, int y2, F f) {
    const int dx = x2 > x1 ? x2 - x1 : x1 - x2, sx = x1 < x2 ? 1 : -1;
    const int dy = y2 > y1 ? y1 - y2 : y2 - y1, sy = y1 < y2 ? 1 : -1;
    int err = dx + dy, x = x1, y = y1;
    while (x != x2 || y != y2) {
        f(x, y);
        const int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y += sy;
        }
    }
}

// Fills the rectangle from (x, y) of w × h pixels.
void FillBox(QImage& s, int x, int y, int w, int h, QRgb colour);
// One-pixel line from (x1, y1) towards (x2, y2), the end pixel excluded;
// thickness 2 adds the same line moved by (+1, +1).
void DrawLine(QImage& s, int x1, int y1, int x2, int y2, QRgb colour, int thickness = 1);
// Sets one pixel.
void SetPixel(QImage& s, int x, int y, QRgb colour);
// The colour of one pixel; white outside the surface.
QRgb GetPixel(const QImage& s, int x, int y);
// Draws text inside the box (x, y, w, h) with the layout flags, transparently.
void DrawLabel(QImage& s, const QFont& font, const QString& text, int x, int y, int w, int h,
               int flags, QRgb colour);
// Anti-aliased line: the two pixels straddling the exact line are blended with
// two background colours sampled once at the start of the walk.
void DrawAALine(QImage& s, int x1, int y1, int x2, int y2, QRgb colour);
// Copies w × h pixels of the picture to (x, y), skipping pixels of the
// transparent colour (and fully transparent ones).
void DrawTransparentPicture(QImage& s, const QImage& picture, int w, int h, int x, int y,
                            QRgb transparent);
// Stretches the picture to stretchW × stretchH, then copies the copyW × copyH
// top-left part of it to (x, y).
void DrawStretchedPicture(QImage& s, const QImage& picture, int x, int y, int stretchW,
                          int stretchH, int copyW, int copyH);
// Linear two-colour gradient over the rectangle: colour 1 on the top row (left
// column), colour 2 on the bottom row (right column).
void GradientRect(QImage& s, int x, int y, int w, int h, QRgb c1, QRgb c2, bool vertical);

// The octagon outline of the box (corner cut 2), as a closed polygon.
QPolygon OctagonePoints(int x0, int y0, int w, int h);
// Draws a closed polygon's outline (each edge a DrawLine, so every vertex is
// painted once).
void DrawPolygon(QImage& s, const QPolygon& points, QRgb colour);
// Draws the octagon outline of the box, unfilled.
void DrawOctagone(QImage& s, int x0, int y0, int w, int h, QRgb colour);
// The window shape of a control whose outline is this closed convex polygon:
// the outline's pixels and everything between them, clipped to w × h.
QRegion RegionPolygone(const QPolygon& outline, int w, int h);
// The window shape of the octagon of the box (0, 0, w, h).
QRegion RegionOctagone(int w, int h);
// A region from the set pixels of a mask (any pixel whose alpha is not 0).
QRegion RegionDepuisMasque(const QImage& mask);
