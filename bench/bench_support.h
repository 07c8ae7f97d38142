#pragma once
// What the benchmarks share: a wait panel stand-in that serves the event loop
// at every update as the real one does, settings held in memory, a track
// text of n points, the process's memory figures, a whole process timed from
// outside, and the benchmarks' mains.
#include "common/pause.h"
#include "common/progress.h"
#include "common/settings_store.h"
#include "controls/demarrage.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFile>
#include <QMap>
#include <QString>
#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <functional>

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

// Settings read from and written to memory only.
struct MemorySettings : SettingsStore {
    QMap<QString, QString> values;
    QVariant read(const QString& name) override { return values.value(name); }
    bool write(const QString& name, const QVariant& value) override {
        values[name] = value.toString();
        return true;
    }
};

// A whole process timed from its parent: enfant runs in the forked child and
// replaces it with the program to measure (exec, then _exit(127) if that
// fails). Gives the wall time and the child's peak resident memory (kB);
// true when the child ended with 0.
inline bool MesureProcessus(const std::function<void()>& enfant, double& secondes,
                            long& memoireKo) {
    const auto debut = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        enfant();
        _exit(127);
    }
    int statut = 0;
    rusage usage{};
    if (pid < 0 || wait4(pid, &statut, 0, &usage) != pid)
        return false;
    secondes = std::chrono::duration<double>(std::chrono::steady_clock::now() - debut).count();
    memoireKo = usage.ru_maxrss;
    return WIFEXITED(statut) && WEXITSTATUS(statut) == 0;
}

// A stored track text of n points ("lat,lon,alt;" each), north-east by small steps.
inline QString TexteTrace(int points) {
    QString t;
    t.reserve(points * 22);
    for (int i = 0; i < points; ++i)
        t += QStringLiteral("%1,%2,%3;")
                 .arg(4500000 + i * 3)
                 .arg(500000 + (i * 7) % 5000)
                 .arg(200 + (i % 400));
    return t;
}

// A line of /proc/self/status in kB ("VmRSS", "VmHWM").
inline double statusKo(const char* champ) {
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& ligne : f.readAll().split('\n'))
        if (ligne.startsWith(champ))
            return ligne.mid(qsizetype(std::strlen(champ)) + 1)
                .trimmed()
                .split(' ')
                .value(0)
                .toDouble();
    return 0;
}

// Sets the process's peak resident size back to its present size.
inline void remettrePic() {
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    if (f.open(QIODevice::WriteOnly))
        f.write("5");
}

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
