#!/bin/bash
# The media generator as a command: the same source gives the same bytes,
# and bad output folders or missing fonts fail cleanly.
#   mediagen_cli.sh GENERATOR MEDIA_DIR
set -u
generator=$1
media=$2
scratch=$(mktemp -d /tmp/murkwen-mediagen-XXXXXX)
trap 'rm -rf "$scratch"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# Determinism: a fresh run writes the same 22 pictures, byte for byte. (The
# music's bytes are checked where its test renders the song anyway:
# music_figures.)
if "$generator" "$scratch/again" --only pictures >"$scratch/run.log" 2>&1; then
    count=$(ls "$scratch/again" | wc -l)
    [ "$count" -eq 22 ] || fail "a run wrote $count files, not 22: $(ls "$scratch/again")"
    for file in "$scratch"/again/*; do
        name=$(basename "$file")
        cmp -s "$file" "$media/$name" || fail "$name differs from the build's copy in $media"
    done
else
    fail "generator run failed: $(tail -3 "$scratch/run.log")"
fi

# An output folder that cannot exist (a file in its path): status 1, one clear line.
touch "$scratch/plainfile"
"$generator" "$scratch/plainfile/media" --only pictures >/dev/null 2>"$scratch/err"
status=$?
[ $status -eq 1 ] || fail "unusable output folder gave status $status"
grep -q '^murkwen-mediagen: .*plainfile' "$scratch/err" || fail "no clear message: $(cat "$scratch/err")"

# A final name that cannot be replaced (a folder stands there): the run fails
# and leaves no temporary file behind.
mkdir -p "$scratch/blocked/eyes.png"
"$generator" "$scratch/blocked" --only pictures >/dev/null 2>"$scratch/err"
status=$?
[ $status -eq 1 ] || fail "blocked picture file gave status $status"
leftovers=$(ls -A "$scratch/blocked" | grep -v '^eyes.png$')
[ -z "$leftovers" ] || fail "files left behind: $leftovers"

# No fonts at all: the run stops before writing any picture and names the package.
mkdir -p "$scratch/nofonts"
printf '<?xml version="1.0"?>\n<fontconfig><dir>%s/nofonts</dir><cachedir>%s/cache</cachedir></fontconfig>\n' \
    "$scratch" "$scratch" >"$scratch/fonts.conf"
FONTCONFIG_FILE="$scratch/fonts.conf" "$generator" "$scratch/nofonts/out" --only pictures >/dev/null 2>"$scratch/err"
status=$?
[ $status -eq 1 ] || fail "missing fonts gave status $status"
grep -q 'install the Debian package fonts-' "$scratch/err" || fail "missing font not named: $(cat "$scratch/err")"
[ -z "$(ls -A "$scratch/nofonts/out" 2>/dev/null)" ] || fail "pictures written without fonts"

# A path the user names (here the contact sheet's) is written without being
# replaced by something else: a device node or a named pipe is written in
# place, a link is followed (not one that leads nowhere), a file keeps its
# mode, a full device fails with the reason; closed standard streams change
# nothing. Nodes are made in the
# scratch folder, never taken from /dev. The sheets are made of a small
# media folder: the build's pictures and three seconds of music (the whole
# track's loudness analysis would take most of each run).
#   case         | path      | prepare                                   | streams | status
small="$scratch/small-media"; mkdir -p "$small"
cp "$media"/*.png "$small"/
sox -n -r 44100 -c 2 "$small/murkwen_music.ogg" synth 3 sine 440 vol 0.3 || fail "sox cannot write the fixture music"
media=$small
sheets="$scratch/sheets"; mkdir -p "$sheets"
timeout 250 "$generator" --contact-sheet "$media" "$sheets/reference.png" >/dev/null 2>&1 || fail "contact sheet failed"
cases="device        | null      | mknod null c 1 3                          | open    | 0
       pipe          | pipe      | mkfifo pipe                               | open    | 0
       full-device   | full      | mknod full c 1 7                          | open    | 1
       closed-stdout | sheet.png | true                                      | no-out  | 0
       closed-stderr | sheet.png | true                                      | no-err  | 0
       mode-600      | sheet.png | echo old >sheet.png && chmod 600 sheet.png | open    | 0
       symlink       | link.png  | echo old >sheet.png && ln -s sheet.png link.png | open | 0
       dangling      | link.png  | ln -s sheet.png link.png                  | open    | 1"
while IFS='|' read -r name path prepare stream expected; do
    read -r name path stream expected <<<"$name $path $stream $expected"  # trims the columns
    folder="$sheets/$name"; mkdir -p "$folder"
    (cd "$folder" && eval "$prepare") || { fail "$name: cannot prepare: $prepare"; continue; }
    reader=
    # The pipe's reader waits as long as the generator takes (a loaded
    # machine draws the sheet slowly); the generator has a time limit instead.
    if [ "$name" == pipe ]; then cat "$folder/pipe" >"$sheets/piped.png" & reader=$!; fi
    case $stream in
        no-out) timeout 250 "$generator" --contact-sheet "$media" "$folder/$path" 2>"$scratch/err" >&- ;;
        no-err) timeout 250 "$generator" --contact-sheet "$media" "$folder/$path" >/dev/null 2>&- ;;
        *) timeout 250 "$generator" --contact-sheet "$media" "$folder/$path" >/dev/null 2>"$scratch/err" ;;
    esac
    status=$?
    [ $status -eq 124 ] && fail "$name: the generator did not finish within 250 s"
    if [ -n "$reader" ]; then
        # The generator has ended. A reader still waiting to open the pipe
        # (the generator never opened it, or gave up) is released by a writer
        # that closes at once: it reads an empty file, which the checks below
        # report. A reader that has opened it finishes at the end of the data
        # by itself. If the path is no longer a pipe, the reader is stuck on
        # the old one and is ended.
        if [ -p "$folder/pipe" ]; then
            exec 3<>"$folder/pipe"
            exec 3>&-
        else
            kill $reader 2>/dev/null
        fi
        wait $reader
    fi
    [ $status -eq "$expected" ] || fail "$name: status $status, expected $expected: $(cat "$scratch/err")"
    leftovers=$(ls -A "$folder" | grep -v -x -e null -e pipe -e full -e sheet.png -e link.png)
    [ -z "$leftovers" ] || fail "$name: files left behind: $leftovers"
    case $name in
        device) [ -c "$folder/null" ] || fail "device: the node was replaced" ;;
        pipe) [ -p "$folder/pipe" ] || fail "pipe: the pipe was replaced"
              cmp -s "$sheets/piped.png" "$sheets/reference.png" || fail "pipe: the reader got other bytes" ;;
        full-device) [ -c "$folder/full" ] || fail "full device: the node was replaced"
                     grep -qx "murkwen-mediagen: cannot write '$folder/full': No space left on device" "$scratch/err" ||
                         fail "full device: message was: $(cat "$scratch/err")" ;;
        mode-600) [ "$(stat -c %a "$folder/sheet.png")" == 600 ] || fail "mode 600 became $(stat -c %a "$folder/sheet.png")" ;;
        symlink) [ -L "$folder/link.png" ] || fail "symlink: the link was replaced" ;;
        dangling) [ -L "$folder/link.png" ] && [ ! -e "$folder/sheet.png" ] || fail "dangling: the link was replaced or followed"
                  grep -q "which does not exist" "$scratch/err" || fail "dangling: message was: $(cat "$scratch/err")" ;;
    esac
    if [ "$expected" -eq 0 ] && [ -f "$folder/$path" ]; then
        cmp -s "$folder/$path" "$sheets/reference.png" || fail "$name: the file holds other bytes"
    fi
done <<<"$cases"

# A signal at a random moment while the pictures are written leaves finished
# pictures and no temporary file; the run ends by the signal.
for sig in INT HUP TERM QUIT INT HUP TERM QUIT; do
    folder="$scratch/signal-$sig"; rm -rf "$folder"
    (ulimit -c 0; exec "$generator" "$folder" --only pictures) >/dev/null 2>&1 &
    pid=$!
    sleep "$(printf '0.%03d' $((RANDOM % 1000)))"
    kill -$sig $pid 2>/dev/null
    wait $pid
    leftovers=$(ls -A "$folder" 2>/dev/null | grep -v '\.png$')
    [ -z "$leftovers" ] || fail "SIG$sig: files left behind: $leftovers"
done

# Bad usage.
"$generator" >/dev/null 2>&1
[ $? -eq 2 ] || fail "no arguments should give status 2"
"$generator" "$scratch/x" --only sounds >/dev/null 2>&1
[ $? -eq 2 ] || fail "unknown --only part should give status 2"

[ $failures -eq 0 ] && echo "mediagen_cli: all checks passed"
exit $((failures > 0))
