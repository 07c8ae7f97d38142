#pragma once
// Where the program's windows go on the screen: each one whole within the
// available area of the screen it stands on (panels and docks left free).
#include <QPoint>
#include <QRect>

class QScreen;
class QWidget;

// The top-left corner that puts a window's frame of that rectangle within
// the available area (the top-left corner first when the frame is larger).
QPoint DansEcran(const QRect& cadre, const QRect& dispo);

// The screen under the middle of a window, else its own, else the primary.
const QScreen* EcranDe(const QWidget* fenetre);

// Centres a dialog on its owner's window and keeps the whole of it, title
// bar and borders included, on the owner's screen. Called when it shows.
void PlaceDialogue(QWidget* dialogue);
