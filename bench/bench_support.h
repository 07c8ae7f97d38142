#pragma once
// What the benchmarks share: a wait panel stand-in that serves the event loop
// at every update as the real one does, and the benchmarks' mains.
#include "common/pause.h"
#include "common/progress.h"
#include "controls/demarrage.h"

#include <QApplication>
#include <QCoreApplication>
#include <benchmark/benchmark.h>

class ServingProgress : public NullProgress {
public:
    void MAJProgressBar(int32_t value) override {
        NullProgress::MAJProgressBar(value);
        serviceEvents();
    }
    void setTexteInfos(const QString& text) override { m_infos = text; }

private:
    QString m_infos;
};

// Runs the registered benchmarks inside an application object (event loop,
// timers), prepared as the program prepares its own.
inline int RunBenchmarks(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    PreparerApplication();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

// The same for benchmarks that draw widgets: offscreen unless a platform is
// named; the regional settings and the font are the program's.
inline int RunWidgetBenchmarks(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    PreparerApplication();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
