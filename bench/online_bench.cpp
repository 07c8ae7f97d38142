// Correcting the altitudes of a 10 000-point track against the loopback
// elevation server (batches of 100 points, JSON answers): 100 requests,
// the decoding and the corrected copy.
#include "bench/bench_support.h"
#include "online/altitude.h"
#include "tools/http_test_server/serveur_http_test.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>

namespace {
void BM_Correction10000Points(benchmark::State& state) {
    ServeurHttpTest serveur;
    ServiceAltitudeHttp service(serveur.base() + "/json?locations={locations}");
    GpsTable g(4);
    g.setRows(10000);
    for (int i = 1; i <= 10000; ++i) {
        g.setValue(1, i, 4500000 + i * 3);
        g.setValue(2, i, 500000 + i * 2);
        g.setValue(3, i, 100);
    }
    NullProgress p;
    QString erreur;
    for (auto _ : state) {
        const auto c = CorrigeAltitudes(g, service, p, erreur);
        if (!c)
            state.SkipWithError(erreur.toStdString().c_str());
        benchmark::DoNotOptimize(c);
    }
}
BENCHMARK(BM_Correction10000Points)->Unit(benchmark::kMillisecond)->UseRealTime();
} // namespace

int main(int argc, char** argv) { return RunBenchmarks(argc, argv); }
