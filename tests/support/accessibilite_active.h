#pragma once
// Qt raises accessibility events only once a screen reader has asked for
// them; the tests switch that on (and off) as Qt's own tests do.
void ActiveAccessibilite(bool active);
