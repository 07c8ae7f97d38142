/*
 * Keeps one off-screen RGB32 image per control, sized to the widget times the rounded device pixel
 * ratio. Redessine recomposes it through the subclass's Dessine and schedules a repaint.
 * paintEvent recomposes only when the image had to be made anew, then copies the areas to repaint
 * onto the screen and adds the keyboard mark on top.
 */
#include "controls/gx_surface.h"

#include "controls/graphics.h"

#include <QPaintEvent>
#include <QPainter>
#include <QPen>

#include <algorithm>
#include <cmath>

GxSurface::GxSurface(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
}

bool GxSurface::PrepareSurface() {
    // The ratio is rounded to a whole number, at least 1: 1.25 gives 1 and 1.5 gives 2.
    const double ratio = std::max(1.0, std::round(devicePixelRatioF()));
    const int w = std::max(0, width()), h = std::max(0, height());
    if (!m_surface.isNull() && m_surface.width() == int(w * ratio) &&
        m_surface.height() == int(h * ratio) && m_surface.devicePixelRatio() == ratio)
        return false;
    // A zero-sized control gets a null image, and both callers then skip Dessine.
    if (w == 0 || h == 0) {
        m_surface = QImage();
        return true;
    }
    m_surface = QImage(int(w * ratio), int(h * ratio), QImage::Format_RGB32);
    m_surface.setDevicePixelRatio(ratio);
    m_surface.fill(RGB(255, 255, 255));
    return true;
}

void GxSurface::Redessine() {
    PrepareSurface();
    if (!m_surface.isNull())
        Dessine();
    update();
}

void GxSurface::paintEvent(QPaintEvent* event) {
    if (PrepareSurface() && !m_surface.isNull())
        Dessine();
    QPainter p(this);
    for (const QRect& r : event->region())
        p.drawImage(r, m_surface,
                    QRectF(r.topLeft() * m_surface.devicePixelRatio(),
                           r.size() * m_surface.devicePixelRatio()));
    // The mark is drawn on the screen only: the surface stays the control's
    // own picture.
    if (MarqueClavierVisible())
        DessineMarqueClavier(p, rectMarqueClavier(), palette());
}

void DessineMarqueClavier(QPainter& p, const QRect& r, const QPalette& palette) {
    if (r.width() <= 1 || r.height() <= 1)
        return;
    p.save();
    p.setPen(QPen(palette.color(QPalette::Active, QPalette::WindowText), 0, Qt::DotLine));
    p.setBrush(Qt::NoBrush);
    p.drawRect(r.adjusted(0, 0, -1, -1));
    p.restore();
}

void GxSurface::setMarqueClavier(bool on) {
    if (on == m_marqueForcee)
        return;
    m_marqueForcee = on;
    update();
}

bool GxSurface::MarqueClavierVisible() const {
    // Focus alone shows the mark only for controls that take Tab focus.
    return m_marqueForcee || (hasFocus() && (focusPolicy() & Qt::TabFocus));
}

QRect GxSurface::rectMarqueClavier() const {
    return rect().adjusted(2, 2, -2, -2);
}
