#pragma once
// The screen reader's view of the program's own controls: the factories of
// controls/, browser/ and trackview/ registered with Qt (once, however often
// it is called), and the names the main window gives the controls that show
// no caption of their own.
class frmMain;

void InstalleAccessibilite();
void NommeControlesAccessibles(frmMain& fenetre);
