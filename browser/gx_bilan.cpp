/*
 * Keeps a Bilan and its options, lays them out and draws them on its surface, and tracks the
 * pointer over that layout. Each move is mapped to a period and sport; a change outlines that bar
 * in paintEvent and emits Survol with its text. A new Bilan or a resize clears the pointed bar.
 */
#include "browser/gx_bilan.h"

#include "controls/graphics.h"

#include <QMouseEvent>
#include <QPainter>

GxBilan::GxBilan(QWidget* parent) : GxSurface(parent) {
    setMouseTracking(true);
    m_font = PoliceControles(this);
}

void GxBilan::setBilan(const Bilan& bilan, const OptionsGraphiqueBilan& options) {
    m_bilan = bilan;
    m_options = options;
    m_pointe.reset();
    Redessine();
}

void GxBilan::Dessine() {
    m_page = MiseEnPageGraphique(m_bilan, m_options, size(), MesurePolice(m_font));
    DessineGraphique(m_surface, m_bilan, m_options, m_page, m_font);
}

QImage GxBilan::Image() const {
    return ImageGraphique(m_bilan, m_options, size());
}

void GxBilan::paintEvent(QPaintEvent* event) {
    GxSurface::paintEvent(event);
    if (!m_pointe)
        return;
    // The bar pointed at, outlined over the picture.
    QRect barre;
    // With sport -1 the whole bar is outlined, otherwise only that sport's piece; a period with a
    // zero value has no segment, so nothing is outlined.
    for (const SegmentBilan& s : m_page.segments)
        if (s.periode == m_pointe->periode && (m_pointe->sport < 0 || s.sport == m_pointe->sport))
            barre = barre.united(s.rect);
    if (barre.isNull())
        return;
    QPainter p(this);
    p.setPen(QColor::fromRgb(RGB(0, 60, 115)));
    p.drawRect(barre.adjusted(-1, -1, 0, 0));
}

void GxBilan::resizeEvent(QResizeEvent* event) {
    GxSurface::resizeEvent(event);
    // Laid out anew at once: the pointer is placed on the layout of the
    // picture shown.
    m_pointe.reset();
    Redessine();
}

void GxBilan::pointe(std::optional<PointeBilan> pointe) {
    // m_pointe is dereferenced only when pointe is set and the first test found both alike, so
    // both hold a value then.
    const bool change =
        pointe.has_value() != m_pointe.has_value() ||
        (pointe && (pointe->periode != m_pointe->periode || pointe->sport != m_pointe->sport));
    if (!change)
        return;
    m_pointe = pointe;
    update();
    emit Survol(pointe ? TexteSurvol(m_bilan, m_options, *pointe) : QString());
}

void GxBilan::mouseMoveEvent(QMouseEvent* event) {
    pointe(PointeSous(m_page, event->position().toPoint()));
}

void GxBilan::leaveEvent(QEvent*) {
    pointe(std::nullopt);
}

void GxBilan::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::RightButton)
        emit MouseRight(event->globalPosition().toPoint());
}
