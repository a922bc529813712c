#!/bin/bash
# The `murkwen` launcher under install prefixes a shell would misread: it
# must start the demo from the media's folder with the arguments as given.
#   launcher_test.sh PACKAGING_DIR
set -u
dir=$1
scratch=$(mktemp -d /tmp/murkwen-launcher-XXXXXX)
trap 'rm -rf "$scratch"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

n=0
for name in "plain" "it's" "two words" "quote\"s" 'dollar $HOME and `date`' "a'b'c\\d" $'new\nline' "semi;colon&amp"; do
    n=$((n + 1))
    prefix="$scratch/$n/$name"
    mkdir -p "$prefix/share/games/murkwen" "$prefix/lib/games/murkwen"
    # A stand-in demo: where it was started, and each argument on a line.
    printf '#!/bin/sh\npwd\nprintf "%%s\\n" "$@"\n' >"$prefix/lib/games/murkwen/murkwen"
    chmod +x "$prefix/lib/games/murkwen/murkwen"
    if ! cmake -DPREFIX="$prefix" -DOUTPUT="$scratch/launcher-$n" -P "$dir/launcher.cmake" >"$scratch/cmake.log" 2>&1; then
        fail "prefix '$name': $(cat "$scratch/cmake.log")"
        continue
    fi
    got=$(cd / && sh "$scratch/launcher-$n" 'one arg' "it's" 2>&1)
    want=$(printf '%s\n' "$prefix/share/games/murkwen" 'one arg' "it's")
    [ "$got" == "$want" ] || fail "prefix '$name': the launcher gave '$got', not '$want'"
done
[ "$failures" -eq 0 ] && echo "launcher: every prefix quoted"
exit $((failures > 0))
