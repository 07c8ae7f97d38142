#pragma once
// Whether the window system places the windows itself, as a Wayland
// compositor does: a window neither knows nor chooses where it is on the
// screen, so centring a window or keeping it on the screen is left to the
// compositor, and a pop-up is placed relative to its parent window only
// (the compositor slides or flips it to keep it visible).
bool PlaceParCompositeur();
