#!/usr/bin/env bash
# Installs what is missing, builds and runs the whole test suite.
# Widgets are tested under the offscreen platform.
#
#   scripts/test.sh [--sanitize] [ctest options]
#
# --sanitize builds the suite with AddressSanitizer and UndefinedBehaviorSanitizer
# in build/sanitize and runs it with leak detection; the first fault stops the
# test that met it.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
sanitize=0
if [ "${1:-}" = --sanitize ]; then
    sanitize=1
    shift
fi
"$root/scripts/setup.sh"
if [ $sanitize -eq 1 ]; then
    build="$root/build/sanitize"
    cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DSTRIVON_SANITIZE=ON >/dev/null
    cmake --build "$build"
    export ASAN_OPTIONS="halt_on_error=1:detect_leaks=1:strict_string_checks=1:${ASAN_OPTIONS:-}"
    export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1:${UBSAN_OPTIONS:-}"
else
    build="$root/build/test"
    "$root/scripts/build.sh" "$build" RelWithDebInfo
fi
cd "$build"
export QT_QPA_PLATFORM=offscreen
ctest --output-on-failure -j "$(( $(nproc) * 2 ))" "$@"
