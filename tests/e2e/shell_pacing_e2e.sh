#!/bin/bash
# The native demo's frame pacing on simulated displays: a library preloaded
# over SDL_Flip (flip_counter.c) makes every flip wait for the next tick of
# an N Hz clock, as a display refreshing at N Hz does, and logs which tick
# showed each new frame. Headless (dummy video and audio), a tone for music,
# no pictures. The bounds are loose, for a loaded machine: they tell the
# paced demo (about 60 new frames a second on every display from 60 Hz up,
# every refresh below) from one that follows the display.
# Usage: shell_pacing_e2e.sh PATH/TO/murkwen PATH/TO/flip_counter.so
set -u
. "$(dirname "$0")/e2e_support.sh"
exe=$(realpath "$1")
counter=$(realpath "$2")
scratch pacing
mkdir -p "$work/Media"
sox -n -r 44100 -c 2 "$work/Media/murkwen_music.ogg" synth 30 sine 220 vol 0.1
cd "$work"

cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }

# run_case NAME HZ SECONDS MIN_FPS MAX_FPS SHORTEST_GAP LONGEST_GAP ENV...:
# runs the demo on an HZ display for a second of start-up and SECONDS more,
# counts the new frames of those SECONDS and the refreshes between them.
# The median gap must lie between SHORTEST_GAP and LONGEST_GAP refreshes,
# a refresh wider than an idle machine gives (a loaded one wakes the demo
# late now and then; the exact spacing is the unit tests' business).
run_case() {
    local name=$1 hz=$2 seconds=$3 min_fps=$4 max_fps=$5 shortest=$6 longest=$7; shift 7
    rm -f flips.log
    local pid
    demo_start . out.txt err.txt env -u SDL12COMPAT_SYNC_TO_VBLANK -u MURKWEN_MAX_FPS "$@" \
        SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy LD_PRELOAD="$counter" MURKWEN_FLIP_LOG="$PWD/flips.log" \
        MURKWEN_FAKE_DISPLAY_HZ="$hz" "$exe"
    wait_for_line out.txt 'init ok' 10
    sleep 1
    kill -0 $pid 2>/dev/null || { fail "$name: the demo ended by itself"; wait $pid; return; }
    local n0 c0 t0 n1 c1 t1
    t0=$(date +%s%N); n0=$(wc -l <flips.log); c0=$(cpu_ticks $pid)
    sleep "$seconds"
    t1=$(date +%s%N); n1=$(wc -l <flips.log); c1=$(cpu_ticks $pid)
    kill -TERM $pid; wait $pid
    local ms=$(( (t1 - t0) / 1000000 ))
    local fps cpu
    # Frames a second by the display's own clock (the ticks of the first and
    # last counted frames), which a slow `wc` on a busy machine cannot skew.
    fps=$(sed -n "$((n0 + 1))p;${n1}p" flips.log | awk -v n=$((n1 - n0 - 1)) -v hz="$hz" '
        NR == 1 { first = $1 } NR == 2 { printf "%.1f", ($1 > first ? n * hz / ($1 - first) : 0) }')
    cpu=$(awk -v c=$((c1 - c0)) -v hz="$(getconf CLK_TCK)" -v ms=$ms 'BEGIN { printf "%.0f", c * 100000 / hz / ms }')
    # Refreshes from each new frame to the next, over the counted ones.
    local gaps
    gaps=$(sed -n "$((n0 + 1)),${n1}p" flips.log | awk '
        NR > 1 { g = $1 - prev; count[g]++; n++ }
        { prev = $1 }
        END {
            for (g = 1; g <= 1000; ++g) if (g in count) printf "%d:%d ", g, count[g]
            for (g = 1; g <= 1000 && seen * 2 < n; ++g) seen += count[g]
            printf "| %d %d\n", n ? g - 1 : 0, n ? 100 * count[1] / n : 0
        }')
    echo "$name: $fps new frames/s on a $hz Hz display, CPU $cpu % of a core; refreshes between frames (gap:count) ${gaps%|*}"
    awk -v f="$fps" -v lo="$min_fps" -v hi="$max_fps" 'BEGIN { exit !(f >= lo && f <= hi) }' ||
        fail "$name: $fps new frames/s, expected $min_fps to $max_fps"
    local median neighbours
    read -r median neighbours <<<"${gaps#*| }"
    [ "$median" -ge "$shortest" ] && [ "$median" -le "$longest" ] ||
        fail "$name: $median refreshes between new frames (median), expected $shortest to $longest"
    [ -z "${min_neighbours:-}" ] || [ "$neighbours" -ge "$min_neighbours" ] ||
        fail "$name: $neighbours % of new frames on the refresh after the previous one, expected $min_neighbours % or more"
    [ -z "${expect_stderr:-}" ] || grep -q "$expect_stderr" err.txt || fail "$name: stderr was: $(cat err.txt)"
}

# The upper bounds tell the paced demo from one that follows the display
# (over 4 s, a frame either side of the window lifts 60 to 60.5); the
# lower ones only that it keeps going on a machine busy with other work (one
# with ten times more work than cores was seen to give 24 a second at 50 Hz).
#        name             Hz  s  fps from to  gaps   environment
run_case "50 Hz"          50  4  10  51       1 1
run_case "60 Hz"          60  4  10  62       1 1
run_case "75 Hz"          75  4  10  62       1 2
run_case "120 Hz"         120 4  10  62       1 3
run_case "144 Hz"         144 4  10  62       2 4
run_case "240 Hz"         240 4  10  62       3 6
# The viewer's own ceiling, none at all, and a mistyped one (ignored, said so).
run_case "144 Hz, max 30" 144 4  5   32       3 7    MURKWEN_MAX_FPS=30
# Without a ceiling new frames follow each other on neighbouring refreshes,
# which a paced demo at 144 Hz does only after a late frame (a starved
# machine draws fewer than 60 a second even so).
min_neighbours=33 \
run_case "144 Hz, max 0"  144 4  10  145      1 2    MURKWEN_MAX_FPS=0
expect_stderr='MURKWEN_MAX_FPS must be a whole number from 0 (no limit) to 1000, not "fast"; ignored' \
run_case "144 Hz, max ?"  144 4  10  62       2 4    MURKWEN_MAX_FPS=fast
finish "ok: paced on every simulated display"
