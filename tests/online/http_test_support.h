#pragma once
// Client settings for the loopback test server: short delays so that a stalled
// answer fails within the test's time, and a small size limit.
#include "online/client_http.h"

inline OptionsHttp rapides() {
    OptionsHttp o;
    o.delaiConnexionMs = 2000;
    o.delaiInactiviteMs = 400;
    o.delaiTotalMs = 2000;
    o.tailleMax = 1 << 20;
    return o;
}
