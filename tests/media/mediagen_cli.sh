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

# Determinism: a fresh run writes the same 23 files, byte for byte.
if "$generator" "$scratch/again" >"$scratch/run.log" 2>&1; then
    count=$(ls "$scratch/again" | wc -l)
    [ "$count" -eq 23 ] || fail "a run wrote $count files, not 23: $(ls "$scratch/again")"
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

# Bad usage.
"$generator" >/dev/null 2>&1
[ $? -eq 2 ] || fail "no arguments should give status 2"
"$generator" "$scratch/x" --only sounds >/dev/null 2>&1
[ $? -eq 2 ] || fail "unknown --only part should give status 2"

[ $failures -eq 0 ] && echo "mediagen_cli: all checks passed"
exit $((failures > 0))
