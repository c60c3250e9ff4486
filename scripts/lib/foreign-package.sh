# SPDX-License-Identifier: MIT
# shellcheck shell=bash
# Sourced by scripts/test-package.sh for a package of another architecture than the machine's
# (arm64 on amd64), after its two builds: uses that script's $work, $arch, pids, fail and step,
# scripts/lib/common.sh and scripts/lib/x-session.sh.
# shellcheck disable=SC2154 # work and arch are the sourcing script's
#   foreign_package_scenario DEB
#       Installs the package's dependencies for $arch where missing (multiarch), unpacks the
#       package, and runs its program under qemu's user mode on a private X server under openbox,
#       then the machine's own build of the same tree (build/app/Halorin) the same way: the
#       information window, Enter, the calculator, the six input fields read in tab order, a
#       salinity typed and left with Tab, the fields read again, Alt+F4 and exit status 0. The
#       conductivity and its ratio, recalculated from the salinity, must have changed, and both
#       programs must show the same texts. (The results, depth, freezing point and sound speed,
#       are disabled fields: no focus, nothing to copy.) Then the package's halorin-derive under
#       qemu and the machine's own build derive one generated cast with every digit: the same
#       bytes.

foreign_typed_salinity=34.5678

# The package's Depends, checked as dpkg checks a cross build's dependencies: a library the
# program needs must be installed for $arch, or the loader would take what it finds.
foreign_package_dependencies()
{
    local depends=$1 unmet name packages=()
    unmet=$(dpkg-checkbuilddeps -I -a "$arch" -d "$depends" debian/control 2>&1 \
        | sed -n 's/.*Unmet build dependencies: //p' | sed -E 's/ *\([^)]*\)//g; s/ *\| *[^ ]+//g')
    for name in $unmet; do
        # A library is installed beside the machine's own (Multi-Arch: same); fonts and the
        # like serve every architecture.
        if apt-cache show "$name:$arch" 2>/dev/null | grep -qx 'Multi-Arch: same'; then
            packages+=("$name:$arch")
        else
            packages+=("$name")
        fi
    done
    [ ${#packages[@]} -eq 0 ] || install_packages "${packages[@]}"
    dpkg-checkbuilddeps -I -a "$arch" -d "$depends" debian/control \
        || fail "the package's dependencies are not met for $arch"
}

foreign_gone() { ! kill -0 "$1" 2>/dev/null; }
foreign_is_active() { [ "$(timeout 5 xdotool getactivewindow 2>/dev/null)" = "$1" ]; }

foreign_clipboard() { timeout 10 xclip -o -selection clipboard 2>/dev/null; }

# The focused field's text, copied with Ctrl+Insert (which the fields' key filters let through)
# and read from the clipboard. A marker is put there first, so that a copy that did not happen
# is never read as the field's text; the marker's owner ends when the program takes over.
foreign_marker="halorin test: nothing copied"
foreign_marked() { [ "$(foreign_clipboard)" = "$foreign_marker" ]; }
foreign_field_text()
{
    printf '%s' "$foreign_marker" | xclip -quiet -selection clipboard -i >/dev/null 2>&1 &
    pids+=($!)
    wait_until 10 foreign_marked || fail "could not put a marker on the clipboard"
    timeout 10 xdotool key End shift+Home ctrl+Insert
    wait_until 20 eval '! foreign_marked' || fail "the field's text did not reach the clipboard"
    foreign_text=$(foreign_clipboard) || fail "could not read the clipboard"
}

# The named input fields in tab order from the focused one, one "LABEL NAME=TEXT" line each; the
# Information button, after the conductivity field, is passed over. Each Tab leaves a field,
# which runs its recalculation with the values it holds.
foreign_read_fields()
{
    local label=$1 names name
    shift
    names=("$@")
    for name in "${names[@]}"; do
        foreign_field_text
        echo "$label $name=$foreign_text"
        timeout 10 xdotool key Tab
        [ "$name" != edConductivity ] || timeout 10 xdotool key Tab
    done
}

# Runs one program (a command line) through the scenario; its fields go to OUT.
foreign_calculator_run()
{
    local out=$1 log=$2 halorin info main status
    shift 2
    LC_ALL=C QT_QPA_PLATFORM=xcb "$@" </dev/null >"$log" 2>&1 &
    halorin=$!
    pids+=("$halorin")
    info=$(find_window 60 '^Halorin information$') \
        || { cat "$log" >&2; fail "$*: no information window"; }
    timeout 10 xdotool windowactivate --sync "$info" key Return
    main=$(find_window 60 '^Halorin $') || { cat "$log" >&2; fail "$*: no calculator after Enter"; }
    wait_until 20 foreign_is_active "$main" || fail "$*: the calculator did not become active"

    # The salinity field has the focus at start.
    foreign_read_fields before edSalinity edPressure edTemp edConductivityRatio edLatitude \
        edConductivity >"$out"
    timeout 10 xdotool key End shift+Home
    timeout 10 xdotool type "$foreign_typed_salinity"
    timeout 10 xdotool key Tab
    foreign_read_fields after edPressure edTemp edConductivityRatio edLatitude edConductivity \
        edSalinity >>"$out"

    timeout 10 xdotool windowactivate --sync "$main" key alt+F4
    wait_until 30 foreign_gone "$halorin" || fail "$*: did not exit when its window closed"
    status=0
    wait "$halorin" || status=$?
    [ "$status" = 0 ] || { cat "$log" >&2; fail "$*: exited with $status"; }
}

foreign_package_scenario()
{
    local deb=$1 root=$work/root emulator entry exec_line name before after
    foreign_package_dependencies "$(dpkg-deb -f "$deb" Depends)"
    dpkg-deb -x "$deb" "$root"
    entry=$(find "$root/usr/share/applications" -name '*.desktop') || true
    [ -n "$entry" ] || fail "the package has no desktop entry"
    exec_line=$(sed -n 's/^Exec=//p' "$entry")
    [ "$exec_line" = Halorin ] || fail "Exec=$exec_line does not name Halorin"
    [ -x "$root/usr/bin/Halorin" ] || fail "the package has no /usr/bin/Halorin"
    emulator=qemu-$(dpkg-architecture -a "$arch" -q DEB_HOST_GNU_CPU 2>/dev/null)
    command -v "$emulator" >/dev/null || fail "no $emulator (qemu-user)"
    step "unpacked; its dependencies are installed for $arch"

    # The machine's own build of the same tree, as scripts/run.sh makes it.
    scripts/install-deps.sh
    if ! { cmake --preset native \
        && cmake --build --preset native -j "$(nproc)" --target Halorin halorin-derive; } \
        >"$work/build.log" 2>&1; then
        cat "$work/build.log" >&2
        fail "could not build build/app/Halorin"
    fi
    step "build/app/Halorin built"

    # halorin-derive on a generated cast, every digit written: the same bytes as the machine's
    # own build, the x87 unit's against the software format's through the whole program.
    /usr/bin/python3 bench/derive/make_cast.py 5000 >"$work/cast.csv"
    local derive_options=(--quiet --digits full --latitude 45 "$work/cast.csv")
    "$emulator" "$root/usr/bin/halorin-derive" "${derive_options[@]}" >"$work/derived-$arch.csv" \
        || fail "halorin-derive under $emulator exited with $?"
    build/derive/halorin-derive "${derive_options[@]}" >"$work/derived-native.csv" \
        || fail "build/derive/halorin-derive exited with $?"
    cmp "$work/derived-native.csv" "$work/derived-$arch.csv" \
        || fail "halorin-derive for $arch writes other digits than build/derive/halorin-derive"
    step "halorin-derive: 5000 scans, every property to the last digit, as build/derive/halorin-derive"

    x_session_start "$work" 1024x768 || fail "no X session"
    foreign_calculator_run "$work/fields-$arch" "$work/halorin-$arch.log" \
        "$emulator" "$root/usr/bin/Halorin"
    step "$arch under $emulator: the information window, Enter, the calculator, closed, exit status 0"
    foreign_calculator_run "$work/fields-native" "$work/halorin-native.log" build/app/Halorin
    step "build/app/Halorin the same way"

    sed 's/^/  /' "$work/fields-$arch"
    for name in edConductivityRatio edConductivity; do
        before=$(sed -n "s/^before $name=//p" "$work/fields-$arch")
        after=$(sed -n "s/^after $name=//p" "$work/fields-$arch")
        if [ -z "$after" ] || [ "$before" = "$after" ]; then
            fail "$name was not recalculated after the salinity: '$before', then '$after'"
        fi
    done
    diff -u "$work/fields-native" "$work/fields-$arch" >&2 \
        || fail "the $arch program shows other values than build/app/Halorin"
    step "salinity $foreign_typed_salinity + Tab: the recalculated fields as build/app/Halorin shows them"
}
