/*
 * Computes average speed in 64-bit integers, so distance x 3600 cannot overflow, rounding halves
 * to even.
 */
#include "common/performance.h"

Currency VitesseMoyenne(int32_t distance, int32_t temps) {
    if (temps <= 0)
        return {};
    // In hundredths of km/h: distance x 3600 / temps, computed exactly.
    const int64_t numerator = int64_t(distance) * 3600;
    int64_t q = numerator / temps;
    const int64_t r = numerator % temps;
    const int64_t twice = 2 * (r < 0 ? -r : r);
    // A remainder of exactly half of temps rounds to the even quotient.
    if (twice > temps || (twice == temps && q % 2 != 0))
        q += numerator < 0 ? -1 : 1;
    return Currency::fromRaw(q * 100);
}
