#!/bin/bash
# The demo in a real X window (Xvfb): closed standard streams, the caption,
# the pace of its frames (paced to the display's refresh unless the user asks
# otherwise), and Escape or SIGTERM ending it with status 1. Frames are counted
# from outside the program, by a small library preloaded over SDL_Flip.
# Usage: shell_x11_e2e.sh PATH/TO/murkwen PATH/TO/flip_counter.so
set -u
. "$(dirname "$0")/e2e_support.sh"
exe=$(realpath "$1")
counter=$(realpath "$2")
scratch x11
mkdir -p "$work/Media"
sox -n -r 44100 -c 2 "$work/Media/murkwen_music.ogg" synth 30 sine 220 vol 0.1
# A picture cut off after 100 bytes: libpng complains on standard error.
convert -size 64x64 xc:red PNG32:"$work/whole.png"
head -c 100 "$work/whole.png" >"$work/damaged.png"

cat >"$work/inside.sh" <<'INNER'
exe=$1
counter=$2
support=$3
cd "$(dirname "$0")"
. "$support"

# cpu_ticks PID: user + system time of the process, in clock ticks.
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }

# wait_for_window: the demo's window id, once it appears (up to 10 s); empty if none.
wait_for_window() {
    local window=""
    for _ in $(seq 100); do
        window=$(xdotool search --name "Murkwen Demo" 2>/dev/null | head -1)
        [ -n "$window" ] && break
        sleep 0.1
    done
    echo "$window"
}

# run_case NAME SECONDS MIN_FPS MAX_FPS ENV...: starts the demo with ENV,
# checks the caption, counts its flips over SECONDS, then ends it with
# Escape and checks the status and the progress lines.
run_case() {
    local name=$1 seconds=$2 min_fps=$3 max_fps=$4; shift 4
    rm -f flips.log
    local pid window=""
    demo_start . out.txt err.txt env -u SDL12COMPAT_SYNC_TO_VBLANK "$@" SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy \
        LD_PRELOAD="$counter" MURKWEN_FLIP_LOG="$PWD/flips.log" "$exe"
    window=$(wait_for_window)
    if [ -z "$window" ]; then
        kill -KILL $pid 2>/dev/null; wait $pid
        fail "$name: no window appeared (status $?); stdout: $(cat out.txt); stderr: $(cat err.txt)"
        return
    fi
    local caption
    caption=$(xdotool getwindowname "$window")
    [ "$caption" == "Murkwen Demo :: QUILMOR" ] || fail "$name: caption was '$caption'"

    sleep 1  # past start-up
    kill -0 $pid 2>/dev/null || { fail "$name: the demo ended by itself"; wait $pid; return; }
    local t0 n0 c0 t1 n1 c1
    t0=$(date +%s%N); n0=$(wc -l <flips.log); c0=$(cpu_ticks $pid)
    sleep "$seconds"
    t1=$(date +%s%N); n1=$(wc -l <flips.log); c1=$(cpu_ticks $pid)
    local frames=$((n1 - n0)) ms=$(( (t1 - t0) / 1000000 )) hz
    hz=$(getconf CLK_TCK)
    local fps=$((frames * 1000 / ms))
    local cpu_ms=$(( (c1 - c0) * 1000 / hz ))
    echo "$name: $frames frames in $ms ms = $fps frames/s;" \
         "CPU $(awk -v c=$cpu_ms -v f=$frames 'BEGIN { printf "%.2f", f ? c / f : 0 }') ms a frame," \
         "$((cpu_ms * 100 / ms)) % of one core"
    if [ $fps -lt "$min_fps" ] || [ $fps -gt "$max_fps" ]; then
        fail "$name: $fps frames/s, expected $min_fps to $max_fps"
    fi

    xdotool key --window "$window" Escape
    for _ in $(seq 100); do kill -0 $pid 2>/dev/null || break; sleep 0.05; done
    if kill -0 $pid 2>/dev/null; then fail "$name: Escape did not end the demo"; kill -KILL $pid; wait $pid; return; fi
    wait $pid; local rc=$?
    [ $rc -eq 1 ] || fail "$name: exit status $rc after Escape, expected 1"
    [ "$(cat out.txt)" == $'loading images ok\ninit classes ok\ninit ok' ] || fail "$name: stdout was: $(cat out.txt)"
}

# closed_case NAME CLOSED: the demo with standard output, error or both
# closed, and a damaged picture whose decoder writes a message to standard
# error. A closed descriptor must be reopened on /dev/null, not left for
# SDL's X connection to take: progress lines written into the connection
# hung the demo for good. It must show its window and end on SIGTERM.
closed_case() {
    local name=$1 closed=$2 fd
    cp damaged.png Media/castle.png
    rm -f out.txt err.txt
    set -- env -u SDL12COMPAT_SYNC_TO_VBLANK SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy "$exe"
    case $closed in
        output) "$@" >&- 2>err.txt & ;;
        errors) "$@" >out.txt 2>&- & ;;
        both) "$@" >&- 2>&- & ;;
    esac
    local pid=$! window=""
    window=$(wait_for_window)
    rm Media/castle.png
    [ -n "$window" ] || fail "$name: no window appeared"
    for fd in 1 2; do
        [ $closed == both ] || [ $fd == 1 -a $closed == output ] || [ $fd == 2 -a $closed == errors ] || continue
        [ "$(readlink /proc/$pid/fd/$fd)" == /dev/null ] ||
            fail "$name: descriptor $fd is $(readlink /proc/$pid/fd/$fd), not /dev/null"
    done
    sleep 0.5  # past start-up
    kill -TERM $pid
    local start elapsed rc
    start=$(date +%s%N)
    for _ in $(seq 150); do kill -0 $pid 2>/dev/null || break; sleep 0.02; done
    elapsed=$(( ($(date +%s%N) - start) / 1000000 ))
    if kill -0 $pid 2>/dev/null; then
        fail "$name: still running 3 s after SIGTERM"; kill -KILL $pid; wait $pid; return
    fi
    wait $pid; rc=$?
    [ $rc -eq 1 ] || fail "$name: exit status $rc after SIGTERM, expected 1"
    # The damaged picture did write: into the file where one was open.
    [ $closed != output ] || grep -q libpng err.txt || fail "$name: the damaged picture wrote no message"
    [ $closed != errors ] || [ "$(cat out.txt)" == $'loading images ok\ninit classes ok\ninit ok' ] ||
        fail "$name: stdout was: $(cat out.txt)"
    echo "$name closed: window shown, SIGTERM ends the demo in $elapsed ms with status $rc"
}

#           name         closed
closed_case "stdout"     output
closed_case "stderr"     errors
closed_case "both"       both

# Nothing set: the flip waits for the (simulated, about 60 Hz) refresh, and
# the frame pacer keeps it at 60 at most. Xvfb's refresh is a software timer
# whose flips come back irregularly on a busy machine, so the lower bound
# only tells a running demo from a stalled one; the pacer itself is checked
# on steady simulated displays (shell_pacing_e2e) and in the unit tests.
run_case "paced" 10 10 75
# The user's 0 wins: no waiting. How many more frames that gives depends on
# the machine's load (a busy one gave 53 a second), so the rate is the
# benchmark's (bench/measure_pacing.sh); here the run only has to go on. That
# new frames no longer wait for a refresh is checked on steady simulated
# displays (shell_pacing_e2e, "max 0").
run_case "unpaced" 3 10 1000000 SDL12COMPAT_SYNC_TO_VBLANK=0
finish "ok: closed standard streams, caption, pacing and Escape with status 1, paced and unpaced"
INNER
# -noreset: without it Xvfb resets itself each time its last client leaves,
# and a demo started during that reset cannot connect ("Unable to init SDL:
# x11 not available", 1 run in 12 at load 1).
xvfb-run -a -s "-screen 0 1024x768x24 -noreset" bash "$work/inside.sh" "$exe" "$counter" "$(realpath "$(dirname "$0")")/e2e_support.sh"
