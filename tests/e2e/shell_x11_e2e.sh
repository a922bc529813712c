#!/bin/bash
# The demo in a real X window (Xvfb): the caption, and Escape ending it with
# status 1. Usage: shell_x11_e2e.sh PATH/TO/murkwen
set -u
exe=$(realpath "$1")
work=$(mktemp -d /tmp/murkwen-x11.XXXXXX)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/Media"
sox -n -r 44100 -c 2 "$work/Media/murkwen_music.ogg" synth 20 sine 220 vol 0.1

cat >"$work/inside.sh" <<'INNER'
exe=$1
cd "$(dirname "$0")"
SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy "$exe" >out.txt 2>err.txt &
pid=$!
window=""
for _ in $(seq 100); do
    window=$(xdotool search --name "Murkwen Demo" 2>/dev/null | head -1)
    [ -n "$window" ] && break
    sleep 0.1
done
[ -n "$window" ] || { echo "FAIL: no window appeared"; kill -KILL $pid; exit 1; }
name=$(xdotool getwindowname "$window")
[ "$name" == "Murkwen Demo :: QUILMOR" ] || { echo "FAIL: caption was '$name'"; kill -KILL $pid; exit 1; }
echo "ok: window captioned '$name'"
sleep 1
kill -0 $pid 2>/dev/null || { echo "FAIL: the demo ended by itself"; exit 1; }
xdotool key Escape
for _ in $(seq 100); do kill -0 $pid 2>/dev/null || break; sleep 0.05; done
if kill -0 $pid 2>/dev/null; then echo "FAIL: Escape did not end the demo"; kill -KILL $pid; exit 1; fi
wait $pid; rc=$?
[ $rc -eq 1 ] || { echo "FAIL: exit status $rc after Escape, expected 1"; exit 1; }
[ "$(cat out.txt)" == $'loading images ok\ninit classes ok\ninit ok' ] || { echo "FAIL: stdout was: $(cat out.txt)"; exit 1; }
echo "ok: Escape ended the demo with status 1"
INNER
xvfb-run -a -s "-screen 0 1024x768x24" bash "$work/inside.sh" "$exe"
