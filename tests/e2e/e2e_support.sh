# What the end-to-end scripts share: a scratch folder, the record of their
# cases, and a start of the demo that a loaded machine cannot confuse.
# Sourced, not run: `. "$(dirname "$0")/e2e_support.sh"`.

# scratch NAME: a fresh folder in $work, removed when the script ends (only
# the script itself runs this trap: demo_start clears it in what it starts).
scratch() {
    work=$(mktemp -d "/tmp/murkwen-$1.XXXXXX")
    trap 'rm -rf "$work"' EXIT
}

# Each case reports one line: "ok: ...", "FAIL: ..." or "skipped: CASE
# (needs WHAT)"; ./build.sh test lists the skipped ones by name at the end.
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
pass() { echo "ok: $*"; }
skip() { echo "skipped: $1 (needs $2)"; }

# finish MESSAGE: the script's end: status 1 after any failure, otherwise
# MESSAGE and status 0.
finish() {
    if [ "$failures" -ne 0 ]; then echo "$failures failure(s)"; exit 1; fi
    echo "$1"
}

# demo_start DIR OUT ERR COMMAND...: starts COMMAND (the demo, often behind
# env) in DIR in the background, its standard output in the file OUT (or the
# descriptor N for OUT "fd:N") and its standard error in ERR; its pid in
# $pid. OUT and ERR are emptied before the fork, so a poll for a progress
# line never reads the previous run's; the child clears the script's EXIT
# trap before it replaces itself with COMMAND, so that a signal reaching it
# in between cannot remove the scratch folder; $pid is then COMMAND's own
# pid, for kill and wait.
demo_start() {
    local dir=$1 out=$2 err=$3; shift 3
    : >"$err"
    if [[ $out == fd:* ]]; then
        (trap - EXIT; cd "$dir" && exec "$@") >&"${out#fd:}" 2>"$err" &
    else
        : >"$out"
        (trap - EXIT; cd "$dir" && exec "$@") >"$out" 2>"$err" &
    fi
    pid=$!
}

# wait_for_line FILE LINE SECONDS: waits until FILE holds the line LINE, or
# $pid has ended, or SECONDS have passed; succeeds only if the line came.
wait_for_line() {
    local file=$1 line=$2 give_up=$((SECONDS + $3))
    while ! grep -qxF -- "$line" "$file"; do
        kill -0 "$pid" 2>/dev/null && [ $SECONDS -lt "$give_up" ] || { grep -qxF -- "$line" "$file"; return; }
        sleep 0.05
    done
}
