#!/usr/bin/env bash
# Installs what the program needs if it is missing, builds, and starts the program.
#   scripts/run.sh                     against a simulated driver (axes X, A and C)
#   scripts/run.sh --device /dev/ttyUSB0   against a real driver on that serial device
#   scripts/run.sh --series QWB --axes XY  simulated driver of another series / other axes
set -euo pipefail
cd "$(dirname "$0")/.."
arguments=("$@")
usage="usage: $0 [--device PATH] [--series QWA|QWB|QWC|QWD] [--axes LETTERS] [--model TEXT]"
source scripts/common.sh
# The value of the option $1, the next argument ($2), which it needs.
value_of() {
    [ $# -ge 2 ] && [ -n "$2" ] && [ "${2#--}" = "$2" ] || wrong "$1 needs a value"
    printf '%s' "$2"
}
device=""
series=""
axes=XAC
sim_args=()
while [ $# -gt 0 ]; do
    case "$1" in
        --device) device=$(value_of "$@"); shift 2 ;;
        --series) series=$(value_of "$@"); series=${series^^}; shift 2 ;;
        --axes) axes=$(value_of "$@"); shift 2 ;;
        --model) sim_args+=("$1" "$(value_of "$@")"); shift 2 ;;
        --help|-h) echo "$usage"; exit 0 ;;
        *) wrong "unknown argument $1" ;;
    esac
done
case "$series" in
    ""|QWA|QWB|QWC|QWD) ;;
    *) wrong "unknown series $series" ;;
esac
[[ "$axes" =~ ^[A-Za-z]+$ ]] || wrong "--axes takes letters A to Z, not $axes"
sim_args+=(--axes "$axes" ${series:+--series "$series"})
# KASONT_JOBS limits the parallel builds (every core by default).
source scripts/jobs.sh

# The program is a window: without a display to show it on, say so before building anything.
# The display it goes to: none (a platform the user chose for Qt, such as offscreen, needs none),
# Wayland's, the X display DISPLAY names, or missing.
display_kind() {
    case "${QT_QPA_PLATFORM:-}" in
        xcb*) ;;
        wayland*) echo wayland; return ;;
        "") if [ -n "${WAYLAND_DISPLAY:-}" ]; then echo wayland; return; fi ;;
        *) echo none; return ;;
    esac
    if [ -n "${DISPLAY:-}" ]; then echo x; else echo missing; fi
}
no_display() {
    if [ -n "${DISPLAY:-}" ]; then
        echo "$0: no X server answers on the display $DISPLAY that DISPLAY names." >&2
    else
        echo "$0: there is no display to show the program's window on (DISPLAY is not set)." >&2
    fi
    echo "Run it in a desktop session, or on a virtual display:" >&2
    echo "    apt-get -y install xvfb   (as root; or sudo apt-get -y install xvfb)" >&2
    echo "    xvfb-run -a $0${arguments[*]:+ ${arguments[*]}}" >&2
    exit 1
}
display=$(display_kind)
[ "$display" != missing ] || no_display
# A display of this machine (":N") whose server's socket is gone, before anything is installed.
if [ "$display" = x ] && [[ "$DISPLAY" =~ ^:([0-9]+)(\.[0-9]+)?$ ]]; then
    [ -S "/tmp/.X11-unix/X${BASH_REMATCH[1]}" ] || no_display
fi

# While the program runs, a second start is the program's own word that it runs already, before
# anything of this script's: the lock it holds is where the program looks for it.
if [ -n "${XDG_RUNTIME_DIR:-}" ]; then
    lock="$XDG_RUNTIME_DIR/KasoNT.lock"
else
    lock="${TMPDIR:-/tmp}/KasoNT-$(id -u).lock"
fi
if [ -x build/bin/kasont ] && [ -f "$lock" ]; then
    held=0
    flock -n -E 75 "$lock" true 2>/dev/null || held=$?
    if [ "$held" -eq 75 ]; then
        exec build/bin/kasont
    fi
fi

scripts/install-deps.sh
# A socket may be left where no server answers any more (or one that hangs): the X display must
# answer, as it must for the program, before the build.
if [ "$display" = x ]; then
    timeout 10 xdpyinfo >/dev/null 2>&1 || no_display
fi
# The build says nothing unless it fails; its output stays in build/.
log=build/run-build.log
[ -x build/bin/kasont ] || echo "Building the program in build/ (the first time takes minutes; log: $log)"
quiet_build "$log" -- kasont kaso-sim

# The program runs as this script's child. SIGTERM, SIGINT and SIGHUP are handed to it, and the
# script waits for it: it ends as it does at those signals, writing its settings, and only then
# does the simulated driver end. Before the program runs, they end the script.
program=""
hand_over() {
    if [ -n "$program" ]; then
        kill -s "$1" "$program" 2>/dev/null || true
    else
        exit $((128 + $(kill -l "$1")))
    fi
}
for signal in TERM INT HUP; do
    trap "hand_over $signal" "$signal"
done
sim_pid=""
pathfile=""
end_simulated_driver() {
    if [ -n "$sim_pid" ]; then
        kill "$sim_pid" 2>/dev/null || true
        wait "$sim_pid" 2>/dev/null || true
    fi
    if [ -n "$pathfile" ]; then rm -f "$pathfile"; fi
}
trap end_simulated_driver EXIT
# Runs the program on the device $1 until it ends, and ends the script with its exit code.
run_program() {
    KASONT_DEVICE="$1" build/bin/kasont &
    program=$!
    local status
    # A signal handed over interrupts the wait; the program may still be writing its settings.
    while :; do
        status=0
        wait "$program" || status=$?
        kill -0 "$program" 2>/dev/null || break
    done
    exit "$status"
}

echo "Closing the main window, Ctrl-C here or SIGTERM ends the program; each way it saves its settings."
# Either device is handed to the program as KASONT_DEVICE, which every port opens: it is reached
# whichever port the settings hold (the setup dialog 設定 chooses and saves the port).
if [ -n "$device" ]; then
    echo "The program opens $device, whichever port (Comm1 to Comm7) is chosen in 設定"
    run_program "$device"
fi

# The simulated driver in a session of its own: the terminal's Ctrl-C and hang-up reach the
# program (and this script), and the driver is ended after the program.
pathfile=$(mktemp)
setsid build/bin/kaso-sim "${sim_args[@]}" >"$pathfile" 2>/dev/null &
sim_pid=$!
for _ in $(seq 50); do [ -s "$pathfile" ] && break; sleep 0.1; done
sim_device=$(head -n 1 "$pathfile")
rm -f "$pathfile"
if [ -z "$sim_device" ]; then
    echo "$0: the simulated driver did not start (build/bin/kaso-sim ${sim_args[*]})" >&2
    exit 1
fi
echo "Simulated driver on $sim_device, opened whichever port (Comm1 to Comm7) is chosen in 設定"
# The program keeps its own series, the one 設定 shows and saves; the simulated driver's is only
# what it answers as.
if [ -n "$series" ]; then
    echo "The simulated driver answers as a $series: choose $series under ﾄﾞﾗｲﾊﾞｼﾘｰｽﾞ名 in 設定"
fi
run_program "$sim_device"
