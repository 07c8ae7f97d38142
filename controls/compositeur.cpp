/*
 * Reports that the window system places windows when Qt's platform plugin is Wayland.
 */
#include "controls/compositeur.h"

#include <QGuiApplication>

bool PlaceParCompositeur() {
    return QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}
