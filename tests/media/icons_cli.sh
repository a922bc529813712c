#!/bin/bash
# The icon as the generator writes it: every file, at its size, and the same
# bytes from a second run (the package and the web page must not change
# between two builds of the same source).
#   icons_cli.sh GENERATOR SIZE...
set -u
generator=$1; shift
scratch=$(mktemp -d /tmp/murkwen-icons-XXXXXX)
trap 'rm -rf "$scratch"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

for run in one two; do
    "$generator" "$scratch/$run" --only icons >"$scratch/$run.log" 2>&1 || fail "run $run: $(tail -2 "$scratch/$run.log")"
done
expected="murkwen.svg"
for size in "$@"; do expected+=$'\n'"murkwen-$size.png"; done
[ "$(ls "$scratch/one" | sort)" == "$(sort <<<"$expected")" ] || fail "files written: $(ls "$scratch/one" | tr '\n' ' ')"
for size in "$@"; do
    file="$scratch/one/murkwen-$size.png"
    # PNG header: width and height are the big-endian words at bytes 16 and 20.
    dims=$(od -An -tu1 -j16 -N8 "$file" 2>/dev/null | awk '{print $1*16777216+$2*65536+$3*256+$4 "x" $5*16777216+$6*65536+$7*256+$8}')
    [ "$dims" == "${size}x$size" ] || fail "murkwen-$size.png is $dims"
done
for file in "$scratch"/one/*; do
    cmp -s "$file" "$scratch/two/$(basename "$file")" || fail "$(basename "$file") differs between two runs"
done

[ $failures -eq 0 ] && echo "icons: all checks passed"
exit $((failures > 0))
