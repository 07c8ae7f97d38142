// The exchange's own cost during a 300 000-byte transfer from the watch
// simulator, over a pseudo-terminal.
//
// The exchange spends its time waiting (the 1000 ms identification wait and
// the 500 ms cycles, during which the watch sends) or working (reading,
// byte-text conversion, progress, decoding). Every wait goes through the
// exchange's wait hook, so the time outside the waits is its own overhead:
// reported as own_ms and as overhead_pct of the whole exchange.
//
// BM_Exchange300kB_LineSpeed: a 500 sending at 57 600 baud (52 s of line
// time), in parts of 64 kB. BM_Exchange300kB_Instant: the same parts sent at
// once, so that the waits and the work alone remain.
#include "bench/bench_support.h"
#include "common/messages_recorder.h"
#include "common/progress.h"
#include "watch/watch_exchange.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>

#include "common/pause.h"

namespace {

// 4 performances of 5 000 points of 15 bytes: 300 000 bytes of points, plus
// the packets' headers.
const QStringList kData{"--model", "500", "--performances",  "4",  "--points", "5000",
                        "--seed",  "1",   "--packet-points", "200"};

void run(benchmark::State& state, const QStringList& pacing) {
    const QString simulator =
        QCoreApplication::applicationDirPath() + "/../tools/watch_simulator/watch_simulator";
    for (auto _ : state) {
        QProcess sim;
        sim.start(simulator, kData + pacing);
        if (!sim.waitForStarted(10000) || !sim.waitForReadyRead(10000)) {
            state.SkipWithError("watch simulator did not start");
            return;
        }
        const QString port = QString::fromUtf8(sim.readLine()).trimmed();

        QTemporaryDir folder;
        MessagesRecorder messages;
        NullProgress progress;
        ParametresReception parametres;
        parametres.portStrivon = port;
        parametres.dataFolder = folder.path();
        ReceptionHooks hooks;
        qint64 waitedNs = 0;
        int waits = 0;
        hooks.attendre = [&](int ms) {
            QElapsedTimer wait;
            wait.start();
            pause(ms);
            serviceEvents();
            waitedNs += wait.nsecsElapsed();
            ++waits;
        };

        QElapsedTimer clock;
        clock.start();
        const ResultatReception r = Recevoir(parametres, messages, progress, hooks);
        const qint64 totalNs = clock.nsecsElapsed();
        sim.terminate();
        sim.waitForFinished(5000);
        if (r.issue != ResultatReception::Issue::Performances || r.tabPerf.size() != 4) {
            state.SkipWithError(qPrintable("exchange failed: " + messages.texts()));
            return;
        }
        const double ownMs = double(totalNs - waitedNs) / 1e6;
        state.counters["total_s"] = double(totalNs) / 1e9;
        state.counters["waits"] = waits;
        state.counters["own_ms"] = ownMs;
        state.counters["overhead_pct"] = 100.0 * ownMs / (double(totalNs) / 1e6);
    }
}

void BM_Exchange300kB_LineSpeed(benchmark::State& state) {
    run(state, {"--pace", "--part-bytes", "65536"});
}
void BM_Exchange300kB_Instant(benchmark::State& state) {
    run(state, {"--part-bytes", "65536"});
}

BENCHMARK(BM_Exchange300kB_Instant)->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK(BM_Exchange300kB_LineSpeed)->Unit(benchmark::kSecond)->Iterations(1);

} // namespace

int main(int argc, char** argv) { return RunBenchmarks(argc, argv); }
