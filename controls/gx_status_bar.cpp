/*
 * Draws the status bar as a blue gradient with panels laid left to right, each with an optional
 * icon, a text and a sunken frame. The bar docks itself: it watches its parent's resize events and
 * keeps its geometry at the parent's bottom edge, full width and kHauteur high. The public methods
 * number panels from 1, and out-of-range indexes are ignored or give empty values.
 */
#include "controls/gx_status_bar.h"

#include "controls/graphics.h"
#include "controls/status_icons.h"

#include <QAccessible>
#include <QEvent>

#include <algorithm>

namespace {
constexpr QRgb kClair = RGB(221, 222, 255);
constexpr QRgb kFonce = RGB(163, 165, 255);
} // namespace

GxStatusBar::GxStatusBar(QWidget* parent) : GxSurface(parent) {
    setFont(PoliceControles(this));
    // Only the parent given here is watched for resizes.
    if (parent)
        parent->installEventFilter(this);
    ancre();
}

void GxStatusBar::AddPanel(int p_lngWidth, int p_intIconIndex) {
    m_panels.push_back({p_lngWidth, p_intIconIndex, QString()});
    Redessine();
}

void GxStatusBar::setPanelText(int p_intIndex, const QString& text) {
    if (p_intIndex < 1 || p_intIndex > PanelCount())
        return;
    // The repaint always happens, but the accessibility event is sent only when the text really
    // changed.
    const bool change = m_panels[p_intIndex - 1].texte != text;
    m_panels[p_intIndex - 1].texte = text;
    Redessine();
    if (!change)
        return;
    // A screen reader reads the panel (a child of the bar) again.
    QAccessibleEvent annonce(this, QAccessible::NameChanged);
    annonce.setChild(p_intIndex - 1);
    QAccessible::updateAccessibility(&annonce);
}

QString GxStatusBar::PanelText(int p_intIndex) const {
    if (p_intIndex < 1 || p_intIndex > PanelCount())
        return {};
    return m_panels[p_intIndex - 1].texte;
}

int GxStatusBar::largeur(int i) const {
    const Panneau& p = m_panels[i];
    if (p.texte.isEmpty())
        return p.largeur;
    // The text starts 19 pixels into the panel, after the icon, and keeps 3 pixels to the frame.
    // E.g. a 50-pixel panel with a 100-pixel text is drawn 122 wide.
    return std::max(p.largeur, 19 + TailleTexte(font(), p.texte).width() + 3);
}

int GxStatusBar::PanelWidth(int p_intIndex) const {
    if (p_intIndex < 1 || p_intIndex > PanelCount())
        return 0;
    return largeur(p_intIndex - 1);
}

void GxStatusBar::ancre() {
    if (QWidget* p = parentWidget())
        setGeometry(0, p->height() - kHauteur, p->width(), kHauteur);
    else
        resize(width(), kHauteur);
}

bool GxStatusBar::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        ancre();
    return GxSurface::eventFilter(watched, event);
}

void GxStatusBar::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    Redessine();
}

void GxStatusBar::Dessine() {
    QImage& s = m_surface;
    const int W = width(), H = height();
    GradientRect(s, 0, 0, W, 4, kClair, kFonce, true);
    GradientRect(s, 0, 4, W, H - 4, kFonce, kClair, true);
    int x = 0;
    for (int i = 0; i < PanelCount(); ++i) {
        const Panneau& p = m_panels[i];
        const int w = largeur(i);
        // The icon is drawn only for a panel that has a text and a non-zero icon index.
        if (!p.texte.isEmpty() && p.icone > 0) {
            const QImage icone = IconeStatusBar(p.icone);
            DrawTransparentPicture(s, icone, 16, 16, x + 2, 3, RGB(255, 0, 0));
        }
        const int tw = TailleTexte(font(), p.texte).width();
        // The text's width is capped to the panel less 20, but largeur has already widened the
        // panel to fit it.
        DrawLabel(s, font(), p.texte, x + 19, 0, std::min(tw, std::max(0, w - 20)), H,
                  TexteFlags::GaucheComplet, RGB(0, 0, 0));
        // Dark top and left edges with white bottom and right edges give each panel a sunken
        // frame.
        DrawLine(s, x + 1, 2, x + w, 2, RGB(117, 117, 117));
        DrawLine(s, x + 1, 2, x + 1, H - 2, RGB(117, 117, 117));
        DrawLine(s, x + 1, H - 2, x + w, H - 2, RGB(255, 255, 255));
        DrawLine(s, x + w, 2, x + w, H - 2, RGB(255, 255, 255));
        x += w;
    }
}
