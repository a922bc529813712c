#!/bin/bash
# Set up, build and run or test Murkwen on Debian 12.
#   ./build.sh run      install missing packages, build (Release) the demo, the capture tool
#                       and the media, start the demo
#   ./build.sh test     install the test packages too, build everything, run the whole test suite headless
#                       (the Windows release under wine included)
#   ./build.sh setup    only the set-up of test (every package, everything built)
#   ./build.sh package  the Debian package dist/murkwen_VERSION_amd64.deb, checked by lintian
#   ./build.sh video [--gentle] [--scale 1|2|4 | --party]
#                       the show as dist/murkwen.mp4 (H.264 and AAC, 1280 x 960, 60 frames a second,
#                       the warning card first); --gentle: the gentle show, dist/murkwen-gentle.mp4;
#                       --scale 1 or 4: 640 x 480 or 2560 x 1920, dist/murkwen[-gentle]-1x.mp4 or -4x;
#                       --party: 1920 x 1080 for a party's screen (4:3 pillarboxed, H.264 level 4.1,
#                       30 frames a second), dist/murkwen[-gentle]-party.mp4
#   ./build.sh windows  the Windows release dist/murkwen-VERSION-windows-x64.zip, cross-built
#                       with MinGW-w64 from Debian's source packages (packaging/windows/)
#   ./build.sh web [--site-url URL]
#                       the web player's site in build-web/site/ (the folder to publish, URL
#                       its address for link previews), served on http://127.0.0.1:$PORT/
#                       (PORT default 8000) until Ctrl+C
set -euo pipefail
cd "$(dirname "$0")"

# install_packages SET...: the Debian packages of packages/SET.txt for each SET.
install_packages() {
    local wanted=() set lines missing=()
    for set in "$@"; do
        mapfile -t lines < <(grep -v '^\s*#' "packages/$set.txt" | grep -v '^\s*$')
        wanted+=("${lines[@]}")
    done
    for p in "${wanted[@]}"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    if [ "$(id -u)" -ne 0 ]; then
        echo "build.sh: missing Debian packages: ${missing[*]}" >&2
        echo "build.sh: run this script as root once, or: apt-get install -y ${missing[*]}" >&2
        exit 1
    fi
    echo "build.sh: installing ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq
    apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# Node's package manager: Debian's nodejs and npm when no npm is there at all
# (a Node installed some other way, with its own npm, is left alone).
install_npm() {
    command -v npm >/dev/null 2>&1 && return 0
    if [ "$(id -u)" -ne 0 ]; then
        echo "build.sh: npm is missing; run this script as root once, or: apt-get install -y nodejs npm" >&2
        exit 1
    fi
    echo "build.sh: installing nodejs npm"
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq
    apt-get install -y -qq --no-install-recommends nodejs npm
}

# The browser tests' packages, exactly as web/package-lock.json pins them.
install_node_modules() {
    install_npm
    local stamp=web/node_modules/.installed-from-lock
    if ! cmp -s web/package-lock.json "$stamp"; then
        (cd web && npm ci --no-audit --no-fund --loglevel=error)
        cp web/package-lock.json "$stamp"
    fi
}

# The web player and its site, with the media, the icons and the link-preview
# card from the native build (configured with the options given), and the
# capture tool the browser tests compare the page's frames with. The site's
# address (for link previews) is MURKWEN_SITE_URL, kept from the last build
# when unset.
build_web() {  # build_web [native cmake options...]
    build build "$@" -- media icons card murkwen-render
    # Debian's emscripten finds its JavaScript parser (acorn) among Debian's node modules.
    export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
    local url=()
    [ -n "${MURKWEN_SITE_URL+set}" ] && url=(-DMURKWEN_SITE_URL="$MURKWEN_SITE_URL")
    mapfile -t generator < <(generator_options build-web)
    emcmake cmake -S web -B build-web "${generator[@]}" -DCMAKE_BUILD_TYPE=Release -DMURKWEN_MEDIA_DIR="$PWD/build/Media" \
        -DMURKWEN_ICON_DIR="$PWD/build/icons" "${url[@]}" >/dev/null
    cmake --build build-web -j"$(nproc)"
}

# Ninja, and ccache in its default folder (~/.cache/ccache): a second build,
# in this tree or in a fresh clone on the same machine, compiles only what
# changed. CCACHE_BASEDIR makes the clone's own path drop out of what ccache
# compares; CCACHE_NOHASHDIR does the same for debug builds (their debug
# information then names the first clone's folder).
export CCACHE_BASEDIR=$PWD CCACHE_NOHASHDIR=1
generator_options() {  # generator_options DIR: the cmake options for a build folder
    local options=(-G Ninja)
    # A folder configured with another generator (Unix Makefiles, before) is
    # configured afresh: CMake cannot switch a folder's generator.
    if [ -f "$1/CMakeCache.txt" ] && ! grep -qx 'CMAKE_GENERATOR:INTERNAL=Ninja' "$1/CMakeCache.txt"; then
        rm -rf "$1/CMakeCache.txt" "$1/CMakeFiles"
    fi
    if command -v ccache >/dev/null 2>&1; then
        options+=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
    fi
    printf '%s\n' "${options[@]}"
}

# The browser tests, two files at a time, the longest first so that the
# two never end far apart.
run_browser_tests() {
    local first=(web/tests/viewer.test.js web/tests/player.test.js web/tests/site.test.js
                 web/tests/waiting.test.js web/tests/pacing.test.js) rest=() file
    for file in web/tests/*.test.js; do
        [[ " ${first[*]} " == *" $file "* ]] || rest+=("$file")
    done
    node --test --test-concurrency=2 "${first[@]}" "${rest[@]}"
}

# The sanitizer stage: the unit and whole-show tests once more under
# AddressSanitizer and UBSan, with the media of the Release build.
sanitizer_tests() {
    build build-sanitize -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMURKWEN_SANITIZE=ON \
        -DMURKWEN_GENERATE_MEDIA=OFF -DMURKWEN_MEDIA_DIR="$PWD/build/Media" \
        -- murkwen_tests murkwen_show_tests murkwen_mediagen_tests
    cd build-sanitize && ctest --output-on-failure --no-tests=error -j"$(nproc)" -L 'unit|show'
}

# The web player in Chromium, against the capture tool's frames.
browser_tests() {
    build_web
    install_node_modules
    run_browser_tests 2>&1 | tee build-web/browser-tests.log
}

# skipped_cases CTEST_LOG...: every case the test runs logged as skipped,
# one line each, the test's name first: the GoogleTest skips (whose message
# follows gtest's "Skipped" line) and the cases that print "skipped: CASE
# (needs WHAT)" and go on with the others.
skipped_cases() {
    awk '/^[0-9]+\/[0-9]+ Test: / { name = $3; next }
         /^<end of output>$/ { reason = 0; next }
         reason { print "  " name ": " $0; reason = 0; next }
         /: Skipped$/ { reason = 1; next }
         /^skipped: / { print "  " name ": " substr($0, 10) }' "$@" 2>/dev/null
}

# The browser tests' skipped cases, from node's report.
skipped_browser_cases() {
    grep -hE '^ *(# SKIP|﹣ .*# SKIP|ok .* # SKIP)' build-web/browser-tests.log 2>/dev/null | sed 's/^ */  browser: /'
}

# The Windows release built as ./build.sh windows builds it (into the build
# folder, not dist/), and tried under wine against the native build.
windows_tests() {
    build build -DMURKWEN_BUILD_TESTS=ON -- media warning-card murkwen-render screen_fit_probe
    packaging/windows/build-windows.sh build/Media build/icons/murkwen-warning.png build-windows/dist
    local zip
    zip=$(ls build-windows/dist/murkwen-*-windows-x64.zip)
    WINEPREFIX=$PWD/build-windows/wine bash tests/windows/windows_e2e.sh "$zip" \
        build-windows/cross/murkwen-render.exe build/murkwen-render build/Media build/tests/screen_fit_probe
}

# stage NAME FUNCTION: runs a stage of the test run in a subshell of its own,
# which stops at its first failing command; a failed stage is noted in
# failed_stages and the run goes on with the next.
failed_stages=()
stage() {
    ( "$2" ) &
    wait $! || failed_stages+=("$1")
}

build() {  # build DIR [cmake options...] [-- targets...]
    local dir=$1 options=() targets=(); shift
    while [ $# -gt 0 ] && [ "$1" != "--" ]; do options+=("$1"); shift; done
    [ $# -gt 0 ] && shift && targets=(--target "$@")
    mapfile -t generator < <(generator_options "$dir")
    cmake -S . -B "$dir" "${generator[@]}" -DCMAKE_BUILD_TYPE=Release "${options[@]}" >/dev/null
    cmake --build "$dir" -j"$(nproc)" "${targets[@]}"
}

# Only what running the demo needs: no test libraries, no test binaries.
build_demo() {
    build build -DMURKWEN_BUILD_TESTS=OFF -- murkwen murkwen-render media
}

case "${1:-}" in
    setup)
        install_packages run test web windows
        build build -DMURKWEN_BUILD_TESTS=ON
        ;;
    run)
        install_packages run
        build_demo
        cd build && exec ./murkwen
        ;;
    package)
        install_packages run package
        exec packaging/build-deb.sh dist
        ;;
    video)
        shift
        # The file's name says which video it is, so one never replaces another.
        name=dist/murkwen arguments=("$@")
        for i in "${!arguments[@]}"; do
            [ "${arguments[i]}" = --gentle ] && name+=-gentle
        done
        for i in "${!arguments[@]}"; do
            [ "${arguments[i]}" = --scale ] && [ "${arguments[i + 1]:-2}" != 2 ] && name+=-${arguments[i + 1]}x
            [ "${arguments[i]}" = --party ] && name+=-party
        done
        install_packages run video
        build_demo
        exec tools/video/murkwen-video.sh build/murkwen-render build/Media "$name.mp4" "$@"
        ;;
    test)
        install_packages run test web windows
        build build -DMURKWEN_BUILD_TESTS=ON
        # The window, pacing, full-screen and loop tests (label e2e) mostly
        # wait on the clock, using a tenth of a core: they run one after
        # another beside the next two stages, in a process group of their own
        # (ended with the script), and their report follows those stages.
        e2e_log=build/e2e-tests.log
        # They run from a folder of their own, so that their CTest log
        # (Testing/Temporary/LastTest.log) does not replace the one of the
        # stage beside them.
        mkdir -p build/e2e-tests
        echo "subdirs(\"$PWD/build\")" >build/e2e-tests/CTestTestfile.cmake
        # CTest lists each GoogleTest executable's tests when it starts, if the
        # list is older than the executable: listed once here, so that the
        # two CTest runs below do not both write the lists at once.
        (cd build && ctest -N >/dev/null)
        setsid bash -c 'cd build/e2e-tests && exec ctest --output-on-failure --no-tests=error -L e2e' >"$e2e_log" 2>&1 &
        e2e=$!
        trap 'kill -TERM -- "-$e2e" 2>/dev/null || true' EXIT
        (cd build && ctest --output-on-failure --no-tests=error -j"$(nproc)" -LE e2e) || failed_stages+=(tests)
        stage "sanitizer tests" sanitizer_tests
        wait "$e2e" || failed_stages+=("end-to-end tests")
        echo "build.sh: the end-to-end tests, run beside the stages above:"
        cat "$e2e_log"
        stage "browser tests" browser_tests
        stage "windows tests" windows_tests
        mapfile -t skipped < <(
            skipped_cases build/Testing/Temporary/LastTest.log build/e2e-tests/Testing/Temporary/LastTest.log \
                build-sanitize/Testing/Temporary/LastTest.log
            skipped_browser_cases)
        if [ ${#skipped[@]} -gt 0 ]; then
            echo "build.sh: skipped cases (their tests passed as far as they ran):"
            printf '%s\n' "${skipped[@]}"
        fi
        if [ ${#failed_stages[@]} -gt 0 ]; then
            echo "build.sh: failed: ${failed_stages[*]}" >&2
            exit 1
        fi
        ;;
    windows)
        # The Windows release, dist/murkwen-VERSION-windows-x64.zip, with the
        # native build's media (packaging/windows/README.md).
        install_packages run windows
        build build -DMURKWEN_BUILD_TESTS=OFF -- media warning-card
        exec packaging/windows/build-windows.sh build/Media build/icons/murkwen-warning.png dist
        ;;
    web)
        if [ "${2:-}" == "--site-url" ] && [ $# -ge 3 ]; then
            export MURKWEN_SITE_URL=$3
        elif [ $# -gt 1 ]; then
            echo "usage: $0 web [--site-url URL]" >&2
            exit 2
        fi
        install_packages run web
        build_web -DMURKWEN_BUILD_TESTS=OFF
        exec node web/serve.js build-web/site
        ;;
    *)
        echo "usage: $0 run|test|setup|web|package|windows|video [--gentle] [--scale 1|2|4 | --party]" >&2
        exit 2
        ;;
esac
