#!/bin/bash
# Measures the native demo's frame pacing on simulated displays, over the
# fire (demo time 80-90 s) and scene 10 (149-156 s, the scene is 8 s long):
# new frames a second, counted from outside by the preloaded flip counter
# standing in for an N Hz display, the refreshes between new frames, and the
# CPU the demo used. The preload's MURKWEN_SKIP_TO_MS moves the demo's clock
# ahead after the first frame, so each run starts in its scene at once.
# Headless (dummy video and audio). Prints a Markdown table.
# Usage: bench/measure_pacing.sh BUILD_DIR MEDIA_DIR [RATES...]
set -u
build=$(realpath "$1")
media=$(realpath "$2")
shift 2
rates=${*:-50 60 75 120 144 240}
exe=$build/murkwen
counter=$build/tests/libmurkwen_flip_counter.so
work=$(mktemp -d /tmp/murkwen-pacing.XXXXXX)
trap 'rm -rf "$work"' EXIT
ln -s "$media" "$work/Media"
cd "$work"

cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }

echo "load average at the start: $(cut -d' ' -f1-3 /proc/loadavg)"
echo
echo "| scene | display | new frames/s | refreshes between new frames (gap: count) | longest gap | CPU, % of a core |"
echo "|---|---|---|---|---|---|"
#            name     skip to (ms)  seconds
for scene in "fire    79000         10" \
             "10      148500        7"; do
    read -r name skip seconds <<<"$scene"
    for hz in $rates; do
        rm -f flips.log
        env -u SDL12COMPAT_SYNC_TO_VBLANK -u MURKWEN_MAX_FPS SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy \
            LD_PRELOAD="$counter" MURKWEN_FLIP_LOG="$PWD/flips.log" MURKWEN_FAKE_DISPLAY_HZ="$hz" \
            MURKWEN_SKIP_TO_MS="$skip" "$exe" >out.txt 2>err.txt &
        pid=$!
        for _ in $(seq 400); do grep -qx 'init ok' out.txt && break; sleep 0.05; done
        sleep 1
        t0=$(date +%s%N); n0=$(wc -l <flips.log); c0=$(cpu_ticks $pid)
        sleep "$seconds"
        t1=$(date +%s%N); n1=$(wc -l <flips.log); c1=$(cpu_ticks $pid)
        kill -TERM $pid; wait $pid
        ms=$(( (t1 - t0) / 1000000 ))
        sed -n "$((n0 + 1)),${n1}p" flips.log | awk -v hz="$hz" -v name="$name" \
            -v cpu="$(awk -v c=$((c1 - c0)) -v t="$(getconf CLK_TCK)" -v ms=$ms 'BEGIN { printf "%.1f", c * 100000 / t / ms }')" '
            NR == 1 { first = $1 }
            NR > 1 { g = $1 - prev; count[g]++; if (g > longest) longest = g }
            { prev = $1; last = $1; n = NR }
            END {
                gaps = ""
                for (g = 1; g <= 1000; ++g) if (g in count) gaps = gaps sprintf("%d: %d, ", g, count[g])
                printf "| %s | %d Hz | %.2f | %s | %d | %s |\n", name, hz, (n - 1) * hz / (last - first),
                       substr(gaps, 1, length(gaps) - 2), longest, cpu
            }'
    done
done
echo
echo "load average at the end: $(cut -d' ' -f1-3 /proc/loadavg)"
