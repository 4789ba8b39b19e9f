#!/usr/bin/env bash
# Runs a command on a session bus of its own with the desktop's accessibility bus (AT-SPI) up on it, as on a desktop
# with its accessibility on: Qt's bridge (QT_ACCESSIBILITY=1) connects to that bus once it is there, and screen
# readers read the program's windows through it.
#   tests/accessibility_bus.sh COMMAND [ARGUMENTS...]
# Exits 77 (skipped) when D-Bus's session tools or the accessibility bus are not installed; where the X11 tests are
# required (STROVEL_X11_TESTS_REQUIRED set, as CI sets it) it fails instead.
set -u

if [ -z "${STROVEL_ACCESSIBILITY_SESSION:-}" ]; then
    for tool in dbus-run-session dbus-send; do
        if ! command -v $tool >/dev/null || [ ! -e /usr/share/dbus-1/services/org.a11y.Bus.service ]; then
            echo "D-Bus's session tools or the accessibility bus (at-spi2-core) are not installed"
            [ -n "${STROVEL_X11_TESTS_REQUIRED:-}" ] && exit 1
            exit 77
        fi
    done
    # The session bus ends with the command, and the accessibility bus with it. The accessibility bus's socket lies in
    # a runtime folder of the run's own, so that runs side by side each have their own.
    runtime=$(mktemp -d)
    chmod 700 "$runtime"
    status=0
    XDG_RUNTIME_DIR=$runtime dbus-run-session -- env STROVEL_ACCESSIBILITY_SESSION=1 "$0" "$@" || status=$?
    rm -rf "$runtime"
    exit $status
fi
# Asking for the accessibility bus's address starts it (the session bus activates its launcher).
if ! dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress >/dev/null; then
    echo "The accessibility bus did not start: failed"
    exit 1
fi
export QT_ACCESSIBILITY=1 QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
exec "$@"
