#include "shell/placement.h"

#include "controls/compositeur.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace {
// The frame around a window's client area, as far as it is known (nothing
// before the window system has framed it).
QMargins cadreDe(const QWidget* w) {
    const QRect f = w->frameGeometry(), g = w->geometry();
    return {g.left() - f.left(), g.top() - f.top(), f.right() - g.right(), f.bottom() - g.bottom()};
}
} // namespace

QPoint DansEcran(const QRect& cadre, const QRect& dispo) {
    return {std::clamp(cadre.x(), dispo.left(),
                       std::max(dispo.left(), dispo.right() + 1 - cadre.width())),
            std::clamp(cadre.y(), dispo.top(),
                       std::max(dispo.top(), dispo.bottom() + 1 - cadre.height()))};
}

const QScreen* EcranDe(const QWidget* fenetre) {
    if (const QScreen* s = QGuiApplication::screenAt(fenetre->frameGeometry().center()))
        return s;
    return fenetre->screen() ? fenetre->screen() : QGuiApplication::primaryScreen();
}

void PlaceDialogue(QWidget* dialogue) {
    // The compositor centres a dialog on its parent window itself.
    if (PlaceParCompositeur())
        return;
    const QWidget* proprietaire =
        dialogue->parentWidget() ? dialogue->parentWidget()->window() : nullptr;
    const QScreen* ecran = EcranDe(proprietaire ? proprietaire : dialogue);
    if (!ecran)
        return;
    // The dialog's own frame once known; until then its owner's is the
    // best guess of the title bar and borders it will get.
    QMargins cadre = cadreDe(dialogue);
    if (cadre.isNull() && proprietaire)
        cadre = cadreDe(proprietaire);
    const QSize taille = dialogue->size().grownBy(cadre);
    const QRect dispo = ecran->availableGeometry();
    const QPoint centre = proprietaire ? proprietaire->frameGeometry().center() : dispo.center();
    const QRect voulu(centre - QPoint(taille.width() / 2, taille.height() / 2), taille);
    dialogue->move(DansEcran(voulu, dispo));
}
