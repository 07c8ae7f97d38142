#pragma once
// Waiting without blocking the window system.
//
// Long operations run on the user-interface thread and poll: they wait, then
// let the window system run, so repaints and the wait panel's Stop are served.

// Runs the event loop for ms milliseconds (scaled by the pause scale), then
// returns. Without an application object it simply sleeps.
void pause(int ms);

// Lets the window system process the pending events once.
void serviceEvents();

// Scale applied to every pause (1 in the program). Tests may shorten the waits
// where the behaviour does not depend on their length.
void setPauseScale(double scale);
double pauseScale();
