#!/bin/bash
# Full screen on displays of the common sizes (Xvfb), with no window manager
# (a kiosk's bare X session) and with one (openbox): the window covers the
# display, and the picture lies where the full-screen rule puts it, whole
# pixels or sharply scaled, on black. Checked on a screenshot of the whole
# display against the capture tool's frame placed and scaled by the rule
# (screen_fit_probe): the picture's top rows (the border, the same all
# through the first scenes) equal it byte for byte, and nothing is drawn
# outside the picture. With MURKWEN_WARNING=1 the warning card is shown
# first, exactly as the probe scales it, with nothing on standard output,
# until Space or Enter starts the show or Escape ends the demo. The window's class is the desktop entry's
# StartupWMClass and it carries the generated icon. Escape ends the demo;
# SIGTERM does even while a window manager leaves its window unanswered.
# Usage: shell_fullscreen_e2e.sh PATH/TO/murkwen PATH/TO/murkwen-render MEDIA_DIR DESKTOP_ENTRY
#        PATH/TO/screen_fit_probe WARNING_CARD
# MURKWEN_SHOTS=DIR keeps the screenshots there; MURKWEN_FULLSCREEN_CASES
# replaces the table of cases below (lines "WM WIDTH HEIGHT CARD", CARD the
# key pressed on the warning card, or - for none).
set -u
. "$(dirname "$0")/e2e_support.sh"
exe=$(realpath "$1")
render=$(realpath "$2")
media=$(realpath "$3")
class=$(sed -n 's/^StartupWMClass=//p' "$4")
probe=$(realpath "$5")
card=$(realpath "$6")
scratch fullscreen
ln -s "$media" "$work/Media"
cp "$(dirname "$0")/e2e_support.sh" "$work/"
# The capture tool's frame 5 s into the show.
"$render" --media "$media" --fps 10 --from 5000 --to 5100 --frames "$work/capture" --quiet || exit 1
cp "$work"/capture/*.png "$work/frame.png"

cat >"$work/inside.sh" <<'INNER'
exe=$1 width=$2 height=$3 wm=$4 class=$5 probe=$6 card=$7 with_card=$8
cd "$(dirname "$0")"
. ./e2e_support.sh
name="$wm ${width}x$height${with_card:+ with the card, then $with_card}"
fail() { echo "FAIL: $name: $*"; exit 1; }
. ./window_manager.sh
if [ "$wm" != none ]; then
    "$wm" >wm.log 2>&1 &
    wm_pid=$!
    wait_for_window_manager || fail "$wm never showed a window"
fi
read -r kind factor area < <("$probe" "$width" "$height")
read -r w h x y < <(echo "$area" | tr 'x+' '  ')
"$probe" "$width" "$height" frame.png expected.rgb >/dev/null || fail "the probe could not scale the frame"
# The rows of the picture's area that show only its top 16 rows, the border.
band=$(( 16 * h / 480 - 1 ))
convert -size ${width}x$height -depth 8 rgb:expected.rgb -crop ${w}x$band+$x+$y +repage -depth 8 rgb:border.rgb
screen() {  # the display as raw RGB in screen.rgb
    import -window root shot.png 2>/dev/null && convert shot.png -alpha off -depth 8 rgb:screen.rgb
}
warning=()
[ -n "$with_card" ] && warning=(MURKWEN_WARNING=1)
demo_start . out.txt err.txt env "${warning[@]}" SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy "$exe"
if [ -n "$with_card" ]; then
    "$probe" "$width" "$height" "$card" card.rgb >/dev/null || fail "the probe could not scale the card"
    seen=""
    for _ in $(seq 120); do
        sleep 0.25
        kill -0 $pid 2>/dev/null || break
        screen && cmp -s screen.rgb card.rgb && { seen=1; break; }
    done
    cp shot.png "card-$wm-${width}x$height.png"
    [ -n "$seen" ] || fail "the warning card never filled the screen as the rule scales it: $(cat err.txt)"
    [ ! -s out.txt ] || fail "the show started under the card: $(cat out.txt)"
    window=$(xdotool search --name "Murkwen Demo" 2>/dev/null | head -1)
    [ -n "$window" ] || fail "the card's window has no caption"
    if [ "$with_card" == Escape ]; then
        # Escape on the card ends the demo before the show: nothing printed.
        xdotool key --window "$window" Escape
        for _ in $(seq 200); do kill -0 $pid 2>/dev/null || break; sleep 0.05; done
        kill -0 $pid 2>/dev/null && { kill -KILL $pid; fail "Escape on the card did not end the demo within 10 s"; }
        wait $pid; rc=$?
        [ -n "${wm_pid:-}" ] && kill $wm_pid
        [ $rc -eq 1 ] || fail "exit status $rc after Escape on the card"
        [ ! -s out.txt ] || fail "the show started after Escape on the card: $(cat out.txt)"
        echo "ok: $name: the card scaled $kind by $factor to $area; Escape ended the demo, status 1, nothing printed"
        exit 0
    fi
    xdotool key --window "$window" "$with_card"
    pressed=$(date +%s%N)
fi
# Start-up takes seconds on a busy machine: its last progress line, then a
# moment for the first frames. The border is there from the first frame on.
for _ in $(seq 600); do grep -q '^init ok' out.txt && break; kill -0 $pid 2>/dev/null || break; sleep 0.1; done
if [ -n "$with_card" ]; then
    # The card, seen within a second of its 8, would stand for 7 more: the
    # key cut it short. (The pictures have loaded behind the card.)
    waited=$(( ($(date +%s%N) - pressed) / 1000000 ))
    [ $waited -lt 6000 ] || fail "the show started $waited ms after $with_card on the card: the key was not taken"
fi
shown=""
for _ in $(seq 5); do
    sleep 1
    kill -0 $pid 2>/dev/null || break
    screen || continue
    convert -size ${width}x$height -depth 8 rgb:screen.rgb -crop ${w}x$band+$x+$y +repage -depth 8 rgb:top.rgb
    cmp -s top.rgb border.rgb && { shown=1; break; }
done
window=$(xdotool search --name "Murkwen Demo" 2>/dev/null | head -1)
wm_class="" icon=""
# (xprop without a window waits for one to be clicked.)
if [ -n "$window" ]; then
    wm_class=$(xprop -id "$window" WM_CLASS 2>/dev/null)
    icon=$(xprop -id "$window" _NET_WM_ICON 2>/dev/null | grep -o 'Icon ([0-9]* x [0-9]*)' | head -1)
    geometry=$(xwininfo -id "$window" 2>/dev/null | sed -n 's/.*-geometry //p')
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
[ -n "$shown" ] || fail "the picture's top rows never matched the frame $kind-scaled by $factor to $area (screenshot kept as $PWD/shot-$wm-${width}x$height.png): $(cat err.txt)"
# Black everywhere else.
outside=$(convert shot.png -alpha off -fill black -draw "rectangle $x,$y $((x + w - 1)),$((y + h - 1))" -format '%[max]' info:)
[ "$outside" == 0 ] || fail "something is drawn outside the picture"
[ $rc -eq 1 ] || fail "exit status $rc after Escape"
[[ "$wm_class" == *"\"$class\""* ]] || fail "the window's class is '$wm_class', not the desktop entry's '$class'"
[ "$icon" == "Icon (64 x 64)" ] || fail "the window has no 64 x 64 icon: '$icon'"
echo "ok: $name: window $geometry, the frame $kind by $factor to $area, black around it; class $class, $icon"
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
#   window manager   display     key on the warning card
cases=${MURKWEN_FULLSCREEN_CASES:-"none      1024 768    space
       none      1280 720    Escape
       none      1280 720    -
       none      1366 768    -
       none      2560 1440   -
       openbox   1024 768    Return
       openbox   1920 1080   -"}
while read -r wm width height with_card; do
    [ "$with_card" == - ] && with_card=""
    xvfb-run -a -s "-screen 0 ${width}x${height}x24 -noreset" bash "$work/inside.sh" "$exe" "$width" "$height" "$wm" \
        "$class" "$probe" "$card" "$with_card" </dev/null || failures=$((failures + 1))
done <<<"$cases"
mkdir -p "${MURKWEN_SHOTS:-$work}" && cp "$work"/shot-*.png "$work"/card-*.png "${MURKWEN_SHOTS:-$work}/" 2>/dev/null
[ $failures -eq 0 ]
