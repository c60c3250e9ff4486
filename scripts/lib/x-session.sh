# SPDX-License-Identifier: MIT
# shellcheck shell=bash
# Sourced by the scripts that run a program on a real X server: the screenshots, the start-up
# benchmark, the X11 and Wayland scenarios, the installed package's start (amd64, and arm64 under
# qemu) and the Windows installer under Wine. A private X server with a window manager, and a
# session bus when asked, each ready before the call returns.
#   x_session_start DIR WIDTHxHEIGHT [bus]
#       Xvfb on a display it picks itself, openbox, and with "bus" a private session bus. Nothing
#       of the caller's desktop comes in: a fresh home and runtime directory under DIR, no session
#       manager, Wayland display, X authority, Qt platform or other bus. Exports DISPLAY (and
#       DBUS_SESSION_BUS_ADDRESS); logs in DIR/xvfb.log, openbox.log, dbus.log. Returns 1, with
#       the reason on stderr, when a part did not start.
#       With HALORIN_X_DISPLAY set, the X server on that display is used as it is, with the window
#       management it has (XWayland under a compositor): no Xvfb, no openbox, SIZE unused.
#   x_session_stop
#       Ends what x_session_start started.
#   scenario_begin NAME [SECONDS]
#       A run's scaffold: a fresh folder $work (named after NAME), the arrays pids (ended first,
#       the last first) and server_pids (what those run on, ended after them), all ended, the X
#       session stopped and the folder removed on any exit. With SECONDS, a watchdog stops the
#       run then, before CTest's own timeout would kill it without the clean-up; a stop prints
#       "FAIL [$step]".
#   show_logs NAME...
#       Prints $work/NAME.log of each, under a heading, on stderr.
#   end_processes PID...
#       Ends the processes, the last first; one that ignores SIGTERM is killed after 5 s.
#   wait_until SECONDS COMMAND...
#       Polls COMMAND until it succeeds, for at most SECONDS.
#   find_window SECONDS REGEX
#       Prints the ids of the viewable windows whose names match REGEX, one a line, once there is
#       one, polling for at most SECONDS; fails when none shows.

x_session_pids=()

wait_until()
{
    local deadline=$((SECONDS + $1))
    shift
    until "$@"; do
        ((SECONDS < deadline)) || return 1
        sleep 0.05
    done
}

# xdotool's own --sync gives up at once when a window it looks at is destroyed meanwhile (the
# information window closing as the calculator maps), so each try is a search of its own.
find_window()
{
    local deadline=$((SECONDS + $1)) found
    while :; do
        found=$(timeout 5 xdotool search --onlyvisible --name "$2" 2>/dev/null)
        [ -n "$found" ] && { echo "$found"; return 0; }
        ((SECONDS < deadline)) || return 1
        sleep 0.05
    done
}

x_session_start()
{
    local dir=$1 size=$2 bus=${3:-}
    unset DBUS_SESSION_BUS_ADDRESS SESSION_MANAGER XAUTHORITY WAYLAND_DISPLAY QT_QPA_PLATFORM
    export HOME=$dir/home XDG_CONFIG_HOME=$dir/home/.config XDG_DATA_HOME=$dir/home/.local/share \
        XDG_CACHE_HOME=$dir/home/.cache XDG_RUNTIME_DIR=$dir/runtime
    mkdir -p "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_CACHE_HOME"
    mkdir -m 700 "$XDG_RUNTIME_DIR"

    if [ -n "${HALORIN_X_DISPLAY:-}" ]; then
        export DISPLAY=$HALORIN_X_DISPLAY
        timeout 10 xdpyinfo >/dev/null 2>&1 || { echo "no X server on $DISPLAY" >&2; return 1; }
    else
        x_session_start_xvfb "$dir" "$size" || return 1
    fi

    [ "$bus" = bus ] || return 0
    # The address is written once the bus listens.
    dbus-daemon --session --nofork --nopidfile --address="unix:path=$XDG_RUNTIME_DIR/bus" \
        --print-address=3 3>"$dir/bus-address" >"$dir/dbus.log" 2>&1 &
    x_session_pids+=($!)
    wait_until 15 test -s "$dir/bus-address" \
        || { echo "the session bus did not start" >&2; return 1; }
    DBUS_SESSION_BUS_ADDRESS=$(head -n 1 "$dir/bus-address")
    export DBUS_SESSION_BUS_ADDRESS
}

x_session_start_xvfb()
{
    local dir=$1 size=$2
    # The server picks a free display and writes its number once it accepts clients: other
    # servers may run beside this one.
    Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp 3>"$dir/display" >"$dir/xvfb.log" 2>&1 &
    x_session_pids+=($!)
    wait_until 15 test -s "$dir/display" \
        || { cat "$dir/xvfb.log" >&2; echo "Xvfb did not start" >&2; return 1; }
    DISPLAY=:$(<"$dir/display")
    export DISPLAY

    # openbox sets its check property before it handles map requests: only the start-up command
    # tells that it is ready, and a window mapped earlier can stay unmapped.
    openbox --sm-disable --startup "touch '$dir/wm-ready'" >"$dir/openbox.log" 2>&1 &
    x_session_pids+=($!)
    wait_until 15 test -e "$dir/wm-ready" || { echo "openbox did not start" >&2; return 1; }
}

scenario_begin()
{
    work=$(mktemp -d "${TMPDIR:-/tmp}/$1.XXXXXX")
    pids=()
    server_pids=()
    trap scenario_end EXIT
    # shellcheck disable=SC2154 # step is the scenario's: the step it is at
    trap 'echo "FAIL [${step:-start}]: stopped, or out of time" >&2; exit 1' INT TERM HUP
    [ -n "${2:-}" ] || return 0
    (
        trap 'kill "$sleeper" 2>/dev/null; exit 0' TERM
        sleep "$2" &
        sleeper=$!
        wait "$sleeper" && kill -TERM $$
    ) &
    pids+=($!)
}

scenario_end()
{
    end_processes "${pids[@]}"
    end_processes "${server_pids[@]}"
    x_session_stop
    rm -rf "$work"
}

show_logs()
{
    local log
    for log in "$@"; do
        echo "--- $log output:" >&2
        cat "$work/$log.log" >&2 2>/dev/null || true
    done
}

end_processes()
{
    local pids=("$@") pid i
    for ((i = ${#pids[@]} - 1; i >= 0; i--)); do
        kill "${pids[i]}" 2>/dev/null || true
    done
    for pid in "${pids[@]}"; do
        timeout 5 tail --pid="$pid" -f /dev/null 2>/dev/null || kill -KILL "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    done
}

x_session_stop()
{
    end_processes "${x_session_pids[@]}"
    x_session_pids=()
}
