#include "trackview/trait_carte.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace {
// The picture's pixels, reached without Qt's checks at every pixel, and the
// stroke's colour.
struct Pixels {
    uchar* bits;
    qsizetype ligne;
    int w, h;
    uint32_t rbSource, gSource;
    float opacite;
    Pixels(QImage& image, QRgb c, float opacite)
        : bits(image.bits()), ligne(image.bytesPerLine()), w(image.width()), h(image.height()),
          rbSource(c & 0xff00ffu), gSource(c & 0x00ff00u), opacite(opacite) {}

    // Blends the colour over pixel (x, y) by a share (0 to 1) of the
    // opacity, when it lies on the picture: red and blue, then green, each
    // weighed in one multiplication.
    void melange(int x, int y, float part) const {
        if (unsigned(x) >= unsigned(w) || unsigned(y) >= unsigned(h) || part <= 0)
            return;
        const uint32_t k = uint32_t(opacite * std::min(part, 1.0f) * 256 + 0.5f), l = 256 - k;
        QRgb& d = reinterpret_cast<QRgb*>(bits + y * ligne)[x];
        const uint32_t rb = (((d & 0xff00ffu) * l + rbSource * k) >> 8) & 0xff00ffu;
        const uint32_t vert = (((d & 0x00ff00u) * l + gSource * k) >> 8) & 0x00ff00u;
        d = 0xff000000u | rb | vert;
    }
};

// floor() of a value well within the int range, without a library call.
inline int plancher(float v) {
    const int i = int(v);
    return i - (v < float(i));
}

// One segment, its first pixel column (or row) left out when the previous
// segment ended there. Along the major axis, one step a pixel; across it,
// the pixels the band of the line's width covers, each by the share it
// covers.
void segment(const Pixels& image, QPoint a, QPoint b, bool sansDebut, float largeur) {
    const int dx = b.x() - a.x(), dy = b.y() - a.y();
    const bool selonX = std::abs(dx) >= std::abs(dy);
    const int n = selonX ? std::abs(dx) : std::abs(dy);
    const float pente = n == 0 ? 0 : float(selonX ? dy : dx) / float(n);
    // The band across the major axis is wider than the line by 1 / cos.
    const float demi = largeur / 2 * std::sqrt(1 + pente * pente);
    const int pas = (selonX ? dx : dy) >= 0 ? 1 : -1;
    // Only the steps over the picture (the points may lie far outside it).
    const int64_t debut = selonX ? a.x() : a.y();
    const int64_t taille = selonX ? image.w : image.h;
    const float plafond = float(selonX ? image.h : image.w);
    int64_t iMin = sansDebut ? 1 : 0, iMax = n;
    if (pas > 0) {
        iMin = std::max(iMin, -1 - debut);
        iMax = std::min(iMax, taille - debut);
    } else {
        iMin = std::max(iMin, debut - taille);
        iMax = std::min(iMax, debut + 1);
    }
    const float centre0 = float(selonX ? a.y() : a.x());
    for (int64_t i = iMin; i <= iMax; ++i) {
        const int majeur = int(debut + pas * i);
        const float centre = centre0 + pente * float(i);
        const float bas = centre - demi, haut = centre + demi;
        if (haut < -1 || bas > plafond)
            continue;
        const int premier = plancher(bas + 0.5f), dernier = plancher(haut + 0.5f);
        for (int m = premier; m <= dernier; ++m) {
            const float part = std::min(haut, m + 0.5f) - std::max(bas, m - 0.5f);
            if (selonX)
                image.melange(majeur, m, part);
            else
                image.melange(m, majeur, part);
        }
    }
}

// The part of segment [a, b] inside the rectangle (Liang and Barsky's
// clipping); false when none.
bool coupe(double& x0, double& y0, double& x1, double& y1, double gauche, double haut,
           double droite, double bas) {
    double t0 = 0, t1 = 1;
    const double dx = x1 - x0, dy = y1 - y0;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {x0 - gauche, droite - x0, y0 - haut, bas - y0};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0) {
            if (q[i] < 0)
                return false;
            continue;
        }
        const double t = q[i] / p[i];
        if (p[i] < 0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
        if (t0 > t1)
            return false;
    }
    const double ax = x0 + t0 * dx, ay = y0 + t0 * dy;
    x1 = x0 + t1 * dx;
    y1 = y0 + t1 * dy;
    x0 = ax;
    y0 = ay;
    return true;
}
} // namespace

void TraitTransparent(QImage& image, const std::vector<QPoint>& points, QRgb couleur,
                      double opacite, double largeur) {
    if (points.empty() || image.depth() != 32)
        return;
    const Pixels pixels(image, couleur, float(opacite));
    if (points.size() == 1) {
        segment(pixels, points[0], points[0], false, float(largeur));
        return;
    }
    for (size_t i = 1; i < points.size(); ++i)
        segment(pixels, points[i - 1], points[i], i > 1, float(largeur));
}

void RedresseTrait(std::vector<QPoint>& points, double tolerance) {
    if (points.size() < 3)
        return;
    size_t gardes = 1; // points[0]
    QPoint a = points[0];
    size_t i = 1;
    while (i < points.size()) {
        // The strip from a through the next point; the run goes on while
        // its points stay in it and move on along it.
        const double dx = points[i].x() - a.x(), dy = points[i].y() - a.y();
        const double longueur = std::hypot(dx, dy);
        double avance = longueur;
        size_t j = i + 1;
        for (; j < points.size() && longueur > 0; ++j) {
            const double px = points[j].x() - a.x(), py = points[j].y() - a.y();
            const double ecart = std::abs(px * dy - py * dx) / longueur;
            const double t = (px * dx + py * dy) / longueur;
            if (ecart > tolerance || t < avance)
                break;
            avance = t;
        }
        a = points[j - 1];
        points[gardes++] = a;
        i = j;
    }
    points.resize(gardes);
}

void TraitRepere(QImage& image, const std::vector<QPoint>& points, QRgb valeur) {
    if (points.empty() || image.depth() != 32)
        return;
    const auto pose = [&](int x, int y) {
        if (x >= 0 && y >= 0 && x < image.width() && y < image.height())
            reinterpret_cast<QRgb*>(image.scanLine(y))[x] = valeur;
    };
    pose(points[0].x(), points[0].y());
    for (size_t i = 1; i < points.size(); ++i) {
        // Bresenham's walk from one point to the next, over the picture only.
        double ax = points[i - 1].x(), ay = points[i - 1].y();
        double bx = points[i].x(), by = points[i].y();
        if (!coupe(ax, ay, bx, by, -1, -1, image.width(), image.height()))
            continue;
        int x = int(std::lround(ax)), y = int(std::lround(ay));
        const int x1 = int(std::lround(bx)), y1 = int(std::lround(by));
        pose(x, y);
        const int dx = std::abs(x1 - x), dy = -std::abs(y1 - y);
        const int sx = x < x1 ? 1 : -1, sy = y < y1 ? 1 : -1;
        int erreur = dx + dy;
        while (x != x1 || y != y1) {
            const int e2 = 2 * erreur;
            if (e2 >= dy) {
                erreur += dy;
                x += sx;
            }
            if (e2 <= dx) {
                erreur += dx;
                y += sy;
            }
            pose(x, y);
        }
    }
}
