/*
 * Draws a one-line label on the off-screen picture of its GxSurface base. Setting the caption
 * resizes the control to the measured text. Each setter and each resize recomposes the picture
 * through Redessine, which calls Dessine. A font change replays setCaption, so the size follows
 * the new font.
 */
#include "controls/gx_label.h"

#include "controls/graphics.h"

#include <QEvent>

GxLabel::GxLabel(QWidget* parent)
    : GxSurface(parent), m_fore(RGB(0, 0, 0)), m_back(RGB(255, 255, 255)) {
    setFont(PoliceControles(this));
}

GxLabel::GxLabel(const QString& caption, QWidget* parent) : GxLabel(parent) {
    setCaption(caption);
}

void GxLabel::setCaption(const QString& caption) {
    m_caption = caption;
    resize(TailleTexte(font(), caption));
    Redessine();
}

void GxLabel::setForeColor(QRgb colour) {
    m_fore = colour;
    Redessine();
}

void GxLabel::setBackColor(QRgb colour) {
    m_back = colour;
    Redessine();
}

void GxLabel::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // A white background, the default included, takes the parent's background colour at each
    // resize; any other colour set by setBackColor is kept.
    if (m_back == RGB(255, 255, 255) && parentWidget())
        m_back = parentWidget()->palette().color(parentWidget()->backgroundRole()).rgb();
    Redessine();
}

void GxLabel::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        setCaption(m_caption);
}

void GxLabel::Dessine() {
    FillBox(m_surface, 0, 0, width(), height(), m_back);
    const QSize t = TailleTexte(font(), m_caption);
    // The text is drawn at its own measured size from the top-left corner, so a control made
    // larger than its caption shows plain background beyond it.
    DrawLabel(m_surface, font(), m_caption, 0, 0, t.width(), t.height(), TexteFlags::GaucheComplet,
              m_fore);
}
