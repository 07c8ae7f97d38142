/*
 * Computes whole-track figures from a GpsTable whose rows start at 1. CalculDistances writes a
 * running distance into column 4, passing columns 2 and 1 of two neighbouring rows to
 * CalcDistance. CalculCumuls reads only column 3 and sums climb and descent against a reference
 * altitude that moves at each turn of trend. The Performance overload stores that result in the
 * record.
 */
#include "common/track_measures.h"

#include "common/gx_lib.h"

#include <cmath>

void CalculDistances(GpsTable& points) {
    const int n = points.rows();
    // An empty table, or one without column 4, is left untouched.
    if (n < 1 || points.columns() < 4)
        return;
    points.setValue(4, 1, 0);
    for (int i = 2; i <= n; ++i) {
        const double d = CalcDistance(points.value(2, i - 1), points.value(2, i),
                                      points.value(1, i - 1), points.value(1, i));
        // Rounded at each point, halves to even.
        points.setValue(4, i, int32_t(std::nearbyint(double(points.value(4, i - 1)) + d)));
    }
}

Cumuls CalculCumuls(const GpsTable& t) {
    Cumuls c;
    const int n = t.rows();
    if (n < 1 || t.columns() < 3)
        return c;
    auto alt = [&](int i) { return int64_t(t.value(3, i)); };
    // w is the reference altitude that climb and descent are measured from; it starts at the first
    // point.
    int64_t w = alt(1);
    int64_t d = 0;
    int tendance = 0;
    for (int i = 2; i <= n; ++i) {
        // Steps into points whose index is not a multiple of ten add to the group's net change d.
        // Each tenth point closes the group.
        if (i % 10 != 0) {
            d += alt(i) - alt(i - 1);
            continue;
        }
        // A flat group (d == 0) keeps the previous trend, so it never counts as a turn.
        const int groupe = d > 0 ? 1 : d < 0 ? -1 : tendance;
        // A turn after the first decided group counts the altitude at the closing point against w.
        // For example, with w = 100, a rise followed by a falling group closing at 150 adds 50 to
        // plus and moves w to 150.
        if (tendance != 0 && groupe != tendance) {
            if (groupe == -1 && alt(i) > w) {
                c.plus += alt(i) - w;
                w = alt(i);
            } else if (groupe == 1 && alt(i) < w) {
                c.moins += w - alt(i);
                w = alt(i);
            }
        }
        tendance = groupe;
        d = 0;
    }
    // The last point is always settled against the reference, whatever the trend of the group that
    // was left open.
    if (alt(n) > w)
        c.plus += alt(n) - w;
    else if (alt(n) < w)
        c.moins += w - alt(n);
    return c;
}

void CalculCumuls(Performance& perf) {
    const Cumuls c = CalculCumuls(perf.tabGPS);
    // The 64-bit sums are narrowed to the record's 32-bit fields.
    perf.CumulPlus = int32_t(c.plus);
    perf.CumulMoins = int32_t(c.moins);
}
