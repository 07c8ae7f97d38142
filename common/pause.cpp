/*
 * Pauses and event servicing for code that polls on the interface thread, with one scale applied
 * to every pause.
 */
#include "common/pause.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <cmath>

namespace {
std::atomic<double> g_scale{1.0};
}

void setPauseScale(double scale) { g_scale = scale; }
double pauseScale() { return g_scale; }

void pause(int ms) {
    // The product is rounded, and a negative result becomes 0: 100 ms at scale 0.5 waits 50 ms.
    const int scaled = std::max(0, int(std::lround(ms * g_scale.load())));
    if (!QCoreApplication::instance()) {
        QThread::msleep(scaled);
        return;
    }
    QEventLoop loop;
    // A local event loop runs until the timer quits it, so events keep being served during the
    // wait.
    QTimer::singleShot(scaled, Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec();
}

void serviceEvents() {
    if (QCoreApplication::instance())
        QCoreApplication::processEvents();
}
