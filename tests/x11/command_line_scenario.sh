#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The program reads no command line, Qt's own options included: started with -platform offscreen,
# -reverse, -style and -stylesheet it opens on the X server exactly as it does without them. Its
# windows are captured after a plain start and compared with those after a start with the
# options: another style or a red style sheet would change the information window, a
# right-to-left layout (-reverse) the calculator's captions and texts. Then the information
# window is minimised through the window manager and must come back, since nothing else of the
# program is on screen to go on with.
#   command_line_scenario.sh PATH/TO/Halorin
# Exits 0 on success, 1 on a failure, 77 when an X tool it needs is missing.
set -euo pipefail

program=${1:?usage: command_line_scenario.sh PATH/TO/Halorin}
[ -x "$program" ] || { echo "FAIL: $program is not an executable" >&2; exit 1; }
for tool in Xvfb openbox xdotool xwd xwininfo timeout; do
    command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done

main_name='^Halorin $'
info_name='^Halorin information$'
started=$SECONDS

# shellcheck source=scripts/lib/x-session.sh
source "$(dirname "$0")/../../scripts/lib/x-session.sh"
scenario_begin halorin-x11 100

step=setup
fail()
{
    echo "FAIL [$step]: $*" >&2
    show_logs xvfb openbox halorin
    exit 1
}
pass() { echo "ok   [$step] $* ($((SECONDS - started)) s)"; }

x() { timeout 10 xdotool "$@"; }
is_active() { [ "$(timeout 5 xdotool getactivewindow 2>/dev/null)" = "$1" ]; }
is_viewable() { timeout 5 xwininfo -id "$1" 2>/dev/null | grep -q 'Map State: IsViewable'; }

# Position, size and pixels of a window, taken once two captures agree, so that a window still
# being painted is not taken for a different one.
face()
{
    local shot previous=
    for _ in {1..50}; do
        shot=$({ x getwindowgeometry "$1" | tail -n +2; xwd -silent -id "$1" | md5sum; } 2>/dev/null)
        [ "$shot" != "$previous" ] || break
        previous=$shot
        sleep 0.2
    done
    echo "$shot"
}

# A checksum of the calculator's rows above the salinity field, which has the focus and a
# blinking caret: the group box's caption and the first fields' texts, which a right-to-left
# layout would move to the right.
top_rows()
{
    local shot=$work/main.xwd rows=130
    xwd -silent -id "$1" >"$shot" || return 1
    # The XWD header is big-endian; the pixels follow it and the colour map.
    be32() { od -An -tu1 -j"$1" -N4 "$shot" | awk '{ print (($1 * 256 + $2) * 256 + $3) * 256 + $4 }'; }
    local header bytes_per_line colours
    header=$(be32 0) bytes_per_line=$(be32 48) colours=$(be32 76)
    dd if="$shot" iflag=skip_bytes,count_bytes status=none skip=$((header + colours * 12)) \
        count=$((rows * bytes_per_line)) | md5sum
}

# The top rows once the window has finished drawing: two captures a quarter second apart alike.
# Under qemu a window can turn active before its first paint is on the screen.
settled_rows()
{
    local previous="" current
    for _ in $(seq 20); do
        current=$(top_rows "$1") || return 1
        [ "$current" = "$previous" ] && { echo "$current"; return 0; }
        previous=$current
        sleep 0.25
    done
    return 1
}

# Starts Halorin with ARGS; sets halorin and info, the process and its information window.
start()
{
    QT_QPA_PLATFORM=xcb "$program" "$@" </dev/null >>"$work/halorin.log" 2>&1 &
    halorin=$!
    pids+=("$halorin")
    { info=$(find_window 20 "$info_name") && [ -n "$info" ]; } \
        || fail "the information window did not appear at start"
    wait_until 10 is_active "$info" || fail "the information window did not become active"
}

# Closes the information window with Enter; the calculator must follow. Prints its window id.
enter_to_calculator()
{
    x key Return
    local main
    { main=$(find_window 20 "$main_name") && [ -n "$main" ]; } \
        || fail "Enter on the information window did not bring the calculator"
    echo "$main"
}

# Closes the calculator through the window manager (openbox: Alt+F4); the program must end.
quit()
{
    wait_until 10 is_active "$1" || fail "the calculator did not become active"
    x key alt+F4
    timeout 10 tail --pid="$halorin" -f /dev/null || fail "Halorin did not end with its window"
}

x_session_start "$work" 1024x768 || fail "no X session"

# ---- A plain start, for comparison ----

step=plain
# The pointer out of the way, so that no control is drawn hovered.
x mousemove 1020 760
start
plain_info=$(face "$info")
main=$(enter_to_calculator)
wait_until 10 is_active "$main" || fail "the calculator did not become active"
plain_main=$(x getwindowgeometry "$main" | tail -n +2)
plain_rows=$(settled_rows "$main") || fail "the calculator's drawing did not settle"
quit "$main"
pass "plain start: information window, Enter, calculator"

# ---- Qt's options on the command line change nothing ----

step=options
printf 'QWidget { background: red; color: red; }\n' >"$work/red.qss"
start -platform offscreen -reverse -style windows -stylesheet "$work/red.qss"
[ "$(face "$info")" = "$plain_info" ] \
    || fail "the information window differs from a plain start: an option was taken"
pass "with -platform offscreen -reverse -style -stylesheet: the same information window"

# ---- Minimised, the information window comes back ----

step=minimise
x windowminimize "$info" || fail "could not ask for the information window to be minimised"
wait_until 10 is_viewable "$info" || fail "the minimised information window did not come back"
wait_until 10 is_active "$info" || fail "the information window did not become active again"
[ "$(face "$info")" = "$plain_info" ] || fail "the information window came back changed"
pass "minimised through the window manager: back, active, unchanged"

step=calculator
main=$(enter_to_calculator)
wait_until 10 is_active "$main" || fail "the calculator did not become active"
[ "$(x getwindowgeometry "$main" | tail -n +2)" = "$plain_main" ] \
    || fail "the calculator is not where and as large as after a plain start"
[ "$(settled_rows "$main")" = "$plain_rows" ] \
    || fail "the calculator is drawn otherwise than after a plain start: an option was taken"
pass "Enter: the calculator, where and as after a plain start"
quit "$main"
step="done"
pass "all steps"
