#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs what the arm64 leg needs on a Debian 12 amd64 machine: the cross compiler, qemu's user
# mode, Qt's host tools and the arm64 libraries through multiarch (arm64 is added as a foreign
# architecture when missing), and the X and Wayland tools the scenarios drive the program with.
# Does nothing when all are present.
#   scripts/arm64-deps.sh
set -euo pipefail
cd "$(dirname "$0")/.."

sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)
if ! dpkg --print-foreign-architectures | grep -qx arm64; then
    echo "Adding arm64 as a foreign architecture (dpkg --add-architecture arm64)"
    "${sudo[@]}" dpkg --add-architecture arm64
fi

packages=(
    # The build machine's side: the cross compiler, CMake, Qt's moc, uic and rcc, qemu, and
    # localedef for the tests' locales.
    crossbuild-essential-arm64 cmake qt6-base-dev-tools qemu-user locales
    # What the program and its tests link and load, for arm64. The xcb and offscreen platforms
    # are in qt6-qpa-plugins, the Wayland one in qt6-wayland.
    qt6-base-dev:arm64 libgl-dev:arm64 libjpeg-dev:arm64 libmpfr-dev:arm64 libgmp-dev:arm64
    libgtest-dev:arm64 qt6-qpa-plugins:arm64 qt6-wayland:arm64
    # halorin-derive: gzip input, and the command-line parser (headers only).
    zlib1g-dev:arm64 libcli11-dev
    # Architecture-independent, or run on the build machine: fonts, the session bus, the X and
    # Wayland servers and tools, and the validators of the installed files.
    fonts-liberation2 dbus-daemon dbus-session-bus-common xvfb openbox xdotool x11-utils x11-apps
    weston xwayland desktop-file-utils appstream
)
scripts/install-packages.sh "${packages[@]}"
