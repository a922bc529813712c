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
    (cd "$work/run" && exec env SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy "$@" timeout -s KILL 20 "$exe") \
        >"$work/out" 2>"$work/err"
}

# A running demo ends within a second of SIGTERM or SIGINT, orderly, status 1.
for sig in TERM INT; do
    (cd "$work/run" && exec env SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy "$exe") >"$work/out" 2>"$work/err" &
    pid=$!
    sleep 2
    if ! kill -0 $pid 2>/dev/null; then
        fail "SIG$sig: the demo had already ended before the signal"; continue
    fi
    kill -$sig $pid
    start=$(date +%s%N)
    for _ in $(seq 50); do kill -0 $pid 2>/dev/null || break; sleep 0.02; done
    elapsed=$(( ($(date +%s%N) - start) / 1000000 ))
    if kill -0 $pid 2>/dev/null; then
        kill -KILL $pid; wait $pid 2>/dev/null
        fail "SIG$sig: still running 1 s after the signal"; continue
    fi
    wait $pid; rc=$?
    ok=1
    [ $rc -eq 1 ] || { fail "SIG$sig: exit status $rc, expected 1"; ok=0; }
    [ "$(cat "$work/out")" == "$expected_lines" ] || { fail "SIG$sig: stdout was: $(cat "$work/out")"; ok=0; }
    [ $ok -eq 1 ] && pass "SIG$sig ends the demo in $elapsed ms with status 1"
done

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
