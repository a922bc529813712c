#!/bin/bash
# Set up, build and run or test Murkwen on Debian 12.
#   ./build.sh run      install missing packages, build (Release) the demo, the capture tool
#                       and the media, start the demo
#   ./build.sh test     install the test packages too, build everything, run the whole test suite headless
#   ./build.sh setup    only the set-up of test (every package, everything built)
#   ./build.sh package  the Debian package dist/murkwen_VERSION_amd64.deb, checked by lintian
#   ./build.sh video [--gentle] [--scale 1|2|4]
#                       the show as dist/murkwen.mp4 (H.264 and AAC, 1280 x 960, 60 frames a second,
#                       the warning card first); --gentle: the gentle show, dist/murkwen-gentle.mp4;
#                       --scale 1 or 4: 640 x 480 or 2560 x 1920, dist/murkwen[-gentle]-1x.mp4 or -4x
#   ./build.sh web      the web player's site in build-web/site/ (the folder to publish),
#                       served on http://127.0.0.1:$PORT/ (PORT default 8000) until Ctrl+C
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

# The web player and its site, with the media, the icons and a preview frame
# from the native build (configured with the options given).
build_web() {  # build_web [native cmake options...]
    build build "$@" -- media icons murkwen-render
    # Debian's emscripten finds its JavaScript parser (acorn) among Debian's node modules.
    export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
    emcmake cmake -S web -B build-web -DCMAKE_BUILD_TYPE=Release -DMURKWEN_MEDIA_DIR="$PWD/build/Media" \
        -DMURKWEN_ICON_DIR="$PWD/build/icons" -DMURKWEN_RENDER="$PWD/build/murkwen-render" >/dev/null
    cmake --build build-web -j"$(nproc)"
}

build() {  # build DIR [cmake options...] [-- targets...]
    local dir=$1 options=() targets=(); shift
    while [ $# -gt 0 ] && [ "$1" != "--" ]; do options+=("$1"); shift; done
    [ $# -gt 0 ] && shift && targets=(--target "$@")
    cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=Release "${options[@]}" >/dev/null
    cmake --build "$dir" -j"$(nproc)" "${targets[@]}"
}

# Only what running the demo needs: no test libraries, no test binaries.
build_demo() {
    build build -DMURKWEN_BUILD_TESTS=OFF -- murkwen murkwen-render media
}

case "${1:-}" in
    setup)
        install_packages run test web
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
        done
        install_packages run video
        build_demo
        exec tools/video/murkwen-video.sh build/murkwen-render build/Media "$name.mp4" "$@"
        ;;
    test)
        install_packages run test web
        build build -DMURKWEN_BUILD_TESTS=ON
        (cd build && ctest --output-on-failure -j"$(nproc)")
        # The unit and whole-show tests once more under AddressSanitizer and UBSan.
        build build-sanitize -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMURKWEN_SANITIZE=ON \
            -DMURKWEN_GENERATE_MEDIA=OFF -DMURKWEN_MEDIA_DIR="$PWD/build/Media" \
            -- murkwen_tests murkwen_show_tests murkwen_mediagen_tests
        (cd build-sanitize && ctest --output-on-failure -j"$(nproc)" -L 'unit|show')
        # The web player in Chromium, against the capture tool's frames.
        build_web
        install_node_modules
        node --test web/tests/
        ;;
    web)
        install_packages run web
        build_web -DMURKWEN_BUILD_TESTS=OFF
        exec node web/serve.js build-web/site
        ;;
    *)
        echo "usage: $0 run|test|setup|web|package|video [--gentle] [--scale 1|2|4]" >&2
        exit 2
        ;;
esac
