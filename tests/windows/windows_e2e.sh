#!/bin/bash
# The Windows release under wine: the capture tool's frames against the Linux
# build's, byte for byte; the zip's contents against what the program loads;
# the demo headless (dummy drivers) and in a window under Xvfb, run from a
# folder whose name has a space and letters beyond ASCII.
# Usage: windows_e2e.sh ZIP WINDOWS_RENDER LINUX_RENDER MEDIA_DIR SCREEN_FIT_PROBE
# WINEPREFIX must name a prefix of the caller's (it is created if missing).
set -u
zip=$(realpath "$1")
render_exe=$(realpath "$2")
render_linux=$(realpath "$3")
media=$(realpath "$4")
probe=$(realpath "$5")
here=$(cd "$(dirname "$0")" && pwd)
: "${WINEPREFIX:?set WINEPREFIX to a wine prefix inside the build folder}"
export WINEPREFIX WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
# Wine turns Unix file names into Windows ones by the locale's character set:
# in the C locale of a bare system (no LANG) the folder below has no Windows
# name, and the program cannot find the DLLs beside it ("c0000135").
# C.UTF-8 is on every Debian system.
export LC_ALL=C.UTF-8
wine=/usr/lib/wine/wine64
work=$(mktemp -d /tmp/murkwen-windows.XXXXXX)
# The wine server of this prefix ends with the test, and its programs with it.
trap '/usr/lib/wine/wineserver -k 2>/dev/null; rm -rf "$work"' EXIT
passed=0 failed=0
fail() { echo "FAIL: $*"; failed=$((failed + 1)); }
pass() { echo "ok: $*"; passed=$((passed + 1)); }

# Lets every program of the prefix end, then the server: the next run starts
# a fresh one (a server started without a display spoils the first window of
# a run with one, and each Xvfb is another display).
end_wine() {
    timeout 20 /usr/lib/wine/wineserver -w 2>/dev/null || /usr/lib/wine/wineserver -k 2>/dev/null
    /usr/lib/wine/wineserver -k 2>/dev/null
    return 0
}

# --- The zip, unpacked where a compo machine's path could lead ---------------
folder="$work/Compo entries/Murkwen Démo – ÿ"
mkdir -p "$folder"
(cd "$folder" && unzip -q "$zip") || { fail "the zip does not unpack"; exit 1; }

# Windows's own DLLs (every Windows 10 has them); any other DLL the program or
# a DLL beside it names must lie in the zip.
system_dlls=" kernel32.dll user32.dll gdi32.dll msvcrt.dll advapi32.dll imm32.dll ole32.dll oleaut32.dll "
system_dlls+="setupapi.dll shell32.dll version.dll winmm.dll "
imports() { x86_64-w64-mingw32-objdump -p "$1" | sed -n 's/^\s*DLL Name: //p'; }
loaded=" " queue=("$folder/murkwen.exe") missing=""
while [ ${#queue[@]} -gt 0 ]; do
    file=${queue[0]}; queue=("${queue[@]:1}")
    names=$(imports "$file")
    # SDL.dll (sdl12-compat) loads SDL2.dll by name, outside its import table.
    [ "$(basename "$file")" == SDL.dll ] && names+=$'\nSDL2.dll'
    for dll in $names; do
        lower=${dll,,}
        [[ "$system_dlls" == *" $lower "* ]] && continue
        [[ "$loaded" == *" $dll "* ]] && continue
        loaded+="$dll "
        if [ -f "$folder/$dll" ]; then queue+=("$folder/$dll"); else missing+=" $dll"; fi
    done
done
in_zip=$(cd "$folder" && ls -- *.dll 2>/dev/null | sort | tr '\n' ' ')
wanted=$(tr ' ' '\n' <<<"$loaded" | sed '/^$/d' | sort | tr '\n' ' ')
if [ -n "$missing" ]; then fail "the zip lacks DLLs the program loads:$missing"
elif [ "$in_zip" != "$wanted" ]; then fail "the zip's DLLs ($in_zip) are not those the program loads ($wanted)"
else pass "the zip holds exactly the DLLs the program loads: $in_zip"; fi

for file in README.txt murkwen-gentle.bat murkwen-warning.png licences/Murkwen.txt licences/libsdl2.txt licences/libsdl-sge.txt; do
    [ -s "$folder/$file" ] || fail "the zip has no $file"
done
(cd "$media" && find . -type f | sort) >"$work/media.list"
(cd "$folder/Media" && find . -type f | sort) >"$work/zip-media.list"
if cmp -s "$work/media.list" "$work/zip-media.list" && diff -r -q "$media" "$folder/Media" >/dev/null; then
    pass "the zip's Media is the build's"
else
    fail "the zip's Media differs from $media"
fi
if grep -q 'MURKWEN_GENTLE=1' "$folder/murkwen-gentle.bat" && grep -q $'\r$' "$folder/README.txt" &&
    grep -qi 'flashing' "$folder/README.txt"; then
    pass "README.txt with CR LF line ends and the flashing warning, and murkwen-gentle.bat"
else
    fail "README.txt or murkwen-gentle.bat is not as a Windows user needs it"
fi

# --- The capture tool: the Linux build's frames, byte for byte ---------------
# Each case is the whole show at 10 frames a second (every scene's stretch),
# compared scene by scene; one at 60, where the step-a-frame effects take a
# step every frame, up to the story over the fire.
#   mode     seed     fps  to (ms)
cases="default  1        10   190000
       gentle   1        10   190000
       default  2027     10   190000
       gentle   2027     10   190000
       default  1        60   110000"
cp "$render_exe" "$folder/murkwen-render.exe"
while read -r mode seed fps to; do
    options=(--quiet --fps "$fps" --to "$to" --seed "$seed")
    [ "$mode" == gentle ] && options+=(--gentle)
    name="$mode, seed $seed, $fps fps, 0-$to ms"
    "$render_linux" --media "$media" "${options[@]}" --chapters "$work/chapters.txt" ||
        { fail "$name: the Linux capture tool failed"; continue; }
    "$render_linux" --media "$media" "${options[@]}" --y4m - |
        python3 "$here/frames_by_scene.py" "$work/chapters.txt" >"$work/linux.txt"
    (cd "$folder" && "$wine" ./murkwen-render.exe --media Media "${options[@]}" --y4m -) |
        python3 "$here/frames_by_scene.py" "$work/chapters.txt" >"$work/windows.txt"
    if cmp -s "$work/linux.txt" "$work/windows.txt" && [ -s "$work/linux.txt" ]; then
        pass "$name: the frames of all $(($(wc -l <"$work/linux.txt") - 1)) scenes equal the Linux build's"
    else
        fail "$name: frames differ from Linux's (scene: Linux / Windows):"
        paste -d' ' <(cut -c1-16 "$work/linux.txt") <(cut -c1-16 "$work/windows.txt") \
            <(cut -d' ' -f2- "$work/linux.txt") | sed 's/^/    /'
    fi
done <<<"$cases"
rm -f "$folder/murkwen-render.exe"
end_wine

# --- The demo headless: the progress lines, status 1 -------------------------
# SDLmain (SDL's WinMain) sends a GUI program's standard output to
# stdout.txt beside it. Wine passes no Unix signal to a GUI program and the
# dummy driver makes no window, so nothing outside can ask it to quit: it
# runs on until ended, and ends by itself with status 1 when the music
# cannot be loaded.
run_headless() {  # run_headless SECONDS: the demo with the dummy drivers; $status, $alive
    rm -f "$folder/stdout.txt" "$folder/stderr.txt"
    (cd "$folder" && SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy exec "$wine" ./murkwen.exe) &
    local pid=$! i
    alive=0
    for i in $(seq $(($1 * 10))); do kill -0 $pid 2>/dev/null || break; sleep 0.1; done
    if kill -0 $pid 2>/dev/null; then
        alive=1
        /usr/lib/wine/wineserver -k
    fi
    wait $pid; status=$?
    end_wine
}
expected=$'loading images ok\ninit classes ok\ninit ok'
# Start-up on a busy machine takes seconds under wine: the lines are read
# once they are all there.
run_headless 8
lines=$(tr -d '\r' <"$folder/stdout.txt" 2>/dev/null)
[ "$lines" == "$expected" ] && [ $alive -eq 1 ] &&
    pass "headless: the three progress lines in stdout.txt, still running after 8 s" ||
    fail "headless: alive $alive, stdout.txt '$lines'"
mv "$folder/Media/murkwen_music.ogg" "$work/music.ogg"
run_headless 60
mv "$work/music.ogg" "$folder/Media/murkwen_music.ogg"
lines=$(tr -d '\r' <"$folder/stdout.txt" 2>/dev/null)
[ "$lines" == "$expected" ] && [ $alive -eq 0 ] && [ $status -eq 1 ] &&
    pass "headless without the music: the three lines, then status 1 before any frame" ||
    fail "headless without the music: alive $alive, status $status, stdout.txt '$lines'"

# The gentle mode's batch file, started from another folder as a double
# click would: it starts the demo in its own folder, which gets no standard
# streams from wine's cmd (as from Explorer) and so prints into stdout.txt.
rm -f "$folder/stdout.txt"
batch=$("$wine" winepath -w "$folder/murkwen-gentle.bat" 2>/dev/null)
(cd "$work" && SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy exec "$wine" cmd /c "$batch") >/dev/null 2>&1 &
pid=$!
for _ in $(seq 300); do grep -q '^init ok' "$folder/stdout.txt" 2>/dev/null && break; sleep 0.1; done
lines=$(tr -d '\r' <"$folder/stdout.txt" 2>/dev/null)
/usr/lib/wine/wineserver -k
wait $pid
end_wine
[ "$lines" == "$expected" ] && pass "murkwen-gentle.bat, started from another folder, starts the demo in its own" ||
    fail "murkwen-gentle.bat: stdout.txt '$lines'"

# --- In a window under Xvfb: the full-screen picture, Escape and Alt+F4 -----
# The capture tool's frame 5 s in, placed and scaled on the display by the
# full-screen rule (the native build's screen_fit_probe); its top rows, the
# border, are the same all through the first scenes.
"$render_linux" --media "$media" --fps 10 --from 5000 --to 5100 --frames "$work/capture" --quiet
cp "$work"/capture/*.png "$work/frame.png"
cat >"$work/window.sh" <<'INNER'
folder=$1 work=$2 width=$3 height=$4 key=$5 wine=$6 probe=$7
fail() { echo "FAIL: window ${width}x$height, $key: $*"; exit 1; }
read -r kind factor area < <("$probe" "$width" "$height")
read -r w h x y < <(echo "$area" | tr 'x+' '  ')
"$probe" "$width" "$height" "$work/frame.png" "$work/expected.rgb" >/dev/null || fail "the probe could not place the frame"
band=$(( 16 * h / 480 - 1 ))  # the rows that show only the border
convert -size ${width}x$height -depth 8 rgb:"$work/expected.rgb" -crop ${w}x$band+$x+$y +repage -depth 8 rgb:"$work/border.rgb"
cd "$folder" && rm -f stdout.txt
SDL_AUDIODRIVER=dummy "$wine" ./murkwen.exe &
pid=$!
for _ in $(seq 600); do grep -q '^init ok' stdout.txt 2>/dev/null && break; kill -0 $pid 2>/dev/null || break; sleep 0.1; done
shown=""
for _ in $(seq 10); do
    sleep 1
    kill -0 $pid 2>/dev/null || break
    import -window root "$work/shot.png" 2>/dev/null || continue
    convert "$work/shot.png" -alpha off -crop ${w}x$band+$x+$y +repage -depth 8 rgb:"$work/top.rgb"
    cmp -s "$work/top.rgb" "$work/border.rgb" && { shown=1; break; }
done
window=$(xdotool search --name "Murkwen Demo" 2>/dev/null | head -1)
geometry=$(xwininfo -id "${window:-0}" 2>/dev/null | grep -E 'Width|Height' | awk '{print $2}' | tr '\n' x)
start=$(date +%s%N)
[ -n "$window" ] && xdotool key --window "$window" "$key"
gone=""
for _ in $(seq 300); do
    # Gone from the screen: unmapped or destroyed. (Without a window
    # manager wine then waits up to 2 s for one to confirm the window's
    # withdrawal before it lets SDL go on.)
    [ -z "$gone" ] && ! xwininfo -id "$window" 2>/dev/null | grep -q IsViewable &&
        gone=$(( ($(date +%s%N) - start) / 1000000 ))
    kill -0 $pid 2>/dev/null || break
    sleep 0.02
done
ended=$(( ($(date +%s%N) - start) / 1000000 ))
if kill -0 $pid 2>/dev/null; then kill -KILL $pid; fail "$key did not end the demo within 6 s"; fi
wait $pid; rc=$?
[ -n "$shown" ] || fail "the picture's top rows never matched the frame $kind-scaled by $factor to $area"
outside=$(convert "$work/shot.png" -alpha off -fill black -draw "rectangle $x,$y $((x + w - 1)),$((y + h - 1))" -format '%[max]' info:)
[ "$outside" == 0 ] || fail "something is drawn outside the picture"
[ "$geometry" == "${width}x${height}x" ] || fail "the window is ${geometry%x}, not the display's ${width}x$height"
[ $rc -eq 1 ] || fail "exit status $rc after $key"
# How soon is reported, not judged: a loaded machine draws a 1920 x 1080
# frame under wine and Xvfb slowly, and wine alone adds its wait.
[ -n "$gone" ] || fail "the window was still shown 6 s after $key"
echo "ok: window ${width}x$height: full screen, the frame $kind-scaled by $factor to $area, black around it; $key: window gone in $gone ms, status 1 after $ended ms"
INNER
#   width  height  key that ends it
sizes="1920   1080    Escape
       1280   720     Escape
       1920   1080    alt+F4"
while read -r width height key; do
    result=$(xvfb-run -a -s "-screen 0 ${width}x${height}x24 -noreset" \
        bash "$work/window.sh" "$folder" "$work" "$width" "$height" "$key" "$wine" "$probe" 2>&1 | grep -E '^(ok|FAIL):')
    end_wine
    if [[ "$result" == ok:* ]]; then pass "${result#ok: }"; else fail "${result#FAIL: }${result:-window ${width}x$height: no result}"; fi
done <<<"$sizes"

echo "windows tests: $passed passed, $failed failed"
[ $failed -eq 0 ]
