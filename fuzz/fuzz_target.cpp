// One libFuzzer target; STRIVON_FUZZ_TARGET names its entry.
#include "fuzz/fuzz_entries.h"

#include <cstdio>
#include <cstdlib>

namespace {
const FuzzTarget& target() {
    // Looked up once; an unknown name aborts, so the reference returned always points to a target.
    static const FuzzTarget* const t = FindFuzzTarget(STRIVON_FUZZ_TARGET);
    if (!t) {
        std::fprintf(stderr, "unknown fuzz target %s\n", STRIVON_FUZZ_TARGET);
        std::abort();
    }
    return *t;
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    PrepareFuzzing();
    // Resolves the name at start-up, before any input.
    target();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    try {
        target().entry(data, size);
    } catch (const FuzzFailure& f) {
        std::fprintf(stderr, "%s: %s\n", STRIVON_FUZZ_TARGET, f.what());
        std::abort();
    }
    return 0;
}
