#!/usr/bin/env bash
# Configures and builds the project: build.sh <build folder> <build type> [target ...].
# Without targets everything is built (tests and benchmarks included).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build_dir="${1:-$root/build/release}"
build_type="${2:-Release}"
shift $(($# < 2 ? $# : 2))
cmake -S "$root" -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE="$build_type" >/dev/null
targets=()
for target in "$@"; do
    targets+=(--target "$target")
done
cmake --build "$build_dir" "${targets[@]}"
