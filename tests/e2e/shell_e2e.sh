#!/bin/bash
# End-to-end checks of the demo executable, headless (dummy video and audio):
# progress lines, exit status, quit requests by signal, and the start-up
# failures. Usage: shell_e2e.sh PATH/TO/murkwen
set -u
. "$(dirname "$0")/e2e_support.sh"
exe=$(realpath "$1")
scratch e2e
expected_lines=$'loading images ok\ninit classes ok\ninit ok'
# The headless demo, unpaced.
demo=(env SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy SDL12COMPAT_SYNC_TO_VBLANK=0)

# A scratch folder with a short music track and no pictures: the demo must
# run without them.
mkdir -p "$work/run/Media"
sox -n -r 44100 -c 2 "$work/run/Media/murkwen_music.ogg" synth 20 sine 220 vol 0.1

run_demo() {  # ENV... : runs the demo in the scratch folder, killed after 20 s
    demo_start "$work/run" "$work/out" "$work/err" "${demo[@]}" "$@" timeout -s KILL 20 "$exe"
    wait $pid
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
    demo_start "$work/run" "fd:$sink" "$work/err" "${demo[@]}" "$exe"
    exec {sink}>&-
    # Start-up is over once "init ok" is out (each line leaves at once); the
    # closed pipe shows nothing, so that case gives start-up two seconds.
    if [ "$output" == closed-pipe ]; then
        sleep 2
    else
        wait_for_line "$work/out" 'init ok' 10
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

# A picture whose file claims 4000 x 4000 pixels: only the screen's worth of
# it is kept, so the demo starts, runs and ends as usual under a 200 MB
# address-space limit, and once started it holds no more address space than
# without the picture (kept whole, it would hold 64 MB more). glibc's malloc
# gives each thread that allocates an arena of its own, which reserves 64 MB
# of address space: how many exist at once depends on how the demo's threads
# and SDL's overlap, so with them the limit would fall on a different
# allocation each run (SDL's renderer, its audio thread, a surface). With
# one arena the address space the demo uses is the same on every run.
# big_picture_case LIMIT: starts the demo (LIMIT kB of address space, or
# "unlimited"), waits for start-up and a second more, and ends it; its
# status in $rc and its address space just before the end (kB) in $vm_size.
big_picture_case() {
    demo_start "$work/run" "$work/out" "$work/err" bash -c 'ulimit -v "$0" && exec "$@"' "$1" \
        "${demo[@]}" MALLOC_ARENA_MAX=1 "$exe"
    wait_for_line "$work/out" 'init ok' 10
    sleep 1
    vm_size=$(awk '$1 == "VmSize:" { print $2 }' "/proc/$pid/status" 2>/dev/null)
    kill -TERM $pid 2>/dev/null
    wait $pid; rc=$?
}
big_picture_case unlimited
without_picture=$vm_size
convert -size 4000x4000 xc:'#804020' PNG32:"$work/run/Media/frame.png"
big_picture_case 200000
if [ $rc -eq 1 ] && [ "$(cat "$work/out")" == "$expected_lines" ] && [ ! -s "$work/err" ]; then
    if [ -n "$without_picture" ] && [ -n "$vm_size" ] && [ $((vm_size - without_picture)) -lt 32768 ]; then
        pass "a 4000 x 4000 picture under a 200 MB limit: runs, status 1, address space $(( (vm_size - without_picture) / 1024 )) MB off the run without it"
    else
        fail "a 4000 x 4000 picture: address space ${vm_size:-?} kB after start-up, ${without_picture:-?} kB without the picture"
    fi
else
    fail "a 4000 x 4000 picture under a 200 MB limit: status $rc, stdout: $(cat "$work/out"), stderr: $(cat "$work/err")"
fi
rm "$work/run/Media/frame.png"

# start_demo ENV...: starts the demo in the scratch folder in the background
# (pid in $pid), standard output and error into $work/out and $work/err.
start_demo() {
    demo_start "$work/run" "$work/out" "$work/err" "${demo[@]}" "$@" "$exe"
}

# term_and_wait NAME SECONDS: sends SIGTERM to $pid and checks that the demo
# ends within SECONDS with status 1; prints how long it took. The goal is a
# second; the bounds leave room for a loaded machine.
term_and_wait() {
    local name=$1 seconds=$2 start elapsed rc
    kill -TERM $pid
    start=$(date +%s%N)
    for _ in $(seq $((seconds * 50))); do kill -0 $pid 2>/dev/null || break; sleep 0.02; done
    elapsed=$(( ($(date +%s%N) - start) / 1000000 ))
    if kill -0 $pid 2>/dev/null; then
        kill -KILL $pid; wait $pid 2>/dev/null
        fail "$name: still running $seconds s after SIGTERM"; return 1
    fi
    wait $pid; rc=$?
    [ $rc -eq 1 ] || { fail "$name: exit status $rc after SIGTERM, expected 1"; return 1; }
    pass "$name: SIGTERM ends the demo in $elapsed ms with status 1"
}

# holds_quit_signals PID: the launcher has run (SIGTERM is blocked) or the
# demo's program itself is running.
holds_quit_signals() {
    local key value
    [[ /proc/$1/exe -ef $(dirname "$exe")/murkwen-demo ]] && return 0
    while read -r key value; do
        [ "$key" == SigBlk: ] && (( 16#$value & (1 << 14) )) && return 0
    done <"/proc/$1/status"
    return 1
}

# SIGTERM in the demo's first milliseconds, while its program loads its
# libraries and SDL starts (before, no handler could exist yet: the signal
# killed it with 143). Counted from the moment the launcher holds the quit
# signals back, the earliest any program can act.
for delay in 0 10 50; do
    start_demo
    give_up=$((SECONDS + 5))
    while [[ /proc/$pid/exe -ef $BASH ]] || ! holds_quit_signals $pid; do
        kill -0 $pid 2>/dev/null && [ $SECONDS -lt $give_up ] || break
    done
    holds_quit_signals $pid || fail "SIGTERM $delay ms after start: the quit signals were never held back"
    [ $delay -gt 0 ] && sleep "0.0$delay"
    term_and_wait "SIGTERM $delay ms after start" 3
done

# SIGTERM while large pictures load (seconds of decoding): start-up ends
# before the next picture, without the progress lines that follow loading.
convert -size 4000x4000 xc:'#804020' PNG32:"$work/big.png"
pictures=$(grep -o '^MEDIA_[A-Z_]*([a-zA-Z0-9]*, "[a-z_0-9]*\.png")' "$(dirname "$0")/../../media/MediaTable.def" |
    grep -o '"[a-z_0-9]*\.png"' | tr -d '"')
[ -n "$pictures" ] || fail "no pictures found in media/MediaTable.def"
for picture in $pictures; do ln -f "$work/big.png" "$work/run/Media/$picture"; done
start_demo
for _ in $(seq 500); do ls -l /proc/$pid/fd 2>/dev/null | grep -q '\.png$' && break; sleep 0.02; done
if term_and_wait "SIGTERM while a large picture loads" 3; then
    [ ! -s "$work/out" ] || fail "large pictures: start-up went on after SIGTERM: $(cat "$work/out")"
fi
for picture in $pictures; do rm -f "$work/run/Media/$picture"; done

# A named pipe in place of a picture, the glyph sheet or the music counts as
# a missing file: start-up goes on without waiting for a writer. Without
# music the demo ends by itself after start-up.
#   file                 runs on
cases="castle.png           yes
       alphabet.png         yes
       murkwen_music.ogg    no"
while read -r file runs; do
    [ $file == murkwen_music.ogg ] && mv "$work/run/Media/$file" "$work/music.ogg"
    mkfifo "$work/run/Media/$file"
    start_demo
    wait_for_line "$work/out" 'init ok' 10
    if [ "$(cat "$work/out")" != "$expected_lines" ]; then
        fail "named pipe as $file: start-up did not finish; stdout: $(cat "$work/out")"
        kill -TERM $pid; sleep 1; kill -KILL $pid 2>/dev/null; wait $pid 2>/dev/null
    elif [ $runs == yes ]; then
        term_and_wait "named pipe as $file: start-up finishes, then" 3
    else
        # Ending takes a fraction of a second (the audio device closes); a
        # demo waiting for a writer would never end. The bound is the one of
        # the other cases that end by themselves, counted on the clock.
        give_up=$((SECONDS + 10))
        while kill -0 $pid 2>/dev/null && [ $SECONDS -lt $give_up ]; do sleep 0.02; done
        if kill -0 $pid 2>/dev/null; then
            fail "named pipe as $file: no music, yet still running"; kill -KILL $pid; wait $pid
        else
            wait $pid; rc=$?
            [ $rc -eq 1 ] && pass "named pipe as $file: counts as missing, status 1" ||
                fail "named pipe as $file: exit status $rc"
        fi
    fi
    rm -f "$work/run/Media/$file"
    [ $file == murkwen_music.ogg ] && mv "$work/music.ogg" "$work/run/Media/$file"
done <<<"$cases"

# check_quick_exit NAME STDOUT STDERR_PATTERN [ENV...]: the demo ends by
# itself, with status 1, exactly STDOUT on standard output and standard
# error one line matching STDERR_PATTERN (an extended regular expression;
# empty: nothing at all).
check_quick_exit() {
    local name=$1 expected=$2 said=$3; shift 3
    local start=$(date +%s%N)
    run_demo "$@"; local rc=$?
    local elapsed=$(( ($(date +%s%N) - start) / 1000000 ))
    local ok=1
    [ $rc -eq 1 ] || { fail "$name: exit status $rc, expected 1"; ok=0; }
    [ "$(cat "$work/out")" == "$expected" ] || { fail "$name: stdout was: $(cat "$work/out")"; ok=0; }
    if [ -z "$said" ]; then
        [ ! -s "$work/err" ] || { fail "$name: stderr was: $(cat "$work/err")"; ok=0; }
    else
        [ "$(wc -l <"$work/err")" -eq 1 ] && grep -Eq "$said" "$work/err" ||
            { fail "$name: stderr was '$(cat "$work/err")', not one line like '$said'"; ok=0; }
    fi
    # Without music the loop ends at its first test, long before the timeout.
    [ $elapsed -lt 10000 ] || { fail "$name: took $elapsed ms"; ok=0; }
    [ $ok -eq 1 ] && pass "$name: status 1 after $elapsed ms${said:+: $(cat "$work/err")}"
}

check_quick_exit "SDL cannot start" "Unable to init SDL: no-such-driver not available" "" \
    SDL_VIDEODRIVER=no-such-driver

# Without its music the show is not played; standard error says why, in
# the mixer's or the system's words.
mv "$work/run/Media/murkwen_music.ogg" "$work/music.ogg"
check_quick_exit "no music file" "$expected_lines" \
    '^murkwen: cannot load the music Media/murkwen_music.ogg: No such file or directory$'
head -c 5000 /dev/urandom >"$work/run/Media/murkwen_music.ogg"
check_quick_exit "corrupt music file" "$expected_lines" '^murkwen: cannot load the music Media/murkwen_music.ogg: .+'
# Music the show cannot play is refused before the mixer reads a byte of it
# (a rate of 2^31 - 1 corrupted the mixer's heap; a cut one played in part),
# with one line on standard error saying why; the demo then ends as without
# its music.
#   kind              the line says
musics="rate=2147483647   sample rate of 2147483647 Hz
        rate=4294967295   sample rate of 4294967295 Hz
        channels=3        3 channels
        half              cut short
        noend             cut short"
while read -r kind said; do
    python3 "$(dirname "$0")/../support/hostile_music.py" "$work/music.ogg" "$work/run/Media/murkwen_music.ogg" "$kind"
    check_quick_exit "music with $kind" "$expected_lines" "^murkwen: cannot load the music Media/murkwen_music.ogg: .*$said"
done <<<"$musics"
mv "$work/music.ogg" "$work/run/Media/murkwen_music.ogg"
# The device's failure alone, though the music then cannot load either.
check_quick_exit "no audio device" "$expected_lines" \
    "^murkwen: cannot open the audio device: Couldn't open /nonexistent/dir/out.raw .*SDL_AUDIODRIVER=dummy" \
    SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=/nonexistent/dir/out.raw

finish "all shell end-to-end checks passed"
