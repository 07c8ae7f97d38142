#pragma once
// A track point's place alone, in the program's units (1/100 000 degree):
// what a map of many tracks reads of each of them.
#include <cstdint>

struct PositionGPS {
    int32_t lat = 0;
    int32_t lon = 0;
    bool operator==(const PositionGPS&) const = default;
};
