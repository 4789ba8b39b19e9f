#!/usr/bin/env bash
# The built program under a screen reader on an X server of its own, as a desktop with its accessibility on: a
# reader walks the program's windows over the accessibility bus without pause (read_over_atspi.py) while real keys
# open a project, open another by File > New Project with its Project Information typed 12 ms a key, and
# leave by File > Exit. The program must end by itself with 0, and the typed information must be in the new project.
#   tests/accessibility_bus.sh tests/screen_reader/typed_under_a_reader.sh bare|openbox BUILD_PROGRAM_DIR
# Exits 77 (skipped) when Xvfb, xdotool, sqlite3, the system's Python with its D-Bus module, or for the run with a
# window manager openbox, is not installed; where the X11 tests are required (STROVEL_X11_TESTS_REQUIRED set), fails.
set -u

wm=$1
bin=$2
here=$(cd "$(dirname "$0")" && pwd)
python=/usr/bin/python3

missing=()
for tool in Xvfb xdotool sqlite3 xprop $python; do command -v "$tool" >/dev/null || missing+=("$tool"); done
[ "$wm" = openbox ] && ! command -v openbox >/dev/null && missing+=(openbox)
[ ${#missing[@]} -eq 0 ] && ! $python -c 'import dbus' 2>/dev/null && missing+=(python3-dbus)
if [ ${#missing[@]} -gt 0 ]; then
    echo "Not installed: ${missing[*]}"
    [ -n "${STROVEL_X11_TESTS_REQUIRED:-}" ] && exit 1
    exit 77
fi

work=$(mktemp -d)
# The processes the script started, as "id start-time" (clock ticks since boot, /proc/ID/stat's 22nd field after the
# command's name): at the end each gets SIGTERM only while its id still names the process started then.
started=()
start_time() {
    local stat
    stat=$(cat "/proc/$1/stat" 2>/dev/null) || return 1
    # shellcheck disable=SC2086
    set -- ${stat##*) }
    case $1 in Z | X) return 1 ;; esac
    echo "${20}"
}
own() { started+=("$1 $(start_time "$1")"); }
cleanup() {
    local pid start
    for ((i = ${#started[@]} - 1; i >= 0; i--)); do
        read -r pid start <<<"${started[i]}"
        [ -n "$start" ] && [ "$(start_time "$pid")" = "$start" ] && kill -TERM "$pid" 2>/dev/null
    done
    wait
    rm -rf "$work"
}
trap cleanup EXIT INT TERM

fail() {
    local status=0
    echo "FAILED: $*"
    if [ -n "${program:-}" ] && [ -z "${ended:-}" ] && ! kill -0 "$program" 2>/dev/null; then
        wait "$program" || status=$?
        echo "-- the program had ended with $status$([ $status -gt 128 ] && echo " (signal $((status - 128)))")"
    fi
    echo "-- the program's output (last lines):"
    tail -n 20 "$work/program.log" 2>/dev/null
    echo "-- the reader's:"
    tail -n 20 "$work/reader.log" 2>/dev/null
    exit 1
}

# Waits until the command succeeds while the process lives, at most $bound seconds (a step, the slowest at eight
# times the usual load with room; never the whole run): false when it never did.
bound=240
wait_while_alive() {
    local pid=$1 deadline=$((SECONDS + bound))
    shift
    while [ $SECONDS -lt $deadline ]; do
        "$@" && return 0
        kill -0 "$pid" 2>/dev/null || return 1
        sleep 0.05
    done
    return 1
}

# The program folder, as scripts/run --emulator makes it: the shipped databases, an Encoder on a unit emulator's
# pseudo-terminal (on 625i/50, the standard of the configuration a new project is offered), the last user logged in
# without a password; a home of its own with the program's data folder and its sounds already set up, so that no
# notice of a first start comes up.
folder=$work/program
mkdir -p "$folder/Projects" "$work/home/.config/Strovel" "$work/home/.local/share/Olvane/Strovel3"
cat >"$work/home/.config/Strovel/registry.json" <<'JSON'
{"appevents\\schemes\\apps\\strovel": {"path": "AppEvents\\Schemes\\Apps\\Strovel", "values": {}}}
JSON
for f in TsanSys.mdb TsanUsrM.mdb MastProj.mdb MastDly.mdb KKID.MDB; do cp "$bin/$f" "$folder/"; done
cp "$folder/TsanUsrM.mdb" "$folder/TsanUser.mdb"
chmod u+w "$folder"/*.mdb "$folder"/*.MDB
sqlite3 "$folder/TsanUser.mdb" \
    "INSERT INTO Devices (ID, Device, Name, Type, CommType, [Com Port], Active) VALUES (1, 2, 'RA6120TR', 0, 0, 1, 1);"
"$bin/unit-emulator" --hardware-id 0x04 --video-standard 5 >"$work/unit.log" 2>&1 &
own $!
unit_tty() { sed -n 's/^unit on \(\/dev\/pts\/[0-9]*\).*/\1/p' "$work/unit.log" | grep -q .; }
wait_while_alive $! unit_tty || fail "the unit emulator did not start: $(cat "$work/unit.log")"
# The remote link would listen on its fixed port, which another copy may hold.
printf '[Desktop]\nActivateRemote=NO\n' >"$folder/ADMIN.INI"
cat >"$folder/Strovel.ini" <<INI
[General]
LogLevel=10
GettingStartedHelp=No
LastUser=ADMIN
DefaultUser=True

[Communications]
Device=1
NetEnabled=False

[Serial Ports]
COM1=$(sed -n 's/^unit on \(\/dev\/pts\/[0-9]*\).*/\1/p' "$work/unit.log" | head -n1)

[End]
INI

Xvfb ${STROVEL_X11_DISPLAY:+":$STROVEL_X11_DISPLAY"} -displayfd 3 -screen 0 1280x800x24 -nolisten tcp -noreset \
    3>"$work/display" 2>"$work/xvfb.log" &
own $!
wait_while_alive $! test -s "$work/display" || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
DISPLAY=":$(head -n1 "$work/display")"
export DISPLAY
if [ "$wm" = openbox ]; then
    openbox --sm-disable >"$work/openbox.log" 2>&1 &
    own $!
    # The window manager is up once it names itself on the root window.
    wait_while_alive $! sh -c 'xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"' ||
        fail "openbox did not start"
fi
echo "== $DISPLAY ($wm), program folder $folder"

HOME=$work/home XDG_CONFIG_HOME=$work/home/.config XDG_DATA_HOME=$work/home/.local/share STROVEL_PROGRAM_DIR=$folder \
    QT_QPA_PLATFORM=xcb LC_ALL=C "$bin/strovel" >"$work/program.log" 2>&1 &
program=$!
own $program
$python "$here/read_over_atspi.py" --program Strovel --stop "$work/stop" >"$work/reader.log" 2>&1 &
reader=$!
own $reader

# The window with the keys: "id name" (nothing while none has them).
focus() {
    local id
    id=$(xdotool getwindowfocus 2>/dev/null) || return
    echo "$id $(xdotool getwindowname "$id" 2>/dev/null)"
}
# Waits until the window with the keys is named so (a pattern of grep -x).
has_keys() { focus | cut -d' ' -f2- | grep -qx "$1"; }
wait_for_keys() { wait_while_alive $program has_keys "$1" || fail "$2 did not come up (the keys are with '$(focus)')"; }
# Clicks a point of the window with the keys, given from the window's left and bottom edges (its buttons' row).
click() {
    local id height
    id=$(xdotool getwindowfocus)
    height=$(xdotool getwindowgeometry --shell "$id" | sed -n 's/^HEIGHT=//p')
    xdotool mousemove --window "$id" "$1" $((height - $2)) click 1
}

# The main window: its caption names the open project, if any.
main="\(.* - \)\?Tessan Strovel"
# The start has ended once its last step (the sounds) is in the log.
log=$work/home/.local/share/Olvane/Strovel3/Strovel.log
wait_while_alive $program grep -qs "Check that the sound registry items exist" "$log" ||
    fail "the start did not end: $(tail -n 3 "$log")"
wait_for_keys "$main" "the main window"

# File > New Project: the file's name, Project Information (what is typed goes into its first box, Client Name)
# and OK, the project's configuration and OK.
new_project() {
    local name=$1 typed=$2
    xdotool key alt+f
    xdotool key p
    wait_for_keys "Select a name for the new Tessan Strovel File" "File > New Project's file dialog"
    xdotool type --delay 12 "$name"
    xdotool key Return
    wait_for_keys "Project Information" "Project Information of $name"
    [ -n "$typed" ] && xdotool type --delay 12 "$typed"
    click 45 44
    wait_for_keys "Project Configuration - $name" "the configuration of $name"
    click 129 18
    wait_for_keys "$main" "the main window after $name's configuration"
}
new_project p1 ""
new_project p2 "Northwind Pictures"

# File > Exit: the program ends by itself.
xdotool key alt+f
xdotool key x
deadline=$((SECONDS + bound))
while kill -0 $program 2>/dev/null && [ $SECONDS -lt $deadline ]; do sleep 0.05; done
kill -0 $program 2>/dev/null && fail "the program did not end within $bound s of File > Exit (the keys are with '$(focus)')"
status=0
wait $program || status=$?
ended=1
touch "$work/stop"
reader_status=0
wait $reader || reader_status=$?
echo "== $(tail -n1 "$work/reader.log")"
[ $status -eq 0 ] || fail "the program ended with $status$([ $status -gt 128 ] && echo " (signal $((status - 128)))")"
[ $reader_status -eq 0 ] || fail "the reader ended with $reader_status"

# What was typed is kept, and the project's file is whole.
project=$folder/Projects/p2.tsn
[ -e "$project-journal" ] && fail "p2.tsn was left half-made: a journal lies beside it"
client=$(sqlite3 "$project" "SELECT [Client Name] FROM [Project]" 2>&1)
[ "$client" = "Northwind Pictures" ] || fail "p2.tsn's client is '$client', typed was 'Northwind Pictures'"
echo "== passed"
