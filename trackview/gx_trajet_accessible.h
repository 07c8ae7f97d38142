#pragma once
// The track view as a screen reader sees it: a graphic named « Tracé »
// whose description says what the view shows (the host sets it with the
// widget's accessible description, see description_trajet.h).
#include <QString>

class QAccessibleInterface;
class QObject;

// The factory of the track view's interface (QAccessible::installFactory);
// nullptr for any other object.
QAccessibleInterface* FabriqueAccessibleTrajet(const QString& classe, QObject* objet);
