#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs the Debian 12 packages that building, running and testing Halorin need; does nothing
# when they are all present, so it is safe to run any number of times.
#   scripts/install-deps.sh                for the machine itself
#   scripts/install-deps.sh --arch arm64   for the arm64 leg on an amd64 machine: the cross
#                                          compiler, qemu's user mode, Qt's host tools and the
#                                          arm64 libraries through multiarch (arm64 is added as
#                                          a foreign architecture when missing)
set -euo pipefail
cd "$(dirname "$0")/.."
# shellcheck source=scripts/lib/common.sh
. scripts/lib/common.sh

case ${1:-}/${2:-} in
    /) arch= ;;
    --arch/arm64) arch=arm64 ;;
    *) echo "usage: scripts/install-deps.sh [--arch arm64]" >&2; exit 2 ;;
esac

# Either way, architecture-independent or run on the build machine.
packages=(
    cmake fonts-liberation2
    # halorin-derive's command line (header-only).
    libcli11-dev
    # The sources the tests compile their own locales from (localedef).
    locales
    # The GUI tests: a private session bus, and a real X server with a window manager.
    dbus-daemon dbus-session-bus-common xvfb openbox xdotool x11-utils x11-apps
    # The Wayland scenario: a headless compositor with XWayland.
    weston xwayland
    # The installed desktop entry and AppStream metadata are checked by their validators.
    desktop-file-utils appstream
)
if [ -z "$arch" ]; then
    packages+=(
        build-essential
        qt6-base-dev qt6-base-dev-tools qt6-qpa-plugins qt6-wayland libgl-dev
        libjpeg-dev
        # halorin-derive's gzip input.
        zlib1g-dev
        # The software extended format of the equations (and its differential test on x86).
        libmpfr-dev
        libgtest-dev libbenchmark-dev
        # The leak check of a start-recalculate-close cycle.
        valgrind
        # docs/accuracy.md: TEOS-10's reference library and the plots, for /usr/bin/python3.
        python3-gsw python3-matplotlib python3-numpy
    )
else
    add_architecture "$arch"
    packages+=(
        # The build machine's side: the cross compiler, Qt's moc, uic and rcc, and qemu.
        "crossbuild-essential-$arch" qt6-base-dev-tools qemu-user
        # What the program and its tests link and load, for the target. The xcb and offscreen
        # platforms are in qt6-qpa-plugins, the Wayland one in qt6-wayland.
        "qt6-base-dev:$arch" "libgl-dev:$arch" "libjpeg-dev:$arch" "libmpfr-dev:$arch"
        "libgmp-dev:$arch" "libgtest-dev:$arch" "qt6-qpa-plugins:$arch" "qt6-wayland:$arch"
        "zlib1g-dev:$arch"
    )
fi
install_packages "${packages[@]}"
