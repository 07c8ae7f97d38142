/*
 * Draws and drives a custom push button on a GxSurface. Each setter updates a field and calls
 * Redessine, and Dessine then paints the surface in a fixed order: background, caption, arrow,
 * filter zone, outline, bevel, picture. The look (1–3, from ButtonTheme) and the shape (ButtonForm
 * 0–3) decide both the painting and the window mask that appliqueForme sets again on every resize.
 * The mouse handlers keep three flags (pressed, hover, filter hover). majSurvol decides the two
 * hover flags, and the zone where a press began routes the later MouseUp and Click to the plain or
 * the Filtre signals. Space, Enter and the Alt+letter shortcut grabbed by setMnemonique reach the
 * same Click through appuieClavier.
 */
#include "controls/gx_button.h"

#include "controls/bevel.h"
#include "controls/graphics.h"

#include <QKeyEvent>
#include <QKeySequence>
#include <QMouseEvent>
#include <QShortcutEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace {
// Dark blue used for the look-1 outline, every arrow and the blue filter zone's border when
// hovered or pressed.
constexpr QRgb kBleuFonce = RGB(0, 60, 115);
// The transparent colour of pictures: pixels of this colour are left undrawn by
// DrawTransparentPicture.
constexpr QRgb kRouge = RGB(255, 0, 0);

// Bevel colours of look 1 by edge (top, right, bottom, left): outer, inner.
constexpr CouleursBiseau kBiseauNormal{{{RGB(206, 231, 255), RGB(189, 215, 247)},
                                        {RGB(206, 231, 255), RGB(189, 215, 247)},
                                        {RGB(107, 130, 239), RGB(140, 174, 231)},
                                        {RGB(140, 174, 231), RGB(181, 209, 240)}}};
// The pressed bevel swaps the light top/right pairs of kBiseauNormal with the darker bottom/left
// ones, so the button reads as sunk in.
constexpr CouleursBiseau kBiseauPresse{{{RGB(107, 130, 239), RGB(140, 174, 231)},
                                        {RGB(140, 174, 231), RGB(181, 209, 240)},
                                        {RGB(206, 231, 255), RGB(189, 215, 247)},
                                        {RGB(206, 231, 255), RGB(189, 215, 247)}}};
// Uniform bevel colour of a hovered look-1 button, both outer and inner.
constexpr QRgb kSurvol = RGB(107, 130, 239);

// Maps the MousePointer code to a Qt cursor. Codes 5 and 15 both give the four-way size cursor,
// and any unlisted code gives the arrow. Code 0 never reaches this function because
// setMousePointer unsets the cursor for it.
Qt::CursorShape formeCurseur(int pointer) {
    switch (pointer) {
    case 2:
        return Qt::CrossCursor;
    case 3:
        return Qt::IBeamCursor;
    case 5:
    case 15:
        return Qt::SizeAllCursor;
    case 6:
        return Qt::SizeBDiagCursor;
    case 7:
        return Qt::SizeVerCursor;
    case 8:
        return Qt::SizeFDiagCursor;
    case 9:
        return Qt::SizeHorCursor;
    case 10:
        return Qt::UpArrowCursor;
    case 11:
        return Qt::WaitCursor;
    case 12:
        return Qt::ForbiddenCursor;
    case 13:
        return Qt::BusyCursor;
    case 14:
        return Qt::WhatsThisCursor;
    case 99:
        return Qt::PointingHandCursor;
    default:
        return Qt::ArrowCursor;
    }
}
} // namespace

// Packs the buttons into bits 1, 2 and 4, so left plus right held gives 3. Press and release pass
// the single event button, while moves pass every held button.
int BoutonSouris(Qt::MouseButtons buttons) {
    int b = 0;
    if (buttons & Qt::LeftButton)
        b |= 1;
    if (buttons & Qt::RightButton)
        b |= 2;
    if (buttons & Qt::MiddleButton)
        b |= 4;
    return b;
}

// Same bit packing for modifiers: Ctrl+Shift gives 3, and any other modifier is dropped.
int EtatClavier(Qt::KeyboardModifiers modifiers) {
    int s = 0;
    if (modifiers & Qt::ShiftModifier)
        s |= 1;
    if (modifiers & Qt::ControlModifier)
        s |= 2;
    if (modifiers & Qt::AltModifier)
        s |= 4;
    return s;
}

GxButton::GxButton(QWidget* parent) : GxSurface(parent), m_alignement(TexteFlags::CentreComplet) {
    // The caption font starts from the controls' shared font; setFontSize later keeps its family
    // and changes only the size.
    m_font = PoliceControles(this);
    // Tracking makes mouseMoveEvent fire with no button held, which hover detection needs.
    setMouseTracking(true);
    // A push button takes the focus, as the desktop's own do; the buttons
    // inside another control (arrows, headers, handles) give it up.
    setFocusPolicy(Qt::StrongFocus);
    // Called while the widget may still have no size, in which case appliqueForme just clears the
    // mask; the first resizeEvent sets the real one.
    appliqueForme();
}

// Delegates so the font, tracking, focus policy and mask are set before the caption is stored. No
// repaint is requested here.
GxButton::GxButton(const QString& caption, QWidget* parent) : GxButton(parent) {
    m_caption = caption;
}

void GxButton::setCaption(const QString& caption) {
    m_caption = caption;
    Redessine();
}

void GxButton::setPicture(const QImage& picture) {
    m_picture = picture;
    // A null picture counts as 0×0, so the caption's y offset and the picture's centring both fall
    // back to no picture.
    m_pictureW = picture.isNull() ? 0 : picture.width();
    m_pictureH = picture.isNull() ? 0 : picture.height();
    Redessine();
}

void GxButton::setGxAlignement(int flags) {
    m_alignement = flags;
    Redessine();
}

void GxButton::setGxArrowDirection(int direction) {
    m_arrowDirection = direction;
    Redessine();
}

void GxButton::setGxArrowPosition(int position) {
    m_arrowPosition = position;
    Redessine();
}

// Form and theme both change the outline and the mask, so both setters rebuild the mask before
// repainting.
void GxButton::setButtonForm(int form) {
    m_form = form;
    appliqueForme();
    Redessine();
}

void GxButton::setButtonTheme(int theme) {
    m_theme = theme;
    appliqueForme();
    Redessine();
}

void GxButton::setButtonFilter(bool on) {
    m_filter = on;
    // Turning the filter off also drops the filter hover, or Dessine would keep drawing the button
    // as hovered.
    if (!on)
        m_filterHover = false;
    Redessine();
}

void GxButton::setFiltreOrange(bool on) {
    m_orange = on;
    Redessine();
}

void GxButton::setMousePointer(int pointer) {
    m_mousePointer = pointer;
    if (pointer == 0)
        unsetCursor();
    else
        setCursor(formeCurseur(pointer));
}

void GxButton::setFontSize(double points) {
    m_font = PolicePoints(m_font.family(), points, this);
    Redessine();
}

// Releases the previously grabbed shortcut first, so a button holds at most one Alt+letter
// shortcut at a time.
void GxButton::setMnemonique(QChar lettre) {
    if (m_raccourci != 0)
        releaseShortcut(m_raccourci);
    m_raccourci = 0;
    m_mnemonique = lettre;
    if (!lettre.isNull())
        m_raccourci = grabShortcut(QKeySequence(Qt::ALT | Qt::Key(lettre.toUpper().unicode())));
    Redessine();
}

// Existing '&' characters are doubled so they draw literally. The search runs on the doubled text,
// so the inserted marker lands in the right place. Example: "A&B" with 'b' becomes "A&&B", then
// "A&&&B", drawn as "A&B" with B underlined. When the letter is absent the text carries no marker,
// but the shortcut still works.
QString GxButton::captionDessinee() const {
    if (m_mnemonique.isNull())
        return m_caption;
    QString texte = m_caption;
    texte.replace(QLatin1Char('&'), QLatin1String("&&"));
    const int i = int(texte.indexOf(m_mnemonique, 0, Qt::CaseInsensitive));
    if (i >= 0)
        texte.insert(i, QLatin1Char('&'));
    return texte;
}

// Raises Click only, with no MouseDown or MouseUp, and only on an enabled, visible button.
void GxButton::appuieClavier() {
    if (isEnabled() && isVisible())
        emit Click();
}

void GxButton::keyPressEvent(QKeyEvent* event) {
    // The keypad flag is ignored so that the keypad's Enter counts. Space or Enter with Shift,
    // Ctrl or Alt falls through to the base handler.
    const bool sansModificateur = !(event->modifiers() & ~Qt::KeypadModifier);
    switch (event->key()) {
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (sansModificateur) {
            appuieClavier();
            return;
        }
        break;
    default:
        break;
    }
    GxSurface::keyPressEvent(event);
}

bool GxButton::event(QEvent* event) {
    // Only this button's own shortcut id is taken. The non-zero test keeps "no mnemonic" (0) from
    // matching any id.
    if (event->type() == QEvent::Shortcut &&
        static_cast<QShortcutEvent*>(event)->shortcutId() == m_raccourci && m_raccourci != 0) {
        appuieClavier();
        return true;
    }
    return GxSurface::event(event);
}

int GxButton::look() const {
    // Any theme outside 1–3 is drawn as look 1.
    return m_theme >= 1 && m_theme <= 3 ? m_theme : 1;
}

bool GxButton::grandLook3() const {
    // Look 3 below 30×15 gets no rounded mask, a plain horizontal gradient and a one-pixel
    // rectangle border instead.
    return width() >= 30 && height() >= 15;
}

// A square of side H−6 at top 3 that ends 3 pixels before the right edge, moved further left on
// slanted right edges. Example: W=80, H=20 gives (63,3,14,14), or x=57 for form 3. When H ≤ 6 the
// side is not positive and dessineFiltre draws nothing.
QRect GxButton::filterZone() const {
    const int z = height() - 6;
    int zx = width() - z - 3;
    if (m_form == 3)
        zx -= 6;
    else if (m_form == 2)
        zx -= 2;
    return {zx, 3, z, z};
}

// f moves the right and bottom edges in by f pixels, and k=2 is the size of the corner cuts. Form
// 0 is an octagon. Form 1 slants the left edge down to x = H−1, form 2 slants the right edge (a
// four-point shape when W equals H), and form 3 slants both edges.
QPolygon GxButton::formPolygon(int f) const {
    const int W = width(), H = height(), k = 2;
    switch (m_form) {
    case 1:
        return QPolygon({{0, 0},
                         {W - k - f, 0},
                         {W - f, k},
                         {W - f, H - k - 1},
                         {W - k - 1, H - f},
                         {H - k + 1, H - f}});
    case 2:
        if (W == H)
            return QPolygon({{0, 0}, {W - f, H - f}, {k, H - f}, {0, H - k - 1}});
        return QPolygon(
            {{k, 0}, {W + k - H - f, 0}, {W - f + 1, H - f}, {k, H - f}, {0, H - k - 1}, {0, k}});
    case 3:
        return QPolygon({{0, 0}, {W - H - f - 2, 0}, {W - f - 3, H - f}, {H - 1, H - f}});
    default:
        return QPolygon({{k, 0},
                         {W - k - f, 0},
                         {W - f, k},
                         {W - f, H - k - 1},
                         {W - k - 1, H - f},
                         {k, H - f},
                         {0, H - k - 1},
                         {0, k}});
    }
}

// Form 0 is the 7.5-radius rounded rectangle alone. Forms 1 and 2 intersect it with their slanted
// quad, so they keep the rounded corners. Form 3 uses the quad alone.
QImage GxButton::masqueLook3() const {
    const int W = width(), H = height();
    QImage mask(W, H, QImage::Format_ARGB32);
    mask.fill(0);
    QPainterPath forme;
    forme.addRoundedRect(QRectF(0, 0, W, H), 7.5, 7.5);
    QPolygonF coupe;
    if (m_form == 1)
        coupe << QPointF(0, 0) << QPointF(W, 0) << QPointF(W, H) << QPointF(H + 1, H);
    else if (m_form == 2)
        coupe << QPointF(0, 0) << QPointF(W - H, 0) << QPointF(W + 1, H) << QPointF(0, H);
    else if (m_form == 3)
        coupe << QPointF(0, 0) << QPointF(W - H - 2, 0) << QPointF(W - 3, H) << QPointF(H - 1, H);
    if (m_form == 3) {
        forme = QPainterPath();
        forme.addPolygon(coupe);
    } else if (!coupe.isEmpty()) {
        QPainterPath quad;
        quad.addPolygon(coupe);
        forme = forme.intersected(quad);
    }
    QPainter p(&mask);
    // With antialiasing off each mask pixel is either fully black or left transparent, with no
    // partial edge.
    p.setRenderHint(QPainter::Antialiasing, false);
    p.fillPath(forme, Qt::black);
    return mask;
}

void GxButton::appliqueForme() {
    if (width() <= 0 || height() <= 0) {
        clearMask();
        return;
    }
    if (look() == 3) {
        if (grandLook3())
            setMask(RegionDepuisMasque(masqueLook3()));
        else
            clearMask();
        return;
    }
    // Looks 1 and 2 take the window shape from the same outline (f = 1) that Dessine strokes.
    setMask(RegionPolygone(formPolygon(1), width(), height()));
}

bool GxButton::majSurvol(int x, int y) {
    const int W = width(), H = height();
    // The edges are exclusive, so the border pixels themselves do not count as hover.
    bool hover = 0 < x && x < W && 0 < y && y < H;
    const bool coupeGauche = y > x;
    // coupeGauche is below the diagonal from the top-left corner; coupeDroite is right of the
    // diagonal from (W−H, 0). Example: W=100, H=20, point (90,5): 90−80=10>5, so it lies in the
    // cut.
    const bool coupeDroite = x - (W - H) > y;
    if ((m_form == 1 || m_form == 3) && coupeGauche)
        hover = false;
    if ((m_form == 2 || m_form == 3) && coupeDroite)
        hover = false;
    bool filtre = false;
    if (m_filter) {
        const QRect z = filterZone();
        // Strict bounds again, so the zone's frame pixels are not part of it.
        filtre = 0 <= x && x < W && 0 <= y && y < H && z.left() < x && x < z.left() + z.width() &&
                 z.top() < y && y < z.top() + z.height();
        if ((m_form == 2 || m_form == 3) && coupeDroite)
            filtre = false;
    }
    const bool changed = hover != m_hover || filtre != m_filterHover;
    m_hover = hover;
    m_filterHover = filtre;
    return changed;
}

void GxButton::mousePressEvent(QMouseEvent* event) {
    if (!isEnabled())
        return;
    const QPoint pos = event->position().toPoint();
    // Hover is recomputed first so that m_filterHover tells which zone was pressed. That flag
    // stays fixed until release, because moves and leaves are ignored while pressed.
    majSurvol(pos.x(), pos.y());
    m_pressed = true;
    // Clearing hover lets the pressed look replace the hover look. m_filterHover is kept for
    // routing the release.
    m_hover = false;
    Redessine();
    const int b = BoutonSouris(event->button()), s = EtatClavier(event->modifiers());
    if (m_filterHover)
        emit FiltreMouseDown(b, s, pos.x(), pos.y());
    else
        emit MouseDown(b, s, pos.x(), pos.y());
}

void GxButton::mouseDoubleClickEvent(QMouseEvent* event) {
    // A double click counts as another press, so press, release, double click, release yields two
    // MouseDown/MouseUp pairs and two Click events.
    mousePressEvent(event);
}

void GxButton::mouseReleaseEvent(QMouseEvent* event) {
    // A release without a press seen here (for example, one that began while disabled) is ignored.
    if (!isEnabled() || !m_pressed)
        return;
    const QPoint pos = event->position().toPoint();
    m_pressed = false;
    Redessine();
    const bool filtre = m_filterHover;
    const int b = BoutonSouris(event->button()), s = EtatClavier(event->modifiers());
    if (filtre)
        emit FiltreMouseUp(b, s, pos.x(), pos.y());
    else
        emit MouseUp(b, s, pos.x(), pos.y());
    // Click needs the left button released over the shape: inside the widget and, when a mask is
    // set, inside it too. MouseUp is raised either way, before Click.
    const bool dessus = rect().contains(pos) && (mask().isEmpty() || mask().contains(pos));
    if (event->button() == Qt::LeftButton && dessus) {
        if (filtre)
            emit FiltreClick();
        else
            emit Click();
    }
}

void GxButton::mouseMoveEvent(QMouseEvent* event) {
    if (!isEnabled())
        return;
    const QPoint pos = event->position().toPoint();
    // MouseMove is raised even while pressed. Only the hover update below is suspended then.
    emit MouseMove(BoutonSouris(event->buttons()), EtatClavier(event->modifiers()), pos.x(),
                   pos.y());
    if (m_pressed)
        return;
    // Repaints only when hover or filter hover actually changed, not on every move.
    if (majSurvol(pos.x(), pos.y()))
        Redessine();
}

void GxButton::leaveEvent(QEvent* event) {
    QWidget::leaveEvent(event);
    // While pressed, leaving keeps the state so a release back over the button still clicks.
    if (m_pressed || (!m_hover && !m_filterHover))
        return;
    m_hover = false;
    m_filterHover = false;
    Redessine();
}

void GxButton::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    appliqueForme();
    Redessine();
}

void GxButton::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::EnabledChange) {
        // Dropping the press and hover on disable keeps a later re-enable from drawing a stale
        // pressed or hovered button.
        if (!isEnabled()) {
            m_pressed = false;
            m_hover = false;
            m_filterHover = false;
        }
        Redessine();
    } else if (event->type() == QEvent::PaletteChange) {
        Redessine();
    }
}

void GxButton::Dessine() {
    // A press in the filter zone does not draw the whole button pressed, but filter hover still
    // shows the button's hover look.
    const bool presse = m_pressed && !m_filterHover;
    const bool survol = m_hover || m_filterHover;
    m_surface.fill(RGB(255, 255, 255));
    dessineFond(presse, survol);
    dessineCaption(survol);
    dessineFleche();
    if (m_filter)
        dessineFiltre();
    if (look() == 1)
        DrawPolygon(m_surface, formPolygon(1), kBleuFonce);
    else if (look() == 2)
        DrawPolygon(m_surface, formPolygon(1), m_hover ? RGB(57, 125, 181) : RGB(115, 113, 115));
    // Disabled buttons get no bevel. The picture is drawn last so it stays on top of everything.
    if (isEnabled())
        dessineBiseau(presse, survol);
    dessineImage();
}

void GxButton::dessineFond(bool presse, bool survol) {
    QImage& s = m_surface;
    const int W = width(), H = height();
    switch (look()) {
    case 2: {
        QRgb c[4] = {RGB(251, 249, 251), RGB(224, 216, 224), RGB(199, 201, 199),
                     RGB(227, 229, 227)};
        if (presse) {
            c[0] = RGB(206, 231, 244), c[1] = RGB(172, 214, 236), c[2] = RGB(162, 210, 238),
            c[3] = RGB(197, 229, 243);
        } else if (survol) {
            c[0] = RGB(239, 247, 255), c[1] = RGB(222, 243, 255), c[2] = RGB(189, 231, 255),
            c[3] = RGB(165, 219, 247);
        }
        // Two vertical gradients split at H/2; for H=21 the top band has 10 rows and the bottom
        // 11.
        const int moitie = H / 2;
        GradientRect(s, 1, 0, W - 1, moitie, c[0], c[1], true);
        GradientRect(s, 1, moitie, W - 1, H - moitie, c[2], c[3], true);
        break;
    }
    case 3: {
        const bool bleu = presse || survol;
        const QRgb fond = bleu ? RGB(148, 221, 246) : RGB(246, 244, 246);
        const QRgb haut = bleu ? RGB(55, 62, 163) : RGB(147, 147, 147);
        // Small look 3: a horizontal gradient from the fill to the darker colour at the centre and
        // back.
        if (!grandLook3()) {
            const int moitie = W / 2;
            GradientRect(s, 0, 0, moitie, H, fond, haut, false);
            GradientRect(s, moitie, 0, W - moitie, H, haut, fond, false);
            break;
        }
        FillBox(s, 0, 0, W, H, fond);
        // A darker band fades into the fill over the top H/1.7 rows, about 12 when H=20.
        GradientRect(s, 0, 0, W, Arrondi(H / 1.7), haut, fond, true);
        const QRgb g1 = bleu ? RGB(198, 206, 255) : RGB(255, 255, 255);
        const QRgb g2 = bleu ? RGB(62, 146, 240) : RGB(147, 147, 147);
        const QRect reflet =
            presse ? QRect(7, 2, Arrondi(W - 9.0), 12) : QRect(5, 1, Arrondi(W - 9.0), 12);
        QPainterPath arrondi;
        arrondi.addRoundedRect(QRectF(reflet), 5, 5);
        QPainter p(&s);
        p.setRenderHint(QPainter::Antialiasing, false);
        p.setClipPath(arrondi);
        for (int i = 0; i < reflet.height(); ++i) {
            // t runs from 0 on the first row to 1 on the last (divisor 11), so row 0 is g1 and row
            // 11 is g2 exactly.
            const double t = double(i) / (reflet.height() - 1);
            auto canal = [t](int a, int b) { return Arrondi(a + (b - a) * t); };
            p.fillRect(QRect(reflet.left(), reflet.top() + i, reflet.width(), 1),
                       QColor(canal(qRed(g1), qRed(g2)), canal(qGreen(g1), qGreen(g2)),
                              canal(qBlue(g1), qBlue(g2))));
        }
        break;
    }
    default:
        if (presse)
            GradientRect(s, 0, 0, W, H, RGB(212, 212, 202), RGB(255, 255, 255), true);
        else
            GradientRect(s, 0, 0, W, H, RGB(255, 255, 255), RGB(212, 212, 202), true);
        break;
    }
}

void GxButton::dessineCaption(bool survol) {
    if (m_caption.isEmpty())
        return;
    const int W = width(), H = height();
    const bool gauche = !(m_alignement & TexteFlags::Centre);
    // Left alignment (no Centre flag) keeps a 5-pixel margin; centred text spans the whole width.
    int x = gauche ? 5 : 0;
    int w = W - x;
    if (m_form == 1) {
        // Form 1 starts the text at x = H, past its slanted left edge, in a box just as wide as
        // the text.
        x = H;
        w = TailleTexte(m_font, m_caption).width();
    } else if (m_form == 2) {
        x -= Arrondi(H / 4.0);
    } else if (m_form == 3) {
        x += Arrondi(H / 4.0);
    }
    // The text box starts below the picture's height, so a picture sits above the caption.
    int y = m_pictureH;
    const int h = H - m_pictureH;
    if (m_pressed) {
        x += 2;
        y += 2;
    }
    const QPalette& pal = palette();
    QRgb couleur;
    if (!isEnabled())
        couleur = kGrisTexte;
    else if (m_pressed)
        couleur = pal.color(QPalette::Active, QPalette::ButtonText).rgb();
    else if (survol)
        couleur = pal.color(QPalette::Active, QPalette::Highlight).rgb();
    else
        couleur = pal.color(QPalette::Active, QPalette::ButtonText).rgb();
    const int mnemonique = m_mnemonique.isNull() ? 0 : TexteFlags::Mnemonique;
    DrawLabel(m_surface, m_font, captionDessinee(), x, y, w, h, m_alignement | mnemonique,
              couleur);
}

void GxButton::dessineFleche() {
    // Directions 1–4 draw a filled triangle; any other value draws no arrow.
    if (m_arrowDirection < 1 || m_arrowDirection > 4)
        return;
    const int W = width(), H = height();
    const int p = m_pressed ? 1 : 0;
    // The triangle has s = H/2.5 lines, each shortened by e at both ends. Example, direction 1
    // with s = 8: row 0 has e = 3 and the last row e = 0, so it widens downward and points up.
    // Direction 2 reverses this. Directions 3 and 4 use columns and point left and right.
    const int s = Arrondi(H / 2.5);
    int y = Arrondi(H / 3.5 + p);
    int x;
    if (m_arrowPosition == 1) {
        if (m_form == 1 || m_form == 3) {
            // On forms with a slanted left edge the left arrow moves past the slant and up 2
            // pixels.
            x = 13 + p;
            y -= 2;
        } else {
            x = 4 + p;
        }
    } else if (m_arrowPosition == 2) {
        // Position 2 puts the arrow near the right edge, position 1 at the left, and any other
        // value at about W/3.5.
        x = Arrondi(W - 2 * H / 2.5 + p);
    } else {
        x = Arrondi(W / 3.5 + p);
    }
    for (int i = 0; i < s; ++i) {
        switch (m_arrowDirection) {
        case 1: {
            const int e = (s - i - 1) / 2;
            DrawLine(m_surface, x + e, y + i, x + s - e, y + i, kBleuFonce);
            break;
        }
        case 2: {
            const int e = i / 2;
            DrawLine(m_surface, x + e, y + i, x + s - e, y + i, kBleuFonce);
            break;
        }
        case 3: {
            const int e = (s - i - 1) / 2;
            DrawLine(m_surface, x + i, y + e, x + i, y + s - e, kBleuFonce);
            break;
        }
        default: {
            const int e = i / 2;
            DrawLine(m_surface, x + i, y + e, x + i, y + s - e, kBleuFonce);
            break;
        }
        }
    }
}

void GxButton::dessineFiltre() {
    QImage& s = m_surface;
    const bool zonePressee = m_pressed && m_filterHover;
    // The zone shifts one pixel right and down only when the press began inside it.
    const int off = zonePressee ? 1 : 0;
    const QRect z = filterZone();
    const int zl = z.left() + off, zt = z.top() + off, n = z.width();
    if (n <= 0)
        return;
    QRgb glyphe, g1, g2, bord;
    // The orange variant swaps its gradient ends when pressed. The blue one uses the same
    // white-to-grey gradient for both hover and press.
    if (m_orange) {
        glyphe = RGB(192, 96, 0);
        if (zonePressee)
            g1 = RGB(192, 96, 0), g2 = RGB(255, 255, 255), bord = RGB(255, 128, 0);
        else
            g1 = RGB(255, 255, 255), g2 = RGB(255, 128, 0), bord = RGB(192, 96, 0);
    } else {
        glyphe = RGB(107, 130, 239);
        if (zonePressee || m_filterHover)
            g1 = RGB(255, 255, 255), g2 = RGB(128, 128, 128), bord = kBleuFonce;
        else
            g1 = RGB(161, 161, 161), g2 = RGB(255, 255, 255), bord = RGB(107, 130, 239);
    }
    // Slanted right edges get a triangular zone that follows the slant. Its fill is 11 lines of
    // growing length, the first 7 in g1 and the rest in g2, with a glyph of a short stem over bars
    // 5, 7 and 9 pixels long.
    if (m_form == 2 || m_form == 3) {
        DrawPolygon(
            s,
            QPolygon({{zl, zt}, {zl + n - 1, zt + n - 1}, {zl + 2, zt + n - 1}, {zl, zt + n - 3}}),
            bord);
        for (int i = 0; i < 11; ++i)
            DrawLine(s, zl + 1, zt + 2 + i, zl + 2 + i, zt + 2 + i, i < 7 ? g1 : g2);
        const int x = zl + 1, y = zt + 3;
        DrawLine(s, x + 1, y + 2, x + 1, y + 4, glyphe);
        DrawLine(s, x + 2, y + 2, x + 2, y + 4, glyphe);
        DrawLine(s, x + 1, y + 4, x + 5, y + 4, glyphe);
        DrawLine(s, x + 1, y + 6, x + 7, y + 6, glyphe);
        DrawLine(s, x + 1, y + 8, x + 9, y + 8, glyphe);
    } else {
        // Other forms get a square zone with a vertical gradient inside an octagonal border, and a
        // centred glyph of a two-pixel stem over bars of 9, 7 and 5 pixels.
        GradientRect(s, zl + 1, zt + 1, n - 2, n - 2, g1, g2, true);
        DrawOctagone(s, zl, zt, n, n, bord);
        const int x = zl + 3, y = zt + 2;
        DrawLine(s, x + 3, y, x + 3, y + 4, glyphe);
        DrawLine(s, x + 4, y, x + 4, y + 4, glyphe);
        DrawLine(s, x, y + 4, x + 8, y + 4, glyphe);
        DrawLine(s, x + 1, y + 6, x + 7, y + 6, glyphe);
        DrawLine(s, x + 2, y + 8, x + 6, y + 8, glyphe);
    }
}

void GxButton::dessineBiseau(bool presse, bool survol) {
    const QPolygon contour = formPolygon(1);
    switch (look()) {
    case 2:
        // Look 2 draws a 2-pixel blue-grey bevel when pressed and otherwise a 1-pixel white inner
        // line.
        if (presse)
            DrawBiseau(m_surface, contour,
                       CouleursBiseau::uniforme(RGB(136, 160, 176), RGB(176, 200, 224)), 2);
        else
            DrawBiseau(m_surface, contour, CouleursBiseau::uniforme(RGB(255, 255, 255), 0), 1);
        break;
    case 3:
        dessineBordLook3(survol);
        break;
    default:
        if (presse)
            DrawBiseau(m_surface, contour, kBiseauPresse, 2);
        else if (survol)
            DrawBiseau(m_surface, contour, CouleursBiseau::uniforme(kSurvol, kSurvol), 2);
        else
            DrawBiseau(m_surface, contour, kBiseauNormal, 2);
        break;
    }
}

void GxButton::dessineBordLook3(bool survol) {
    const int W = width(), H = height();
    const bool presse = m_pressed && !m_filterHover;
    const bool bleu = survol || presse;
    const QRgb fonce = bleu ? RGB(0, 38, 160) : RGB(106, 105, 103);
    const QRgb clair = bleu ? RGB(45, 94, 255) : RGB(139, 139, 139);
    const QRgb coin = bleu ? RGB(148, 221, 246) : RGB(190, 190, 190);
    // A small look-3 button is a plain rectangle, so a one-pixel frame replaces the edge drawn
    // from the rounded mask.
    if (!grandLook3()) {
        DrawPolygon(m_surface, QPolygon({{0, 0}, {W - 1, 0}, {W - 1, H - 1}, {0, H - 1}}), fonce);
        return;
    }
    // When pressed, 0 is passed for both the dark and the light edge colours; only the corner
    // colour depends on the state alone.
    DrawBordMasque(m_surface, masqueLook3(), presse ? 0 : fonce, presse ? 0 : clair, coin);
}

void GxButton::dessineImage() {
    if (m_picture.isNull())
        return;
    const int W = width(), H = height();
    const bool gauche = !(m_alignement & TexteFlags::Centre);
    // The picture is centred horizontally unless left-aligned. Its top sits at H/3 − pictureH/2.5,
    // so for H=30 and a 16-pixel picture it lands at about y = 4.
    int x = gauche ? 5 : Arrondi((W - m_pictureW) / 2.0);
    int y = Arrondi(H / 3.0 - m_pictureH / 2.5);
    if (m_pressed) {
        x += 2;
        y += 2;
    }
    // Forms 1 and 2 shift the picture by H/4, right and left respectively, away from their slanted
    // edges.
    if (m_form == 1)
        x += Arrondi(H / 4.0);
    else if (m_form == 2)
        x -= Arrondi(H / 4.0);
    DrawTransparentPicture(m_surface, m_picture, m_pictureW, m_pictureH, x, y, kRouge);
}
