#!/usr/bin/env bash
# Installs the Debian packages the project needs, unless they are all there.
# Runs apt-get as root, or through sudo.
set -euo pipefail

PACKAGES=(
    cmake ninja-build g++ pkg-config ccache lld
    qt6-base-dev qt6-serialport-dev libgl-dev
    libsqlite3-dev mdbtools-dev
    googletest libgtest-dev libgmock-dev libbenchmark-dev libexpat1-dev
    xvfb xauth fonts-dejavu-core fonts-wine qt6-translations-l10n
)
# Checks of the menu entry and the AppStream metadata, and the Debian package
# (dpkg-shlibdeps, dpkg-deb, and the distribution's own checker).
PACKAGES+=(desktop-file-utils appstream dpkg-dev lintian)
# scripts/a11y_tree.sh: the window read over the accessibility bus (AT-SPI)
# as a screen reader does, on its own session bus.
PACKAGES+=(at-spi2-core dbus-daemon python3-pyatspi)
# The tests switch Qt's accessibility on, as Qt's own tests do, to see the
# events a screen reader would receive (Qt's private platform headers).
PACKAGES+=(qt6-base-private-dev)
# scripts/wayland_check.sh: the program as a native Wayland client under a
# headless compositor.
PACKAGES+=(weston qt6-wayland)

missing=()
for p in "${PACKAGES[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "ok installed"; then
        missing+=("$p")
    fi
done

if [ ${#missing[@]} -eq 0 ]; then
    exit 0
fi

echo "Installation des paquets manquants : ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then
    SUDO=()
else
    SUDO=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
"${SUDO[@]}" apt-get update -q
"${SUDO[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
