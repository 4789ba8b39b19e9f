#!/bin/sh
# Runs the typing tests of a test program on an X11 display of its own: with a window manager when openbox is
# installed, then without one. Exits 77 (skipped) where Xvfb or xdotool is missing.
# Usage: typed_keys.sh <test program>
set -u
program="$1"
if ! command -v Xvfb >/dev/null 2>&1 || ! command -v xdotool >/dev/null 2>&1; then
    echo "Xvfb or xdotool is not installed: skipped"
    exit 77
fi

work=$(mktemp -d)
xvfb=""
wm=""
cleanup() {
    [ -n "$wm" ] && kill "$wm" 2>/dev/null
    [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT INT TERM

# Xvfb picks a free display and tells its number.
Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb=$!
tries=0
while [ ! -s "$work/display" ]; do
    tries=$((tries + 1))
    if [ $tries -gt 100 ] || ! kill -0 "$xvfb" 2>/dev/null; then
        echo "Xvfb did not start: skipped"
        cat "$work/xvfb.log"
        exit 77
    fi
    sleep 0.1
done
DISPLAY=":$(cat "$work/display")"
export DISPLAY

run() {
    echo "== $1"
    QT_QPA_PLATFORM=xcb timeout 240 "$program" --gtest_also_run_disabled_tests --gtest_filter='TypedKeysOnX11.*'
}

status=0
if command -v openbox >/dev/null 2>&1; then
    openbox >"$work/openbox.log" 2>&1 &
    wm=$!
    # The window manager is up once it names itself on the root window.
    tries=0
    until xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"; do
        tries=$((tries + 1))
        [ $tries -gt 50 ] && break
        sleep 0.1
    done
    run "with a window manager (openbox)" || status=1
    kill "$wm" 2>/dev/null
    wait "$wm" 2>/dev/null
    wm=""
else
    echo "openbox is not installed: only without a window manager"
fi
run "without a window manager" || status=1
exit $status
