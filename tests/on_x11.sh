#!/usr/bin/env bash
# Runs tests of a test program on an X server of their own (Xvfb, 1280 x 800), once without a window manager and
# once with openbox when it is installed, so that what the window system and a window manager do with the
# program's windows and the keys typed into them is tested. Disabled tests that match the filter run too.
#   tests/on_x11.sh [--only bare|openbox] [--ibus] build/bin/test_platform 'ModalChain.*' [seconds per test]
# --only makes one of the two runs (bare: without a window manager), so that the two can be ctest entries of their
# own. --ibus types through the desktop's input method, as a desktop that uses one does: a session bus and an IBus
# daemon of the run's own (with the Japanese engine anthy), QT_IM_MODULE=ibus; the tests choose the engine with
# `ibus engine` (IBUS_ADDRESS names the daemon to it).
# The bound of a run follows its work: the seconds given for each test (default 120) times the number of tests the
# filter selects.
# The server takes the first free display, so entries run side by side, or display STROVEL_X11_DISPLAY when that is
# set (on a machine shared by several people, each keeps to their own numbers; one entry at a time then).
# Exits 77 (skipped) when Xvfb is not installed; where the X11 tests are required (STROVEL_X11_TESTS_REQUIRED set,
# as CI sets it), a missing Xvfb, openbox or xdotool fails instead.
set -u

runs="bare openbox"
ibus=0
while [ $# -gt 0 ]; do
    case $1 in
    --only)
        runs=$2
        shift 2
        case $runs in bare | openbox) ;; *) echo "--only takes bare or openbox" && exit 2 ;; esac
        ;;
    --ibus)
        ibus=1
        shift
        ;;
    *) break ;;
    esac
done
program=$1
filter=$2
per_test=${3:-120}
required=${STROVEL_X11_TESTS_REQUIRED:-}

missing=()
tools=(Xvfb openbox xdotool)
[ $ibus = 1 ] && tools+=(dbus-daemon ibus-daemon ibus /usr/libexec/ibus-engine-anthy)
for tool in "${tools[@]}"; do
    command -v "$tool" >/dev/null || missing+=("$tool")
done
if [ -n "$required" ] && [ ${#missing[@]} -gt 0 ]; then
    echo "The X11 tests are required here, but not installed: ${missing[*]}: failed"
    exit 1
fi
if ! command -v Xvfb >/dev/null; then
    echo "Xvfb is not installed: skipped"
    exit 77
fi
if [ $ibus = 1 ] && [ ${#missing[@]} -gt 0 ]; then
    echo "Not installed: ${missing[*]}: skipped"
    exit 77
fi
if [ "$runs" = openbox ] && ! command -v openbox >/dev/null; then
    echo "openbox is not installed: skipped"
    exit 77
fi

# The tests the filter selects: a test line of the list is indented.
count=$(QT_QPA_PLATFORM=offscreen "$program" --gtest_list_tests --gtest_also_run_disabled_tests \
    --gtest_filter="$filter" | grep -c '^  ')
if [ "$count" -eq 0 ]; then
    echo "No test of $program matches $filter: failed"
    exit 1
fi
bound=$((count * per_test))

work=$(mktemp -d)
started=()
cleanup() {
    # A daemon that a test started in place of the run's (its address file names it) ends with the run's.
    if [ -n "${IBUS_ADDRESS_FILE:-}" ]; then
        restarted=$(sed -n 's/^IBUS_DAEMON_PID=//p' "$IBUS_ADDRESS_FILE" 2>/dev/null)
        [ -n "$restarted" ] && started+=("$restarted")
    fi
    # The last started first: the input method's daemon before its bus, the window manager before the display.
    for ((i = ${#started[@]} - 1; i >= 0; i--)); do kill "${started[i]}" 2>/dev/null; done
    for pid in "${started[@]}"; do wait "$pid" 2>/dev/null; done
    # Daemons are no children of this script: until they have gone.
    for pid in "${started[@]}"; do
        for _ in $(seq 50); do
            kill -0 "$pid" 2>/dev/null || break
            sleep 0.1
        done
    done
    rm -rf "$work"
}
trap cleanup EXIT INT TERM

# Waits until the command succeeds while the process lives (at most a minute): false when it never did.
wait_while_alive() {
    local pid=$1
    shift
    for _ in $(seq 600); do
        "$@" && return 0
        kill -0 "$pid" 2>/dev/null || return 1
        sleep 0.1
    done
    return 1
}

# A free display (or the one asked for): the server writes its number once it is ready.
Xvfb ${STROVEL_X11_DISPLAY:+":$STROVEL_X11_DISPLAY"} -displayfd 3 -screen 0 1280x800x24 -nolisten tcp -noreset \
    3>"$work/display" 2>"$work/xvfb.log" &
started+=($!)
if ! wait_while_alive "$!" test -s "$work/display"; then
    echo "Xvfb did not start:"
    cat "$work/xvfb.log"
    exit 1
fi
export DISPLAY=":$(head -n1 "$work/display")"
export QT_QPA_PLATFORM=xcb
export LC_ALL=C

# The desktop's input method: a session bus and an IBus daemon of this run's own, their files in the run's folder.
# The daemon writes its address to a file named after the display, which Qt reads (IBUS_ADDRESS_FILE) and the ibus
# command is told (IBUS_ADDRESS). The Japanese engine's helper is a Python script that needs the system's Python.
if [ $ibus = 1 ]; then
    export XDG_CONFIG_HOME="$work/config" XDG_CACHE_HOME="$work/cache" XDG_RUNTIME_DIR="$work/runtime"
    mkdir -p "$XDG_CONFIG_HOME" "$XDG_CACHE_HOME" "$XDG_RUNTIME_DIR"
    chmod 700 "$XDG_RUNTIME_DIR"
    export PATH="/usr/bin:$PATH"
    bus=$(dbus-daemon --session --fork --print-address=1 --print-pid=1)
    export DBUS_SESSION_BUS_ADDRESS=$(sed -n 1p <<<"$bus")
    started+=("$(sed -n 2p <<<"$bus")")
    ibus-daemon --daemonize --replace --xim --panel disable --cache=refresh
    address_file() { ls "$XDG_CONFIG_HOME"/ibus/bus/*-unix-"${DISPLAY#:}" 2>/dev/null | head -n1; }
    for _ in $(seq 300); do
        [ -n "$(address_file)" ] && grep -q '^IBUS_DAEMON_PID=' "$(address_file)" && break
        sleep 0.1
    done
    if [ -z "$(address_file)" ]; then
        echo "The IBus daemon did not start: failed"
        exit 1
    fi
    export IBUS_ADDRESS_FILE=$(address_file)
    export IBUS_ADDRESS=$(sed -n 's/^IBUS_ADDRESS=//p' "$IBUS_ADDRESS_FILE")
    started+=("$(sed -n 's/^IBUS_DAEMON_PID=//p' "$IBUS_ADDRESS_FILE")")
    # The daemon is up for the program once it lists the Japanese engine. It types with the US keyboard engine, as a
    # desktop's does until another is chosen (a daemon with none hands every key back untouched).
    for _ in $(seq 300); do
        ibus list-engine 2>/dev/null | grep -q ' anthy ' && break
        sleep 0.1
    done
    ibus engine xkb:us::eng
    export QT_IM_MODULE=ibus
    echo "== IBus $(ibus version 2>/dev/null) on $IBUS_ADDRESS"
fi

run() {
    local began=$SECONDS status=0
    timeout -k 10 "$bound" "$program" --gtest_also_run_disabled_tests --gtest_filter="$filter" || status=$?
    [ $status -eq 124 ] && echo "Ended after its bound of $bound s ($count tests, $per_test s each)"
    echo "== $DISPLAY $1: $((SECONDS - began)) s"
    return $status
}

status=0
for wm in $runs; do
    if [ "$wm" = bare ]; then
        echo "== $DISPLAY without a window manager ($count tests, bound $bound s)"
        run "without a window manager" || status=1
    elif command -v openbox >/dev/null; then
        openbox --sm-disable >"$work/openbox.log" 2>&1 &
        started+=($!)
        # The window manager is up once it names itself on the root window.
        wait_while_alive "$!" sh -c 'xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"'
        echo "== $DISPLAY with openbox ($count tests, bound $bound s)"
        # Its process, for the tests that make it slow to act (as on a busy machine).
        STROVEL_TEST_WINDOW_MANAGER=openbox STROVEL_TEST_WINDOW_MANAGER_PID=$! run "with openbox" || status=1
    else
        echo "openbox is not installed: the run with a window manager is left out"
    fi
done
exit $status
