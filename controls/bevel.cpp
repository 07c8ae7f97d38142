/*
 * Draws bevelled edges inside a polygon and shaded borders along a mask. zones marks each logical
 * pixel as outside, outline or strictly inside. DrawBiseau gives each outline edge a side from its
 * inward normal, then draws up to two lines shifted inward on every side. Those lines paint only
 * strictly inside pixels, so they never cover the outline. DrawBordMasque colours each filled mask
 * pixel by how many of its four neighbours are empty.
 */
#include "controls/bevel.h"

#include "controls/graphics.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace {
// These values index the first dimension of CouleursBiseau::c.
enum Cote { Haut = 0, Droite = 1, Bas = 2, Gauche = 3 };

// 0 outside, 1 on the outline, 2 strictly inside.
std::vector<uint8_t> zones(const QPolygon& outline, int w, int h) {
    // Row-major array, w × h, indexed as y * w + x.
    std::vector<uint8_t> z(size_t(w) * size_t(h), 0);
    const QRegion forme = RegionPolygone(outline, w, h);
    for (const QRect& r : forme)
        for (int y = r.top(); y <= r.bottom(); ++y)
            std::fill_n(z.begin() + ptrdiff_t(y) * w + r.left(), r.width(), uint8_t(2));
    // The outline is stamped after the fill, so outline pixels read 1 even where the region covers
    // them.
    const int n = int(outline.size());
    for (int i = 0; i < n; ++i) {
        const QPoint a = outline[i], b = outline[(i + 1) % n];
        ParcoursLigne(a.x(), a.y(), b.x(), b.y(), [&](int x, int y) {
            if (x >= 0 && y >= 0 && x < w && y < h)
                z[size_t(y) * w + x] = 1;
        });
        // The edge's start vertex is marked explicitly as well, within the bounds.
        if (a.x() >= 0 && a.y() >= 0 && a.x() < w && a.y() < h)
            z[size_t(a.y()) * w + a.x()] = 1;
    }
    return z;
}
} // namespace

void DrawBiseau(QImage& s, const QPolygon& outline, const CouleursBiseau& colours, int lignes) {
    // Works in logical pixels. For example, a 200-pixel-wide image at ratio 2 gives w = 100, and
    // the ratio is taken as at least 1.
    const int w = int(s.width() / std::max(1.0, s.devicePixelRatio()));
    const int h = int(s.height() / std::max(1.0, s.devicePixelRatio()));
    // An outline of fewer than three points encloses nothing, and an empty image has no pixels to
    // paint.
    if (w <= 0 || h <= 0 || outline.size() < 3)
        return;
    const std::vector<uint8_t> z = zones(outline, w, h);
    struct Bord {
        QPoint a, b, decalage;
        Cote cote;
    };
    std::vector<Bord> bords;
    const int n = int(outline.size());
    for (int i = 0; i < n; ++i) {
        const QPoint a = outline[i], b = outline[(i + 1) % n];
        const int dx = b.x() - a.x(), dy = b.y() - a.y();
        // A repeated consecutive point has no direction and is skipped.
        if (dx == 0 && dy == 0)
            continue;
        // Inward normal of an edge of a clockwise outline (y grows downwards).
        const int nx = -dy, ny = dx;
        // Mostly horizontal edges are top or bottom and shift vertically; the rest are left or
        // right. For example, (0,0)→(10,0) gives ny = 10, so offset (0,1) and Haut, while
        // (10,0)→(10,10) gives nx = -10, so offset (-1,0) and Droite.
        if (std::abs(dx) > std::abs(dy))
            bords.push_back({a, b, {0, ny > 0 ? 1 : -1}, ny > 0 ? Haut : Bas});
        else
            bords.push_back({a, b, {nx > 0 ? 1 : -1, 0}, nx > 0 ? Gauche : Droite});
    }
    // Sides are painted in order top, right, bottom, left, so where lines meet at a corner the
    // later side's colour stays.
    for (int cote = Haut; cote <= Gauche; ++cote) {
        for (const Bord& bord : bords) {
            if (bord.cote != cote)
                continue;
            // At most two lines per side; lignes is clamped to 1..2.
            for (int l = 1; l <= std::clamp(lignes, 1, 2); ++l) {
                const QRgb c = colours.c[cote][l - 1];
                // A zero colour leaves that line unpainted.
                if (c == 0)
                    continue;
                // Line l sits l pixels inward from its edge.
                const QPoint d = bord.decalage * l;
                ParcoursLigne(bord.a.x() + d.x(), bord.a.y() + d.y(), bord.b.x() + d.x(),
                              bord.b.y() + d.y(), [&](int x, int y) {
                                  if (x >= 0 && y >= 0 && x < w && y < h &&
                                      z[size_t(y) * w + x] == 2)
                                      SetPixel(s, x, y, c);
                              });
            }
        }
    }
}

void DrawBordMasque(QImage& s, const QImage& mask, QRgb fonce, QRgb clair, QRgb coin) {
    // Converted so that the alpha of any mask format can be read; a pixel counts as filled when
    // its alpha is non-zero.
    const QImage m = mask.convertToFormat(QImage::Format_ARGB32);
    const int w = m.width(), h = m.height();
    // Pixels outside the mask count as empty, so the mask's own border is an edge.
    auto plein = [&](int x, int y) {
        return x >= 0 && y >= 0 && x < w && y < h && qAlpha(m.pixel(x, y)) != 0;
    };
    auto ouverts = [&](int x, int y) {
        return int(!plein(x - 1, y)) + int(!plein(x + 1, y)) + int(!plein(x, y - 1)) +
               int(!plein(x, y + 1));
    };
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            if (!plein(x, y))
                continue;
            const int o = ouverts(x, y);
            // Two or more empty neighbours mark a corner or a thin spur; for example, every pixel
            // of a one-pixel-wide strip gets the corner colour. Exactly one empty neighbour marks
            // a straight edge, and a zero colour skips either case.
            if (o >= 2) {
                if (coin)
                    SetPixel(s, x, y, coin);
            } else if (o == 1) {
                if (fonce)
                    SetPixel(s, x, y, fonce);
            } else if (clair && (ouverts(x - 1, y) || ouverts(x + 1, y) || ouverts(x, y - 1) ||
                                 ouverts(x, y + 1))) {
                SetPixel(s, x, y, clair);
            }
        }
    }
}
