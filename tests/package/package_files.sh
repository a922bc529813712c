#!/bin/bash
# The Debian package's text files as the desktop and the checkers read them:
# the desktop entry, the AppStream metainfo and both manual pages, which must
# also carry the photosensitivity warning and the variables they document.
# (lintian runs on the built package itself: ./build.sh package.)
#   package_files.sh PACKAGING_DIR RENDER
set -u
dir=$1
render=$2
scratch=$(mktemp -d /tmp/murkwen-package-XXXXXX)
trap 'rm -rf "$scratch"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

desktop-file-validate "$dir/net.murkwen.Murkwen.desktop" || fail "desktop entry"
sed 's/@PROJECT_VERSION@/1.0.0/; s|@MURKWEN_SITE_URL@|https://murkwen.example.org/|' "$dir/net.murkwen.Murkwen.metainfo.xml.in" >"$scratch/net.murkwen.Murkwen.metainfo.xml"
appstreamcli validate --no-net "$scratch/net.murkwen.Murkwen.metainfo.xml" >"$scratch/as.log" 2>&1 ||
    fail "metainfo: $(cat "$scratch/as.log")"
for page in murkwen.6 murkwen-render.6; do
    # groff's warnings (bad requests, unknown fonts) fail the page.
    warnings=$(LC_ALL=C.UTF-8 groff -man -ww -z -K utf8 "$dir/$page" 2>&1)
    [ -z "$warnings" ] || fail "$page: $warnings"
done
#   file                                  | must mention
checks="murkwen.6                             | PHOTOSENSITIVITY WARNING
        murkwen.6                             | MURKWEN_GENTLE
        murkwen.6                             | MURKWEN_MAX_FPS
        murkwen.6                             | SDL12COMPAT_SYNC_TO_VBLANK
        murkwen.6                             | /usr/share/games/murkwen/Media
        murkwen-render.6                      | /usr/share/games/murkwen/Media
        net.murkwen.Murkwen.metainfo.xml.in   | MURKWEN_GENTLE=1
        net.murkwen.Murkwen.desktop           | MURKWEN_GENTLE=1
        debian/control                        | MURKWEN_GENTLE=1
        murkwen.6                             | MURKWEN_LOOP
        murkwen.6                             | MURKWEN_WARNING
        murkwen.6                             | SDL_AUDIODRIVER=dummy
        debian/control                        | libsdl1.2-compat-shim | libsdl1.2debian
        murkwen.6                             | Play gently
        murkwen.6                             | Play in a loop
        debian/control                        | libsdl1.2-compat (>=
        debian/copyright                      | Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/
        debian/copyright                      | License: Expat
        debian/copyright                      | License: bitstream-vera
        ../LICENSE                            | Copyright (c) 2026 The Murkwen developers
        net.murkwen.Murkwen.metainfo.xml.in   | <project_license>MIT</project_license>"
while IFS='|' read -r file word; do
    file=$(echo $file); word=$(echo $word)
    grep -qF -- "$word" "$dir/$file" || fail "$file does not mention $word"
done <<<"$checks"
# The desktop entry's actions: the plain entry shows the warning card before
# the show, the gentle one plays gently, the loop loops (gently too); each
# starts the installed command by its path (root's PATH, a kiosk's service,
# has no /usr/games).
desktop=$dir/net.murkwen.Murkwen.desktop
action_exec() { sed -n "/^\[Desktop Action $1\]/,/^\[/s/^Exec=//p" "$desktop"; }
main_exec=$(sed -n '/^\[Desktop Entry\]/,/^\[Desktop Action/s/^Exec=//p' "$desktop")
[ "$main_exec" == "env MURKWEN_WARNING=1 /usr/games/murkwen" ] || fail "the entry's Exec is '$main_exec'"
grep -qx 'Actions=gentle;loop;' "$desktop" || fail "the entry does not list the actions gentle and loop"
[ "$(action_exec gentle)" == "env MURKWEN_GENTLE=1 /usr/games/murkwen" ] || fail "gentle action: $(action_exec gentle)"
[ "$(action_exec loop)" == "env MURKWEN_LOOP=1 MURKWEN_GENTLE=1 /usr/games/murkwen" ] || fail "loop action: $(action_exec loop)"
# The window's class (set by the demo) is the entry's StartupWMClass.
class=$(sed -n 's/^constexpr const char\* desktopId = "\(.*\)";/\1/p' "$dir/../shell/Demo.cpp")
grep -qx "StartupWMClass=$class" "$desktop" || fail "StartupWMClass is not the window's class '$class'"

# Every option the capture tool lists is in its manual page (as groff spells it).
for option in $("$render" --help 2>&1 | grep -o -- '--[a-z][a-z0-9-]*' | sort -u); do
    grep -qF -- "${option//-/\\-}" "$dir/murkwen-render.6" || fail "$option is not documented in packaging/murkwen-render.6 (the installed manual page): add it there"
done

[ $failures -eq 0 ] && echo "package files: all checks passed"
exit $((failures > 0))
