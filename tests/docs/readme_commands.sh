#!/bin/bash
# The commands the READMEs give are ones that work in this build: every
# `./build.sh VERB` is a verb of build.sh, every `cmake --build build
# --target T` a target of the build, every `ctest -L LABEL` and `ctest -R
# REGEX` finds tests, every `node FILE` names a script of the tree and every
# program a code block starts from build/ has been built.
# Usage: readme_commands.sh SOURCE_DIR BUILD_DIR
set -u
source=$(realpath "$1")
build=$(realpath "$2")
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
# CTest is asked from a folder of its own: even `ctest -N` rewrites the log
# of the folder it runs in, which is the log of the test run this is part of.
query=$(mktemp -d /tmp/murkwen-readme.XXXXXX)
trap 'rm -rf "$query"' EXIT
echo "subdirs(\"$build\")" >"$query/CTestTestfile.cmake"

cd "$source"
mapfile -t readmes < <(find . -name '*.md' -not -path './build*' -not -path './dist/*' -not -path '*/node_modules/*' -not -path './.git/*' | sort)
[ ${#readmes[@]} -gt 0 ] || { echo "FAIL: no README found in $source"; exit 1; }
verbs=$(sed -n 's/^    \([a-z]*\))$/\1/p' build.sh)
targets=$(cd "$build" && ninja -t targets all 2>/dev/null | sed 's/:.*//')
[ -n "$targets" ] || { echo "FAIL: no targets listed in $build"; exit 1; }

for readme in "${readmes[@]}"; do
    # Inline commands, and the lines of code blocks (indented by four spaces).
    text=$( (grep -oE '`[^`]+`' "$readme" | tr -d '`'; grep -E '^    [^ ]' "$readme" | sed 's/^    //') )
    while read -r verb; do
        grep -qx "$verb" <<<"$verbs" || fail "$readme: ./build.sh $verb is no verb of build.sh"
    done < <(grep -oE '(^|[ (])\./build\.sh [a-z]+' <<<"$text" | awk '{ print $NF }' | sort -u)
    while read -r target; do
        grep -qx -- "$target" <<<"$targets" || fail "$readme: no target $target in the build"
    done < <(grep -oE 'cmake --build build --target [a-z0-9_-]+' <<<"$text" | awk '{ print $NF }' | sort -u)
    while read -r option value; do
        value=${value//\'/}
        count=$(cd "$query" && ctest -N "$option" "$value" | sed -n 's/^Total Tests: //p')
        [ "${count:-0}" -gt 0 ] || fail "$readme: ctest $option $value finds no test"
    done < <(grep -oE "ctest (-[LR]) ('[^']+'|[^ &|;)]+)" <<<"$text" | awk '{ print $2, $3 }' | sort -u)
    while read -r script; do
        [ -f "$script" ] || fail "$readme: node $script: no such script"
    done < <(grep -oE '(^|[ (])node [a-z][^ ]*\.js' <<<"$text" | awk '{ print $NF }' | sort -u)
    while read -r program; do
        [ -x "$build/${program#build/}" ] || fail "$readme: $program is not built"
    done < <(grep -E '^    build/' "$readme" | awk '{ print $1 }' | sort -u)
done
[ $failures -eq 0 ] || exit 1
echo "ok: the READMEs' commands name verbs, targets, tests, scripts and programs of this build"
