#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs the real program in a Wayland session: a headless weston with XWayland, the program
# started with WAYLAND_DISPLAY and DISPLAY set and no Qt platform chosen. It must come up as an
# X client of XWayland, with its information window at the top-left corner of the compositor's
# output; the X11 scenario's steps then run against XWayland under the compositor's own window
# management. With WAYLAND_DISPLAY alone it must come up as a native Wayland client.
#   wayland_scenario.sh PATH/TO/Halorin PATH/TO/exit_scenario.sh
# Exits 0 on success, 1 on a failure, 77 when a tool it needs is missing.
set -euo pipefail

program=${1:?usage: wayland_scenario.sh PATH/TO/Halorin PATH/TO/exit_scenario.sh}
exit_scenario=${2:?usage: wayland_scenario.sh PATH/TO/Halorin PATH/TO/exit_scenario.sh}
[ -x "$program" ] || { echo "FAIL: $program is not an executable" >&2; exit 1; }
for tool in weston weston-debug Xwayland xdotool xdpyinfo timeout; do
    command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done
for plugin in /usr/lib/*/qt6/plugins/platforms/libqwayland-generic.so; do
    [ -e "$plugin" ] || { echo "SKIP: Qt's wayland platform (qt6-wayland) is not installed"; exit 77; }
done

info_name='Halorin information'
started=$SECONDS

# shellcheck source=scripts/lib/x-session.sh
source "$(dirname "$0")/../../scripts/lib/x-session.sh"
scenario_begin halorin-wayland 170

step=setup
fail()
{
    echo "FAIL [$step]: $*" >&2
    show_logs weston weston-output halorin
    exit 1
}
pass() { echo "ok   [$step] $* ($((SECONDS - started)) s)"; }

# The views the compositor draws, one a line: "X Y X2 Y2 <its role and description>", without
# the shell's panel and background and without views not drawn yet.
views()
{
    timeout 5 weston-debug scene-graph 2>/dev/null \
        | sed -n -e '/^\tView /h' -e 's/^\t\tposition: (\(-\?[0-9]*\), \(-\?[0-9]*\)) -> (\(-\?[0-9]*\), \(-\?[0-9]*\)).*/\1 \2 \3 \4/' \
            -e T -e G -e 's/\n\t*/ /p' \
        | grep -v -e 'panel for output' -e 'background for output' | awk '$3 > $1' || true
}

# ---- The compositor ----

# Nothing of the caller's desktop comes in: a fresh home, configuration and runtime directory.
unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM DBUS_SESSION_BUS_ADDRESS SESSION_MANAGER XAUTHORITY
export HOME=$work/home XDG_CONFIG_HOME=$work/home/.config XDG_RUNTIME_DIR=$work/runtime
mkdir -p "$XDG_CONFIG_HOME"
mkdir -m 700 "$XDG_RUNTIME_DIR"
socket='halorin-wayland'
# --debug opens the scene graph to weston-debug; XWayland starts with the first X client.
weston --backend=headless-backend.so --no-config --xwayland --debug --socket="$socket" \
    --width=1024 --height=768 --log="$work/weston.log" >"$work/weston-output.log" 2>&1 &
server_pids+=($!)
x_display() { sed -n 's/.*xserver listening on display \(:[0-9]*\).*/\1/p' "$work/weston.log"; }
wait_until 15 test -S "$XDG_RUNTIME_DIR/$socket" || fail "weston did not start"
known() { [ -n "$("$@")" ]; }
wait_until 15 known x_display || fail "weston did not open an X display for XWayland"
xwayland_display=$(x_display)
export WAYLAND_DISPLAY=$socket
# XWayland is weston's child; should weston die first, it must not outlive the test.
xwayland_pid() { sed -n 's/.*Spawned Xwayland server, pid \([0-9]*\).*/\1/p' "$work/weston.log"; }
DISPLAY=$xwayland_display timeout 20 xdpyinfo >/dev/null 2>&1 \
    || fail "XWayland on $xwayland_display did not answer"
wait_until 5 known xwayland_pid || fail "weston did not say which XWayland it started"
server_pids=("$(xwayland_pid)" "${server_pids[@]}")
pass "weston on $WAYLAND_DISPLAY, XWayland on $xwayland_display"

# ---- 1. XWayland beside the compositor: an X client, the information window top left ----

step=xwayland
DISPLAY=$xwayland_display "$program" </dev/null >"$work/halorin.log" 2>&1 &
halorin=$!
pids+=("$halorin")
DISPLAY=$xwayland_display timeout 20 xdotool search --sync --onlyvisible --name "^$info_name\$" \
    >/dev/null 2>&1 || fail "the information window did not appear on XWayland"
# Placement shows only in the compositor: XWayland's coordinates are what its window manager
# wrote. weston's frame has 32 px of shadow around the decorated window, and a window that weston
# places itself lands anywhere on the output.
# The window is first shown where XWayland mapped it, then moved to its place: taken once two
# looks a second apart agree.
view='' previous=''
for _ in {1..30}; do
    view=$(views | head -n 1)
    [ -z "$view" ] || [ "$view" != "$previous" ] || break
    previous=$view
    sleep 1
done
if [ -z "$view" ] || [ "$view" != "$previous" ]; then
    fail "the compositor does not settle the information window:
$(views)"
fi
read -r x y _ <<<"$view"
((x <= 64 && y <= 64)) || fail "the information window is not at the output's top-left corner: $view"
pass "an X client of XWayland; the compositor draws its information window at $x,$y"
end_processes "$halorin"

# ---- 2. The X11 scenario's steps, on XWayland under the compositor's window management ----

step=exit-steps
# The scenario starts the program with the X platform forced; the session's own choice is what
# is under test here, so a wrapper drops it and joins the compositor.
cat >"$work/halorin-in-session" <<EOF
#!/bin/sh
unset QT_QPA_PLATFORM
WAYLAND_DISPLAY='$XDG_RUNTIME_DIR/$socket' exec '$program' "\$@"
EOF
chmod +x "$work/halorin-in-session"
# In the background, so that a stop of this script is handled at once and ends it too.
HALORIN_X_DISPLAY=$xwayland_display bash "$exit_scenario" "$work/halorin-in-session" \
    >"$work/exit-steps.log" 2>&1 &
pids+=($!)
status=0
wait "$!" || status=$?
sed 's/^/    /' "$work/exit-steps.log"
# Headless weston has no seat, so no window ever holds the keyboard, and it never activates a
# tool (utility) window at all: the steps stop where the information window should become active
# (docs/testing.md, "Where a test cannot hold"). Any other stop is a failure.
if ((status == 0)); then
    pass "all X11 scenario steps passed on XWayland"
elif grep -qx 'FAIL \[setup\]: the information window did not become active' "$work/exit-steps.log" \
    && grep -q "'$info_name'" "$work/exit-steps.log"; then
    echo "not held [$step]: the information window came up on XWayland but weston activates no window; the remaining steps need a window manager that does"
else
    fail "the X11 scenario's steps failed on XWayland (status $status)"
fi

# ---- 3. Wayland alone: a native client that stays up until it is closed ----

step=native
WAYLAND_DEBUG=client "$program" </dev/null >"$work/halorin.log" 2>&1 &
halorin=$!
pids+=("$halorin")
native_view() { views | grep "role xdg_toplevel.*top-level window '$info_name'"; }
wait_until 20 native_view >/dev/null || fail "the compositor shows no native window '$info_name'"
grep -q "xdg_toplevel@[0-9]*\.set_title(\"$info_name\")" "$work/halorin.log" \
    || fail "the program's Wayland protocol log does not title its window"
! grep -q 'qt.qpa.xcb' "$work/halorin.log" || fail "the program tried the X platform"
sleep 2
kill -0 "$halorin" 2>/dev/null || fail "Halorin exited"
pass "a native Wayland client; the shell placed its window at $(native_view | awk '{ print $1 "," $2 }')"
# Nothing can press a close button on a headless compositor; a session ends its programs so.
kill -TERM "$halorin"
gone() { ! kill -0 "$halorin" 2>/dev/null; }
wait_until 10 gone || fail "Halorin did not end on SIGTERM"
wait "$halorin" 2>/dev/null || true

step='done'
pass "all steps"
