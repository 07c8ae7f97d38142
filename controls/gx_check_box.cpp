/*
 * Draws a check box and its caption into the control's picture and turns it on or off from the
 * mouse or the keyboard. Each setter stores its value and asks for a redraw through Redessine, and
 * Dessine rebuilds the whole picture from the stored fields. A left press arms m_appui, and the
 * matching release inside the control calls bascule. Space or Enter call bascule too. bascule
 * flips the value, raises Click and redraws. When the control is shown under a parent, it takes
 * the parent's background colour.
 */
#include "controls/gx_check_box.h"

#include "controls/graphics.h"

#include <QEvent>
#include <QKeyEvent>
#include <QMouseEvent>

namespace {
// kBleu draws the tick and, in style 1, the top and right bevel lines; kBleuClair draws the bottom
// and left bevel lines; kContour draws the box outline.
constexpr QRgb kBleu = RGB(107, 130, 239);
constexpr QRgb kBleuClair = RGB(189, 215, 247);
constexpr QRgb kContour = RGB(0, 60, 115);
} // namespace

GxCheckBox::GxCheckBox(QWidget* parent)
    : GxSurface(parent), m_back(RGB(255, 255, 255)), m_fore(RGB(0, 0, 0)) {
    setFont(PoliceControles(this));
    setFocusPolicy(Qt::StrongFocus);
}

// Caption() is called for its side effect only: it sizes the control to the caption it was just
// given.
GxCheckBox::GxCheckBox(const QString& caption, QWidget* parent) : GxCheckBox(parent) {
    m_caption = caption;
    Caption();
}

QString GxCheckBox::Caption() {
    const QSize t = TailleTexte(font(), m_caption);
    // 17 is the 14-pixel box plus the 3-pixel gap before the caption; a 50 × 13 caption gives a 67
    // × 15 control.
    resize(t.width() + 17, t.height() + 2);
    return m_caption;
}

void GxCheckBox::setCaption(const QString& caption) {
    m_caption = caption;
    Redessine();
}

void GxCheckBox::setValue(bool on) {
    m_value = on;
    Redessine();
}

void GxCheckBox::setChkAlignement(int alignement) {
    m_alignement = alignement;
    Redessine();
}

void GxCheckBox::setBackColor(QRgb colour) {
    m_back = colour;
    Redessine();
}

void GxCheckBox::setForeColor(QRgb colour) {
    m_fore = colour;
    Redessine();
}

void GxCheckBox::setButtonStyle(int style) {
    m_style = style;
    Redessine();
}

void GxCheckBox::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (parentWidget()) {
        // This replaces any BackColor set before the control was shown, and it does so on every
        // show.
        m_back = parentWidget()->palette().color(parentWidget()->backgroundRole()).rgb();
        Redessine();
    }
}

void GxCheckBox::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::EnabledChange)
        Redessine();
}

void GxCheckBox::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    Redessine();
}

void GxCheckBox::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        m_appui = true;
}

void GxCheckBox::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !m_appui)
        return;
    // The press is disarmed before the position test, so a release outside the control cancels the
    // click and the next release needs a new press.
    m_appui = false;
    if (!rect().contains(event->position().toPoint()))
        return;
    bascule();
}

void GxCheckBox::keyPressEvent(QKeyEvent* event) {
    // Only the keypad flag may be set, so keypad Enter counts; Shift+Space and the like go on to
    // GxSurface.
    const bool sansModificateur = !(event->modifiers() & ~Qt::KeypadModifier);
    const int k = event->key();
    if (sansModificateur && (k == Qt::Key_Space || k == Qt::Key_Return || k == Qt::Key_Enter)) {
        bascule();
        return;
    }
    GxSurface::keyPressEvent(event);
}

void GxCheckBox::bascule() {
    // The value changes before Click, so Click handlers already read the new Value.
    m_value = !m_value;
    emit Click();
    Redessine();
}

void GxCheckBox::Dessine() {
    QImage& s = m_surface;
    const int W = width();
    const QSize t = TailleTexte(font(), m_caption);
    // With alignment 1 the box starts 3 pixels after the caption; a caption 40 wide puts it at x
    // 43. With any alignment other than 0 or 1, the box sits at x 0 and no caption is drawn.
    const int o = m_alignement == 1 ? t.width() + 3 : 0;
    const int th = t.height();
    FillBox(s, 0, 0, W, height(), m_back);

    if (m_alignement == 1)
        DrawLabel(s, font(), m_caption, 0, 0, o, th, TexteFlags::GaucheComplet, m_fore);

    FillBox(s, o + 1, 2, 12, 11, RGB(255, 255, 255));
    if (m_value) {
        // Each leg of the tick is three parallel one-pixel lines: the short leg goes down-right
        // from (x, y+3) to (x+3, y+6), and the long leg goes up-right from there to (x+7, y).
        const int x = o + 3, y = 2;
        DrawLine(s, x, y + 3, x + 3, y + 6, kBleu);
        DrawLine(s, x, y + 4, x + 3, y + 7, kBleu);
        DrawLine(s, x, y + 5, x + 3, y + 8, kBleu);
        DrawLine(s, x + 3, y + 4, x + 7, y, kBleu);
        DrawLine(s, x + 3, y + 5, x + 7, y + 1, kBleu);
        DrawLine(s, x + 3, y + 6, x + 7, y + 2, kBleu);
    }
    if (m_style == 1) {
        DrawLine(s, o + 2, 1, o + 13, 1, kBleu);
        DrawLine(s, o + 12, 2, o + 12, 13, kBleu);
        DrawLine(s, o + 12, 12, o + 1, 12, kBleuClair);
        DrawLine(s, o + 1, 12, o + 1, 1, kBleuClair);
    }
    // The outline is drawn after the fill, tick and bevel, so it stays on top of their edges.
    DrawOctagone(s, o, 0, 14, 14, kContour);

    if (m_alignement == 0)
        DrawLabel(s, font(), m_caption, o + 17, 0, W - o, th, TexteFlags::GaucheComplet, m_fore);
}
