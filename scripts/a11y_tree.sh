#!/usr/bin/env bash
# Starts the program on a virtual screen with its own session bus and the
# accessibility bus (AT-SPI), and prints its window's tree as a screen reader
# reads it (scripts/a11y_tree.py). The settings and databases go to a
# temporary folder, so nothing of the user's is touched.
#
# a11y_tree.sh [build folder]   (default: build/test; builds the program)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build_dir="${1:-$root/build/test}"
"$root/scripts/setup.sh"
if [ ! -x "$build_dir/shell/strivon" ]; then
    nice -n 10 "$root/scripts/build.sh" "$build_dir" RelWithDebInfo strivon
fi
home="$(mktemp -d)"
trap 'rm -rf "$home"' EXIT
export HOME="$home" XDG_CONFIG_HOME="$home/config" XDG_DATA_HOME="$home/data"
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_QPA_PLATFORM=xcb
# The accessibility bus is started on demand by the session bus; Debian's
# own Python has python3-pyatspi.
exec xvfb-run -a -s "-screen 0 1280x1024x24" dbus-run-session -- bash -c '
    "$1/shell/strivon" &
    programme=$!
    statut=0
    /usr/bin/python3 "$2/scripts/a11y_tree.py" --app strivon --wait 60 || statut=$?
    kill "$programme"
    wait "$programme" 2>/dev/null || true
    exit $statut
' a11y_tree "$build_dir" "$root"
