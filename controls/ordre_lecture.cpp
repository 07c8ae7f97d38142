#include "controls/ordre_lecture.h"

#include "controls/accessible_controles.h"
#include "controls/gx_combo.h"
#include "controls/gx_label.h"

#include <QAbstractSpinBox>
#include <QEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QWidget>

#include <algorithm>
#include <optional>
#include <utility>

namespace {
using Etendue = std::pair<int, int>; // [start, end) along one axis

Etendue verticale(const QRect& r) {
    return {r.top(), r.top() + std::max(0, r.height())};
}
Etendue horizontale(const QRect& r) {
    return {r.left(), r.left() + std::max(0, r.width())};
}

// The zones cut along the gaps of one axis: groups whose extents overlap,
// in the order of the axis.
QList<QList<int>> coupe(const QList<QRect>& zones, QList<int> indices,
                        Etendue (*etendue)(const QRect&)) {
    std::stable_sort(indices.begin(), indices.end(), [&](int a, int b) {
        return etendue(zones[a]).first < etendue(zones[b]).first;
    });
    QList<QList<int>> groupes;
    int fin = 0;
    for (int i : indices) {
        const auto [debut, finZone] = etendue(zones[i]);
        if (groupes.isEmpty() || debut >= fin) {
            groupes.append(QList<int>());
            fin = finZone;
        } else {
            fin = std::max(fin, finZone);
        }
        groupes.last().append(i);
    }
    return groupes;
}

void ordonne(const QList<QRect>& zones, const QList<int>& indices, QList<int>& ordre) {
    if (indices.size() <= 1) {
        ordre += indices;
        return;
    }
    const QList<QList<int>> bandes = coupe(zones, indices, verticale);
    if (bandes.size() > 1) {
        for (const QList<int>& bande : bandes)
            ordonne(zones, bande, ordre);
        return;
    }
    const QList<QList<int>> colonnes = coupe(zones, indices, horizontale);
    if (colonnes.size() > 1) {
        for (const QList<int>& colonne : colonnes)
            ordonne(zones, colonne, ordre);
        return;
    }
    // No gap either way: top to bottom, then left to right.
    QList<int> restes = indices;
    std::stable_sort(restes.begin(), restes.end(), [&](int a, int b) {
        return std::pair(zones[a].top(), zones[a].left()) <
               std::pair(zones[b].top(), zones[b].left());
    });
    ordre += restes;
}

// A control Tab stops on (a widget that hands its focus to another is not).
bool arretTab(const QWidget* w) {
    return (w->focusPolicy() & Qt::TabFocus) && !w->focusProxy();
}

bool contientArret(const QWidget* w) {
    if (arretTab(w))
        return true;
    for (const QObject* o : w->children())
        if (const auto* enfant = qobject_cast<const QWidget*>(o);
            enfant && !enfant->isWindow() && contientArret(enfant))
            return true;
    return false;
}

// The Tab stops under parent in reading order: each child that is one, then
// the stops inside it; a child that is none (a frame), the stops inside it.
void arretsEnOrdre(const QWidget* parent, QList<QWidget*>& arrets) {
    QList<QWidget*> enfants;
    QList<QRect> zones;
    for (QObject* o : parent->children()) {
        auto* w = qobject_cast<QWidget*>(o);
        // Pop-ups and menus are windows of their own.
        if (!w || w->isWindow() || !contientArret(w))
            continue;
        enfants << w;
        zones << w->geometry();
    }
    for (int i : OrdreLecture(zones)) {
        if (arretTab(enfants[i]))
            arrets << enfants[i];
        arretsEnOrdre(enfants[i], arrets);
    }
}

// A control that shows no name of its own: a label says what it is for.
bool sansNomPropre(const QWidget* w) {
    return qobject_cast<const QLineEdit*>(w) || qobject_cast<const QAbstractSpinBox*>(w) ||
           qobject_cast<const QPlainTextEdit*>(w) || qobject_cast<const GxCombo*>(w);
}

// The gap between a label and the control it would name: on the control's
// line to its left, or just above it over the same columns (no further than
// the label's own height); nullopt for a label elsewhere. The gap's zone
// comes with it, to see that no other control lies there.
struct Ecart {
    int pixels;
    QRect zone;
};
std::optional<Ecart> ecartLibelle(const QRect& l, const QRect& c) {
    const int haut = std::max(l.top(), c.top()), bas = std::min(l.bottom(), c.bottom());
    const int gauche = std::max(l.left(), c.left()), droite = std::min(l.right(), c.right());
    if (haut <= bas && l.right() < c.left())
        return Ecart{c.left() - l.right(),
                     QRect(QPoint(l.right() + 1, haut), QPoint(c.left() - 1, bas))};
    if (gauche <= droite && l.bottom() < c.top() && c.top() - l.bottom() <= l.height())
        return Ecart{c.top() - l.bottom(),
                     QRect(QPoint(gauche, l.bottom() + 1), QPoint(droite, c.top() - 1))};
    return std::nullopt;
}

void lie(GxLabel* libelle, QWidget* controle) {
    LieLibelle(libelle, controle);
    // Qt's own boxes know no label but their name.
    if (!qobject_cast<GxCombo*>(controle) && controle->accessibleName().isEmpty())
        controle->setAccessibleName(libelle->Caption());
}

// Under each parent, a control without a name of its own is tied to the
// nearest label beside it with no other control between them.
void lieLibelles(QWidget* parent) {
    QList<GxLabel*> libelles;
    QList<QWidget*> controles;
    for (QObject* o : parent->children()) {
        auto* w = qobject_cast<QWidget*>(o);
        if (!w || w->isWindow())
            continue;
        lieLibelles(w);
        if (auto* l = qobject_cast<GxLabel*>(w))
            libelles << l;
        else if (contientArret(w))
            controles << w;
    }
    for (QWidget* c : controles) {
        if (!sansNomPropre(c) || LibelleDe(c))
            continue;
        GxLabel* proche = nullptr;
        int plusPetit = 0;
        for (GxLabel* l : libelles) {
            const std::optional<Ecart> e = ecartLibelle(l->geometry(), c->geometry());
            if (!e || (proche && e->pixels >= plusPetit))
                continue;
            // (A hidden control, such as a frame's unused text, parts nothing.)
            const bool entre = std::any_of(controles.begin(), controles.end(), [&](QWidget* w) {
                return w != c && !w->isHidden() && w->geometry().intersects(e->zone);
            });
            if (!entre) {
                proche = l;
                plusPetit = e->pixels;
            }
        }
        if (proche)
            lie(proche, c);
    }
}

void appliqueOrdre(QWidget* fenetre) {
    QList<QWidget*> arrets;
    arretsEnOrdre(fenetre, arrets);
    for (int i = 1; i < arrets.size(); ++i)
        QWidget::setTabOrder(arrets[i - 1], arrets[i]);
    lieLibelles(fenetre);
}

// Sets the order again each time the window shows.
class OrdreAuMontrer : public QObject {
public:
    explicit OrdreAuMontrer(QWidget* fenetre) : QObject(fenetre) {
        setObjectName(QStringLiteral("OrdreAuMontrer"));
    }
    bool eventFilter(QObject* objet, QEvent* event) override {
        if (objet == parent() && event->type() == QEvent::Show)
            appliqueOrdre(static_cast<QWidget*>(objet));
        return false;
    }
};
} // namespace

QList<int> OrdreLecture(const QList<QRect>& zones) {
    QList<int> indices;
    for (int i = 0; i < zones.size(); ++i)
        indices << i;
    QList<int> ordre;
    ordonne(zones, indices, ordre);
    return ordre;
}

void LectureEnOrdre(QWidget* fenetre) {
    appliqueOrdre(fenetre);
    if (!fenetre->findChild<QObject*>(QStringLiteral("OrdreAuMontrer"),
                                      Qt::FindDirectChildrenOnly))
        fenetre->installEventFilter(new OrdreAuMontrer(fenetre));
}
