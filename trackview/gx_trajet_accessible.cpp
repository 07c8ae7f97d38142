/*
 * Gives GxTrajet a screen-reader interface with the Graphic role. The factory makes one only for a
 * GxTrajet and returns null for any other object, so Qt goes on to its other factories. The
 * interface's name falls back to « Tracé » while the widget has no accessible name of its own.
 */
#include "trackview/gx_trajet_accessible.h"

#include "trackview/gx_trajet.h"

#include <QAccessibleWidget>

namespace {
class AccessibleTrajet : public QAccessibleWidget {
public:
    explicit AccessibleTrajet(GxTrajet* t) : QAccessibleWidget(t, QAccessible::Graphic) {}
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name)
            return widget()->accessibleName().isEmpty() ? QStringLiteral("Tracé")
                                                        : widget()->accessibleName();
        return QAccessibleWidget::text(t); // the description the host set
    }
};
} // namespace

QAccessibleInterface* FabriqueAccessibleTrajet(const QString&, QObject* objet) {
    if (auto* t = qobject_cast<GxTrajet*>(objet))
        return new AccessibleTrajet(t);
    return nullptr;
}
