#pragma once
// The fuzz targets of the online services' inputs: the elevation answers
// (a JSON batch, a one-point XML or number) and the .hgt tiles.
#include "fuzz/fuzz_entries.h"

#include <span>

std::span<const FuzzTarget> FuzzTargetsEnLigne();
