#!/bin/bash
# The Windows release: cross-builds the libraries (build-libraries.sh), then
# the demo and the capture tool with the MinGW-w64 toolchain file, and packs
# the zip a party's compo machine runs from.
#
#   packaging/windows/build-windows.sh MEDIA_FOLDER WARNING_CARD DIST_FOLDER
#
# MEDIA_FOLDER is the native build's generated Media/ and WARNING_CARD its
# warning card (murkwen-warning.png): the media generator runs on Linux
# only. Writes DIST_FOLDER/murkwen-VERSION-windows-x64.zip,
# whole or not at all; the build folder is build-windows/ beside this
# repository's top (BUILD_WINDOWS overrides it).
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
top=$(cd "$here/../.." && pwd)
media=$(cd "$1" && pwd)
card=$(realpath "$2")
mkdir -p "$3"
dist=$(cd "$3" && pwd)
build=${BUILD_WINDOWS:-$top/build-windows}
mkdir -p "$build"
build=$(cd "$build" && pwd)
prefix=$build/prefix
objdump=x86_64-w64-mingw32-objdump
strip=x86_64-w64-mingw32-strip

"$here/build-libraries.sh" "$build"

# The demo and the capture tool. ccache and Ninja as in every other build.
launcher=()
command -v ccache >/dev/null 2>&1 &&
    launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
cmake -S "$top" -B "$build/cross" -G Ninja "${launcher[@]}" -DCMAKE_TOOLCHAIN_FILE="$here/mingw-w64.cmake" \
    -DMURKWEN_WINDOWS_PREFIX="$prefix" -DCMAKE_BUILD_TYPE=Release -DMURKWEN_BUILD_TESTS=OFF \
    -DMURKWEN_GENERATE_MEDIA=OFF -DMURKWEN_MEDIA_DIR="$media" >/dev/null
cmake --build "$build/cross" -j"$(nproc)" --target murkwen murkwen-render

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/cross/CMakeCache.txt")
name=murkwen-$version-windows-x64

# dlls_of FILE: the DLLs that FILE's import table names and this build made
# (the system's own, KERNEL32.dll and the like, are on every Windows).
dlls_of() {
    "$objdump" -p "$1" | sed -n 's/^\s*DLL Name: //p' | while read -r dll; do
        [ -f "$prefix/bin/$dll" ] && echo "$dll"
    done
    return 0
}

# Every DLL the program loads: those its import tables name, theirs in
# turn, and SDL2.dll, which SDL.dll (sdl12-compat) loads by name at run
# time and so names in no table.
needed_dlls() {
    local queue=("$@") seen=" " file dll
    while [ ${#queue[@]} -gt 0 ]; do
        file=${queue[0]}
        queue=("${queue[@]:1}")
        for dll in $(dlls_of "$file"); do
            [[ "$seen" == *" $dll "* ]] && continue
            seen+="$dll "
            queue+=("$prefix/bin/$dll")
        done
        if [[ "$file" == */SDL.dll ]] && [[ "$seen" != *" SDL2.dll "* ]]; then
            seen+="SDL2.dll "
            queue+=("$prefix/bin/SDL2.dll")
        fi
    done
    tr ' ' '\n' <<<"$seen" | sed '/^$/d' | sort
}

stage=$build/stage
rm -rf "$stage" && mkdir -p "$stage/$name/licences"
out=$stage/$name
"$strip" -o "$out/murkwen.exe" "$build/cross/murkwen.exe"
mapfile -t dlls < <(needed_dlls "$build/cross/murkwen.exe")
for dll in "${dlls[@]}"; do
    "$strip" --strip-unneeded -o "$out/$dll" "$prefix/bin/$dll"
done
cp -r "$media" "$out/Media"
# MURKWEN_WARNING=1 shows it before the show, read from the working folder.
cp "$card" "$out/murkwen-warning.png"

# Text files for Windows' own editors: CR LF line ends.
crlf() { sed 's/\r*$/\r/'; }
crlf <"$here/murkwen-gentle.bat" >"$out/murkwen-gentle.bat"

# The licences: the demo's own, and each bundled library's Debian copyright
# file, which names its licence and holds the licence's text.
crlf <"$top/LICENSE" >"$out/licences/Murkwen.txt"
library_lines=
for folder in "$prefix"/licences/*/; do
    package=$(basename "$folder")
    crlf <"$folder/copyright" >"$out/licences/$package.txt"
    library_lines+="  $package $(cat "$folder/version") (licences/$package.txt)"$'\n'
done
# Debian's copyright files name the common licences (the LGPL of SGE among
# them) by their path on a Debian system: their texts come along.
for licence in $(cat "$out"/licences/*.txt | grep -o 'common-licenses/[A-Za-z0-9.+-]*[A-Za-z0-9+]' | sort -u); do
    [ -f "/usr/share/$licence" ] || continue
    mkdir -p "$out/licences/common-licenses"
    crlf <"/usr/share/$licence" >"$out/licences/$licence.txt"
done
# The compiler's runtimes linked into every program and DLL: GCC's (libgcc,
# libstdc++: the runtime library exception) and MinGW-w64's (winpthread).
crlf </usr/share/doc/gcc-mingw-w64-base/copyright >"$out/licences/gcc-runtime.txt"
crlf </usr/share/doc/mingw-w64-common/copyright >"$out/licences/mingw-w64.txt"
compiler=$(x86_64-w64-mingw32-g++-posix --version | head -1)
export MURKWEN_VERSION=$version MURKWEN_DLLS="${dlls[*]}" MURKWEN_LIBRARIES="$library_lines" MURKWEN_COMPILER="$compiler"
python3 - "$here/README.txt.in" <<'EOF' | crlf >"$out/README.txt"
import os, sys
text = open(sys.argv[1], encoding="utf-8").read()
for key in ("MURKWEN_VERSION", "MURKWEN_DLLS", "MURKWEN_LIBRARIES", "MURKWEN_COMPILER"):
    text = text.replace("@" + key + "@", os.environ[key].rstrip("\n"))
sys.stdout.write(text)
EOF

# Whole or not at all: packed beside its final name, then moved there.
# Fixed dates make the same build give the same bytes.
find "$out" -exec touch -h -d '2026-10-31 00:00:00 UTC' {} +
partial=$dist/.$name.zip.partial
rm -f "$partial"
(cd "$out" && find . -type f | sed 's|^\./||' | LC_ALL=C sort | zip -X -q -9 "$partial" -@)
mv -f "$partial" "$dist/$name.zip"
echo "build-windows: $dist/$name.zip ($(du -k "$dist/$name.zip" | cut -f1) KB; DLLs: ${dlls[*]})"
