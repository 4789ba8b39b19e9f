#!/usr/bin/env bash
# Runs tests of a test program on an X server of their own (Xvfb, 1280 x 800), once without a window manager and
# once with openbox when it is installed, so that what the window system and a window manager do with the
# program's windows and the keys typed into them is tested. Disabled tests that match the filter run too.
#   tests/on_x11.sh build/bin/test_platform 'ModalChain.*' [seconds each run may take, default 240]
# The server takes the first free display, or display STROVEL_X11_DISPLAY when that is set (on a machine shared by
# several people, each keeps to their own numbers).
# Exits 77 (skipped) when Xvfb is not installed; where the X11 tests are required (STROVEL_X11_TESTS_REQUIRED set,
# as CI sets it), a missing Xvfb, openbox or xdotool fails instead.
set -u

program=$1
filter=$2
required=${STROVEL_X11_TESTS_REQUIRED:-}
bound=${3:-240}

missing=()
for tool in Xvfb openbox xdotool; do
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

work=$(mktemp -d)
started=()
cleanup() {
    for pid in "${started[@]}"; do kill "$pid" 2>/dev/null; done
    for pid in "${started[@]}"; do wait "$pid" 2>/dev/null; done
    rm -rf "$work"
}
trap cleanup EXIT INT TERM

# A free display (or the one asked for): the server writes its number once it is ready.
Xvfb ${STROVEL_X11_DISPLAY:+":$STROVEL_X11_DISPLAY"} -displayfd 3 -screen 0 1280x800x24 -nolisten tcp -noreset \
    3>"$work/display" 2>"$work/xvfb.log" &
started+=($!)
for _ in $(seq 100); do
    [ -s "$work/display" ] && break
    sleep 0.1
done
if [ ! -s "$work/display" ]; then
    echo "Xvfb did not start:"
    cat "$work/xvfb.log"
    exit 1
fi
export DISPLAY=":$(head -n1 "$work/display")"
export QT_QPA_PLATFORM=xcb
export LC_ALL=C

run() {
    timeout "$bound" "$program" --gtest_also_run_disabled_tests --gtest_filter="$filter"
}

status=0
echo "== $DISPLAY without a window manager"
run || status=1

if command -v openbox >/dev/null; then
    openbox --sm-disable >"$work/openbox.log" 2>&1 &
    started+=($!)
    # The window manager is up once it names itself on the root window.
    for _ in $(seq 50); do
        xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && break
        sleep 0.1
    done
    echo "== $DISPLAY with openbox"
    STROVEL_TEST_WINDOW_MANAGER=openbox run || status=1
else
    echo "openbox is not installed: the run with a window manager is left out"
fi
exit $status
