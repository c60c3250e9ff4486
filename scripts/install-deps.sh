#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs the Debian 12 packages that building, running and testing Halorin need.
# Does nothing when they are all present, so it is safe to run any number of times.
set -euo pipefail

packages=(
    build-essential cmake
    qt6-base-dev qt6-base-dev-tools qt6-qpa-plugins libgl-dev
    libjpeg-dev
    # halorin-derive: its command line (header-only) and gzip input.
    libcli11-dev zlib1g-dev
    # The portable extended format of the equations (and its differential test on x86).
    libmpfr-dev
    fonts-liberation2
    libgtest-dev libbenchmark-dev
    # The sources the tests compile their own locales from (localedef).
    locales
    # The GUI tests: a private session bus, and a real X server with a window manager.
    dbus-daemon dbus-session-bus-common xvfb openbox xdotool x11-utils x11-apps
    # The Wayland scenario: a headless compositor with XWayland, and Qt's Wayland platform.
    weston xwayland qt6-wayland
    # The installed desktop entry and AppStream metadata are checked by their validators.
    desktop-file-utils appstream
    # The leak check of a start-recalculate-close cycle.
    valgrind
    # docs/accuracy.md: TEOS-10's reference library and the plots, for Debian's /usr/bin/python3.
    python3-gsw python3-matplotlib python3-numpy
)

"$(dirname "$0")/install-packages.sh" "${packages[@]}"
