#pragma once
// Reading order: the order in which a sighted person takes in the parts of a
// window. The parts are cut into bands from top to bottom along the gaps
// between them, each band into columns from left to right along its gaps,
// each column into bands again, and so on (parts that overlap both ways are
// taken top to bottom, then left to right). The dialogs are walked by Tab in
// that order.
#include <QList>
#include <QRect>

class QWidget;

// The positions in zones, in reading order.
QList<int> OrdreLecture(const QList<QRect>& zones);

// Makes the window read in reading order, now and each time it shows
// (controls moved meanwhile are taken where they are):
// - Tab walks its controls in that order; the controls of a frame are read
//   together and a control's own controls (a list's buttons) follow it;
//   hidden controls are placed too, by their geometry, for when they show;
// - a text box or a combo, which shows no name of its own, is tied to the
//   nearest label on its left on the same line, or just above it, with no
//   other control between them: the screen reader says the label with it.
void LectureEnOrdre(QWidget* fenetre);
