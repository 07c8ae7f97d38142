#!/usr/bin/env bash
# Builds in Release and runs every benchmark of bench/ (or those named).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/setup.sh"
"$root/scripts/build.sh" "$root/build/release" Release
cd "$root/build/release/bench"
export QT_QPA_PLATFORM=offscreen
names=("$@")
if [ ${#names[@]} -eq 0 ]; then
    for exe in ./*_bench; do names+=("$(basename "$exe")"); done
fi
for name in "${names[@]}"; do
    echo "== $name"
    "./$name"
done
