#!/bin/bash
# Full screen on large displays (Xvfb), with no window manager and with one
# (openbox): the picture is the show's frame drawn by whole screen pixels (2
# on 1920 x 1080, 4 on 3840 x 2160), centred, on black. Checked on a
# screenshot of the whole display: every picture pixel is a uniform square,
# nothing is drawn outside the picture, and the picture's top rows (the
# border, the same all through the first scenes) equal, byte for byte, the
# capture tool's frame. The window's class is the desktop entry's
# StartupWMClass and it carries the generated icon. Escape ends the demo;
# SIGTERM does even while a window manager leaves its window unanswered.
# Usage: shell_fullscreen_e2e.sh PATH/TO/murkwen PATH/TO/murkwen-render MEDIA_DIR DESKTOP_ENTRY
set -u
. "$(dirname "$0")/e2e_support.sh"
exe=$(realpath "$1")
render=$(realpath "$2")
media=$(realpath "$3")
class=$(sed -n 's/^StartupWMClass=//p' "$4")
scratch fullscreen
ln -s "$media" "$work/Media"
cp "$(dirname "$0")/e2e_support.sh" "$work/"
# The border rows as the capture tool draws them, 5 s into the show.
"$render" --media "$media" --fps 10 --from 5000 --to 5100 --frames "$work/capture" --quiet || exit 1
convert "$work"/capture/*.png -alpha off -crop 640x16+0+0 +repage -depth 8 rgb:"$work/border.rgb"

cat >"$work/inside.sh" <<'INNER'
exe=$1 width=$2 height=$3 scale=$4 wm=$5 class=$6
cd "$(dirname "$0")"
. ./e2e_support.sh
fail() { echo "FAIL: $wm ${width}x$height: $*"; exit 1; }
. ./window_manager.sh
if [ "$wm" != none ]; then
    "$wm" >wm.log 2>&1 &
    wm_pid=$!
    wait_for_window_manager || fail "$wm never showed a window"
fi
demo_start . out.txt err.txt env SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy "$exe"
w=$((640 * scale)) h=$((480 * scale))
x=$(( (width - w) / 2 )) y=$(( (height - h) / 2 ))
# Start-up takes seconds on a busy machine: its last progress line, then a
# moment for the first frames. The border is there from the first frame on.
for _ in $(seq 600); do grep -q '^init ok' out.txt && break; kill -0 $pid 2>/dev/null || break; sleep 0.1; done
shown=""
for _ in $(seq 5); do
    sleep 1
    kill -0 $pid 2>/dev/null || break
    import -window root shot.png 2>/dev/null
    convert shot.png -alpha off -crop ${w}x$h+$x+$y +repage -depth 8 rgb:picture.rgb
    convert -size ${w}x$h -depth 8 rgb:picture.rgb -sample 640x480! -depth 8 rgb:small.rgb
    convert -size 640x480 -depth 8 rgb:small.rgb -crop 640x16+0+0 +repage -depth 8 rgb:top.rgb
    cmp -s top.rgb border.rgb && { shown=1; break; }
done
window=$(xdotool search --name "Murkwen Demo" 2>/dev/null | head -1)
wm_class="" icon=""
# (xprop without a window waits for one to be clicked.)
if [ -n "$window" ]; then
    wm_class=$(xprop -id "$window" WM_CLASS 2>/dev/null)
    icon=$(xprop -id "$window" _NET_WM_ICON 2>/dev/null | grep -o 'Icon ([0-9]* x [0-9]*)' | head -1)
    xdotool key --window "$window" Escape
fi
# A 3840 x 2160 frame takes Xvfb seconds on a busy machine, and the demo
# reads its keys between frames: how fast it ends is not measured here.
for _ in $(seq 600); do kill -0 $pid 2>/dev/null || break; sleep 0.05; done
if kill -0 $pid 2>/dev/null; then
    state=$(xwininfo -id "${window:-0}" 2>/dev/null | sed -n 's/.*Map State: //p')
    kill -KILL $pid
    fail "Escape did not end the demo within 30 s (window '${window}' ${state:-not found}; last line '$(tail -1 out.txt)'; $(cat err.txt))"
fi
wait $pid; rc=$?
[ -n "${wm_pid:-}" ] && kill $wm_pid
cp shot.png "shot-$wm-${width}x$height.png"
[ -n "$shown" ] || fail "the picture's top rows never matched the capture's at ${w}x$h+$x+$y (screenshot kept as $PWD/shot-$wm-${width}x$height.png): $(cat err.txt)"
# Every picture pixel a uniform square: the picture scaled back up from one
# pixel per square is the picture.
convert -size 640x480 -depth 8 rgb:small.rgb -sample ${w}x$h! -depth 8 rgb:again.rgb
cmp -s picture.rgb again.rgb || fail "the picture's pixels are not uniform ${scale}x$scale squares"
# Black everywhere else.
outside=$(convert shot.png -alpha off -fill black -draw "rectangle $x,$y $((x + w - 1)),$((y + h - 1))" -format '%[max]' info:)
[ "$outside" == 0 ] || fail "something is drawn outside the picture"
[ $rc -eq 1 ] || fail "exit status $rc after Escape"
[[ "$wm_class" == *"\"$class\""* ]] || fail "the window's class is '$wm_class', not the desktop entry's '$class'"
[ "$icon" == "Icon (64 x 64)" ] || fail "the window has no 64 x 64 icon: '$icon'"
echo "ok: $wm ${width}x$height: the frame by ${scale}x$scale pixels at ${w}x$h+$x+$y, black around it; class $class, $icon"
INNER

# A window manager that has taken the display but answers nothing (openbox,
# stopped): SDL then waits without end for the window to be shown, inside
# the demo's start-up. SIGTERM still ends the demo, with status 1.
cat >"$work/deaf.sh" <<'INNER'
exe=$1 class=$2
cd "$(dirname "$0")"
. ./e2e_support.sh
fail() { echo "FAIL: a window manager that answers nothing: $*"; exit 1; }
. ./window_manager.sh
openbox >wm.log 2>&1 &
wm_pid=$!
wait_for_window_manager || fail "openbox never showed a window"
# Stopped while it holds the display to itself (a grab while it takes a
# window away), it would stop every client: stopped again until the display
# still answers.
stopped=""
for _ in $(seq 20); do
    sleep 0.5
    kill -STOP $wm_pid
    timeout 5 xprop -root _NET_SUPPORTING_WM_CHECK >/dev/null 2>&1 && { stopped=1; break; }
    kill -CONT $wm_pid
done
[ -n "$stopped" ] || { kill $wm_pid; fail "openbox could not be stopped with the display free"; }
demo_start . deaf-out.txt deaf-err.txt env SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy "$exe"
# The demo's window exists, and stays unshown: SDL is waiting in it.
window=""
for _ in $(seq 600); do
    window=$(xdotool search --classname "$class" 2>/dev/null | head -1)
    [ -n "$window" ] && break
    kill -0 $pid 2>/dev/null || break
    sleep 0.1
done
[ -n "$window" ] || { kill -CONT $wm_pid; kill $wm_pid; fail "the demo's window never appeared: $(cat deaf-err.txt)"; }
sleep 1
state=$(xwininfo -id "$window" | sed -n 's/.*Map State: //p')
kill -TERM $pid
start=$(date +%s%N)
for _ in $(seq 600); do kill -0 $pid 2>/dev/null || break; sleep 0.05; done
still=0
kill -0 $pid 2>/dev/null && { still=1; kill -KILL $pid; }
wait $pid; rc=$?
elapsed=$(( ($(date +%s%N) - start) / 1000000 ))
kill -CONT $wm_pid; kill $wm_pid
[ "$state" == IsUnMapped ] || fail "the window was shown ($state): the case did not arise"
[ $still -eq 0 ] || fail "SIGTERM did not end the demo within 30 s"
[ $rc -eq 1 ] || fail "exit status $rc after SIGTERM"
echo "ok: a window manager that answers nothing: SIGTERM ended the demo in $elapsed ms, status 1"
INNER

# The window manager has the display once it shows a new window inside its
# own frame: until then a window is shown by the X server alone (on a busy
# machine a probe started beside openbox was shown that way, openbox took the
# display a moment later, and the demo's request to be shown was lost, the
# demo waiting in SDL for ever). In its first moments openbox may also drop a
# request to show a window: a probe window is made again until openbox frames
# and shows one.
cat >"$work/window_manager.sh" <<'INNER'
managed() {
    xwininfo -id "$1" 2>/dev/null | grep -q IsViewable &&
        ! xwininfo -tree -id "$1" 2>/dev/null | grep -q '^ *Parent window id: .*(the root window)'
}
wait_for_window_manager() {
    local probe window attempt shown
    for attempt in $(seq 20); do
        xmessage -name murkwen-probe probe >/dev/null 2>&1 &
        probe=$!
        window=""
        for _ in $(seq 100); do
            window=$(xdotool search --classname murkwen-probe 2>/dev/null | head -1)
            [ -n "$window" ] && break
            sleep 0.1
        done
        # Framed and shown within 3 s of being made, or the request was lost.
        shown=0
        for _ in $(seq 30); do
            [ -n "$window" ] && managed "$window" && { shown=1; break; }
            sleep 0.1
        done
        kill $probe 2>/dev/null
        wait $probe 2>/dev/null
        [ $shown -eq 1 ] && return 0
    done
    return 1
}
INNER

failures=0
# -noreset: without it Xvfb resets itself each time its last client leaves,
# and a demo started during that reset cannot connect ("Unable to init SDL:
# x11 not available", 1 run in 12 at load 1).
xvfb-run -a -s "-screen 0 1920x1080x24 -noreset" bash "$work/deaf.sh" "$exe" "$class" || failures=$((failures + 1))
wms=${MURKWEN_FULLSCREEN_WMS:-none openbox}
for wm in $wms; do
    while read -r width height scale; do
        xvfb-run -a -s "-screen 0 ${width}x${height}x24 -noreset" bash "$work/inside.sh" "$exe" "$width" "$height" "$scale" "$wm" "$class" ||
            failures=$((failures + 1))
    done <<<"1920 1080 2
3840 2160 4"
done
mkdir -p "${MURKWEN_SHOTS:-$work}" && cp "$work"/shot-*.png "${MURKWEN_SHOTS:-$work}/" 2>/dev/null
[ $failures -eq 0 ]
