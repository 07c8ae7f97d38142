#!/usr/bin/env bash
# Builds the Debian package: package.sh [build folder] (default build/package).
# Compiles the two programs, their manual pages and the package's documents in
# Release, then CPack writes strivon_<version>_<arch>.deb into the build
# folder; its path is printed last.
# Install it with: sudo apt install ./strivon_<version>_<arch>.deb
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build_dir="${1:-$root/build/package}"

"$root/scripts/setup.sh"
cmake -S "$root" -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DSTRIVON_BUILD_TESTS=OFF >/dev/null
cmake --build "$build_dir" --target strivon strivon-cli manuel documents_paquet
rm -f "$build_dir"/strivon_*.deb
(cd "$build_dir" && cpack -G DEB >/dev/null)
ls "$build_dir"/strivon_*.deb
