/*
 * Builds Qt mouse and wheel events in widget coordinates, takes their global positions from
 * mapToGlobal, and delivers them synchronously with QApplication::sendEvent, so the widget has
 * handled each one before the helper returns. clique chains a move, a press and a release at one
 * point, and pixel reads an image colour with the alpha forced to opaque.
 */
#pragma once
// Mouse events sent straight to a control, as the window system would deliver
// them (no pointer needs to move on the offscreen screen).
#include <QApplication>
#include <QMouseEvent>
#include <QWheelEvent>
#include <QWidget>

inline void souris(QWidget* w, QEvent::Type type, QPoint pos, Qt::MouseButton button = Qt::NoButton,
                   Qt::MouseButtons buttons = Qt::NoButton) {
    QMouseEvent e(type, QPointF(pos), QPointF(w->mapToGlobal(pos)), button, buttons,
                  Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}
inline void bouge(QWidget* w, QPoint pos, Qt::MouseButtons buttons = Qt::NoButton) {
    souris(w, QEvent::MouseMove, pos, Qt::NoButton, buttons);
}
inline void appuie(QWidget* w, QPoint pos, Qt::MouseButton b = Qt::LeftButton) {
    // The pressed button is passed as both the button and the held buttons, because it is down
    // from this event on; relache passes NoButton as the held set, because none is down
    // afterwards.
    souris(w, QEvent::MouseButtonPress, pos, b, b);
}
inline void relache(QWidget* w, QPoint pos, Qt::MouseButton b = Qt::LeftButton) {
    souris(w, QEvent::MouseButtonRelease, pos, b, Qt::NoButton);
}
inline void clique(QWidget* w, QPoint pos) {
    bouge(w, pos);
    appuie(w, pos);
    relache(w, pos);
}
inline void molette(QWidget* w, QPoint pos, int delta) {
    // The pixel delta is empty and the angle delta is purely vertical; by Qt convention a delta of
    // 120 is one wheel notch.
    QWheelEvent e(QPointF(pos), QPointF(w->mapToGlobal(pos)), QPoint(), QPoint(0, delta),
                  Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(w, &e);
}
inline QRgb pixel(const QImage& s, int x, int y) {
    // Setting the top byte makes the alpha 255, so tests compare only the colour channels.
    return s.pixel(x, y) | 0xff000000u;
}
