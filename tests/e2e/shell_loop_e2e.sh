#!/bin/bash
# Loop mode in a real X window (Xvfb), on a clock a preloaded library runs
# thousands of times as fast as real time (loop_probe.c): a thousand plays
# of the show follow one another in the same window, each reseeded and with
# its music started before its first frame, never before the end of the last
# play; the demo's memory stays flat over them; Escape ends it with status 1.
# Usage: shell_loop_e2e.sh PATH/TO/murkwen PATH/TO/loop_probe.so MEDIA_DIR SOURCE_DIR
set -u
. "$(dirname "$0")/e2e_support.sh"
exe=$(realpath "$1")
probe=$(realpath "$2")
media=$(realpath "$3")
source=$(realpath "$4")
scratch loop
ln -s "$media" "$work/Media"
# The end of a play, in demo milliseconds, from the script table.
musicEnd=$(sed -n 's/^constexpr int musicEnd = \([0-9]*\);/\1/p' "$source/show/Script.h")
tail=$(sed -n 's/^constexpr int closingTail = \([0-9]*\);/\1/p' "$source/show/Script.h")
[ -n "$musicEnd" ] && [ -n "$tail" ] || { echo "FAIL: no musicEnd or closingTail in show/Script.h"; exit 1; }
showEnd=$((musicEnd + tail))

cat >"$work/inside.sh" <<'INNER'
exe=$1 probe=$2 showEnd=$3 support=$4
cd "$(dirname "$0")"
. "$support"
plays=1000
rss_kb() { awk '/^VmRSS:/ { print $2 }' "/proc/$1/status"; }
musics() { grep -c '^music' loop.log 2>/dev/null || echo 0; }

# 10000 times real time: a play of 198.5 s lasts 20 ms, a frame or a few.
demo_start . out.txt err.txt env MURKWEN_LOOP=1 MURKWEN_CLOCK_RATE=10000 MURKWEN_LOOP_LOG="$PWD/loop.log" \
    LD_PRELOAD="$probe" SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy SDL12COMPAT_SYNC_TO_VBLANK=0 "$exe"
window=""
for _ in $(seq 100); do
    window=$(xdotool search --name "Murkwen Demo" 2>/dev/null | head -1)
    [ -n "$window" ] && break
    sleep 0.1
done
[ -n "$window" ] || { fail "no window appeared"; kill -KILL $pid; wait $pid; exit 1; }

# Memory once ten plays have run (every picture and effect made at least
# once) and again after the thousandth.
early="" late="" started=$(date +%s)
while kill -0 $pid 2>/dev/null && [ $(( $(date +%s) - started )) -lt 550 ]; do
    n=$(musics)
    [ -z "$early" ] && [ "$n" -gt 10 ] && early=$(rss_kb $pid)
    [ "$n" -gt $plays ] && { late=$(rss_kb $pid); break; }
    sleep 0.05
done
elapsed=$(( $(date +%s) - started ))
kill -0 $pid 2>/dev/null || fail "the demo ended by itself after $(musics) plays: $(cat err.txt)"
[ -n "$late" ] || fail "only $(musics) plays in $elapsed s"
[ "$(xdotool search --name "Murkwen Demo" 2>/dev/null | head -1)" == "$window" ] || fail "the window changed"

xdotool key --window "$window" Escape
for _ in $(seq 200); do kill -0 $pid 2>/dev/null || break; sleep 0.05; done
if kill -0 $pid 2>/dev/null; then fail "Escape did not end the looping demo"; kill -KILL $pid; fi
wait $pid; rc=$?
[ $rc -eq 1 ] || fail "exit status $rc after Escape, expected 1"
[ "$(cat out.txt)" == $'loading images ok\ninit classes ok\ninit ok' ] || fail "stdout was: $(cat out.txt)"

if [ -n "$early" ] && [ -n "$late" ]; then
    echo "memory: $early kB after 10 plays, $late kB after $plays ($(( (late - early) / 1024 )) MB more) in $elapsed s"
    [ $(( late - early )) -le 5120 ] && [ $(( early - late )) -le 5120 ] || fail "memory moved by more than 5 MB"
fi
# Each play: seeded, then its music started before its first frame; its
# last frame shown at or past the end of a play.
# SDL's 32-bit millisecond count wraps (after 430 s here, at this speed),
# and the demo's clock with it: differences are taken modulo 2^32.
awk -v showEnd="$showEnd" '
    function since(later, earlier) { d = later - earlier; return d < 0 ? d + 4294967296 : d }
    $1 == "seed" { if (!seeded) { seeded = 1; if (playStart != "" && since(lastFlip, playStart) < showEnd) early++; playStart = $2 } }
    $1 == "music" { if (!seeded) unseeded++; musicInGap++; plays++ }
    $1 == "flip" { if (seeded && musicInGap != 1) badGap++; seeded = 0; musicInGap = 0; lastFlip = $2; flips++ }
    END {
        printf "%d plays, %d frames\n", plays, flips
        if (unseeded) printf "FAIL: %d music starts without a new seed before them\n", unseeded
        if (badGap) printf "FAIL: %d new plays without exactly one music start before their first frame\n", badGap
        if (early) printf "FAIL: %d plays ended before demo time %d\n", early, showEnd
    }' loop.log | tee awk.txt
grep -q FAIL awk.txt && failures=$((failures + 1))
finish "ok: $plays plays in one window, each reseeded with its music before its first frame, memory flat, Escape ends with status 1"
INNER
# -noreset: without it Xvfb resets itself each time its last client leaves,
# and a demo started during that reset cannot connect ("Unable to init SDL:
# x11 not available", 1 run in 12 at load 1).
xvfb-run -a -s "-screen 0 1024x768x24 -noreset" bash "$work/inside.sh" "$exe" "$probe" "$showEnd" "$(realpath "$(dirname "$0")")/e2e_support.sh"
