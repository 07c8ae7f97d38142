/*
 * Implements the owner-drawn surface routines on QImage pictures, in logical pixels. Most pixel
 * writers go through remplir, which widens each logical pixel to a square of device pixels by the
 * surface's whole ratio and clips it to the picture, writing memory directly for 32-bit formats
 * and through QPainter otherwise. Lines are walked pixel by pixel and land as SetPixel calls,
 * while text and stretched pictures are drawn with QPainter. CreateVirtualDC reports its failures
 * through the Messages sink chosen by setMessagesGraphiques. Polygon outlines are drawn into masks
 * and turned into QRegion row spans for window shapes.
 */
#include "controls/graphics.h"

#include "common/messages.h"
#include "common/runtime_error.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QPaintDevice>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace {
// The failure sink; never null, since setMessagesGraphiques substitutes AucunMessage for a null
// pointer.
Messages* g_messages = &AucunMessage();

void signaler(const QString& text) {
    g_messages->critical(text);
}

// Device pixels per logical pixel of a surface (a whole number, at least 1).
int echelle(const QImage& s) {
    // Rounds the ratio: 1.5 gives 2 (lround sends halves away from zero), and 0.4 gives 0, raised
    // to 1 by the max.
    return std::max(1, int(std::lround(s.devicePixelRatio())));
}

int largeurLogique(const QImage& s) {
    // Integer division: a picture 201 device pixels wide at ratio 2 has 100 logical columns, and
    // its last device column is never addressed.
    return s.width() / echelle(s);
}
int hauteurLogique(const QImage& s) {
    return s.height() / echelle(s);
}

bool ecrivable(const QImage& s) {
    // These formats store one QRgb per pixel in each scan line, which the direct writes in remplir
    // rely on.
    return !s.isNull() &&
           (s.format() == QImage::Format_RGB32 || s.format() == QImage::Format_ARGB32 ||
            s.format() == QImage::Format_ARGB32_Premultiplied);
}

// Fills a rectangle of logical pixels, clipped to the surface. Works on the
// picture's memory: the routines below call it for every pixel they write.
void remplir(QImage& s, int x, int y, int w, int h, QRgb colour) {
    if (w <= 0 || h <= 0 || s.isNull())
        return;
    // Other formats are painted with QPainter, which applies the image's device-pixel ratio
    // itself.
    if (!ecrivable(s)) {
        QPainter p(&s);
        p.fillRect(QRect(x, y, w, h), QColor::fromRgba(colour));
        return;
    }
    const int k = echelle(s);
    // Logical bounds become device bounds in 64 bits so x × k or x + w cannot overflow; x = -3, w
    // = 5 at k = 2 gives device columns 0 up to 4, clamped to the picture.
    const int64_t x0 = std::max<int64_t>(0, int64_t(x) * k);
    const int64_t y0 = std::max<int64_t>(0, int64_t(y) * k);
    const int64_t x1 = std::min<int64_t>(s.width(), (int64_t(x) + w) * k);
    const int64_t y1 = std::min<int64_t>(s.height(), (int64_t(y) + h) * k);
    for (int64_t row = y0; row < y1; ++row) {
        auto* line = reinterpret_cast<QRgb*>(s.scanLine(int(row)));
        // A rectangle wholly off the left or right edge gives x1 ≤ x0, and the max turns that into
        // an empty fill instead of a reversed range.
        std::fill(line + x0, line + std::max(x0, x1), colour);
    }
}

// Blends channel by channel, weight w on a and 1 − w on b: with w = 0.25, red 200 and red 100 give
// 50 + 75 = 125. The result is opaque whatever the inputs' alpha.
QRgb melange(QRgb a, QRgb b, double w) {
    auto canal = [w](int ca, int cb) { return std::clamp(Arrondi(w * ca + (1 - w) * cb), 0, 255); };
    return RGB(canal(qRed(a), qRed(b)), canal(qGreen(a), qGreen(b)), canal(qBlue(a), qBlue(b)));
}

// Colour of step i of n, both ends reached: with n = 5, i = 2 gives t = 0.5, the midpoint. An n of
// 1 or less returns c1 and avoids dividing by zero.
QRgb interpole(QRgb c1, QRgb c2, int i, int n) {
    if (n <= 1)
        return c1;
    const double t = double(i) / (n - 1);
    auto canal = [t](int a, int b) { return Arrondi(a + (b - a) * t); };
    return RGB(canal(qRed(c1), qRed(c2)), canal(qGreen(c1), qGreen(c2)),
               canal(qBlue(c1), qBlue(c2)));
}

// Centre wins over Droite and CentreVertical over Bas, and without either the text sits left and
// top; flags 0x6 give right and vertically centred.
Qt::Alignment alignement(int flags) {
    Qt::Alignment a = Qt::AlignLeft;
    if (flags & TexteFlags::Centre)
        a = Qt::AlignHCenter;
    else if (flags & TexteFlags::Droite)
        a = Qt::AlignRight;
    if (flags & TexteFlags::CentreVertical)
        a |= Qt::AlignVCenter;
    else if (flags & TexteFlags::Bas)
        a |= Qt::AlignBottom;
    else
        a |= Qt::AlignTop;
    return a;
}
} // namespace

// NaN and infinities give 0, and out-of-range values are clamped first, because converting them to
// int would be undefined.
int Arrondi(double v) {
    if (!std::isfinite(v))
        return 0;
    const double r = std::nearbyint(v); // the default rounding sends halves to even
    return int(std::clamp(r, -2147483648.0, 2147483647.0));
}

void setMessagesGraphiques(Messages* messages) {
    g_messages = messages ? messages : &AucunMessage();
}

// line records the step reached for the error report: 10 before the surface, 20 while allocating
// the picture, 30 while choosing the font.
std::unique_ptr<VirtualDC> CreateVirtualDC(const QPaintDevice* reference, int width, int height,
                                           const QFont* font) {
    int line = 10;
    try {
        auto dc = std::make_unique<VirtualDC>();
        // The reference's ratio is rounded to a whole number of at least 1, so 1.25 gives 1 and
        // 1.75 gives 2.
        const double ratio =
            reference ? std::max(1.0, std::round(reference->devicePixelRatioF())) : 1.0;
        line = 20;
        if (width > 0 && height > 0) {
            const int64_t dw = int64_t(width) * int64_t(ratio);
            const int64_t dh = int64_t(height) * int64_t(ratio);
            // Each side is limited to 32767 device pixels: a width of 20000 at ratio 2 (40000) is
            // refused as out of memory, as is a null image from a failed allocation.
            if (dw > 32767 || dh > 32767)
                throw RuntimeError(7, QStringLiteral("Mémoire insuffisante"));
            dc->image = QImage(int(dw), int(dh), QImage::Format_RGB32);
            if (dc->image.isNull())
                throw RuntimeError(7, QStringLiteral("Mémoire insuffisante"));
            dc->image.setDevicePixelRatio(ratio);
            // With the ratio set, width() ÷ ratio is the logical size the routines use; new
            // surfaces start white.
            dc->image.fill(RGB(255, 255, 255));
        }
        line = 30;
        if (font) {
            // A font given in points is rebuilt for the reference's dots per inch; one sized in
            // pixels (pointSizeF of -1) is kept as it is.
            dc->font = font->pointSizeF() > 0
                           ? PolicePoints(font->family(), font->pointSizeF(), reference)
                           : *font;
            dc->hasFont = true;
        }
        return dc;
    } catch (const RuntimeError& e) {
        signaler(MessageErreurC(
            e,
            QStringLiteral(") dans la fonction CreateVirtualDC de la Module modGraphique (ligne "),
            line));
        return nullptr;
    }
}

void DestroyVirtualDC(std::unique_ptr<VirtualDC>& dc) {
    dc.reset();
}

QFont PolicePoints(const QString& face, double points, const QPaintDevice* reference) {
    // Read once, on the first call: Tahoma must already be registered (EnregistrerTahoma) before
    // any font is made, or the fallback stays for the whole run.
    static const bool tahoma = QFontDatabase::families().contains(QStringLiteral("Tahoma"));
    QString family = face;
    if (family.compare(QStringLiteral("Tahoma"), Qt::CaseInsensitive) == 0 && !tahoma)
        family = QStringLiteral("DejaVu Sans");
    QFont f(family);
    const int dpi = reference ? reference->logicalDpiY() : 96;
    // Points to pixels: 8.25 pt at 96 dpi is 8.25 × 96 ÷ 72 = 11 pixels, and never less than 1.
    f.setPixelSize(std::max(1, Arrondi(points * dpi / 72.0)));
    return f;
}

QFont PoliceControles(const QPaintDevice* reference) {
    return PolicePoints(QStringLiteral("Tahoma"), 8.25, reference);
}

QSize TailleTexte(const QFont& font, const QString& text) {
    const QFontMetrics fm(font);
    // The height is the font's line height whatever the text, so an empty string gives (0, line
    // height).
    return {fm.horizontalAdvance(text), fm.height()};
}

void FillBox(QImage& s, int x, int y, int w, int h, QRgb colour) {
    remplir(s, x, y, w, h, colour);
}

void SetPixel(QImage& s, int x, int y, QRgb colour) {
    remplir(s, x, y, 1, 1, colour);
}

QRgb GetPixel(const QImage& s, int x, int y) {
    // Reads outside the surface give white, the colour new surfaces are filled with.
    if (x < 0 || y < 0 || x >= largeurLogique(s) || y >= hauteurLogique(s))
        return RGB(255, 255, 255);
    const int k = echelle(s);
    // Samples the top-left device pixel of the logical pixel's square and forces it opaque.
    return s.pixel(x * k, y * k) | 0xff000000u;
}

void DrawLine(QImage& s, int x1, int y1, int x2, int y2, QRgb colour, int thickness) {
    if (s.isNull())
        return;
    const int w = largeurLogique(s), h = hauteurLogique(s);
    // Lines whose ends stay within this margin are walked as given; the margin grows with the
    // surface, so 100 × 50 gives 4 × 150 + 8 = 608.
    const int marge = 4 * (w + h) + 8;
    auto loin = [marge](int64_t v, int64_t taille) { return v < -marge || v > taille + marge; };
    if (loin(x1, w) || loin(x2, w) || loin(y1, h) || loin(y2, h)) {
        // A line reaching far outside is cut to the surface (with a margin)
        // first, so that only what can be seen is walked.
        double t0 = 0, t1 = 1;
        const double dx = double(x2) - x1, dy = double(y2) - y1;
        // Clips the parameter range 0 to 1 against the box from -2 to w + 2 and from -2 to h + 2:
        // t0 rises at each entering side, and t1 falls at each leaving side.
        const double p[4] = {-dx, dx, -dy, dy};
        const double q[4] = {double(x1) + 2, double(w) + 2 - x1, double(y1) + 2,
                             double(h) + 2 - y1};
        for (int i = 0; i < 4; ++i) {
            // A line parallel to a side is dropped when it lies wholly beyond that side.
            if (p[i] == 0) {
                if (q[i] < 0)
                    return;
                continue;
            }
            const double t = q[i] / p[i];
            if (p[i] < 0)
                t0 = std::max(t0, t);
            else
                t1 = std::min(t1, t);
        }
        if (t0 > t1)
            return;
        // The clipped ends are rounded back to whole pixels, so the walk covers only what lies
        // near the surface.
        const int nx1 = int(std::lround(x1 + t0 * dx)), ny1 = int(std::lround(y1 + t0 * dy));
        const int nx2 = int(std::lround(x1 + t1 * dx)), ny2 = int(std::lround(y1 + t1 * dy));
        x1 = nx1, y1 = ny1, x2 = nx2, y2 = ny2;
    }
    // Each extra thickness redraws the line shifted by (+1, +1); SetPixel discards the pixels that
    // fall outside.
    for (int t = 0; t < std::max(1, thickness); ++t)
        ParcoursLigne(x1 + t, y1 + t, x2 + t, y2 + t,
                      [&](int x, int y) { SetPixel(s, x, y, colour); });
}

void DrawLabel(QImage& s, const QFont& font, const QString& text, int x, int y, int w, int h,
               int flags, QRgb colour) {
    if (s.isNull() || w <= 0 || h <= 0 || text.isEmpty())
        return;
    // QPainter works through the image's device-pixel ratio, so the box stays in logical pixels
    // like the other routines.
    QPainter p(&s);
    p.setFont(font);
    p.setPen(QColor::fromRgba(colour));
    const QRect box(x, y, w, h);
    p.setClipRect(box);
    QString shown = text;
    if (flags & TexteFlags::LigneSimple) {
        // Line breaks become spaces so that the text is laid out as one line.
        shown.replace(QLatin1Char('\r'), QLatin1Char(' '))
            .replace(QLatin1Char('\n'), QLatin1Char(' '));
        // Only a text wider than its box ends in an ellipsis (its width as the
        // program measures texts, so a box made to fit never cuts it).
        const QFontMetrics fm(font);
        if ((flags & (TexteFlags::EllipseFin | TexteFlags::EllipseMot)) &&
            fm.horizontalAdvance(shown) > w)
            shown = fm.elidedText(shown, Qt::ElideRight, w);
        // Without Mnemonique an ampersand is drawn as itself.
        const int mnemonique = (flags & TexteFlags::Mnemonique) ? int(Qt::TextShowMnemonic) : 0;
        p.drawText(box, int(alignement(flags)) | Qt::TextSingleLine | mnemonique, shown);
    } else {
        // Multi-line text wraps at words, and the ellipsis and mnemonic flags play no part here.
        p.drawText(box, int(alignement(flags)) | Qt::TextWordWrap, shown);
    }
}

void DrawAALine(QImage& s, int x1, int y1, int x2, int y2, QRgb colour) {
    if (s.isNull())
        return;
    // Both end pixels get the full colour first; the walk covers only the pixels strictly between
    // them.
    SetPixel(s, x1, y1, colour);
    SetPixel(s, x2, y2, colour);
    const int64_t dx = int64_t(x2) - x1;
    const int64_t dy = int64_t(y2) - y1;
    // Only the part of the walk that lies over the surface is painted.
    const int64_t premier = -1, dernierX = largeurLogique(s), dernierY = hauteurLogique(s);
    // The longer axis is stepped one pixel at a time, and the fractional position on the other
    // axis splits the colour between two neighbouring pixels.
    if (std::llabs(dy) < std::llabs(dx)) {
        if (dx < 0) {
            std::swap(x1, x2);
            std::swap(y1, y2);
        }
        // The ends are swapped so that x increases; from (0, 0) to (10, 3) the slope is 0.3, and
        // column 1 sits at f = 0.3.
        const double slope = double(int64_t(y2) - y1) / double(int64_t(x2) - x1);
        double f = y1 + slope;
        const QRgb b1 = GetPixel(s, x1 + 1, int(std::floor(f)));
        const QRgb b2 = GetPixel(s, x1 + 1, int(std::floor(f)) + 1);
        int64_t x = int64_t(x1) + 1;
        // A start left of the surface jumps f forward to column -1 instead of walking unseen
        // columns, and fin stops at the right edge, so a very long line costs only about the
        // surface's width.
        if (x < premier) {
            f += slope * double(premier - x);
            x = premier;
        }
        const int64_t fin = std::min<int64_t>(int64_t(x2) - 1, dernierX);
        for (; x <= fin; ++x, f += slope) {
            const double fl = std::floor(f);
            // w is how far the line lies below row fl: at f = 2.3, row 2 takes 30 % of b1 and 70 %
            // of the colour, and row 3 takes 30 % of the colour and 70 % of b2.
            const double w = f - fl;
            SetPixel(s, int(x), int(fl), melange(b1, colour, w));
            SetPixel(s, int(x), int(fl) + 1, melange(colour, b2, w));
        }
    } else {
        if (dy < 0) {
            std::swap(x1, x2);
            std::swap(y1, y2);
        }
        // Here dy is 0 only when dx is too, a single point: the slope 0 avoids dividing by zero,
        // and the loop does not run because it would start at y1 + 1 and stop at y1 − 1.
        const double slope = dy == 0 ? 0.0 : double(int64_t(x2) - x1) / double(int64_t(y2) - y1);
        double f = x1 + slope;
        const QRgb b1 = GetPixel(s, int(std::floor(f)), y1 + 1);
        const QRgb b2 = GetPixel(s, int(std::floor(f)) + 1, y1 + 1);
        int64_t y = int64_t(y1) + 1;
        if (y < premier) {
            f += slope * double(premier - y);
            y = premier;
        }
        const int64_t fin = std::min<int64_t>(int64_t(y2) - 1, dernierY);
        for (; y <= fin; ++y, f += slope) {
            const double fl = std::floor(f);
            const double w = f - fl;
            SetPixel(s, int(fl), int(y), melange(b1, colour, w));
            SetPixel(s, int(fl) + 1, int(y), melange(colour, b2, w));
        }
    }
}

void DrawTransparentPicture(QImage& s, const QImage& picture, int w, int h, int x, int y,
                            QRgb transparent) {
    if (s.isNull() || picture.isNull())
        return;
    // Converted so that each scan line can be read as QRgb.
    const QImage src = picture.format() == QImage::Format_ARGB32
                           ? picture
                           : picture.convertToFormat(QImage::Format_ARGB32);
    // The copy covers at most the picture's own size and stops at the surface edges; x = -3 skips
    // the picture's first 3 columns.
    const int cw = std::min(w, src.width());
    const int ch = std::min(h, src.height());
    const int sx0 = std::max(0, -x), sy0 = std::max(0, -y);
    const int sx1 = std::min(cw, largeurLogique(s) - x);
    const int sy1 = std::min(ch, hauteurLogique(s) - y);
    for (int sy = sy0; sy < sy1; ++sy) {
        const auto* line = reinterpret_cast<const QRgb*>(src.constScanLine(sy));
        for (int sx = sx0; sx < sx1; ++sx) {
            const QRgb c = line[sx];
            // Only the red, green and blue channels are compared with the key colour; the pixels
            // that are drawn become opaque.
            if (qAlpha(c) == 0 || (c & 0xffffffu) == (transparent & 0xffffffu))
                continue;
            SetPixel(s, x + sx, y + sy, c | 0xff000000u);
        }
    }
}

void DrawStretchedPicture(QImage& s, const QImage& picture, int x, int y, int stretchW,
                          int stretchH, int copyW, int copyH) {
    if (s.isNull() || picture.isNull() || stretchW <= 0 || stretchH <= 0 || copyW <= 0 ||
        copyH <= 0)
        return;
    // sx and sy map a destination pixel back to source pixels: a picture 100 wide stretched to 200
    // gives 0.5, so copying 50 columns reads source columns 0 to 25.
    const double sx = double(picture.width()) / stretchW;
    const double sy = double(picture.height()) / stretchH;
    QPainter p(&s);
    p.drawImage(QRectF(x, y, copyW, copyH), picture, QRectF(0, 0, copyW * sx, copyH * sy));
}

void GradientRect(QImage& s, int x, int y, int w, int h, QRgb c1, QRgb c2, bool vertical) {
    if (s.isNull() || w <= 0 || h <= 0)
        return;
    if (vertical) {
        // Only the rows on the surface are filled, but each keeps its own index i, so a gradient
        // starting above the top still shows the colours it would have there.
        const int debut = std::max(0, -y), fin = std::min(h, hauteurLogique(s) - y);
        for (int i = debut; i < fin; ++i)
            remplir(s, x, y + i, w, 1, interpole(c1, c2, i, h));
    } else {
        const int debut = std::max(0, -x), fin = std::min(w, largeurLogique(s) - x);
        for (int i = debut; i < fin; ++i)
            remplir(s, x + i, y, 1, h, interpole(c1, c2, i, w));
    }
}

QPolygon OctagonePoints(int x0, int y0, int w, int h) {
    // k is the corner cut: the box (0, 0, 10, 10) has its top edge running from (2, 0) to (7, 0).
    const int k = 2;
    return QPolygon({QPoint(x0 + k, y0), QPoint(x0 + w - k - 1, y0), QPoint(x0 + w - 1, y0 + k),
                     QPoint(x0 + w - 1, y0 + h - k - 1), QPoint(x0 + w - k - 1, y0 + h - 1),
                     QPoint(x0 + k, y0 + h - 1), QPoint(x0, y0 + h - k - 1), QPoint(x0, y0 + k)});
}

void DrawPolygon(QImage& s, const QPolygon& points, QRgb colour) {
    const int n = int(points.size());
    for (int i = 0; i < n; ++i) {
        // The last vertex joins the first. DrawLine leaves out its end pixel, so each vertex is
        // painted by the edge that starts there, and a zero-length edge needs its own SetPixel.
        const QPoint a = points[i], b = points[(i + 1) % n];
        if (a == b)
            SetPixel(s, a.x(), a.y(), colour);
        else
            DrawLine(s, a.x(), a.y(), b.x(), b.y(), colour);
    }
}

void DrawOctagone(QImage& s, int x0, int y0, int w, int h, QRgb colour) {
    if (w <= 0 || h <= 0)
        return;
    DrawPolygon(s, OctagonePoints(x0, y0, w, h), colour);
}

// Each mask row that holds outline pixels becomes one span, and rows without any add nothing.
QRegion RegionPolygone(const QPolygon& outline, int w, int h) {
    if (w <= 0 || h <= 0)
        return {};
    QImage mask(w, h, QImage::Format_ARGB32);
    mask.fill(0);
    // Any opaque colour works: only the alpha is read below.
    DrawPolygon(mask, outline, RGB(0, 0, 0));
    // Every row spans from its leftmost to its rightmost outline pixel (the
    // shapes are convex).
    std::vector<QRect> rows;
    for (int y = 0; y < h; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(mask.constScanLine(y));
        int gauche = -1, droite = -1;
        for (int x = 0; x < w; ++x) {
            if (qAlpha(line[x])) {
                if (gauche < 0)
                    gauche = x;
                droite = x;
            }
        }
        if (gauche >= 0)
            rows.emplace_back(gauche, y, droite - gauche + 1, 1);
    }
    QRegion r;
    r.setRects(rows.data(), int(rows.size()));
    return r;
}

QRegion RegionOctagone(int w, int h) {
    return RegionPolygone(OctagonePoints(0, 0, w, h), w, h);
}

QRegion RegionDepuisMasque(const QImage& mask) {
    std::vector<QRect> runs;
    // A format without alpha converts to fully opaque, so all of its pixels count as set.
    const QImage m = mask.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < m.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(m.constScanLine(y));
        int x = 0;
        // Each run of set pixels in a row becomes a rectangle one pixel high; the row 0 1 1 0 1
        // gives a span at x 1 of width 2 and one at x 4 of width 1.
        while (x < m.width()) {
            while (x < m.width() && qAlpha(line[x]) == 0)
                ++x;
            const int debut = x;
            while (x < m.width() && qAlpha(line[x]) != 0)
                ++x;
            if (x > debut)
                runs.emplace_back(debut, y, x - debut, 1);
        }
    }
    QRegion r;
    r.setRects(runs.data(), int(runs.size()));
    return r;
}
