#!/usr/bin/env bash
# Installs what is missing, builds and runs the whole test suite.
# Widgets are tested under the offscreen platform.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/setup.sh"
"$root/scripts/build.sh" "$root/build/test" RelWithDebInfo
cd "$root/build/test"
export QT_QPA_PLATFORM=offscreen
ctest --output-on-failure -j "$(nproc)" "$@"
