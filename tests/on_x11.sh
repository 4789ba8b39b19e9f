#!/usr/bin/env bash
# Runs tests of a test program on an X server of their own (Xvfb, 1280 x 800), once without a window manager and
# once with openbox when it is installed, so that what the window system and a window manager do with the
# program's windows and the keys typed into them is tested. Disabled tests that match the filter run too.
#   tests/on_x11.sh [--only bare|openbox] [--ibus] build/bin/test_platform 'ModalChain.*'
# --only makes one of the two runs (bare: without a window manager), so that the two can be ctest entries of their
# own. --ibus types through the desktop's input method, as a desktop that uses one does: a session bus and an IBus
# daemon of the run's own (with the Japanese engine anthy), QT_IM_MODULE=ibus; the tests choose the engine with
# `ibus engine` (IBUS_ADDRESS names the daemon to it).
# A run is bounded by its progress, not by its length: the test program notes each step it has done (a test's start
# and end, a step of its own, a wait whose condition came) in a file the script names (STROVEL_TEST_PROGRESS), and a
# run ends early only when no step has been done for STROVEL_X11_STALL_SECONDS (240 s: the slowest step at eight times
# the usual load, with room), saying which step it waited after. A slow machine makes a run long, never failed.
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
stall=${STROVEL_X11_STALL_SECONDS:-240}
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

work=$(mktemp -d)
# The processes the script started: its children, which it waits for at its end (a child's id names no other process
# until then).
started=()

# When the process $1 was started (clock ticks since boot: /proc/PID/stat's 22nd field), while it has not ended;
# nothing otherwise. The command's name may hold spaces and parentheses: the fields after it.
started_at() {
    local stat
    stat=$(cat "/proc/$1/stat" 2>/dev/null) || return 1
    # shellcheck disable=SC2086
    set -- ${stat##*) }
    case $1 in Z | X) return 1 ;; esac
    echo "${20}"
}

# The same, where the process runs the command $2.
start_time() {
    local command
    command=$(tr '\0' '\n' <"/proc/$1/cmdline" 2>/dev/null | head -n1)
    [ -n "$command" ] && [ "${command##*/}" = "$2" ] || return 1
    started_at "$1"
}

# The test program while it runs: its id and start time.
testing=

cleanup() {
    # The IBus daemons a test started in place of the run's (the run's file records their ids and start times), the
    # last first, each while it is still the daemon started then: once it has ended, its id may name any process.
    local others=() pid start
    # The test program, when the script is ended before it: while it is still the program started then.
    if [ -n "$testing" ]; then
        read -r pid start <<<"$testing"
        [ "$(started_at "$pid")" = "$start" ] && kill -TERM "$pid" 2>/dev/null
    fi
    if [ -n "${STROVEL_IBUS_DAEMONS:-}" ] && [ -s "$STROVEL_IBUS_DAEMONS" ]; then
        while read -r pid start; do
            [[ " ${started[*]} " == *" $pid "* ]] && continue
            if [ "$(start_time "$pid" ibus-daemon)" = "$start" ]; then
                # One left frozen runs on to end (checked again: the first signal may have ended it).
                kill -CONT "$pid" 2>/dev/null
                [ "$(start_time "$pid" ibus-daemon)" = "$start" ] && kill -TERM "$pid" 2>/dev/null
                others+=("$pid $start")
            else
                echo "== The IBus daemon $pid a test started had ended"
            fi
        done < <(tac "$STROVEL_IBUS_DAEMONS")
    fi
    # The script's children, the last started first: the input method's daemon before its bus, the window manager
    # before the display.
    for ((i = ${#started[@]} - 1; i >= 0; i--)); do
        kill -TERM "${started[i]}" 2>/dev/null
        kill -CONT "${started[i]}" 2>/dev/null
    done
    for pid in "${started[@]}"; do wait "$pid" 2>/dev/null; done
    # The others are no children of the script: until they have gone.
    for other in "${others[@]}"; do
        read -r pid start <<<"$other"
        for _ in $(seq 50); do
            [ "$(start_time "$pid" ibus-daemon)" = "$start" ] || break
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
    # Both daemons are the script's children.
    dbus-daemon --session --nofork --print-address=3 3>"$work/bus" >"$work/bus.log" 2>&1 &
    started+=($!)
    if ! wait_while_alive "$!" test -s "$work/bus"; then
        echo "The session bus did not start: failed"
        exit 1
    fi
    export DBUS_SESSION_BUS_ADDRESS=$(head -n1 "$work/bus")
    ibus-daemon --replace --xim --panel disable --cache=refresh >"$work/ibus.log" 2>&1 &
    daemon=$!
    started+=("$daemon")
    address_file() { ls "$XDG_CONFIG_HOME"/ibus/bus/*-unix-"${DISPLAY#:}" 2>/dev/null | head -n1; }
    names_daemon() { grep -qx "IBUS_DAEMON_PID=$daemon" "$(address_file)" 2>/dev/null; }
    if ! wait_while_alive "$daemon" names_daemon; then
        echo "The IBus daemon did not start: failed"
        cat "$work/ibus.log"
        exit 1
    fi
    export IBUS_ADDRESS_FILE=$(address_file)
    export IBUS_ADDRESS=$(sed -n 's/^IBUS_ADDRESS=//p' "$IBUS_ADDRESS_FILE")
    # The daemons the run starts, by id and start time, for the tests that signal the daemon the address file names
    # (and one they start in its place): a signal goes to it only while it is the one started then.
    export STROVEL_IBUS_DAEMONS="$work/ibus-daemons"
    echo "$daemon $(start_time "$daemon" ibus-daemon)" >"$STROVEL_IBUS_DAEMONS"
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
    local began=$SECONDS status=0 progress="$work/progress-$2" pid size=0 grown=$SECONDS longest=0 now
    : >"$progress"
    STROVEL_TEST_PROGRESS=$progress "$program" --gtest_also_run_disabled_tests --gtest_filter="$filter" &
    pid=$!
    # A child not yet waited for: its id names no other process until then.
    testing="$pid $(started_at "$pid")"
    while started_at "$pid" >/dev/null; do
        sleep 1
        now=$(stat -c %s "$progress" 2>/dev/null || echo 0)
        if [ "$now" != "$size" ]; then
            size=$now
            [ $((SECONDS - grown)) -gt "$longest" ] && longest=$((SECONDS - grown))
            grown=$SECONDS
        elif [ $((SECONDS - grown)) -ge "$stall" ]; then
            echo "== No step done for $stall s: the run is ended. It waited in $(grep '^started ' "$progress" |
                tail -n1 | cut -d' ' -f2-), after: $(tail -n1 "$progress" | sed 's/^ *//')"
            # Where each of its threads waits, for whoever reads the log.
            if command -v gdb >/dev/null; then
                echo "== Its threads:"
                timeout 120 gdb -batch -nx -p "$pid" -ex 'thread apply all bt' 2>/dev/null | grep -E '^(Thread|#)'
            fi
            kill -TERM "$pid"
            for _ in $(seq 100); do started_at "$pid" >/dev/null || break; sleep 0.1; done
            started_at "$pid" >/dev/null && kill -KILL "$pid"
            break
        fi
    done
    testing=
    wait "$pid" || status=$?
    echo "== $DISPLAY $1: $((SECONDS - began)) s, the longest stretch without a step $longest s"
    return $status
}

status=0
for wm in $runs; do
    if [ "$wm" = bare ]; then
        echo "== $DISPLAY without a window manager ($count tests)"
        run "without a window manager" bare || status=1
    elif command -v openbox >/dev/null; then
        openbox --sm-disable >"$work/openbox.log" 2>&1 &
        started+=($!)
        # The window manager is up once it names itself on the root window.
        wait_while_alive "$!" sh -c 'xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"'
        echo "== $DISPLAY with openbox ($count tests)"
        # Its process, for the tests that make it slow to act (as on a busy machine).
        STROVEL_TEST_WINDOW_MANAGER=openbox STROVEL_TEST_WINDOW_MANAGER_PID=$! run "with openbox" openbox || status=1
    else
        echo "openbox is not installed: the run with a window manager is left out"
    fi
done
exit $status
