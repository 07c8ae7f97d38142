/*
 * Implements the scroll bar. calculeGeometrie derives a, T and V from the widget's size.
 * calculePas derives q and L from NbPas and Pas and decides whether the bar is active, place lays
 * out the three buttons, and deplace moves the thumb and turns its offset into Value. Arrow
 * presses, a held arrow's timer, the wheel, track clicks, thumb drags and MoveScrollBar all go
 * through deplace. After a size or type change, geometry is recomputed before actualise and place,
 * as resizeEvent and setTypeScrollBar do.
 */
#include "controls/gx_scroll_bar.h"

#include "common/pause.h"
#include "controls/graphics.h"
#include "controls/gx_button.h"

#include <QMouseEvent>
#include <QPointer>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {
constexpr QRgb kGris = RGB(212, 212, 202);
constexpr QRgb kBlanc = RGB(255, 255, 255);
constexpr int kDelaiRepetition = 100; // ms between steps while an arrow is held

// Kept to four decimals, as the bar's fixed-point arithmetic does.
double quatreDecimales(double v) {
    // Rounds to the nearest ten-thousandth, e.g. 2.666666 becomes 2.6667.
    return std::nearbyint(v * 10000.0) / 10000.0;
}

int borne32(double v) {
    // Clamps to the int32 range before converting, because converting an out-of-range double to
    // int is undefined.
    return int(std::clamp(v, double(std::numeric_limits<int32_t>::min()),
                          double(std::numeric_limits<int32_t>::max())));
}
} // namespace

GxScrollBar::GxScrollBar(QWidget* parent)
    : GxSurface(parent), m_fleche1(new GxButton(this)), m_fleche2(new GxButton(this)),
      m_curseur(new GxButton(this)) {
    // The timer keeps firing until a MouseUp on an arrow, repetition or actualise stops it.
    m_repetition.setSingleShot(false);
    // The wheel turned over one of the buttons works the bar as well.
    for (GxButton* b : {m_fleche1, m_fleche2, m_curseur}) {
        // Wheel events on the buttons are caught in eventFilter and handed to wheelEvent.
        b->installEventFilter(this);
        b->setFocusPolicy(Qt::NoFocus);
    }
    nommeFleches();
    connect(&m_repetition, &QTimer::timeout, this, &GxScrollBar::repetition);
    connect(m_fleche1, &GxButton::MouseDown, this, [this](int button, int, int, int) {
        if (button == 1)
            appuiFleche(-1);
    });
    connect(m_fleche2, &GxButton::MouseDown, this, [this](int button, int, int, int) {
        if (button == 1)
            appuiFleche(+1);
    });
    for (GxButton* fleche : {m_fleche1, m_fleche2})
        connect(fleche, &GxButton::MouseUp, this, [this](int, int, int, int) {
            m_sens = 0;
            m_repetition.stop();
        });
    connect(m_curseur, &GxButton::MouseDown, this, [this](int button, int, int x, int y) {
        // Remembers where inside the thumb it was grabbed, so a drag keeps that point under the
        // mouse.
        if (button == 1)
            m_prise = vertical() ? y : x;
    });
    connect(m_curseur, &GxButton::MouseMove, this, [this](int button, int, int x, int y) {
        if (!(button & 1) || !m_curseur->isPressed())
            return;
        // x and y are relative to the thumb, so the thumb's position is added to get bar
        // coordinates. The new p is then that point minus the grab offset and the arrow. E.g. a =
        // 20, thumb at 30 (p = 10), grabbed at 5, mouse now at 12: 42 − 5 − 20 = 17.
        const int le_long = vertical() ? m_curseur->y() + y : m_curseur->x() + x;
        deplace(le_long - m_prise - m_a);
    });
    resize(20, 100);
    calculeGeometrie();
    // With no steps, the bar starts disabled with a thumb as long as the track.
    setNbPas(0);
}

void GxScrollBar::nommeFleches() {
    // The arrows have no caption: their tooltips name them.
    const bool haut = m_type == 0;
    m_fleche1->setToolTip(haut ? QStringLiteral("Défiler vers le haut")
                               : QStringLiteral("Défiler vers la gauche"));
    m_fleche2->setToolTip(haut ? QStringLiteral("Défiler vers le bas")
                               : QStringLiteral("Défiler vers la droite"));
}

void GxScrollBar::setTypeScrollBar(int type) {
    // Any value other than 1 gives a vertical bar.
    m_type = type == 1 ? 1 : 0;
    nommeFleches();
    calculeGeometrie();
    setNbPas(m_n);
    Redessine();
}

void GxScrollBar::setPas(int pixels) {
    // q, L and the enabled state only follow at the next actualise (setNbPas, a resize,
    // setBottomTotal or setTypeScrollBar).
    m_pas = pixels;
}

void GxScrollBar::setHeaderFixe(bool on) {
    m_headerFixe = on;
    // Only the geometry is recomputed here; the thumb and the enabled state wait for the next
    // actualise.
    calculeGeometrie();
}

void GxScrollBar::setBottomTotal(bool on) {
    m_bottomTotal = on;
    calculeGeometrie();
    actualise();
    place();
}

void GxScrollBar::setButtonStyle(int style) {
    for (GxButton* b : {m_fleche1, m_fleche2, m_curseur})
        b->setButtonTheme(style);
}

void GxScrollBar::calculeGeometrie() {
    const int longueur = vertical() ? height() : width();
    m_a = std::max(0, vertical() ? width() : height());
    // E.g. a vertical bar of 20 × 100: a = 20, T = 60, and V = 98 without HeaderFixe, 59 with
    // HeaderFixe and BottomTotal, 79 with HeaderFixe alone.
    m_T = std::max(0, longueur - 2 * m_a);
    if (!m_headerFixe)
        m_V = longueur - 2;
    else if (m_bottomTotal)
        m_V = m_T - 1;
    else
        m_V = longueur - m_a - 1;
    m_V = std::max(0, m_V);
}

void GxScrollBar::setNbPas(int n) {
    m_n = n;
    m_p = 0;
    m_value = 0;
    actualise();
    place();
}

void GxScrollBar::actualise() {
    calculePas();
    for (GxButton* b : {m_fleche1, m_fleche2, m_curseur})
        b->setEnabled(m_actif);
    if (!m_actif) {
        m_sens = 0;
        m_repetition.stop();
        m_p = 0;
    }
    m_p = std::clamp(m_p, 0.0, std::max(0.0, m_T - m_L));
}

void GxScrollBar::calculePas() {
    const int pas = std::max(1, m_pas);
    if (vertical()) {
        // Integer division decides activation; the excess uses the exact quotient. E.g. V = 98,
        // Pas = 20: 98 / 20 = 4, so 6 steps activate the bar with reste = 6 − 4.9 = 1.1 and L = 60
        // − 2.2 = 57.8.
        if (m_n > m_V / pas) {
            // Steps beyond what fits, with the exact quotient.
            const double reste = m_n - double(m_V) / pas;
            m_q = 2.0;
            m_L = m_T - reste * m_q;
            if (m_L < 10) {
                m_L = 10;
                m_q = (m_T - 10) / reste;
            }
            m_actif = true;
        } else {
            m_L = m_T;
            m_actif = false;
        }
    } else if (m_n > 0) {
        m_q = 20.0;
        m_L = m_T - double(m_n) * 20.0;
        if (m_L < 10) {
            // More steps than the track can show: the thumb keeps a usable length.
            m_L = 10;
            m_q = (m_T - 10) / double(m_n);
        }
        m_actif = true;
    } else {
        m_L = m_T;
        m_actif = false;
    }
    // q stays at least 0.0001 even when T is under 10, so the divisions by q in deplace stay
    // finite.
    m_q = std::max(0.0001, quatreDecimales(m_q));
    m_L = quatreDecimales(m_L);
}

void GxScrollBar::place() {
    const int W = width(), H = height();
    // The thumb never exceeds the track and is hidden when its rounded length is 0.
    const int L = std::max(0, int(std::lround(std::min<double>(m_L, m_T))));
    const int pos = m_a + int(std::lround(m_p));
    if (vertical()) {
        m_fleche1->setGeometry(0, 0, m_a, m_a);
        m_fleche2->setGeometry(0, H - m_a, m_a, m_a);
        m_curseur->setGeometry(0, pos, m_a, L);
        m_fleche1->setGxArrowDirection(1);
        m_fleche2->setGxArrowDirection(2);
    } else {
        m_fleche1->setGeometry(0, 0, m_a, m_a);
        m_fleche2->setGeometry(W - m_a, 0, m_a, m_a);
        m_curseur->setGeometry(pos, 0, L, m_a);
        m_fleche1->setGxArrowDirection(3);
        m_fleche2->setGxArrowDirection(4);
    }
    m_curseur->setVisible(L > 0);
}

bool GxScrollBar::deplace(double p) {
    if (!m_actif)
        return false;
    const int pas = std::max(1, m_pas);
    // Before the start, or with a thumb longer than the track, the thumb snaps to the start with
    // Value 0, and false stops a held arrow.
    if (p < 0 || m_L > m_T) {
        m_p = 0;
        place();
        m_value = 0;
        emit Change();
        return false;
    }
    if (p > m_T - m_L) {
        m_p = m_T - m_L;
        place();
        // At the end, Value is the scroll range: vertically Pas × NbPas − V (20 × 6 − 98 = 22),
        // horizontally Pas × NbPas.
        m_value = vertical() ? borne32(double(pas) * m_n - m_V) : borne32(double(pas) * m_n);
        emit Change();
        return false;
    }
    // The QPointer turns null if the bar is destroyed while serviceEvents runs, and the move is
    // then dropped.
    QPointer<GxScrollBar> vivant(this);
    serviceEvents();
    if (!vivant)
        return false;
    m_p = p;
    place();
    serviceEvents();
    if (!vivant)
        return false;
    // Value is p converted to pixels and floored to a whole step. E.g. Pas = 20, q = 2: p = 1.5
    // gives 15, hence 0; p = 2 gives 20.
    const double brut = std::nearbyint(double(pas) * p / m_q);
    m_value = borne32(std::floor(brut / pas) * pas);
    emit Change();
    return true;
}

void GxScrollBar::MoveScrollBar(int type, int nbPas) {
    switch (type) {
    case VersDebut:
        deplace(0);
        break;
    case VersFin:
        // T is past T − L whenever L > 0, so the thumb clamps to the end.
        deplace(m_T);
        break;
    case VersPas:
        deplace(nbPas * m_q);
        break;
    default:
        break;
    }
}

void GxScrollBar::appuiFleche(int sens) {
    m_sens = sens;
    m_repetition.stop();
    // The first step is immediate; the timer starts only if that step did not reach an end.
    if (!deplace(m_p + sens * m_q)) {
        m_sens = 0;
        return;
    }
    // The period is scaled by pauseScale and kept at 1 ms at least.
    m_repetition.start(std::max(1, int(std::lround(kDelaiRepetition * pauseScale()))));
}

void GxScrollBar::repetition() {
    GxButton* fleche = m_sens < 0 ? m_fleche1 : m_fleche2;
    // The timer stops once the arrow is released or an end is reached.
    if (m_sens == 0 || !fleche->isPressed() || !deplace(m_p + m_sens * m_q)) {
        m_sens = 0;
        m_repetition.stop();
    }
}

bool GxScrollBar::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Wheel &&
        (watched == m_fleche1 || watched == m_fleche2 || watched == m_curseur)) {
        wheelEvent(static_cast<QWheelEvent*>(event));
        return true;
    }
    return GxSurface::eventFilter(watched, event);
}

void GxScrollBar::wheelEvent(QWheelEvent* event) {
    const QPoint d = event->angleDelta();
    // The vertical wheel delta wins over the horizontal one; a positive delta moves one step
    // towards the start.
    const int mot = d.y() != 0 ? d.y() : d.x();
    event->accept();
    if (d.isNull() || !m_actif)
        return;
    if (mot <= 0)
        deplace(m_p + m_q);
    else
        deplace(m_p - m_q);
}

void GxScrollBar::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !m_actif)
        return;
    const QPoint pos = event->position().toPoint();
    const int le_long = vertical() ? pos.y() : pos.x();
    // A page is the bar's length in steps, e.g. 100 / 20 = 5 steps, that is 5 × q track pixels; a
    // click before the thumb pages back, any other click forward.
    const int page = vertical() ? height() / std::max(1, m_pas) : width() / std::max(1, m_pas);
    if (le_long < m_a + m_p)
        deplace(m_p - page * m_q);
    else
        deplace(m_p + page * m_q);
}

void GxScrollBar::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    calculeGeometrie();
    actualise();
    // The mask gives the bar its octagonal outline.
    setMask(RegionOctagone(width(), height()));
    place();
    Redessine();
}

void GxScrollBar::Dessine() {
    const int W = width(), H = height();
    if (vertical()) {
        // Two halves shade grey to white and back across the bar's width (vertical) or height
        // (horizontal).
        GradientRect(m_surface, 0, 0, W / 2, H, kGris, kBlanc, false);
        GradientRect(m_surface, W / 2, 0, W - W / 2, H, kBlanc, kGris, false);
    } else {
        GradientRect(m_surface, 0, 0, W, H / 2, kGris, kBlanc, true);
        GradientRect(m_surface, 0, H / 2, W, H - H / 2, kBlanc, kGris, true);
    }
}
