#!/usr/bin/env bash
# Runs the program as a native Wayland client (QT_QPA_PLATFORM=wayland) under
# a compositor of its own, works its pop-ups with the keyboard, and writes the
# compositor's own pictures of the screen:
#   1-fenetre.png      the window as it starts (the focus on « Ouvrir »)
#   2-liste.png        the database combo's open list (Tab to it, F4)
#   3-menu.png         the main list's pop-up menu (Tab to the list, Down, Menu)
#   4-trace-menu.png   the track view's menu (Tab to it, Menu)
#   5-options.png      the « Options » dialog (Alt+P)
#   6-options-liste.png  the open list of its first combo (F4)
# Each pop-up must lie against what opened it, not in a corner of the screen.
# The script fails when the program writes anything on the terminal.
#
# The compositor is Weston on a virtual X screen (Xvfb), off any display:
# Weston's headless backend has no keyboard to work the program with (no
# seat), its X11 backend has one, which xdotool drives. The pictures are the
# compositor's (weston-screenshooter), where the compositor placed each window.
#
# wayland_check.sh [build folder] [picture folder]
#   (defaults: build/test, and build/test/wayland_check)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build_dir="$(realpath -m "${1:-$root/build/test}")"
out_dir="$(realpath -m "${2:-$build_dir/wayland_check}")"
"$root/scripts/setup.sh"
if [ ! -x "$build_dir/shell/strivon" ] || [ ! -x "$build_dir/cli/strivon-cli" ]; then
    nice -n 10 "$root/scripts/build.sh" "$build_dir" RelWithDebInfo strivon strivon-cli
fi
mkdir -p "$out_dir"
rm -f "$out_dir"/*.png "$out_dir/terminal.txt"

# Settings and databases in a temporary home, with two outings stored.
home="$(mktemp -d)"
trap 'rm -rf "$home"' EXIT
export HOME="$home" XDG_CONFIG_HOME="$home/config" XDG_DATA_HOME="$home/data"
fixtures="$root/tests/fixtures/trackfiles"
"$build_dir/cli/strivon-cli" store --db Base --sport Vélo --lieu Grenoble --format gpx \
    "$fixtures/timed_garmin.gpx" >/dev/null
"$build_dir/cli/strivon-cli" store --db Base --sport Course --lieu Lyon --format gpx \
    "$fixtures/heartrate.gpx" >/dev/null

xvfb-run -a -s "-screen 0 1400x1100x24" bash -c '
set -euo pipefail
build_dir=$1 out_dir=$2 home=$3
export XDG_RUNTIME_DIR="$home/runtime" WAYLAND_DISPLAY=strivon-wayland
mkdir -m 700 "$XDG_RUNTIME_DIR"
weston --backend=x11-backend.so --use-pixman --width=1280 --height=1024 \
    --socket="$WAYLAND_DISPLAY" --no-config --idle-time=0 --debug \
    >"$home/weston.log" 2>&1 &
weston=$!
for _ in $(seq 50); do
    [ -S "$XDG_RUNTIME_DIR/$WAYLAND_DISPLAY" ] && break
    sleep 0.2
done
QT_QPA_PLATFORM=wayland "$build_dir/shell/strivon" >"$out_dir/terminal.txt" 2>&1 &
programme=$!
sleep 5
# The pointer over the compositor: X gives it the keys, it gives them to
# the program.
xdotool mousemove 20 600
touches() { xdotool key --delay 150 "$@"; sleep 1; }
photo() {
    local dossier="$home/photo"
    mkdir -p "$dossier"
    (cd "$dossier" && weston-screenshooter)
    mv "$dossier"/*.png "$out_dir/$1.png"
}
photo 1-fenetre
# Ouvrir, Enregistrer, Importer, Goog. Earth, Conv. Alt, Options, Recevoir,
# WayPoints, then the database combo.
touches Tab Tab Tab Tab Tab Tab Tab Tab F4
photo 2-liste
touches Escape Tab Tab Down Menu
photo 3-menu
# The list s own buttons, then the track view.
touches Escape Tab Tab Tab Tab Menu
photo 4-trace-menu
touches Escape alt+p
photo 5-options
touches F4
photo 6-options-liste
touches Escape Escape ctrl+q
for _ in $(seq 25); do
    kill -0 "$programme" 2>/dev/null || break
    sleep 0.2
done
kill "$programme" 2>/dev/null || true
kill "$weston" 2>/dev/null || true
wait 2>/dev/null || true
' wayland_check "$build_dir" "$out_dir" "$home"

echo "Images : $out_dir"
ls "$out_dir"/*.png
if [ -s "$out_dir/terminal.txt" ]; then
    echo "Le programme a écrit sur le terminal :" >&2
    cat "$out_dir/terminal.txt" >&2
    exit 1
fi
echo "Rien sur le terminal."
