// The Bilan of 10 000 performances already held by the main list: grouped by
// week and by sport over fifteen years, its chart drawn at the dialog's size
// and its table filled and painted (goal: under 0.3 s in all).
#include "bench/bench_support.h"

#include "browser/bilan_graphique.h"
#include "browser/bilan_tableau.h"
#include "browser/gx_grid.h"
#include "listing/bilan_sommes.h"
#include "listing/grid_data.h"
#include "listing/main_list_columns.h"

#include <QDate>

namespace {
// The main list's rows as a load leaves them: four sports, one outing every
// 13 hours or so from 2010 on.
const GrilleDonnees& liste() {
    static GrilleDonnees g;
    if (g.NombreLigne() > 0)
        return g;
    AjouteColonnesListePrincipale(g, Reglages(), 1000);
    const char* sports[] = {"Vélo", "Course à pied", "Natation", "Ski de fond"};
    const QDateTime debut(QDate(2010, 1, 1), QTime(8, 0));
    for (int i = 0; i < 10000; ++i) {
        QStringList c;
        for (int k = 0; k < 19; ++k)
            c << QString();
        c[0] = QString::number(i + 1);
        c[1] = QString::fromUtf8(sports[i % 4]);
        c[6] = debut.addSecs(qint64(i) * 47000).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        c[7] = QString::number(18000 + i % 30000);
        c[8] = QString::number(5000 + (i * 37) % 60000);
        c[18] = i % 5 ? QString::number(300 + i % 700) : QString();
        g.AddItem(c);
    }
    return g;
}

void BM_Bilan_10000Performances_WeekAndSport(benchmark::State& state) {
    const GrilleDonnees& lignes = liste();
    GxGrid tableau;
    tableau.resize(976, 260);
    size_t periodes = 0;
    for (auto _ : state) {
        const Bilan b = CalculeBilan(lignes, PeriodeBilan::Semaine, true);
        const QImage image = ImageGraphique(b, {}, QSize(976, 330));
        RemplitTableauBilan(tableau, b, false);
        tableau.Repeindre();
        benchmark::DoNotOptimize(image.constBits());
        periodes = b.periodes.size();
    }
    state.counters["periodes"] = double(periodes);
    state.counters["lignes"] = tableau.NombreLigne();
}
BENCHMARK(BM_Bilan_10000Performances_WeekAndSport)->Unit(benchmark::kMillisecond);

void BM_Bilan_10000Performances_GroupingOnly(benchmark::State& state) {
    const GrilleDonnees& lignes = liste();
    for (auto _ : state)
        benchmark::DoNotOptimize(CalculeBilan(lignes, PeriodeBilan::Semaine, true));
}
BENCHMARK(BM_Bilan_10000Performances_GroupingOnly)->Unit(benchmark::kMillisecond);
} // namespace

int main(int argc, char** argv) {
    return RunWidgetBenchmarks(argc, argv);
}
