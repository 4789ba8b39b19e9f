#!/usr/bin/env bash
# Runs tests of a test program on an X server of their own (Xvfb, 1280 x 800), once without a window manager and
# once with openbox when it is installed, so that what a window manager does with the program's windows is tested.
#   tests/on_x11.sh build/bin/test_platform 'ModalChain.*'
# Exits 77 (skipped) when Xvfb is not installed.
set -u

program=$1
filter=$2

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
trap cleanup EXIT

# A free display: the server picks it and writes its number.
Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp -noreset 3>"$work/display" 2>"$work/xvfb.log" &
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
export STROVEL_TEST_PLATFORM=xcb
export LC_ALL=C

status=0
echo "== $DISPLAY without a window manager"
"$program" --gtest_filter="$filter" || status=1

if command -v openbox >/dev/null; then
    openbox --sm-disable >"$work/openbox.log" 2>&1 &
    started+=($!)
    # The tests wait for the window manager to manage the screen, and fail without it.
    echo "== $DISPLAY with openbox"
    STROVEL_TEST_WINDOW_MANAGER=openbox "$program" --gtest_filter="$filter" || status=1
else
    echo "openbox is not installed: the run with a window manager is left out"
fi
exit $status
