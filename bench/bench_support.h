#pragma once
// What the benchmarks share: a wait panel stand-in that serves the event loop
// at every update as the real one does, and the benchmarks' main.
#include "common/pause.h"
#include "common/progress.h"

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
// timers).
inline int RunBenchmarks(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
