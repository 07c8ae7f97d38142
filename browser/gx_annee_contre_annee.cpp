/*
 * Keeps the curves and their options and redraws them when they change or the control is resized.
 * Image renders the same curves separately at the control's size, and only the right button is
 * handled among mouse presses.
 */
#include "browser/gx_annee_contre_annee.h"

#include "controls/graphics.h"

#include <QMouseEvent>

GxAnneeContreAnnee::GxAnneeContreAnnee(QWidget* parent) : GxSurface(parent) {
    m_font = PoliceControles(this);
}

void GxAnneeContreAnnee::setCourbes(std::vector<CourbeAnnee> courbes,
                                    const OptionsAnneeContreAnnee& options) {
    m_courbes = std::move(courbes);
    m_options = options;
    Redessine();
}

void GxAnneeContreAnnee::Dessine() {
    // The layout is rebuilt at the current size before each drawing, so miseEnPage matches the
    // picture shown.
    m_page = MiseEnPageAnneeContreAnnee(m_courbes, m_options, size(), MesurePolice(m_font));
    DessineAnneeContreAnnee(m_surface, m_courbes, m_options, m_page, m_font);
}

QImage GxAnneeContreAnnee::Image() const {
    return ImageAnneeContreAnnee(m_courbes, m_options, size());
}

void GxAnneeContreAnnee::resizeEvent(QResizeEvent* event) {
    GxSurface::resizeEvent(event);
    Redessine();
}

void GxAnneeContreAnnee::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::RightButton)
        emit MouseRight(event->globalPosition().toPoint());
}
