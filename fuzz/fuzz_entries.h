#pragma once
// The entry points of the fuzz targets. Each takes any bytes, hands them to
// one decoder or reader and checks what that code promises of its result.
// The code's own failures (a RuntimeError, a false result with its message)
// are ordinary outcomes; a broken promise throws FuzzFailure, which the fuzz
// target lets escape so that it stops as on a crash and keeps the input.
//
// The regression test feeds the kept inputs through the same entries.
#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string_view>

struct FuzzFailure : std::runtime_error {
    using std::runtime_error::runtime_error;
};

using FuzzEntry = void (*)(const uint8_t* data, size_t size);

struct FuzzTarget {
    const char* name;
    FuzzEntry entry;
};

// Every target, by name ("decode_buf", "kml", "private_profile", ...).
std::span<const FuzzTarget> FuzzTargets();
const FuzzTarget* FindFuzzTarget(std::string_view name);

// Pins what the code reads from the machine (time zone, locale) as the tests
// do; the debug files of failed decodings go to a temporary folder.
void PrepareFuzzing();
