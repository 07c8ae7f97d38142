/*
 * Shows an octagonal waiting panel over a support widget: a title, a progress bar, an information
 * line and a Stop button. MAJProgressBar drives it: 0 resets the panel, draws everything and shows
 * it centred; -1 hides it; any other value redraws only the bar and the text. Dessine keeps a copy
 * of the background in m_fond, so each progress step restores just the changed area from that
 * copy. Stop sets m_stopAsked, hides the panel and emits Fermer.
 */
#include "controls/gx_attente.h"

#include "common/pause.h"
#include "controls/graphics.h"
#include "controls/gx_button.h"

#include <QAccessible>
#include <QPainter>

#include <algorithm>

namespace {
constexpr QRgb kContourPanneau = RGB(0, 60, 115);
constexpr QRgb kContourBarre = RGB(23, 139, 211);
} // namespace

GxAttente::GxAttente(QWidget* parent) : GxSurface(parent), m_stop(new GxButton(this)) {
    m_font = PoliceControles(this);
    m_stop->setCaption(QStringLiteral("Stop"));
    m_stop->resize(85, 23);
    // The panel is hidden and m_stopAsked is set before Fermer is emitted, so receivers already
    // see both.
    connect(m_stop, &GxButton::Click, this, [this] {
        m_stopAsked = true;
        hide();
        emit Fermer();
    });
    hide();
    resize(448, 150);
}

void GxAttente::setTexteAttente(const QString& text) {
    m_titre = text;
    // A new title clears the fill and the remembered text box, and repaint draws at once instead
    // of waiting for the event loop.
    m_rempli = 0;
    m_boiteInfos = QRect();
    Redessine();
    repaint();
}

void GxAttente::setTexteInfos(const QString& text) {
    m_infos = text;
}

void GxAttente::setButtonStyle(int style) {
    m_stop->setButtonTheme(style);
}

QRect GxAttente::boiteBarre() const {
    // The bar is 20 pixels high, inset 24 on each side and centred vertically: a 448 × 150 panel
    // gives (24, 65, 400, 20).
    return {24, Arrondi((height() - 20) / 2.0), Arrondi(width() - 48.0), 20};
}

void GxAttente::MAJProgressBar(int32_t value) {
    // 0 starts a run: it clears the stop request, redraws the whole panel, then centres, shows and
    // raises it.
    if (value == 0) {
        m_stopAsked = false;
        PrepareSurface();
        if (!m_surface.isNull())
            Dessine();
        m_rempli = 0;
        m_valeur = 0;
        m_boiteInfos = QRect();
        update();
        centre();
        show();
        raise();
    } else if (value == -1) {
        hide();
    } else {
        dessineProgression(value);
    }
    serviceEvents();
}

void GxAttente::centre() {
    QWidget* support = m_support;
    QWidget* conteneur = parentWidget();
    if (!support || !conteneur)
        return;
    const int w = width(), h = height();
    // When the support is the panel's parent, or is named PICTRAJET in any letter case, the panel
    // is centred on the support's own size: 600 × 400 gives (76, 125).
    if (support == conteneur || support->objectName().toUpper() == QStringLiteral("PICTRAJET")) {
        move(Arrondi((support->width() - w) / 2.0), Arrondi((support->height() - h) / 2.0));
        return;
    }
    // The support's outer box, in the coordinates of the panel's container.
    const QPoint origine = support->parentWidget() == conteneur
                               ? support->pos()
                               : support->mapTo(support->window(), QPoint(0, 0)) -
                                     conteneur->mapTo(conteneur->window(), QPoint(0, 0));
    // frameGeometry includes any window frame, so the panel is centred on the support's outer box.
    const QSize taille = support->frameGeometry().size();
    move(origine.x() + Arrondi((taille.width() - w) / 2.0),
         origine.y() + Arrondi((taille.height() - h) / 2.0));
}

void GxAttente::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const int SW = width(), SH = height();
    // Stop sits 24 pixels from the right edge and 5 from the bottom, and the octagon mask cuts the
    // panel's corners.
    m_stop->move(SW - 24 - m_stop->width(), SH - m_stop->height() - 5);
    setMask(RegionOctagone(SW, SH));
    Redessine();
}

void GxAttente::Dessine() {
    const int SW = width(), SH = height();
    // m_fond matches the surface's size, format and ratio, so it can be copied back pixel for
    // pixel in dessineProgression.
    m_fond = QImage(m_surface.size(), m_surface.format());
    m_fond.setDevicePixelRatio(m_surface.devicePixelRatio());
    GradientRect(m_fond, 0, 0, SW, SH, RGB(236, 227, 255), RGB(188, 159, 255), true);
    DrawOctagone(m_fond, 0, 0, SW, SH, kContourPanneau);
    const QSize t = TailleTexte(m_font, m_titre);
    // The title keeps inside the panel, ending in an ellipsis when too long.
    DrawLabel(m_fond, m_font, m_titre, 24, Arrondi(SH / 4.0), std::min(t.width(), SW - 48),
              t.height(), TexteFlags::GaucheComplet, RGB(0, 0, 0));
    QPainter(&m_surface).drawImage(0, 0, m_fond);
    dessineBarreVide(m_surface);
}

void GxAttente::dessineBarreVide(QImage& s) {
    const int SW = width(), SH = height();
    // The empty bar is two stacked 10-pixel gradients inside the outline, one pixel in from each
    // side.
    const int largeur = Arrondi(SW - 50.0);
    GradientRect(s, 25, Arrondi((SH - 20) / 2.0 + 1), largeur, 10, RGB(250, 253, 254),
                 RGB(228, 243, 252), true);
    GradientRect(s, 25, Arrondi(SH / 2.0), largeur, 10, RGB(199, 230, 249), RGB(237, 247, 253),
                 true);
    const QRect b = boiteBarre();
    DrawOctagone(s, b.x(), b.y(), b.width(), b.height(), kContourBarre);
}

void GxAttente::dessineProgression(int32_t v) {
    if (PrepareSurface() || m_fond.size() != m_surface.size()) {
        if (m_surface.isNull())
            return;
        Dessine();
    }
    const int SW = width(), SH = height();
    // A Max of -1 would divide by zero: the bar then stays empty.
    const int64_t modulo = int64_t(m_max) + 1;
    // The value wraps modulo Max + 1: with a Max of 100, a value of 150 shows as 50.
    const int64_t valeur = modulo == 0 ? 0 : int64_t(v) % modulo;
    // The fill is the value's share of SW − 48: 50 of 100 on a panel 448 wide fills 200 pixels,
    // and a negative remainder is clamped to 0.
    m_rempli = m_max > 0 ? std::max(0, Arrondi(double(valeur) / m_max * (SW - 48))) : 0;
    m_valeur = int32_t(valeur);
    // A screen reader follows the bar by its value.
    QAccessibleValueChangeEvent annonce(this, m_valeur);
    QAccessible::updateAccessibility(&annonce);

    // Only the bar and the information text change: restore that part of the
    // background, then draw them again.
    const QSize t = TailleTexte(m_font, m_infos);
    // The information text is at most SW − 4 wide and centred; its box is one pixel larger each
    // way to hold the shadow drawn at (+1, +1).
    const int tw = std::min(t.width(), std::max(0, SW - 4));
    const int x = Arrondi((SW - tw) / 2.0), y = Arrondi((SH - t.height()) / 2.0);
    const QRect boiteTexte(x, y, tw + 1, t.height() + 1);
    // The restored area includes the previous text box, so a shorter new text leaves nothing of
    // the old one.
    const QRect zone = boiteBarre().united(boiteTexte).united(m_boiteInfos);
    {
        QPainter p(&m_surface);
        // The source rectangle is given in the background's device pixels, hence the
        // multiplication by its ratio.
        p.drawImage(zone, m_fond,
                    QRectF(zone.topLeft() * m_fond.devicePixelRatio(),
                           zone.size() * m_fond.devicePixelRatio()));
    }
    dessineBarreVide(m_surface);
    GradientRect(m_surface, 25, Arrondi((SH - 20) / 2.0 + 1), m_rempli, 10, RGB(225, 247, 255),
                 RGB(67, 208, 255), true);
    GradientRect(m_surface, 25, Arrondi(SH / 2.0), m_rempli, 10, RGB(63, 112, 233),
                 RGB(63, 226, 246), true);
    const QRect b = boiteBarre();
    DrawOctagone(m_surface, b.x(), b.y(), b.width(), b.height(), kContourBarre);
    // A white copy one pixel down and right, with the black text drawn over it, gives the text a
    // light shadow.
    DrawLabel(m_surface, m_font, m_infos, x + 1, y + 1, tw, t.height(), TexteFlags::CentreComplet,
              RGB(255, 255, 255));
    DrawLabel(m_surface, m_font, m_infos, x, y, tw, t.height(), TexteFlags::CentreComplet,
              RGB(0, 0, 0));
    m_boiteInfos = boiteTexte;
    // Only the changed area is scheduled for repainting.
    update(zone);
}
