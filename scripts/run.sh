#!/usr/bin/env bash
# Installs what is missing, builds the program (only the program: no tests,
# no benchmarks) in Release and starts it.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/setup.sh"
"$root/scripts/build.sh" "$root/build/release" Release strivon
exec "$root/build/release/shell/strivon" "$@"
