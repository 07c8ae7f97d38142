/*
 * Switches Qt's platform accessibility on or off through Qt's private platform headers.
 */
#include "support/accessibilite_active.h"

#include <QtGui/private/qguiapplication_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>

void ActiveAccessibilite(bool active) {
    // With either pointer null, the call does nothing.
    if (QPlatformIntegration* integration = QGuiApplicationPrivate::platformIntegration())
        if (QPlatformAccessibility* accessibilite = integration->accessibility())
            accessibilite->setActive(active);
}
