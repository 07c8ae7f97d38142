// The track view with a 100 000-point track and its profile: the drawing of
// the plane and profile, the profile alone, and a pointer move over the
// profile (the read-out and the repaint of the view from its pictures).
#include "bench/bench_support.h"
#include "trackview/tile_cache.h"
#include "trackview/trajet_dessin.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <climits>
#include <cmath>

namespace {
constexpr int kPoints = 100000;

// A winding track of about 150 km around 45 N with rolling altitudes.
GpsTable longuePiste() {
    GpsTable t(4);
    t.setRows(kPoints);
    double lat = 4500000, lon = 500000, dist = 0;
    for (int i = 1; i <= kPoints; ++i) {
        const double a = i * 0.0007;
        const double dlat = 1.1 * std::sin(a * 3.1), dlon = 1.3 * std::cos(a * 1.7);
        lat += dlat;
        lon += dlon;
        dist += std::hypot(dlat * 1.11, dlon * 0.79);
        t.setValue(1, i, int32_t(lat));
        t.setValue(2, i, int32_t(lon));
        t.setValue(3, i, int32_t(400 + 300 * std::sin(a) + 40 * std::sin(a * 13)));
        t.setValue(4, i, int32_t(dist));
    }
    return t;
}

void prepare(TrajetDessin& vue, const GpsTable& t) {
    int32_t minLat = INT32_MAX, maxLat = INT32_MIN, minLon = INT32_MAX, maxLon = INT32_MIN;
    int32_t minAlt = INT32_MAX, maxAlt = INT32_MIN;
    for (int i = 1; i <= t.rows(); ++i) {
        minLat = std::min(minLat, t.value(1, i));
        maxLat = std::max(maxLat, t.value(1, i));
        minLon = std::min(minLon, t.value(2, i));
        maxLon = std::max(maxLon, t.value(2, i));
        minAlt = std::min(minAlt, t.value(3, i));
        maxAlt = std::max(maxAlt, t.value(3, i));
    }
    vue.MinLatCurrent = minLat;
    vue.MaxLatCurrent = maxLat;
    vue.MinLongCurrent = minLon;
    vue.MaxLongCurrent = maxLon;
    vue.MinAltCurrent = minAlt;
    vue.MaxAltCurrent = maxAlt;
    vue.TrajetStart = vue.TrajetAltMax = vue.TrajetAltMin = true;
    vue.setTrajetEchelle(true);
    vue.setTaille(1000, 450);
    vue.setTabGPS(t);
}

void BM_PlanEtProfil(benchmark::State& state) {
    const GpsTable t = longuePiste();
    TrajetDessin vue;
    prepare(vue, t);
    for (auto _ : state) {
        vue.DrawTrajet();
        benchmark::DoNotOptimize(vue.imagePlan().constBits());
    }
}
BENCHMARK(BM_PlanEtProfil)->Unit(benchmark::kMillisecond);

void BM_Profil(benchmark::State& state) {
    const GpsTable t = longuePiste();
    TrajetDessin vue;
    prepare(vue, t);
    vue.DrawTrajet();
    for (auto _ : state) {
        vue.DessineProfil();
        benchmark::DoNotOptimize(vue.imageProfil().constBits());
    }
}
BENCHMARK(BM_Profil)->Unit(benchmark::kMillisecond);

void BM_DeplacementPointeur(benchmark::State& state) {
    const GpsTable t = longuePiste();
    TrajetDessin vue;
    prepare(vue, t);
    vue.DrawTrajet();
    QImage ecran(vue.largeur(), vue.hauteur(), QImage::Format_RGB32);
    const int wa = vue.zoneProfil().width();
    int x = 1;
    for (auto _ : state) {
        x = x % (wa - 1) + 1;
        benchmark::DoNotOptimize(vue.PointeurProfil(x + 0.5, 20));
        QPainter p(&ecran);
        vue.Peindre(p);
    }
}
BENCHMARK(BM_DeplacementPointeur)->Unit(benchmark::kMicrosecond);
// A resize over a street map at 70 N, where the plane shows some twenty
// tiles: the tiles kept in memory are only placed again (the cache folder is
// a temporary one, filled once).
void BM_RedessinCarteGardee(benchmark::State& state) {
    QTemporaryDir dossier;
    qputenv("XDG_DATA_HOME", dossier.path().toLocal8Bit());
    TrajetDessin vue;
    vue.MinLatCurrent = 7000000;
    vue.MaxLatCurrent = 7002000;
    vue.MinLongCurrent = 300000;
    vue.MaxLongCurrent = 300200;
    GpsTable t(4);
    t.addRow();
    t.setValue(1, 1, 7000000);
    t.setValue(2, 1, 300000);
    t.addRow();
    t.setValue(1, 2, 7002000);
    t.setValue(2, 2, 300200);
    vue.setTabGPS(t);
    vue.TrajetPlan = FondCarte::Rue;
    const auto m = CalculeMosaique(FondCarte::Rue, {300000, 300200, 7000000, 7002000});
    QImage tuile(256, 256, QImage::Format_RGB32);
    tuile.fill(Qt::darkGreen);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    tuile.save(&buffer, "PNG");
    // Every tile a plane of up to 900 pixels may show.
    const auto pl =
        PlaceMosaique({300000, 300200, 7000000, 7002000}, m->premiere, 300, 300, 302, 302);
    for (const TuileMosaique& tm : TuilesDuPlan(*m, *pl, 300, 300))
        EcrireTuileCache(CheminCache(tm.nom), png);
    int taille = 0;
    for (auto _ : state) {
        taille = (taille + 1) % 4;
        vue.setTaille(600 + taille * 4, 300 + taille * 2);
        vue.DrawTrajet();
        benchmark::DoNotOptimize(vue.imagePlan().constBits());
    }
    state.counters["tuiles"] = vue.tuilesEnMemoire();
    qunsetenv("XDG_DATA_HOME");
}
BENCHMARK(BM_RedessinCarteGardee)->Unit(benchmark::kMillisecond);
} // namespace

int main(int argc, char** argv) {
    return RunWidgetBenchmarks(argc, argv);
}
