#pragma once
// The entries of the fuzz targets for the sports devices' activity files:
// FIT (binary) and TCX (XML).
#include "fuzz/fuzz_entries.h"

std::span<const FuzzTarget> FuzzTargetsAppareils();
