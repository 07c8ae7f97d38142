/*
 * Drop-down list whose second mode shows a 3 × 3 grid of colour swatches instead of texts. Items
 * and their keys are kept in two parallel lists, so every insertion or removal touches both. One
 * routine, dessine, draws the control's picture. The closed control uses the part above Hc. The
 * pop-up GxComboListe draws the whole open picture off-screen and shows only the part below Hc.
 * The pop-up's pointer and keys call pointe, deplaceChoix and choisitPointe. Every closing goes
 * through hiding the pop-up, whose hideEvent calls fermee. m_item serves both as the chosen item
 * and as the item the open list points at.
 */
#include "controls/gx_combo.h"

#include "common/gx_lib.h"
#include "common/runtime_error.h"
#include "controls/bevel.h"
#include "controls/compositeur.h"
#include "controls/graphics.h"
#include "controls/gx_button.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>

#include <algorithm>
#include <cmath>

namespace {
constexpr QRgb kBlanc = RGB(255, 255, 255);
constexpr QRgb kBleuPale = RGB(193, 222, 255);
constexpr QRgb kBleuFonce = RGB(0, 60, 115);

// Sunken bevel of look 1 (top, right, bottom, left; outer then inner line).
constexpr CouleursBiseau kBiseauCreux{{{RGB(107, 130, 239), RGB(140, 174, 231)},
                                       {RGB(140, 174, 231), RGB(181, 209, 240)},
                                       {RGB(206, 231, 255), RGB(189, 215, 247)},
                                       {RGB(206, 231, 255), RGB(189, 215, 247)}}};
} // namespace

// The open list: a pop-up window showing the open picture from Hc down. The
// pointer, the clicks and the keys go to the combo's own rules.
class GxComboListe : public GxSurface {
public:
    // Qt::Popup makes this a top-level pop-up window; mouse tracking lets moves with no button
    // held reach pointe.
    explicit GxComboListe(GxCombo* combo) : GxSurface(combo), m_combo(combo) {
        setWindowFlags(Qt::Popup | Qt::FramelessWindowHint);
        setMouseTracking(true);
    }
    using GxSurface::Redessine;

protected:
    void Dessine() override {
        const int hc = m_combo->m_hc;
        // The buffer is Hc device rows taller than the pop-up, because dessine draws the closed
        // part too; drawing it at -hc leaves only the rows and swatches visible. With hc 21 and a
        // ratio of 2, that is 42 extra rows.
        QImage ouvert(m_surface.size() + QSize(0, int(hc * m_surface.devicePixelRatio())),
                      QImage::Format_RGB32);
        ouvert.setDevicePixelRatio(m_surface.devicePixelRatio());
        m_combo->dessine(ouvert, width(), height() + hc, true);
        QPainter p(&m_surface);
        p.drawImage(QPoint(0, -hc), ouvert);
    }
    void mouseMoveEvent(QMouseEvent* event) override {
        // The pop-up's y is shifted by Hc into the open picture's coordinates, which pointe
        // expects.
        if (rect().contains(event->position().toPoint()))
            m_combo->pointe(event->position().x(), event->position().y() + m_combo->m_hc);
    }
    void mousePressEvent(QMouseEvent* event) override {
        const QPoint pos = event->position().toPoint();
        if (rect().contains(pos)) {
            // A press inside only arms the pop-up; the release picks the item.
            m_appui = event->button() == Qt::LeftButton;
            return;
        }
        // A press outside closes the list; on the combo itself it must not
        // reach the combo afterwards, which would open the list again.
        const QRect combo(m_combo->mapToGlobal(QPoint(0, 0)), m_combo->size());
        // The flag is set again on every outside press, so a press elsewhere than on the combo is
        // still passed on to the widget under it.
        setAttribute(Qt::WA_NoMouseReplay, combo.contains(event->globalPosition().toPoint()));
        GxSurface::mousePressEvent(event);
    }
    void mouseReleaseEvent(QMouseEvent* event) override {
        const QPoint pos = event->position().toPoint();
        if (!m_appui || event->button() != Qt::LeftButton || !rect().contains(pos))
            return;
        m_appui = false;
        m_combo->pointe(pos.x(), pos.y() + m_combo->m_hc);
        m_combo->choisitPointe();
    }
    void keyPressEvent(QKeyEvent* event) override {
        // In swatch mode Up and Down move one row of three and Left and Right move one swatch; in
        // list mode Left and Right do nothing.
        const bool nuancier = m_combo->ColCombo();
        switch (event->key()) {
        case Qt::Key_Up:
            m_combo->deplaceChoix(nuancier ? -3 : -1);
            break;
        case Qt::Key_Down:
            m_combo->deplaceChoix(nuancier ? 3 : 1);
            break;
        case Qt::Key_Left:
        case Qt::Key_Right:
            if (nuancier)
                m_combo->deplaceChoix(event->key() == Qt::Key_Left ? -1 : 1);
            break;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            m_combo->choisitPointe();
            break;
        case Qt::Key_Escape:
            hide();
            break;
        default:
            GxSurface::keyPressEvent(event);
        }
    }
    void hideEvent(QHideEvent* event) override {
        GxSurface::hideEvent(event);
        m_appui = false;
        // Escape, a choice, an outside press and bascule all end here, so ComboOpen(false) is
        // raised once for each closing.
        m_combo->fermee();
    }

private:
    GxCombo* m_combo;
    bool m_appui = false;
};

GxCombo::GxCombo(QWidget* parent)
    : GxSurface(parent), m_fleche(new GxButton(this)), m_liste(new GxComboListe(this)) {
    m_font = PoliceControles(this);
    // The row height is the height of "A" in the control font.
    m_r = TailleTexte(m_font, QStringLiteral("A")).height();
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    m_fleche->setFocusPolicy(Qt::NoFocus);
    m_fleche->setGxArrowDirection(2);
    connect(m_fleche, &GxButton::Click, this, [this] { bascule(); });
    resize(120, 21);
    // Hc starts at the initial height of 21; resizeEvent keeps it equal to the height afterwards.
    m_hc = height();
    placeFleche();
}

GxCombo::~GxCombo() = default;

void GxCombo::setText(const QString& text) {
    // The match is exact and case-sensitive, and it takes the first such item; m_item is 1-based.
    const int i = int(m_items.indexOf(text));
    if (i < 0)
        return;
    m_text = m_items[i];
    m_item = i + 1;
    Redessine();
}

void GxCombo::setItem(int item) {
    if (item < 1 || item > ItemCount())
        return;
    m_item = item;
    m_text = m_items[item - 1];
    Redessine();
}

void GxCombo::setColCombo(bool on) {
    m_colCombo = on;
    Redessine();
}

void GxCombo::setColSel(int swatch) {
    m_colSel = swatch;
    // In swatch mode the pointed swatch follows ColSel, so the open list frames the chosen colour.
    if (m_colCombo)
        m_item = swatch;
    Redessine();
}

void GxCombo::setButtonStyle(int style) {
    m_style = style;
    m_fleche->setButtonTheme(style);
    Redessine();
}

void GxCombo::AddItem(const QString& item, int32_t key) {
    // Key 0 means no key, so any number of items may share it and it never throws.
    if (key != 0 && m_keys.contains(key))
        throw RuntimeError(
            457, QStringLiteral("Cette clé est déjà associée à un élément de cette collection"));
    m_items.push_back(item);
    m_keys.push_back(key);
    // An open list is resized at once to its new height.
    if (m_open)
        placeListe();
}

void GxCombo::RemoveItem(const QString& item, int32_t position) {
    if (position != 0) {
        if (position < 1 || position > ItemCount())
            return;
        m_items.removeAt(position - 1);
        m_keys.removeAt(position - 1);
        // The chosen text stays; m_item becomes its new position, or 0 once no item has that text.
        // Change is not raised.
        m_item = int(m_items.indexOf(m_text)) + 1;
        Redessine();
        return;
    }
    // The match ignores letter case, and only the first matching item is removed.
    for (int i = 0; i < ItemCount(); ++i) {
        if (m_items[i].compare(item, Qt::CaseInsensitive) != 0)
            continue;
        const bool choisi = m_items[i].compare(m_text, Qt::CaseInsensitive) == 0;
        m_items.removeAt(i);
        m_keys.removeAt(i);
        // When the removed item was the chosen one and the list is now empty, the else branch
        // runs: m_item becomes 0, the text stays and Change is not raised.
        if (choisi && !m_items.isEmpty()) {
            m_item = 1;
            m_text = m_items[0];
            Redessine();
            emit Change();
        } else {
            m_item = int(m_items.indexOf(m_text)) + 1;
            Redessine();
        }
        return;
    }
}

void GxCombo::RemoveAllItems() {
    m_items.clear();
    m_keys.clear();
    // m_text is kept, so Text still returns the last choice.
    m_item = 0;
    Redessine();
}

void GxCombo::StringToCbo(const QString& list) {
    // Fields are numbered from 1; each is added with key 0, so repeated fields never throw.
    for (int i = 1, n = NombreChamps(list); i <= n; ++i)
        AddItem(Champ(list, i));
}

QString GxCombo::CboToString() const {
    QString s;
    for (const QString& item : m_items)
        s += item + QLatin1Char(';');
    return s;
}

void GxCombo::SetTabCouleur(const std::array<int32_t, 10>& colours) {
    m_couleurs = colours;
    Redessine();
}

void GxCombo::SetTabCouleur(const std::array<CouleurRGB, 10>& colours) {
    std::array<int32_t, 10> longs{};
    // Index 0 is skipped and stays 0, as swatches are numbered 1 to 9.
    for (size_t i = 1; i < colours.size(); ++i)
        longs[i] = LongDepuisCouleur(RGB(colours[i].r, colours[i].g, colours[i].b));
    SetTabCouleur(longs);
}

int GxCombo::IndexDeCle(int32_t key) const {
    if (key == 0)
        return 0;
    // A key that is not found gives -1 + 1 = 0. Key 0 always gives 0, even when items were added
    // with it.
    return int(m_keys.indexOf(key)) + 1;
}

QString GxCombo::ItemText(int item) const {
    return item >= 1 && item <= ItemCount() ? m_items[item - 1] : QString();
}

int GxCombo::hauteurOuverte() const {
    // With Hc 21 and r 13, four items give 21 + 52 + 1 = 74, and swatches give 21 + 39 + 3 = 63.
    return m_colCombo ? m_hc + 3 * m_r + 3 : m_hc + ItemCount() * m_r + 1;
}

QWidget* GxCombo::liste() const {
    return m_liste;
}

const QImage& GxCombo::surfaceListe() const {
    return m_liste->surface();
}

void GxCombo::bascule() {
    // m_open is not cleared here; hiding the pop-up calls fermee through hideEvent, and fermee
    // clears it.
    if (m_open)
        m_liste->hide(); // fermee() follows
    else
        ouvre();
}

void GxCombo::ouvre() {
    m_open = true;
    // Hover is cleared because mouseMoveEvent no longer updates it while the list is open; the
    // text is then drawn grey.
    m_hover = false;
    if (m_colCombo)
        m_nuancier = CreateVirtualDC(this, width() - 6, hauteurOuverte() - 8, &m_font);
    placeListe();
    Redessine();
    m_liste->show();
    emit ComboOpen(true);
}

void GxCombo::fermee() {
    if (!m_open)
        return;
    m_open = false;
    Redessine();
    emit ComboOpen(false);
}

void GxCombo::placeListe() {
    // The pop-up is as tall as the open picture below Hc, with at least 1 pixel.
    const QSize taille(width(), std::max(1, hauteurOuverte() - m_hc));
    QPoint coin = mapToGlobal(QPoint(0, height()));
    // Where the compositor places the windows (Wayland), the pop-up is placed
    // relative to its parent only and the compositor keeps it visible.
    if (const QScreen* ecran = screen(); ecran && !PlaceParCompositeur()) {
        const QRect dispo = ecran->availableGeometry();
        // No room below: above the control when it fits there, else as low
        // as the screen allows.
        if (coin.y() + taille.height() > dispo.bottom() + 1) {
            // For example, with the available bottom at 1079, a corner at y 1050 and a list 53
            // high, 1103 > 1080, so the list goes 53 pixels above the control's top when that
            // stays on screen.
            const int dessus = mapToGlobal(QPoint(0, 0)).y() - taille.height();
            coin.setY(dessus >= dispo.top()
                          ? dessus
                          : std::max(dispo.top(), dispo.bottom() + 1 - taille.height()));
        }
        // The right edge is kept on the screen. When the list is wider than the screen, the upper
        // bound falls back to the left edge.
        coin.setX(std::clamp(coin.x(), dispo.left(),
                             std::max(dispo.left(), dispo.right() + 1 - taille.width())));
    }
    m_liste->setGeometry(QRect(coin, taille));
    m_liste->Redessine();
}

QRect GxCombo::RectItem(int i) const {
    if (m_colCombo) {
        if (i < 1 || i > 9)
            return {};
        // The swatches' rows start one text line down in the picture drawn
        // 4 pixels in (dessineNuancier).
        const int j = (i - 1) % 3, k = (i - 1) / 3 + 1;
        // For example, with width 120, r 13 and Hc 21, swatch 5 has j 1 and k 2, which gives x 46,
        // y 13, width 30 and height 9 in pop-up coordinates.
        return QRect(Arrondi(width() / 3.0 * j + 2) + 4, k * m_r + 8 - m_hc,
                     Arrondi(width() / 3.0 - 10), m_r - 4);
    }
    if (i < 1 || i > ItemCount())
        return {};
    // List rows start at Hc in the open picture, so in the pop-up row i starts at r × (i - 1).
    return QRect(3, m_r * (i - 1), width() - 6, m_r);
}

void GxCombo::pointe(double x, double y) {
    const int W = width(), H = hauteurOuverte();
    // Points in the closed part, at or above Hc, change nothing.
    if (y <= m_hc)
        return;
    const int avant = m_item;
    if (m_colCombo) {
        // With Hc 21 and H 63, each third of the swatch area is 14 high: y 40 gives 40 / 14 - 2,
        // about 0.86, which rounds to row 1. With width 120, x 70 gives column 1, so swatch 5.
        const int ligne = std::clamp(Arrondi(y / ((H - m_hc) / 3.0) - 2), 0, 2);
        const int colonne = std::clamp(int(std::floor(x / (W / 3.0))), 0, 2);
        m_item = ligne * 3 + colonne + 1;
    } else if (ItemCount() > 0) {
        // The row drawn under the pointer; past the last row, the last item.
        m_item = std::clamp(int(std::floor((y - m_hc) / m_r)) + 1, 1, ItemCount());
    }
    // Only the pop-up is redrawn; Pointe is raised only when the pointed item really changed.
    m_liste->Redessine();
    if (m_item != avant)
        emit Pointe(m_item);
}

void GxCombo::choisitPointe() {
    if (m_colCombo) {
        // In swatch mode Change is raised even when the same swatch is taken again. In list mode
        // an out-of-range item changes nothing, but the list still closes.
        m_colSel = m_item;
        Redessine();
        emit Change();
    } else if (m_item > 0 && m_item <= ItemCount()) {
        m_text = m_items[m_item - 1];
        Redessine();
        emit Change();
    }
    m_liste->hide();
}

void GxCombo::deplaceChoix(int sens) {
    const int dernier = m_colCombo ? 9 : ItemCount();
    if (dernier < 1)
        return;
    const int avant = m_item;
    // When nothing is pointed at, the first move goes to item 1 whatever its direction.
    m_item = m_item < 1 ? 1 : std::clamp(m_item + sens, 1, dernier);
    m_liste->Redessine();
    if (m_item != avant)
        emit Pointe(m_item);
}

void GxCombo::placeFleche() {
    // The arrow is a square of side Hc - 4, set 2 pixels in from the top and right; with width 120
    // and Hc 21, it sits at (101, 2) and is 17 × 17.
    m_fleche->setGeometry(width() - m_hc + 2, 2, m_hc - 4, m_hc - 4);
}

void GxCombo::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    m_hc = height();
    placeFleche();
    // The octagonal mask gives the control its cut corners, so the pointer and the picture are
    // clipped to that shape.
    setMask(RegionOctagone(width(), height()));
    if (m_open)
        placeListe();
    Redessine();
}

void GxCombo::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        m_appui = true;
}

void GxCombo::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !m_appui)
        return;
    m_appui = false;
    if (!rect().contains(event->position().toPoint()))
        return;
    // A click on the closed swatch combo takes the pointed swatch again.
    if (m_colCombo && !m_open) {
        // m_item keeps the last swatch pointed at, even after the list was closed with Escape, so
        // this click makes that swatch ColSel.
        m_colSel = m_item;
        emit Change();
    }
    bascule();
}

void GxCombo::mouseMoveEvent(QMouseEvent* event) {
    const double x = event->position().x(), y = event->position().y();
    // The strict limits leave out the border pixels and the arrow button.
    const bool hover = 0 < x && x < width() - m_fleche->width() && 0 < y && y < height();
    if (!m_open && hover != m_hover) {
        m_hover = hover;
        Redessine();
    }
}

void GxCombo::leaveEvent(QEvent* event) {
    QWidget::leaveEvent(event);
    if (m_hover) {
        m_hover = false;
        Redessine();
    }
}

void GxCombo::focusOutEvent(QFocusEvent* event) {
    QWidget::focusOutEvent(event);
    // Opening the pop-up takes the focus away for its own sake.
    if (m_open && event->reason() != Qt::PopupFocusReason)
        m_liste->hide();
}

void GxCombo::keyPressEvent(QKeyEvent* event) {
    // While the list is open, the combo only acts on Escape and passes every other key on.
    if (m_open) {
        if (event->key() == Qt::Key_Escape)
            m_liste->hide();
        else
            QWidget::keyPressEvent(event);
        return;
    }
    const bool alt = event->modifiers() & Qt::AltModifier;
    switch (event->key()) {
    case Qt::Key_F4:
        ouvre();
        return;
    case Qt::Key_Down:
    case Qt::Key_Up:
        if (alt)
            ouvre();
        else
            choisitVoisin(event->key() == Qt::Key_Down ? 1 : -1);
        return;
    default:
        QWidget::keyPressEvent(event);
    }
}

void GxCombo::choisitVoisin(int sens) {
    // Closed, Up and Down take the neighbouring item (or swatch) at once.
    const int dernier = m_colCombo ? 9 : ItemCount();
    const int courant = m_colCombo ? m_colSel : m_item;
    if (dernier < 1)
        return;
    // With nothing chosen yet, either direction takes item 1; at either end the clamp leaves the
    // choice as it was, and no Change is raised.
    const int voisin = courant < 1 ? 1 : std::clamp(courant + sens, 1, dernier);
    if (voisin == courant)
        return;
    m_item = voisin;
    if (m_colCombo)
        m_colSel = voisin;
    else
        m_text = m_items[voisin - 1];
    Redessine();
    emit Change();
}

void GxCombo::Dessine() {
    // The closed picture uses the same routine, stopping before the rows.
    dessine(m_surface, width(), height(), false);
}

void GxCombo::dessine(QImage& s, int W, int H, bool ouvert) {
    const int fw = m_fleche->width(), fh = m_fleche->height();
    const QPalette& pal = palette();
    const QRgb gris = kGrisTexte;
    const QRgb surbrillance = pal.color(QPalette::Active, QPalette::Highlight).rgb();
    s.fill(kBlanc);

    // look 2 fills each half with its own gradient, with a second pair of colours under hover.
    // look 3 starts its gradient half a height above the control, so only its lower half shows,
    // then fills the lower half white. Any other style is drawn as look 1.
    switch (look()) {
    case 2: {
        const int moitie = H / 2;
        if (m_hover) {
            GradientRect(s, 1, 0, W - 1, moitie, RGB(239, 247, 255), RGB(222, 243, 255), true);
            GradientRect(s, 1, moitie, W - 1, H - moitie, RGB(189, 231, 255), RGB(165, 219, 247),
                         true);
        } else {
            GradientRect(s, 1, 0, W - 1, moitie, RGB(251, 249, 251), RGB(224, 216, 224), true);
            GradientRect(s, 1, moitie, W - 1, H - moitie, RGB(199, 201, 199), RGB(227, 229, 227),
                         true);
        }
        break;
    }
    case 3:
        GradientRect(s, 0, -H / 2, W, H, RGB(147, 147, 147), RGB(246, 244, 246), true);
        FillBox(s, 0, H / 2, W, H - H / 2, kBlanc);
        break;
    default:
        GradientRect(s, 0, 0, W, H, kBlanc, kBleuPale, false);
        break;
    }

    if (!m_colCombo) {
        // The text is clipped so it stops short of the arrow. It is set r + 4 above the bottom of
        // the closed part, so with Hc 21 and r 13 it starts at y 4.
        const int largeur = std::min(TailleTexte(m_font, m_text).width(), W - fw - 9);
        DrawLabel(s, m_font, m_text, 5, m_hc - m_r - 4, largeur, m_r, TexteFlags::GaucheComplet,
                  m_hover ? surbrillance : gris);
    } else if (m_colSel >= 1 && m_colSel <= 9 && m_couleurs[size_t(m_colSel)] > 0) {
        FillBox(s, 3, 3, W - fw - 6, fh - 2, CouleurDepuisLong(m_couleurs[size_t(m_colSel)]));
    }

    const QRgb contour = look() == 3   ? RGB(106, 105, 103)
                         : look() == 2 ? RGB(115, 113, 115)
                                       : kBleuFonce;
    DrawOctagone(s, 0, 0, W, H, contour);
    if (look() == 1)
        DrawBiseau(s, OctagonePoints(0, 0, W, H), kBiseauCreux, 2);

    if (!ouvert)
        return;
    if (m_colCombo) {
        dessineNuancier(s, W, H);
        return;
    }
    for (int i = 1; i <= ItemCount(); ++i) {
        // Row i is drawn r × (i - 1) below Hc; the pointed row gets its own gradient and a
        // different text colour.
        const int y = m_hc + m_r * (i - 1);
        if (i == m_item)
            GradientRect(s, 3, y, W - 6, m_r, RGB(206, 229, 255), RGB(231, 242, 255), false);
        else
            GradientRect(s, 3, y, W - 6, m_r, kBlanc, kBleuPale, false);
        DrawLabel(s, m_font, m_items[i - 1], 5, y, W - 10, m_r, TexteFlags::GaucheComplet,
                  i == m_item ? RGB(132, 132, 132) : gris);
    }
}

void GxCombo::dessineNuancier(QImage& s, int W, int H) {
    // std::max keeps the size compared here the same as the one CreateVirtualDC is given when W or
    // H is too small.
    if (!m_nuancier || m_nuancier->image.width() != std::max(0, W - 6) ||
        m_nuancier->image.height() != std::max(0, H - 8))
        m_nuancier = CreateVirtualDC(this, W - 6, H - 8, &m_font);
    // When no buffer could be made, the open swatch area keeps only the closed picture's
    // background.
    if (!m_nuancier || m_nuancier->image.isNull())
        return;
    QImage& n = m_nuancier->image;
    const int fw = m_fleche->width(), fh = m_fleche->height();
    GradientRect(n, 0, 0, W - 6, H - 8, kBlanc, kBleuPale, false);
    // A preview of the chosen colour fills the buffer's top left, at the arrow's height.
    if (m_colSel >= 1 && m_colSel <= 9 && m_couleurs[size_t(m_colSel)] > 0)
        FillBox(n, 0, 0, W - fw - 7, fh - 3, CouleurDepuisLong(m_couleurs[size_t(m_colSel)]));
    // The frame on the chosen (or pointed-at) swatch; rows are one text line
    // apart.
    if (m_item >= 1 && m_item <= 9) {
        // Items 3, 6 and 9 are in column 2, and the others are in column item % 3 - 1. For item 4,
        // floor(3.5 / 3) is 1, so y is 2r + 2; with r 13 that is column 0, y 28.
        const int c = m_item % 3 == 0 ? 2 : m_item % 3 - 1;
        const int y = int(std::floor((m_item - 0.5) / 3)) * m_r + m_r + 2;
        DrawOctagone(n, Arrondi(W / 3.0 * c), y, (W - 16) / 3, m_r, kBleuFonce);
    }
    for (int k = 1; k <= 3; ++k) {
        for (int j = 0; j <= 2; ++j) {
            // f runs 1 to 9 row by row: k 1 and j 0 give 1, k 3 and j 2 give 9.
            const int f = 3 * k + j - 2;
            if (m_couleurs[size_t(f)] > 0)
                FillBox(n, Arrondi(W / 3.0 * j + 2), k * m_r + 4, Arrondi(W / 3.0 - 10), m_r - 4,
                        CouleurDepuisLong(m_couleurs[size_t(f)]));
        }
    }
    QPainter p(&s);
    // The buffer goes 4 pixels in from the left and top of the open picture; RectItem depends on
    // this offset.
    p.drawImage(QRect(4, 4, W - 6, H - 8), n);
}
