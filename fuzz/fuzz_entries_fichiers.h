#pragma once
// The entries of the fuzz targets for the files the program reads besides
// the track files: the legacy Jet databases it migrates, the map tile
// pictures it decodes and caches, its settings file, and the files offered
// for restore in the place of a base.
#include "fuzz/fuzz_entries.h"

std::span<const FuzzTarget> FuzzTargetsFichiers();
