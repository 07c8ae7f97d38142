#pragma once
// The controls gallery: every control in every look (1-3), every button shape
// (0-3), the states normal / hover / pressed / disabled, the combo closed and
// open in both modes, both scroll bars, the wait panel at 40 %, the check
// box, label, frame and status bar, drawn into one picture.
#include <QImage>

QImage DessineGalerie();
