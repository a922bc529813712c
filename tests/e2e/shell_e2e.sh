#!/bin/bash
# End-to-end checks of the demo executable, headless (dummy video and audio):
# progress lines, exit status, quit requests by signal, and the start-up
# failures. Usage: shell_e2e.sh PATH/TO/murkwen
set -u
exe=$(realpath "$1")
work=$(mktemp -d /tmp/murkwen-e2e.XXXXXX)
trap 'rm -rf "$work"' EXIT
failures=0
expected_lines=$'loading images ok\ninit classes ok\ninit ok'

fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
pass() { echo "ok: $*"; }

# A scratch folder with a short music track and no pictures: the demo must
# run without them.
mkdir -p "$work/run/Media"
sox -n -r 44100 -c 2 "$work/run/Media/murkwen_music.ogg" synth 20 sine 220 vol 0.1

run_demo() {  # ENV... : runs the demo in the scratch folder, killed after 20 s
    (cd "$work/run" && exec env SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy SDL12COMPAT_SYNC_TO_VBLANK=0 "$@" \
        timeout -s KILL 20 "$exe") \
        >"$work/out" 2>"$work/err"
}

# Every signal that asks to quit ends the demo the same orderly way, within a
# second, at a random moment after start-up, with status 1 and the progress
# lines kept: SIGHUP (terminal closed), SIGTERM, SIGINT. A standard output
# whose reader has gone (SIGPIPE on every write) does not end it: it is still
# running when SIGTERM arrives.
#   case      signal sent   standard output
cases="HUP       HUP           file
       TERM      TERM          file
       INT       INT           file
       PIPE      TERM          closed-pipe"
while read -r name sig output; do
    if [ "$output" == closed-pipe ]; then
        # A pipe with no reader: opened read-write (which does not wait),
        # opened again for writing, then the read-write end closed.
        rm -f "$work/pipe"; mkfifo "$work/pipe"
        exec {keep}<>"$work/pipe"
        exec {sink}>"$work/pipe"
        exec {keep}<&-
    else
        exec {sink}>"$work/out"
    fi
    (cd "$work/run" && exec env SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy SDL12COMPAT_SYNC_TO_VBLANK=0 "$exe") \
        >&$sink 2>"$work/err" &
    pid=$!
    exec {sink}>&-
    # Start-up is over once "init ok" is out (each line leaves at once); the
    # closed pipe shows nothing, so that case gives start-up two seconds.
    if [ "$output" == closed-pipe ]; then
        sleep 2
    else
        for _ in $(seq 200); do grep -qx 'init ok' "$work/out" && break; sleep 0.05; done
    fi
    sleep "$(printf '0.%03d' $((RANDOM % 1000)))"
    if ! kill -0 $pid 2>/dev/null; then
        wait $pid; fail "$name: the demo had already ended before the signal, status $?"; continue
    fi
    kill -$sig $pid
    start=$(date +%s%N)
    for _ in $(seq 50); do kill -0 $pid 2>/dev/null || break; sleep 0.02; done
    elapsed=$(( ($(date +%s%N) - start) / 1000000 ))
    if kill -0 $pid 2>/dev/null; then
        kill -KILL $pid; wait $pid 2>/dev/null
        fail "$name: still running 1 s after SIG$sig"; continue
    fi
    wait $pid; rc=$?
    ok=1
    [ $rc -eq 1 ] || { fail "$name: exit status $rc, expected 1"; ok=0; }
    if [ "$output" == file ]; then
        [ "$(cat "$work/out")" == "$expected_lines" ] || { fail "$name: stdout was: $(cat "$work/out")"; ok=0; }
    fi
    [ $ok -eq 1 ] && pass "$name: SIG$sig ends the demo in $elapsed ms with status 1"
done <<<"$cases"

# A picture whose file claims 4000 x 4000 pixels, under a 200 MB address-space
# limit: only the screen's worth of it is kept, so the demo starts, runs and
# ends as usual instead of running out of memory.
convert -size 4000x4000 xc:'#804020' PNG32:"$work/run/Media/frame.png"
(ulimit -v 200000; cd "$work/run" && exec env SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy \
    SDL12COMPAT_SYNC_TO_VBLANK=0 "$exe") >"$work/out" 2>"$work/err" &
pid=$!
for _ in $(seq 200); do grep -qx 'init ok' "$work/out" && break; kill -0 $pid 2>/dev/null || break; sleep 0.05; done
sleep 1
kill -TERM $pid 2>/dev/null
wait $pid; rc=$?
if [ $rc -eq 1 ] && [ "$(cat "$work/out")" == "$expected_lines" ] && [ ! -s "$work/err" ]; then
    pass "a 4000 x 4000 picture under a 200 MB limit: runs, status 1"
else
    fail "a 4000 x 4000 picture under a 200 MB limit: status $rc, stdout: $(cat "$work/out"), stderr: $(cat "$work/err")"
fi
rm "$work/run/Media/frame.png"

check_quick_exit() {  # NAME EXPECTED_STDOUT ENV...
    local name=$1 expected=$2; shift 2
    local start=$(date +%s%N)
    run_demo "$@"; local rc=$?
    local elapsed=$(( ($(date +%s%N) - start) / 1000000 ))
    local ok=1
    [ $rc -eq 1 ] || { fail "$name: exit status $rc, expected 1"; ok=0; }
    [ "$(cat "$work/out")" == "$expected" ] || { fail "$name: stdout was: $(cat "$work/out")"; ok=0; }
    # Without music the loop ends at its first test, long before the timeout.
    [ $elapsed -lt 10000 ] || { fail "$name: took $elapsed ms"; ok=0; }
    [ $ok -eq 1 ] && pass "$name: status 1 after $elapsed ms"
}

check_quick_exit "SDL cannot start" "Unable to init SDL: no-such-driver not available" \
    SDL_VIDEODRIVER=no-such-driver

mv "$work/run/Media/murkwen_music.ogg" "$work/music.ogg"
check_quick_exit "no music file" "$expected_lines"
head -c 5000 /dev/urandom >"$work/run/Media/murkwen_music.ogg"
check_quick_exit "corrupt music file" "$expected_lines"
mv "$work/music.ogg" "$work/run/Media/murkwen_music.ogg"
check_quick_exit "no audio device" "$expected_lines" SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=/nonexistent/dir/out.raw

if [ $failures -ne 0 ]; then echo "$failures failure(s)"; exit 1; fi
echo "all shell end-to-end checks passed"
