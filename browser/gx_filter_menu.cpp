/*
 * Runs a grid column's filter pop-up. Montre splits the column's ChaineFiltre on '|' into one row
 * per value, and a press inside ZoneListe toggles a row through Coche. The buttons end in Tous or
 * Filtrer, which write the column's Condition and ChaineSQL, hide the menu and emit Filtered.
 * place, Dessine and mousePressEvent all work from ZoneListe, the scroll bar's value and the row
 * height H. The column pointer is only held, and each method that reads it checks it for null
 * first.
 */
#include "browser/gx_filter_menu.h"

#include "browser/couleurs_grille.h"
#include "common/gx_lib.h"
#include "common/messages.h"
#include "controls/graphics.h"
#include "controls/gx_button.h"
#include "controls/gx_check_box.h"
#include "controls/gx_scroll_bar.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QPainter>

namespace {
// Height in pixels of one value row; it is also the scroll bar's step, so the bar's value is used
// as a pixel offset.
constexpr int H = 16;
using namespace CouleursGrille;
// Colour of the octagonal outline, which Dessine draws last.
constexpr QRgb Contour = RGB(0, 60, 115);
} // namespace

GxFilterMenu::GxFilterMenu(QWidget* parent) : GxSurface(parent) {
    setMouseTracking(true);
    m_vs = new GxScrollBar(this);
    m_vs->setPas(H);
    // The bar stays hidden until Montre finds it enabled for the number of values.
    m_vs->hide();
    m_entre = new GxCheckBox(this);
    m_entre->setCaption(QStringLiteral("Entre 2 valeurs"));
    m_entre->setValue(true);
    m_tous = new GxButton(QStringLiteral("Tous"), this);
    m_filtrer = new GxButton(QStringLiteral("Filtrer"), this);
    connect(m_tous, &GxButton::Click, this, &GxFilterMenu::Tous);
    connect(m_filtrer, &GxButton::Click, this, &GxFilterMenu::Filtrer);
    connect(m_vs, &GxScrollBar::Change, this, [this] { Redessine(); });
    resize(97, 123);
    // The menu starts hidden; it appears only when something calls show().
    hide();
}

void GxFilterMenu::setButtonStyle(int style) {
    m_vs->setButtonStyle(style);
    m_entre->setButtonStyle(style);
    m_tous->setButtonTheme(style);
    m_filtrer->setButtonTheme(style);
}

bool GxFilterMenu::EntreVisible() const {
    // The between option applies only to a column whose Format is not Texte; with no column it
    // never shows.
    return m_col && m_col->Format != FormatGrille::Texte;
}
bool GxFilterMenu::Entre() const {
    // A ticked box counts as off while it is hidden, so a text column never filters between two
    // values.
    return EntreVisible() && m_entre->Value();
}
void GxFilterMenu::setEntre(bool on) {
    m_entre->setValue(on);
}

QRect GxFilterMenu::ZoneListe() const {
    // The list runs from y=1 down to above the check box, or above the buttons when the box is
    // hidden, inside 3-pixel margins. At the default 97x123 the buttons sit at y=100 and the box
    // at y=82, giving a zone 91 wide and 82-1-4=77 high.
    const int basBoutons = height() - 3 - m_tous->height();
    const int bas = EntreVisible() ? m_entre->y() : basBoutons;
    int w = width() - 6;
    if (m_vs->isVisible())
        w -= m_vs->width();
    // Both sizes are clamped to zero, so a very small menu gives an empty zone, which Dessine
    // skips.
    return QRect(3, 1, std::max(0, w), std::max(0, bas - 1 - (EntreVisible() ? 4 : 3)));
}

void GxFilterMenu::place() {
    // The buttons are placed first because the check box's y comes from m_tous. The box is placed
    // before ZoneListe, which reads its y, and the scroll bar then takes the zone's top and
    // height.
    const int bh = 20;
    m_tous->setGeometry(3, height() - 3 - bh, 40, bh);
    m_filtrer->setGeometry(width() - 3 - 45, height() - 3 - bh, 45, bh);
    m_entre->setGeometry(3, m_tous->y() - 18, std::max(0, width() - 6), 16);
    m_entre->setVisible(EntreVisible());
    const QRect z = ZoneListe();
    m_vs->setGeometry(width() - 3 - 16, z.y(), 16, z.height());
    // Clips the widget to an octagon, matching the outline Dessine draws.
    setMask(RegionOctagone(width(), height()));
}

void GxFilterMenu::resizeEvent(QResizeEvent* event) {
    GxSurface::resizeEvent(event);
    place();
    Redessine();
}

void GxFilterMenu::Montre() {
    m_lignes.clear();
    if (m_col) {
        const QString chaine = m_col->ChaineFiltre;
        const int n = NombreChamps(chaine, '|');
        m_lignes.reserve(size_t(n));
        for (int i = 1; i <= n; ++i) {
            clsRows r;
            r.TextCol = Champ(chaine, i, '|');
            m_lignes.push_back(std::move(r));
        }
    }
    // place runs before and after the bar's visibility is decided, because ZoneListe's width
    // depends on that visibility. The step count is set again after the final layout.
    place();
    m_vs->setNbPas(int(m_lignes.size()));
    m_vs->setVisible(m_vs->Enabled());
    place();
    m_vs->setNbPas(int(m_lignes.size()));
    Redessine();
}

bool GxFilterMenu::Coche(int i) {
    // Values are numbered from 1; 0 or an index past the count returns false and nothing is
    // repainted.
    if (i < 1 || i > NombreValeurs())
        return false;
    clsRows& r = m_lignes[size_t(i - 1)];
    r.RowSel = !r.RowSel;
    Redessine();
    return true;
}

void GxFilterMenu::Tous() {
    if (m_col) {
        // With no column this still hides the menu and emits Filtered.
        m_col->Condition = {};
        m_col->ChaineSQL.clear();
    }
    hide();
    emit Filtered();
}

void GxFilterMenu::Filtrer() {
    if (!m_col)
        return;
    // The condition is cleared before building, so a refused choice leaves the column unfiltered
    // rather than with its former condition.
    m_col->Condition = {};
    m_col->ChaineSQL.clear();
    QStringList cochees;
    for (const clsRows& r : m_lignes)
        if (r.RowSel)
            cochees << r.TextCol;
    ConditionFiltre c;
    const ResultatFiltrer res = ConstruitCondition(NombreValeurs(), cochees, Entre(), c);
    // On any result other than Ok the message goes to m_messages and the menu stays open for
    // another choice.
    if (res != ResultatFiltrer::Ok) {
        m_messages->warning(MessageFiltrer(res));
        return;
    }
    m_col->Condition = c;
    m_col->ChaineSQL = TexteCondition(m_col->TableColonne, m_col->Format, c);
    hide();
    emit Filtered();
}

void GxFilterMenu::Dessine() {
    QImage& s = m_surface;
    GradientRect(s, 0, 0, width(), height(), FondGauche, FondDroite, false);
    const QRect z = ZoneListe();
    // The offset is 0 while the bar is hidden, so a leftover value is ignored.
    const int v = m_vs->isVisible() ? m_vs->Value() : 0;
    const QFont font = PoliceControles(this);
    // Only the values in view are drawn.
    if (z.width() > 0 && z.height() > 0) {
        // The list image is sized in device pixels at the surface's ratio, while drawing stays in
        // logical units.
        QImage liste(int(z.width() * s.devicePixelRatio()), int(z.height() * s.devicePixelRatio()),
                     QImage::Format_RGB32);
        liste.setDevicePixelRatio(s.devicePixelRatio());
        liste.fill(RGB(255, 255, 255));
        const int total = NombreValeurs() * H;
        // The gradient covers only the rows below the offset. Three values make 48 pixels, so with
        // v=0 in a 77-high zone the lower 29 pixels stay white.
        GradientRect(liste, 0, 0, z.width(), std::min(z.height(), total - v), FondGauche,
                     FondDroite, false);
        if (v == 0 && total > 0)
            DrawLine(liste, 0, 0, z.width(), 0, Trait);
        // These are the first and last rows touching the zone. For example, v=20 in a 77-high zone
        // gives rows 2 to min(count, 97/16+1=7).
        const int premier = v / H + 1,
                  dernier = std::min(NombreValeurs(), (v + z.height()) / H + 1);
        for (int i = premier; i <= dernier; ++i) {
            const clsRows& r = m_lignes[size_t(i - 1)];
            const int y = (i - 1) * H - v;
            if (r.RowSel)
                GradientRect(liste, 0, y + 1, z.width(), H - 1, RGB(206, 229, 255),
                             RGB(231, 242, 255), true);
            DrawLabel(liste, font, TexteFiltreAffiche(m_col ? m_col->Format : 0, r.TextCol), 1, y,
                      z.width(), H, 0x40024, r.RowSel ? RGB(132, 132, 132) : RGB(0, 0, 0));
            DrawLine(liste, 0, y + H, z.width(), y + H, Trait);
        }
        QPainter p(&s);
        p.drawImage(z.topLeft(), liste);
    }
    DrawOctagone(s, 0, 0, width(), height(), Contour);
}

void GxFilterMenu::mousePressEvent(QMouseEvent* event) {
    const QPoint pos = event->position().toPoint();
    if (!ZoneListe().contains(pos))
        return;
    const int v = m_vs->isVisible() ? m_vs->Value() : 0;
    // The zone starts at y=1, hence the -1. For example, y=18 with v=0 gives 17/16+1 = 2, and
    // Coche ignores rows past the last.
    Coche((pos.y() + v - 1) / H + 1);
}

void GxFilterMenu::mouseMoveEvent(QMouseEvent*) {
    if (m_vs->isVisible() && m_vs->Enabled())
        m_vs->setFocus();
}

void GxFilterMenu::wheelEvent(QWheelEvent* event) {
    // Wheel events reach the bar only while it is visible; otherwise they are dropped here.
    if (m_vs->isVisible())
        QCoreApplication::sendEvent(m_vs, event);
}
