#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Drives the real calculator on an X server under a real window manager (Xvfb + openbox) with
# synthetic input, and watches its message boxes as X windows. The offscreen platform has no
# window manager and no focus hand-over between windows, so it cannot show that a field's
# recalculation runs once when the focus leaves it within the window, keeps running after a
# modal box has closed, and does not run when the user switches to another window.
#   exit_scenario.sh PATH/TO/Halorin
# Exits 0 on success, 1 on a failure, 77 when an X tool it needs is missing.
set -euo pipefail

program=${1:?usage: exit_scenario.sh PATH/TO/Halorin}
[ -x "$program" ] || { echo "FAIL: $program is not an executable" >&2; exit 1; }
for tool in Xvfb openbox xdotool xmessage xwd timeout; do
    command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done

box_name='^Informationen$'
main_name='^Halorin $'
info_name='^Halorin information$'
other_title='Halorin test: another window'
# Time given to a box that should not appear: the program answers an input in milliseconds.
settle=1
started=$SECONDS

# shellcheck source=scripts/lib/x-session.sh
source "$(dirname "$0")/../../scripts/lib/x-session.sh"
scenario_begin halorin-x11 100

step=setup
diagnose()
{
    echo "--- windows on $DISPLAY:" >&2
    local w
    for w in $(timeout 5 xdotool search --onlyvisible --name '.' 2>/dev/null); do
        echo "  $w '$(timeout 5 xdotool getwindowname "$w" 2>/dev/null)'" >&2
    done
    echo "--- active: '$(timeout 5 xdotool getactivewindow getwindowname 2>/dev/null)'" >&2
    show_logs xvfb openbox xmessage halorin
}
fail()
{
    echo "FAIL [$step]: $*" >&2
    [ -z "${DISPLAY:-}" ] || diagnose
    exit 1
}
pass() { echo "ok   [$step] $* ($((SECONDS - started)) s)"; }

# Every X client call is bounded: a lost window must end the test, never hang it.
x() { timeout 10 xdotool "$@"; }

visible_boxes() { timeout 5 xdotool search --onlyvisible --name "$box_name" 2>/dev/null || true; }
box_count() { visible_boxes | grep -c . || true; }
is_active() { [ "$(timeout 5 xdotool getactivewindow 2>/dev/null)" = "$1" ]; }
no_box() { [ "$(box_count)" -eq 0 ]; }

# Waits for the one box that the last input should have opened; prints its window id.
expect_box()
{
    local box
    box=$(find_window 10 "$box_name") \
        || fail "no Informationen box appeared"
    [ "$(grep -c . <<<"$box")" -eq 1 ] || fail "more than one Informationen box: $box"
    wait_until 10 is_active "$box" || fail "the Informationen box did not become the active window"
    echo "$box"
}

# Closes BOX with Enter (its default button), then checks that the calculator is active again
# and that no second box follows: the recalculation ran once.
close_box()
{
    local box=$1
    x key Return
    wait_until 10 no_box || fail "Enter did not close the Informationen box"
    wait_until 10 is_active "$main" || fail "the calculator window is not active after the box closed"
    sleep "$settle"
    no_box || fail "a second Informationen box followed: the recalculation ran more than once"
}

# What the box shows: its size and its pixels, enough to tell two messages apart. Taken once two
# captures agree, so that a box still being painted is not mistaken for another message.
box_face()
{
    local face previous=
    for _ in {1..50}; do
        face=$({ x getwindowgeometry "$1" | tail -n 1; xwd -silent -id "$1" | md5sum; } 2>/dev/null)
        [ "$face" != "$previous" ] || break
        previous=$face
        sleep 0.2
    done
    echo "$face"
}

# The calculator's form has a fixed geometry: the "Information" button is at 3,287, 212x25.
button_x=109 button_y=299 button_top=287 button_height=25

# A checksum of the window rows that hold the button, which show whether it is drawn down.
button_rows()
{
    local shot=$work/main.xwd
    xwd -silent -id "$main" >"$shot" || return 1
    # The XWD header is big-endian; the pixels follow it and the colour map.
    be32() { od -An -tu1 -j"$1" -N4 "$shot" | awk '{ print (($1 * 256 + $2) * 256 + $3) * 256 + $4 }'; }
    local header bytes_per_line colours
    header=$(be32 0) bytes_per_line=$(be32 48) colours=$(be32 76)
    dd if="$shot" iflag=skip_bytes,count_bytes status=none \
        skip=$((header + colours * 12 + button_top * bytes_per_line)) \
        count=$((button_height * bytes_per_line)) | md5sum
}

# Replaces the focused field's text with TEXT.
type_into_field() { x key End shift+Home && x type "$1"; }

# ---- X server, window manager, windows ----

# Nothing of the caller's desktop may leak in: no session bus (the accessibility bridge would
# talk to it), no user configuration of openbox, a private runtime directory.
x_session_start "$work" 1024x768 || fail "no X session"

# The other application comes first, so that the calculator opens as the active window.
xmessage -title "$other_title" -geometry +0+0 'another application' >"$work/xmessage.log" 2>&1 &
pids+=($!)
other=$(find_window 10 "^$other_title\$") \
    || fail "the other window did not appear"
other=${other%%$'\n'*}

QT_QPA_PLATFORM=xcb "$program" </dev/null >"$work/halorin.log" 2>&1 &
halorin=$!
pids+=("$halorin")
# The information window comes first and holds the calculator back until it is closed; closed
# here the way of its title bar's close button, through the window manager (openbox: Alt+F4).
info=$(find_window 20 "$info_name") \
    || fail "the information window did not appear at start"
info=${info%%$'\n'*}
wait_until 10 is_active "$info" || fail "the information window did not become active"
x key alt+F4
no_info() { ! timeout 5 xdotool search --onlyvisible --name "$info_name" >/dev/null 2>&1; }
wait_until 10 no_info || fail "the information window did not close"
main=$(find_window 20 "$main_name") \
    || fail "the calculator window did not appear"
[ "$(grep -c . <<<"$main")" -eq 1 ] || fail "more than one calculator window: $main"
wait_until 10 is_active "$main" || fail "the calculator window did not become active"
kill -0 "$halorin" 2>/dev/null || fail "Halorin exited"
no_box || fail "a box is open at start"
pass "Halorin on $DISPLAY under openbox"

# ---- 1. Leaving a field by Tab runs its recalculation once ----

step=1
# The salinity field has the focus at start.
type_into_field 0
x key Tab
box=$(expect_box)
salinity_face=$(box_face "$box")
close_box "$box"
pass "salinity 0 + Tab: one box, closed with Enter"

# ---- 2. After the box, the focus is in the field moved to, and leaving it still recalculates ----

step=2
type_into_field 0
x key Tab
box=$(expect_box)
[ "$(box_face "$box")" != "$salinity_face" ] \
    || fail "the second box repeats the salinity message: the focus did not go on to the pressure field"
close_box "$box"
pass "pressure 0 + Tab after the first box: its own box"

# ---- 3. Switching to another window and back does not recalculate ----

step=3
# Back from the temperature field (40, in range) to the pressure field, which Tab selects whole.
x key shift+Tab
sleep "$settle"
no_box || fail "leaving the temperature field with 40 opened a box"
type_into_field 0
x windowactivate --sync "$other" || fail "could not activate the other window"
wait_until 10 is_active "$other" || fail "the other window did not become active"
sleep "$settle"
no_box || fail "switching to another window with pressure 0 opened a box"
x windowactivate --sync "$main" || fail "could not activate the calculator again"
wait_until 10 is_active "$main" || fail "the calculator did not become active again"
sleep "$settle"
no_box || fail "switching back to the calculator with pressure 0 opened a box"
# The field still holds the 0 and the focus: leaving it now recalculates.
x key Tab
box=$(expect_box)
close_box "$box"
pass "switching away and back with pressure 0: no box; Tab afterwards: one box"

# ---- 4. A click on the button leaves the field once; the button comes up again ----

step=4
# The pointer rests on the button from here on, so that it is drawn hovered in every capture.
x mousemove --window "$main" "$button_x" "$button_y" || fail "could not move the pointer"
# From the temperature field on to the conductivity field, all in range, then to the button.
x key Tab Tab Tab
sleep "$settle"
no_box || fail "Tab through the fields with values in range opened a box"
x key Tab
sleep "$settle"
button_up=$(button_rows) || fail "could not capture the calculator window"
x key shift+Tab
type_into_field 0
# A person's click: the press leaves the field and opens the box, the release comes while the
# box is open and never reaches the button.
x mousedown 1
box=$(expect_box)
x mouseup 1
close_box "$box"
no_info || fail "the click went on to open the information window after the box"
[ "$(button_rows)" = "$button_up" ] || fail "the Information button is drawn down after the box closed"
# The click gave the button the focus; Tab goes round to the salinity field.
x key Tab
sleep "$settle"
no_box || fail "Tab from the button opened a box"
type_into_field 0
x key Tab
box=$(expect_box)
[ "$(box_face "$box")" = "$salinity_face" ] \
    || fail "the box after Tab from the button is not the salinity message"
close_box "$box"
pass "click on Information with conductivity 0: one box, button up; Tab on: the salinity box"

# ---- 5. Without a box in between, the same click reaches the button ----

step=5
# The focus is in the pressure field (0.01, in range); the pointer still rests on the button.
x click 1
info=$(find_window 10 "$info_name") \
    || fail "a click on Information with values in range did not open the information window"
info=${info%%$'\n'*}
no_box || fail "a click on Information with values in range opened a box"
wait_until 10 is_active "$info" || fail "the information window did not become active"
x key alt+F4
wait_until 10 no_info || fail "the information window did not close"
wait_until 10 is_active "$main" || fail "the calculator window is not active after the information window"
pass "click on Information with values in range: the information window, no box"

kill -0 "$halorin" 2>/dev/null || fail "Halorin exited"
step="done"
pass "all steps"
