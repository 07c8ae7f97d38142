/*
 * Draws a track view into layered pictures and puts them together on paint. m_fond holds the
 * control's background and scale ticks; m_plan holds the map plane with the track, start flag,
 * altitude markers and waypoints; m_profil holds the altitude profile; m_dessus is a transparent
 * overlay for the scale labels. disposer derives the plane and profile frames from the size and
 * the scale flag. DrawTrajet runs a drawing pass and repeats it while calls arrive during a map
 * download. Peindre stacks the layers and pointer marks, which PointeurProfil sets from a profile
 * position. Errors are reported through the Messages set, with the stage reached.
 */
#include "trackview/trajet_dessin.h"

#include "common/runtime_error.h"
#include "common/shared_tables.h"
#include "controls/graphics.h"

#include <QFontMetrics>
#include <QLocale>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <new>

namespace {
constexpr QRgb kNoir = RGB(0, 0, 0);
// Red fills every start-flag picture and is passed to DrawTransparentPicture as the key colour, so
// the flag's own colours must differ from it.
constexpr QRgb kRouge = RGB(255, 0, 0);

QString kilometres(double k) {
    return TexteKilometres(k);
}

// A label's box moved inward where it would leave the area.
QRect dedans(int x, int y, int w, int h, const QRect& zone) {
    // The std::max keeps clamp's upper bound at or above its lower bound when the box is wider
    // than the area. Example: zone from 0, 100 wide, box 30 wide at x 90 moves to 70; a box 120
    // wide goes to 0 and overhangs on the right.
    x = std::clamp(x, zone.left(), std::max(zone.left(), zone.left() + zone.width() - w));
    y = std::clamp(y, zone.top(), std::max(zone.top(), zone.top() + zone.height() - h));
    return {x, y, w, h};
}

void etiquette(QImage& s, const QFont& font, const QString& text, const QRect& box, QRgb c) {
    DrawLabel(s, font, text, box.x(), box.y(), box.width(), box.height(), TexteFlags::LigneSimple,
              c);
}

QString numeroWayPoint(int32_t n) {
    // The magnitude is padded to three digits and the sign put back in front: 7 gives "007", -7
    // gives "-007", 1234 stays "1234". Taking the absolute value in 64 bits keeps INT32_MIN from
    // overflowing.
    const QString digits = QStringLiteral("%1").arg(std::abs(int64_t(n)), 3, 10, QLatin1Char('0'));
    return n < 0 ? QLatin1Char('-') + digits : digits;
}

// A Windows-like error code for what the standard library may throw.
RuntimeError depuisStd(const std::exception& e) {
    // Running out of memory maps to error 7; every other standard exception maps to error 5.
    if (dynamic_cast<const std::bad_alloc*>(&e))
        return RuntimeError(7, QStringLiteral("Mémoire insuffisante"));
    return RuntimeError(5, QStringLiteral("Argument ou appel de procédure incorrect"));
}
} // namespace

// A 32 by 32 picture filled with the key red, so only the pole and flag show once drawn. Variant 0
// is anchored bottom-left, 1 top-right and 2 bottom-right; dessineDepart picks one by where the
// first point lies.
QImage ImageDepart(int variante) {
    QImage img(32, 32, QImage::Format_RGB32);
    img.fill(kRouge);
    // A flag on a pole: the pole stands on the anchor corner.
    const QRgb pole = RGB(40, 40, 40), drapeau = RGB(0, 160, 60), bord = RGB(0, 90, 30);
    auto rect = [&](int x, int y, int w, int h, QRgb c) { FillBox(img, x, y, w, h, c); };
    switch (variante) {
    case 1: // near the top edge: anchored top-right, pole down the right side
        rect(30, 0, 2, 32, pole);
        // Each pair of i values lands on one row (18 + i/2), with the wider one first. The
        // narrower one then covers all but its leftmost two pixels, so on row 18 the border colour
        // shows only at x 6 and 7.
        for (int i = 0; i < 12; ++i)
            rect(30 - 2 * (12 - i), 18 + i / 2, 2 * (12 - i), 1, i == 0 ? bord : drapeau);
        for (int i = 0; i < 12; ++i)
            rect(30 - 2 * (12 - i), 30 - i / 2, 2 * (12 - i), 1, drapeau);
        break;
    case 2: // near the right edge: anchored bottom-right, flag to the left
        rect(30, 0, 2, 32, pole);
        // Rows i and 22 - i share width 24 - 2i, right-aligned against the pole at x 30. That
        // gives 24 pixels on rows 0 and 22, narrowing to 2 on row 11.
        for (int i = 0; i < 12; ++i) {
            const int w = 24 - 2 * i;
            rect(30 - w, i, w, 1, drapeau);
            rect(30 - w, 22 - i, w, 1, drapeau);
        }
        break;
    default: // normal: anchored bottom-left, flag to the right
        rect(0, 0, 2, 32, pole);
        for (int i = 0; i < 12; ++i) {
            const int w = 24 - 2 * i;
            rect(2, i, w, 1, drapeau);
            rect(2, 22 - i, w, 1, drapeau);
        }
        break;
    }
    return img;
}

void DrawAltMarker(QImage& s, int x, int y, int kind, QRgb colour) {
    // k flips the chevron. Kind 1 puts its apex on the point with both arms going down; any other
    // kind except 2 does the same. Kind 2 puts the apex on the point with the arms going up. Three
    // parallel lines per arm make each arm three pixels thick.
    const int k = kind == 2 ? -1 : 1;
    DrawLine(s, x, y, x - 6, y + 6 * k, colour);
    DrawLine(s, x, y + k, x - 6, y + 7 * k, colour);
    DrawLine(s, x, y + 2 * k, x - 6, y + 8 * k, colour);
    DrawLine(s, x + 1, y + k, x + 6, y + 6 * k, colour);
    DrawLine(s, x + 1, y + 2 * k, x + 6, y + 7 * k, colour);
    DrawLine(s, x + 1, y + 3 * k, x + 6, y + 8 * k, colour);
}

// The progress object starts as the built-in m_sansPanneau. The three start pictures are built
// once here and reused by every drawing.
TrajetDessin::TrajetDessin()
    : m_font(PolicePoints(QStringLiteral("Tahoma"), 6)), m_progress(&m_sansPanneau),
      m_depart(ImageDepart(0)), m_departHaut(ImageDepart(1)), m_departDroite(ImageDepart(2)) {}

TrajetDessin::~TrajetDessin() = default;

void TrajetDessin::setMessages(Messages* messages) {
    // A null pointer is replaced by AucunMessage(), so critique can always dereference m_messages.
    // The map drawer is kept on the same target.
    m_messages = messages ? messages : &AucunMessage();
    m_carte.setMessages(m_messages);
}

void TrajetDessin::setProgress(Progress* progress) {
    // As with the messages, a null pointer falls back to m_sansPanneau, and the map drawer is
    // handed the same object.
    m_progress = progress ? progress : &m_sansPanneau;
    m_carte.setProgress(m_progress);
}

void TrajetDessin::setTabGPS(const GpsTable& table) {
    // An empty table is replaced by a fresh GpsTable built from at least 4 columns, so later reads
    // of columns 3 and 4 go through the column-count checks in altitude and distance.
    if (table.rows() < 1 || table.columns() < 1)
        m_gps = GpsTable(std::max(4, table.columns()));
    else
        m_gps = table;
}

void TrajetDessin::setTabWP(const WaypointTable& table) {
    if (table.rows() < 1 || table.columns() < 1)
        m_wp = WaypointTable(5);
    else
        m_wp = table;
}

void TrajetDessin::setTrajetEchelle(bool echelle) {
    m_echelle = echelle;
    disposer();
}

void TrajetDessin::setTaille(int width, int height, double ratio) {
    m_w = std::max(0, width);
    m_h = std::max(0, height);
    // The ratio is rounded to a whole number, at least 1: 1.25 gives 1, 1.5 gives 2 and 0.5 gives
    // 1. A whole ratio keeps Peindre's pixel reads in the profile, which multiply by the ratio, on
    // exact device pixels.
    m_ratio = std::max(1.0, std::round(ratio));
    disposer();
}

// Example with the scale on, m_w 600, m_h 200 and no extra gap: the plane is (15, 0, 185, 190) and
// the profile starts at 185 + 1 + 30 = 216, 600 - 216 - 2 = 382 wide. With the scale off, the
// plane is (0, 0, 200, 200) and the profile starts at 201, 397 wide.
void TrajetDessin::disposer() {
    const int h = m_h;
    int gauche = 0, hauteurPlan = h, largeurPlan = h, gaucheProfil = 0;
    if (m_echelle) {
        gauche = 15;
        hauteurPlan = h - 10;
        largeurPlan = h - 15;
        gaucheProfil = largeurPlan + 1 + 30;
        // Wider altitude labels than the gap holds push the profile right.
        gaucheProfil += m_ecartProfil;
    } else {
        gaucheProfil = largeurPlan + 1;
    }
    hauteurPlan = std::max(0, hauteurPlan);
    largeurPlan = std::max(0, largeurPlan);
    const int largeurProfil = std::max(0, m_w - gaucheProfil - 2);
    m_cadrePlan = QRect(gauche, 0, largeurPlan, hauteurPlan);
    m_cadreProfil = QRect(gaucheProfil, 0, largeurProfil, hauteurPlan);
    // The margins are made anew; the scale labels come with the next drawing.
    m_fond = nouvelleImage(m_w, m_h, kFondControle);
    m_dessus = nouvelleImageTransparente(m_w, m_h);
    aRepeindre();
}

QImage TrajetDessin::nouvelleImage(int w, int h, QRgb fill) const {
    return NouvelleImagePlan(w, h, m_ratio, fill);
}

QImage TrajetDessin::nouvelleImageTransparente(int w, int h) const {
    if (w <= 0 || h <= 0)
        return {};
    // Either side above 32767 device pixels raises error 7 before any allocation. Example: a width
    // of 20000 at ratio 2 gives 40000 and throws.
    const int64_t dw = int64_t(w) * int64_t(m_ratio), dh = int64_t(h) * int64_t(m_ratio);
    if (dw > 32767 || dh > 32767)
        throw RuntimeError(7, QStringLiteral("Mémoire insuffisante"));
    QImage img(int(dw), int(dh), QImage::Format_ARGB32_Premultiplied);
    if (img.isNull())
        throw RuntimeError(7, QStringLiteral("Mémoire insuffisante"));
    img.setDevicePixelRatio(m_ratio);
    img.fill(Qt::transparent);
    return img;
}

Bornes TrajetDessin::bornes() const {
    return {MinLongCurrent, MaxLongCurrent, MinLatCurrent, MaxLatCurrent};
}

int32_t TrajetDessin::altitude(int i) const {
    // Table columns and rows count from 1. Column 3 holds the altitude and column 4 the distance.
    // A table with too few columns gives 0 for each.
    return m_gps.columns() > 2 ? m_gps.value(3, i) : 0;
}

int32_t TrajetDessin::distance(int i) const {
    return m_gps.columns() > 3 ? m_gps.value(4, i) : 0;
}

QRgb TrajetDessin::couleurTrajet() const {
    // TrajetCol is clamped into 1..9 before it indexes TabCouleurTrajet: 0 reads entry 1 and 12
    // reads entry 9.
    const int i = std::clamp(TrajetCol, 1, 9);
    const CouleurRGB c = TabCouleurTrajet[size_t(i)];
    return RGB(c.r, c.g, c.b);
}

void TrajetDessin::critique(const QString& text) const {
    m_messages->critical(text);
}

void TrajetDessin::Cls() {
    // Only the display flags and pointer marks are reset; the pictures stay allocated, and a later
    // pointer move can show the plane again.
    m_planAffiche = false;
    m_profilAffiche = false;
    m_croixPlan.reset();
    m_croixProfil.reset();
    m_ligneProfil.reset();
    m_dessine = false;
    aRepeindre();
}

void TrajetDessin::DrawTrajet() {
    // m_enCours guards against re-entry. The outer call's loop sees m_redemande and runs
    // dessineUneFois again, so the newest properties win. avantDessin runs once per outer call,
    // not once per pass.
    if (m_enCours) {
        // Called from the event loop of a running map download: that download
        // stops, and the running drawing starts over with these properties.
        m_redemande = true;
        m_carte.Interrompt();
        return;
    }
    m_enCours = true;
    avantDessin();
    do {
        m_redemande = false;
        dessineUneFois();
    } while (m_redemande);
    m_enCours = false;
    aRepeindre();
}

void TrajetDessin::nouveauPlan() {
    const QRect z = zonePlan();
    // The blank plane used when no map picture could be drawn, sized to the plane's zone and
    // filled with kFond.
    m_plan = nouvelleImage(z.width(), z.height(), kFond);
}

void TrajetDessin::dessineUneFois() {
    // line records the stage reached, so an error message can name it.
    int line = 10;
    try {
        m_croixPlan.reset();
        m_croixProfil.reset();
        m_ligneProfil.reset();
        m_planAffiche = false; // the plane is cleared
        // The profile's labels may need more room left of it.
        plageProfil();
        if (const int ecart = ecartProfil(); ecart != m_ecartProfil) {
            m_ecartProfil = ecart;
            disposer();
        }
        const bool carte = m_carte.Dessine(TrajetPlan, bornes(), zonePlan().size(),
                                           m_cadrePlan.size(), m_ratio, m_plan);
        // A nested DrawTrajet set this while the map was downloading. This pass is dropped here
        // and DrawTrajet's loop starts a fresh one.
        if (m_redemande)
            return;
        if (!carte)
            nouveauPlan();
        line = 20;
        const QRect z = zonePlan();
        const Projection proj = CalculeProjection(bornes(), z.width(), z.height());
        // Leaving here keeps m_planAffiche false. m_dessine is not set on this path.
        if (!proj.valide() || m_plan.isNull())
            return; // nothing to fit, or no plane to draw on
        m_proj = proj;
        line = 30;
        // Both layers are remade on every pass so that labels and ticks from an earlier pass do
        // not pile up.
        m_fond = nouvelleImage(m_w, m_h, kFondControle);
        m_dessus = nouvelleImageTransparente(m_w, m_h);
        if (m_gps.rows() >= 1) {
            dessinePoints();
            line = 40;
            if (TrajetStart)
                dessineDepart();
            m_planAffiche = true;
            line = 50;
            dessineProfil();
            line = 60;
            if (m_echelle)
                dessineEchelles();
        } else {
            // A waypoint table alone: no profile, no scale.
            m_pixels.clear();
            m_profil = QImage();
            m_q = 0;
            m_profilAffiche = false;
        }
        line = 70;
        if (m_wp.rows() >= 1) {
            dessineWayPoints();
            m_planAffiche = true;
        } else {
            m_pixelsWP.clear();
        }
        // The map's credit last, whole, over whatever lies in its corner.
        if (carte)
            m_carte.DessineCredit(m_plan, m_font);
        m_dessine = true;
    } catch (const RuntimeError& e) {
        // Reported as ERR-001.114 with the stage number. m_dessine is not set on this path.
        critique(MessageErreurB(QStringLiteral("ERR-001.114 "), e,
                                QStringLiteral(") dans Feuille GxTrajet.DrawTrajet (ligne "),
                                line));
    } catch (const std::exception& e) {
        // Other standard exceptions are first turned into the error codes depuisStd gives.
        critique(MessageErreurB(QStringLiteral("ERR-001.114 "), depuisStd(e),
                                QStringLiteral(") dans Feuille GxTrajet.DrawTrajet (ligne "),
                                line));
    }
}

void TrajetDessin::dessinePoints() {
    const int n = m_gps.rows();
    const QRgb t = couleurTrajet();
    // When the altitudes are usable, each segment takes CouleurSegment's colour for the altitude
    // at its end point, and the highest and lowest points get markers. Otherwise the whole track
    // is drawn in the plain colour.
    const bool alts = AltitudesUtilisables(MinAltCurrent, MaxAltCurrent);
    const int th = TailleTexte(m_font, QStringLiteral("A")).height();
    const QRect plan(QPoint(0, 0), zonePlan().size());
    bool labelMax = false, labelMin = false;
    // m_pixels[i - 1] keeps the plane pixel of point i. dessineDepart reads its front, and
    // PointeurProfil uses it to place the ring on the plane.
    m_pixels.assign(size_t(n), QPoint());
    for (int i = 1; i <= n; ++i) {
        const QPoint p = m_proj.pixel(m_gps.value(1, i), m_gps.value(2, i));
        m_pixels[size_t(i - 1)] = p;
        const int32_t alt = altitude(i);
        if (i > 1) {
            const QPoint& a = m_pixels[size_t(i - 2)];
            DrawAALine(m_plan, a.x(), a.y(), p.x(), p.y(),
                       alts ? CouleurSegment(t, alt, MinAltCurrent, MaxAltCurrent) : t);
        }
        if (!alts)
            continue;
        // Every point at the highest altitude gets a marker, but only the first one gets the
        // label. The same holds for the lowest below.
        if (TrajetAltMax && alt == MaxAltCurrent) {
            DrawAltMarker(m_plan, p.x(), p.y(), 1, RGB(0, 128, 16));
            if (!labelMax) {
                labelMax = true;
                const QString text = QString::number(alt) + QStringLiteral(" m");
                const int tw = TailleTexte(m_font, text).width();
                // The highest altitude's label sits above the point and the lowest one's below it,
                // each centred on x and moved inside the plane when it would cross an edge.
                etiquette(m_plan, m_font, text,
                          dedans(Arrondi(p.x() - tw / 2.0), p.y() - th, tw, th, plan),
                          RGB(0, 255, 0));
            }
        }
        if (TrajetAltMin && alt == MinAltCurrent) {
            DrawAltMarker(m_plan, p.x(), p.y(), 2, RGB(0, 0, 255));
            if (!labelMin) {
                labelMin = true;
                const QString text = QString::number(alt) + QStringLiteral(" m");
                const int tw = TailleTexte(m_font, text).width();
                etiquette(m_plan, m_font, text,
                          dedans(Arrondi(p.x() - tw / 2.0), p.y(), tw, th, plan), RGB(0, 0, 255));
            }
        }
    }
}

void TrajetDessin::dessineDepart() {
    const QPoint p0 = m_pixels.front();
    const int wp = zonePlan().width();
    const int largeur = m_depart.width();
    // The flag is 32 pixels wide. A point fewer than 32 pixels from the top gets the top-right
    // variant hanging below it: for point (100, 20), the picture goes at (68, 20). Otherwise, a
    // point within 32 pixels of the right edge gets the bottom-right variant. Any other point gets
    // the normal one, standing on the point.
    if (largeur > p0.y())
        DrawTransparentPicture(m_plan, m_departHaut, m_departHaut.width(), m_departHaut.height(),
                               p0.x() - m_departHaut.width(), p0.y(), kRouge);
    else if (p0.x() > wp - largeur)
        DrawTransparentPicture(m_plan, m_departDroite, m_departDroite.width(),
                               m_departDroite.height(), p0.x() - m_departDroite.width(),
                               p0.y() - m_departDroite.height(), kRouge);
    else
        DrawTransparentPicture(m_plan, m_depart, m_depart.width(), m_depart.height(), p0.x(),
                               p0.y() - m_depart.height(), kRouge);
}

void TrajetDessin::plageProfil() {
    m_plat = false;
    // A fixed altitude of at least 1 makes the range run from 0 to that value, whatever the
    // track's own altitudes.
    if (FixAltitude >= 1) {
        m_amax = FixAltitude;
        m_amin = 0;
    } else if (MinAltCurrent == MaxAltCurrent && AltitudesPresentes(MinAltCurrent, MaxAltCurrent)) {
        // A flat track: its line across the middle, labelled with its altitude.
        m_plat = true;
        // A flat track at 450 gets the range 449..451, which puts its line at mid-height. The
        // 64-bit arithmetic keeps the extremes in range: at INT32_MIN the range becomes
        // INT32_MIN..INT32_MIN + 2.
        m_amin = int32_t(std::max<int64_t>(INT32_MIN, int64_t(MinAltCurrent) - 1));
        m_amax = int32_t(std::min<int64_t>(INT32_MAX, int64_t(m_amin) + 2));
    } else {
        m_amax = MaxAltCurrent;
        m_amin = MinAltCurrent;
    }
}

int TrajetDessin::ecartProfil() const {
    // The altitude labels end one pixel left of the profile; the gap
    // between the plane and the profile holds 15 pixels of them.
    if (!m_echelle || m_gps.rows() < 1 || m_amin >= m_amax)
        return 0;
    int tw = 0;
    if (m_plat)
        tw = TailleTexte(m_font, QString::number(MinAltCurrent)).width();
    else
        tw = std::max(TailleTexte(m_font, QString::number(m_amin)).width(),
                      TailleTexte(m_font, QString::number(m_amax)).width());
    // Only the excess over 15 pixels widens the gap. A 22-pixel label gives 7, a 10-pixel one
    // gives 0.
    return std::max(0, tw - 15);
}

void TrajetDessin::dessineProfil() {
    const int n = m_gps.rows();
    const QRect z = zoneProfil();
    const int wa = z.width(), ha = z.height();
    plageProfil();
    m_profilAffiche = false; // the profile area is cleared
    // A scale of 0 means EchelleProfil found no usable range. The profile then stays a null
    // picture, and dessineEchelles leaves out its labels.
    m_q = EchelleProfil(ha, m_amin, m_amax);
    m_profil = QImage();
    if (m_q == 0 || wa <= 0)
        return;
    // One column per point; a track with more points than the area has
    // columns is drawn straight at the area's width, one point per column.
    const bool serre = n > wa;
    const int largeur = serre ? wa : n;
    m_profil = nouvelleImage(largeur, ha, kFond);
    // A vertical black-to-red gradient fills the area first. Each column is then cleared to kFond
    // from the top down to the curve, so only the part under the curve stays coloured.
    GradientRect(m_profil, 0, 0, largeur, ha, RGB(0, 0, 0), RGB(255, 0, 0), true);
    for (int c = 0; c < largeur; ++c) {
        // Column c samples the point at the middle of its share of the track. With n 1000 and wa
        // 400, column 0 gives floor(1000 / 800) + 1 = 2 and column 399 gives floor(799000 / 800) +
        // 1 = 999. The min keeps i at or below n.
        const int i =
            serre ? std::min(n, int((int64_t(2 * c + 1) * n) / (2 * int64_t(wa))) + 1) : c + 1;
        const int k = HauteurProfil(ha, altitude(i), m_amin, m_q);
        // The line from (c, 0) towards (c, k), its end excluded.
        if (k > 0)
            FillBox(m_profil, c, 0, 1, std::min(k, ha), kFond);
        else if (k < 0)
            FillBox(m_profil, c, 0, 1, 1, kFond);
    }
    m_profilAffiche = true;
}

void TrajetDessin::dessineEchelles() {
    // The plane's scale: ticks in black on the view's own surface, labels
    // over everything, each at its place when it fits in the view, else moved
    // inward so that it is drawn whole; one moved over the plane or the
    // profile gets a light backing to be read over the map. The topmost ones
    // keep two pixels off the top edge: in the window a dark line runs along
    // it, and a figure touching that line reads as cut in half.
    constexpr int margeHaut = 2;
    // The labels are kept inside the view minus its top two rows.
    const QRect vue(0, margeHaut, m_w, std::max(0, m_h - margeHaut));
    auto place = [&](const QString& text, int x, int y) {
        const QSize ts = TailleTexte(m_font, text);
        const QRect box = dedans(x, y, ts.width(), ts.height(), vue);
        // A backing is drawn only for a label that was moved and now overlaps the plane or the
        // profile. A label at its own place sits in the margins.
        if (box.topLeft() != QPoint(x, y) &&
            (box.intersects(zonePlan()) || box.intersects(zoneProfil()))) {
            QPainter p(&m_dessus);
            p.fillRect(box.adjusted(-1, 0, 1, 0), QColor(240, 240, 240, 210));
        }
        etiquette(m_dessus, m_font, text, box, kNoir);
    };
    const int L = m_cadrePlan.left(), Wo = m_cadrePlan.width(), Ho = m_cadrePlan.height();
    const QString zero = QStringLiteral("0");
    const int th = TailleTexte(m_font, zero).height();
    place(zero, Arrondi(L - th / 2.0), Wo);
    const double k = KilometresEchelle(bornes());
    // Tick positions come from GraduationsPlan for the kilometre step: along the height for the
    // left edge and along the width for the bottom edge.
    const std::vector<int> gauche = GraduationsPlan(k, Ho, true);
    const std::vector<int> bas = GraduationsPlan(k, Wo, false);
    for (const int y : gauche)
        DrawAALine(m_fond, L - 3, y, L, y, kNoir);
    for (const int x : bas)
        DrawAALine(m_fond, L + x, Ho + 2, L + x, Ho - 1, kNoir);
    const QString t = kilometres(k);
    // The step's value sits at the plane's top left, ending one pixel before the frame. The same
    // value with "km" sits at the bottom right.
    place(t, L - TailleTexte(m_font, t).width() - 1, 0);
    const QString tkm = t + QStringLiteral("km");
    place(tkm, L + Wo - TailleTexte(m_font, tkm).width(), Ho);

    // The profile's labels and ticks, when it was drawn.
    if (m_q == 0)
        return;
    const int n = m_gps.rows();
    const int La = m_cadreProfil.left(), WoP = m_cadreProfil.width(), HoP = m_cadreProfil.height();
    const int wa = zoneProfil().width();
    place(zero, La, HoP);
    const double km = distance(n) / 1000.0;
    // The last point's distance column is read as metres. When the curve was drawn at the area's
    // width, its label goes 25 pixels in from the frame's right edge. Otherwise it goes at column
    // n, where the curve ends.
    place(kilometres(km) + QStringLiteral("km"), n > wa ? La + WoP - 25 : La + n, HoP);
    // The altitudes left of the profile; the layout left room for them.
    auto gaucheProfil = [&](const QString& text, int y) {
        place(text, La - TailleTexte(m_font, text).width() - 1, y);
    };
    if (m_plat) {
        // One altitude, beside its line.
        const int y = HauteurProfil(zoneProfil().height(), MinAltCurrent, m_amin, m_q);
        gaucheProfil(QString::number(MinAltCurrent), zoneProfil().top() + y - th / 2);
    } else {
        const QString amin = QString::number(m_amin), amax = QString::number(m_amax);
        // The lowest altitude is labelled at the frame's bottom and the highest at its top.
        gaucheProfil(amin, HoP - TailleTexte(m_font, amin).height());
        gaucheProfil(amax, 0);
    }
    // Kilometres at point positions, over the width the curve was drawn on.
    for (const int x : GraduationsProfil(km, std::min(n, wa)))
        DrawAALine(m_fond, La + x, HoP + 2, La + x, HoP - 1, kNoir);
}

void TrajetDessin::dessineWayPoints() {
    const QRgb t = couleurTrajet();
    const int th = TailleTexte(m_font, QStringLiteral("A")).height();
    const QRect plan(QPoint(0, 0), zonePlan().size());
    const int n = m_wp.rows();
    m_pixelsWP.assign(size_t(n), QPoint());
    for (int i = 1; i <= n; ++i) {
        const QPoint p = m_proj.pixel(m_wp.value(1, i), m_wp.value(2, i));
        m_pixelsWP[size_t(i - 1)] = p;
        // A 9 by 9 square centred on the waypoint, in the track's colour.
        FillBox(m_plan, p.x() - 4, p.y() - 4, 9, 9, t);
        // The label is column 5's number, or 0 when the table has fewer columns.
        const QString text = numeroWayPoint(m_wp.columns() >= 5 ? m_wp.value(5, i) : 0);
        const int tw = TailleTexte(m_font, text).width();
        int x = p.x() - 5;
        // These edge tests measure against m_w and m_h, the view's size, not the plane's. Within
        // 20 pixels of the right, the label moves 10 pixels left. Within 20 of the bottom, it goes
        // 15 pixels above the point instead of 5 below.
        if (m_w - p.x() < 20)
            x -= 10;
        const int y = m_h - p.y() < 20 ? p.y() - 15 : p.y() + 5;
        // Moved inward where the plane's edge would cut it.
        etiquette(m_plan, m_font, text, dedans(x, y, tw, th, plan), kNoir);
    }
}

std::optional<QPointF> TrajetDessin::PointeurProfil(double x, double y) {
    int line = 10;
    try {
        const int n = m_gps.rows();
        // A profile to point at: the track carries altitudes (a flat one too).
        if (MaxLongCurrent == 0 || n == 0 || m_pixels.empty() || !(x > 0 && x <= n) ||
            !AltitudesPresentes(MinAltCurrent, MaxAltCurrent))
            return std::nullopt;
        const QRect z = zoneProfil();
        const int wa = z.width(), ha = z.height();
        const int nPixels = int(m_pixels.size());
        line = 20;
        // When the profile was drawn at the area's width, x is a column. PositionPointeur turns it
        // into a position along the track, and that position is what is returned. Only the ring
        // and the vertical line show here, with no cross on the profile.
        if (n > wa) {
            const double k = PositionPointeur(x, n, wa);
            const int i = IndexDepuisPosition(k, std::min(n, nPixels));
            m_planAffiche = true;
            m_croixPlan = m_pixels[size_t(i - 1)];
            m_ligneProfil = std::clamp(int(std::floor(x)), 0, std::max(0, wa - 1));
            aRepeindre();
            return QPointF(k, y);
        }
        line = 30;
        const int i = IndexDepuisPosition(x, std::min(n, nPixels));
        m_planAffiche = true;
        m_croixPlan = m_pixels[size_t(i - 1)];
        const int yc = HauteurProfil(ha, altitude(i), m_amin, m_q);
        m_profilAffiche = !m_profil.isNull();
        // Point i was drawn in column i - 1. Example: x 10 puts the cross's horizontal arm over
        // columns 5 to 13 and its vertical arm at column 9, spanning yc - 4 to yc + 4.
        m_croixProfil = CroixProfil{Arrondi(x - 5), Arrondi(x + 4), yc, Arrondi(x - 1)};
        m_ligneProfil = Arrondi(x - 1);
        aRepeindre();
        return QPointF(x, y);
    } catch (const RuntimeError& e) {
        // A failure here is reported as ERR-001.104 with the stage number, and no point is
        // returned.
        critique(MessageErreurB(
            QStringLiteral("ERR-001.104 "), e,
            QStringLiteral(
                ") dans la fonction picAltitude_MouseMove de la Feuille GxTrajet (ligne "),
            line));
    }
    return std::nullopt;
}

void TrajetDessin::Peindre(QPainter& p) const {
    if (!m_fond.isNull())
        p.drawImage(QPoint(0, 0), m_fond);
    auto cadre = [&](const QRect& r) {
        if (r.width() <= 0 || r.height() <= 0)
            return;
        // Each frame is four one-pixel lines along the rectangle's edges, drawn over m_fond before
        // the plane and profile zones.
        p.fillRect(QRect(r.left(), r.top(), r.width(), 1), QColor::fromRgb(kCadre));
        p.fillRect(QRect(r.left(), r.bottom(), r.width(), 1), QColor::fromRgb(kCadre));
        p.fillRect(QRect(r.left(), r.top(), 1, r.height()), QColor::fromRgb(kCadre));
        p.fillRect(QRect(r.right(), r.top(), 1, r.height()), QColor::fromRgb(kCadre));
    };
    cadre(m_cadrePlan);
    cadre(m_cadreProfil);
    const QColor croix = QColor::fromRgb(kCroix);

    const QRect zp = zonePlan();
    if (zp.width() > 0 && zp.height() > 0) {
        p.save();
        p.setClipRect(zp);
        p.fillRect(zp, QColor::fromRgb(kFond));
        if (m_planAffiche && !m_plan.isNull())
            p.drawImage(zp.topLeft(), m_plan);
        if (m_croixPlan) {
            // Rings dark, light and dark: seen over any map and any track.
            const QPointF c = QPointF(*m_croixPlan + zp.topLeft()) + QPointF(0.5, 0.5);
            p.setRenderHint(QPainter::Antialiasing);
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(0, 0, 0));
            p.drawEllipse(c, kAnneauExterieur, kAnneauExterieur);
            p.setBrush(croix);
            p.drawEllipse(c, kAnneauInterieur, kAnneauInterieur);
            p.setBrush(QColor(0, 0, 0));
            p.drawEllipse(c, kAnneauCentre, kAnneauCentre);
        }
        p.restore();
    }
    const QRect za = zoneProfil();
    if (za.width() > 0 && za.height() > 0) {
        p.save();
        p.setClipRect(za);
        p.fillRect(za, QColor::fromRgb(kFond));
        if (m_profilAffiche && !m_profil.isNull())
            p.drawImage(za.topLeft(), m_profil);
        if (m_ligneProfil && m_profilAffiche && !m_profil.isNull()) {
            // A vertical line at the pointer: dark over the background,
            // light over the filled part under the curve.
            // The column is cleared from its top down to the curve.
            const int c = *m_ligneProfil;
            // m_profil is read in device pixels, so column and row are scaled by its ratio. courbe
            // counts the cleared rows at the top of the column. Example: 40 cleared rows out of
            // 100 give black over rows 0 to 39 and the light colour over rows 40 to 99.
            const int r = std::max(1, int(m_profil.devicePixelRatio()));
            const int hauteur = za.height();
            int courbe = 0;
            if (c >= 0 && c * r < m_profil.width())
                while (courbe < hauteur && courbe * r < m_profil.height() &&
                       (m_profil.pixel(c * r, courbe * r) | 0xff000000u) == kFond)
                    ++courbe;
            p.fillRect(QRect(za.left() + c, za.top(), 1, courbe), QColor(0, 0, 0));
            p.fillRect(QRect(za.left() + c, za.top() + courbe, 1, hauteur - courbe), croix);
        }
        if (m_croixProfil) {
            const CroixProfil& c = *m_croixProfil;
            p.fillRect(QRect(za.left() + c.x1, za.top() + c.y, c.x2 - c.x1, 1), croix);
            p.fillRect(QRect(za.left() + c.xv, za.top() + c.y - 4, 1, 9), croix);
        }
        p.restore();
    }
    // The overlay comes last, so the scale labels and their backings sit over the plane and the
    // profile.
    if (!m_dessus.isNull())
        p.drawImage(QPoint(0, 0), m_dessus);
}

// The whole view put together by Peindre on a fresh picture of at least 1 by 1, at the same pixel
// ratio.
QImage TrajetDessin::Image() const {
    QImage img = nouvelleImage(std::max(1, m_w), std::max(1, m_h), kFondControle);
    QPainter p(&img);
    Peindre(p);
    return img;
}

QImage TrajetDessin::ImagePlanEcran() const {
    const QRect zp = zonePlan();
    QImage img = nouvelleImage(std::max(1, zp.width()), std::max(1, zp.height()), kFond);
    QPainter p(&img);
    // Shifting the painter puts the plane's zone at the picture's origin. Anything Peindre draws
    // outside that zone falls off the picture, except overlay labels that lie over the plane.
    p.translate(-zp.topLeft());
    Peindre(p);
    return img;
}
