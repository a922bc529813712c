#!/bin/bash
# Cross-builds the libraries the Windows release runs on, from Debian 12's own
# source packages, into BUILD_FOLDER/prefix (default: build-windows/ at the
# repository's top).
#
#   packaging/windows/build-libraries.sh [BUILD_FOLDER]
#
# The sources come through `apt-get source` with an apt configuration of this
# script's own (deb-src lines of the Debian 12 archive, lists and downloads
# in BUILD_FOLDER/apt): the system's sources and lists are not touched. Each
# library is pinned to one version below. A library is built again only when
# its version (or its recipe in this file) changes, and then every library
# after it in the table too, since they are built against it.
#
# What comes out: SDL2.dll, SDL.dll (sdl12-compat, which loads SDL2.dll by
# name at run time), SDL_image.dll (PNG only), SDL_mixer.dll (Ogg Vorbis
# only) and libSGE.dll, with import libraries, headers and pkg-config files.
# zlib, libpng, libogg and libvorbis are linked into them statically, and so
# are the compiler's own runtimes (libgcc, libstdc++, winpthread): the
# release carries five DLLs besides the program.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
build=$(mkdir -p "${1:-$here/../../build-windows}" && cd "${1:-$here/../../build-windows}" && pwd)
prefix=$build/prefix
host=x86_64-w64-mingw32
jobs=$(nproc)

# The nine source packages, in build order, at the versions of Debian 12.
# A security update that replaces one in the archive makes its download fail
# with apt's message: put the archive's new version here.
libraries=(
    "zlib 1:1.2.13.dfsg-1+deb12u1"
    "libpng1.6 1.6.39-2+deb12u6"
    "libogg 1.3.5-3"
    "libvorbis 1.3.7-1"
    "libsdl2 2.26.5+dfsg-1"
    "sdl12-compat 1.2.60-1"
    "sdl-image1.2 1.2.12-13"
    "sdl-mixer1.2 1.2.12-17"
    "libsdl-sge 030809dfsg-11"
)

# The compilers of the posix thread flavour: the show's std::thread needs it.
export CC=$host-gcc-posix CXX=$host-g++-posix
export AR=$host-ar RANLIB=$host-ranlib STRIP=$host-strip WINDRES=$host-windres DLLTOOL=$host-dlltool
export PKG_CONFIG_LIBDIR=$prefix/lib/pkgconfig PKG_CONFIG_PATH=
export CPPFLAGS="-I$prefix/include" LDFLAGS="-L$prefix/lib"
export CFLAGS="-O2" CXXFLAGS="-O2"
# libtool converts paths through wine's winepath when wine is installed; its
# prefix then lives in the build folder, never in the user's ~/.wine.
export WINEPREFIX=$build/wine WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="

apt_options=(
    -o "Dir::Etc::SourceList=$build/apt/sources.list"
    -o Dir::Etc::SourceParts=/nonexistent
    -o "Dir::State::Lists=$build/apt/lists"
    -o "Dir::Cache=$build/apt/cache"
    -o Debug::NoLocking=true
)
# As root apt downloads as its own unprivileged user, which cannot write into
# a folder of root's; the build's own folder is written as whoever runs it.
[ "$(id -u)" -eq 0 ] && apt_options+=(-o APT::Sandbox::User=root)

log() { echo "build-libraries: $*" >&2; }

fetch_lists() {
    [ -n "$(ls "$build/apt/lists/"*Sources* 2>/dev/null)" ] && [ -z "${refresh_lists:-}" ] && return 0
    mkdir -p "$build/apt/lists/partial" "$build/apt/cache/archives/partial"
    cat >"$build/apt/sources.list" <<'EOF'
deb-src http://deb.debian.org/debian bookworm main
deb-src http://deb.debian.org/debian bookworm-updates main
deb-src http://deb.debian.org/debian-security bookworm-security main
EOF
    log "fetching the Debian 12 source lists"
    apt-get "${apt_options[@]}" update -qq
}

# fetch PACKAGE VERSION: the unpacked source, Debian's patches applied, in a
# fresh folder; its path is printed.
fetch() {
    local package=$1 version=$2 folder=$build/sources/$1
    rm -rf "$folder" && mkdir -p "$folder"
    fetch_lists
    if ! (cd "$folder" && apt-get "${apt_options[@]}" source -qq "$package=$version" >/dev/null); then
        # The lists may be older than the pin: once more with fresh ones.
        refresh_lists=1 fetch_lists
        (cd "$folder" && apt-get "${apt_options[@]}" source -qq "$package=$version" >/dev/null) || {
            log "cannot fetch $package $version (a newer version in the archive? update the pin in $0)" >&2
            return 1
        }
    fi
    find "$folder" -mindepth 1 -maxdepth 1 -type d
}

# Autotools projects: configured for the cross host, installed into the prefix.
autotools() {  # autotools SOURCE [configure options...]
    local source=$1; shift
    (cd "$source" && ./configure --host=$host --prefix="$prefix" "$@" >configure.log 2>&1 ||
        { tail -30 configure.log; exit 1; }
     make -j"$jobs" >make.log 2>&1 || { tail -40 make.log; exit 1; }
     make install >install.log 2>&1 || { tail -20 install.log; exit 1; })
}

build_zlib() {
    # The dfsg tarball lacks the win32/ folder that the CMake build and the
    # MinGW makefile want; the plain configure makes the static libz.a.
    (cd "$1" && CHOST=$host ./configure --static --prefix="$prefix" >configure.log 2>&1 &&
     make -j"$jobs" libz.a >make.log 2>&1 && make install >install.log 2>&1) ||
        { tail -30 "$1"/*.log; return 1; }
}

build_libpng1.6() {
    # Debian's patches touch Makefile.am: without this, make would run automake.
    autotools "$1" --disable-shared --enable-static --disable-maintainer-mode --disable-tools
}

build_libogg() { autotools "$1" --disable-shared --enable-static; }

build_libvorbis() { autotools "$1" --disable-shared --enable-static --disable-examples --disable-docs; }

build_libsdl2() {
    # The defaults find the windows video driver and the wasapi, directsound,
    # winmm, disk and dummy audio drivers.
    autotools "$1" --enable-shared --disable-static
}

build_sdl12-compat() {
    cmake -S "$1" -B "$1/build" -DCMAKE_TOOLCHAIN_FILE="$here/mingw-w64.cmake" -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_INSTALL_PREFIX="$prefix" -DSDL2_INCLUDE_DIR="$prefix/include/SDL2" -DSDL12TESTS=OFF \
        -DSTATICDEVEL=OFF >"$1/configure.log" 2>&1 || { tail -30 "$1/configure.log"; return 1; }
    cmake --build "$1/build" -j"$jobs" >"$1/make.log" 2>&1 || { tail -40 "$1/make.log"; return 1; }
    cmake --install "$1/build" >"$1/install.log" 2>&1
    # Under the name the other libraries' pkg-config files ask for.
    sed 's/^Name: .*/Name: sdl/' "$prefix/lib/pkgconfig/sdl12_compat.pc" >"$prefix/lib/pkgconfig/sdl.pc"
}

# configure leaves out a format whose library it cannot link, with a mere
# warning: here that is a failure.
refuse_warning() {  # refuse_warning SOURCE TEXT
    if grep -q "$2" "$1/configure.log"; then
        log "configure of $(basename "$1"): $2" >&2
        return 1
    fi
}

# The static image and sound libraries come with what they need themselves.
build_sdl-image1.2() {
    SDL_CONFIG=$prefix/bin/sdl-config LIBS="-lpng16 -lz" autotools "$1" --enable-shared --disable-static \
        --enable-png --disable-png-shared --disable-jpg --disable-tif --disable-webp
    refuse_warning "$1" "PNG image loading disabled"
}

build_sdl-mixer1.2() {
    SDL_CONFIG=$prefix/bin/sdl-config LIBS="-lvorbis -logg" autotools "$1" --enable-shared --disable-static \
        --enable-music-ogg --disable-music-ogg-shared --disable-music-mod --disable-music-midi \
        --disable-music-mp3 --disable-music-flac --disable-music-cmd
    refuse_warning "$1" "Ogg Vorbis support disabled"
}

build_libsdl-sge() {
    # Compiled here rather than by its makefile: the tarball ships a stale
    # sge_config.h (FreeType and SDL_image on), its dll rule calls an
    # unprefixed dlltool, and under __WIN32__ it hands va_start a cast
    # pointer, which GCC 12 rejects. Built without FreeType and without
    # SDL_image: the demo uses neither through SGE.
    local source=$1
    printf '%s\n' '/* SGE Config header (written by the Windows build) */' '#define SGE_VER 030809' \
        '#define _SGE_C_AND_CPP' '#define _SGE_NOTTF' >"$source/sge_config.h"
    sed -i 's/va_start((va_list\*)ap, /va_start(ap, /' "$source"/*.cpp
    # The TrueType part is left out whole: a Debian patch adds functions to
    # it that name the font type outside the guard that removes that type.
    local objects=() file
    for file in sge_surface sge_primitives sge_bm_text sge_misc sge_textpp sge_blib sge_rotation \
                sge_collision sge_shape; do
        $CXX -O2 -c -DDLL_EXPORT -I"$source" -I"$prefix/include/SDL" "$source/$file.cpp" \
            -o "$source/$file.o" 2>>"$source/make.log" || { tail -30 "$source/make.log"; return 1; }
        objects+=("$source/$file.o")
    done
    mkdir -p "$prefix/bin" "$prefix/lib" "$prefix/include/SDL"
    $CXX -shared -o "$prefix/bin/libSGE.dll" "${objects[@]}" -Wl,--out-implib,"$prefix/lib/libSGE.dll.a" \
        -L"$prefix/lib" -lSDL -static-libgcc -static-libstdc++ \
        -Wl,-Bstatic,--whole-archive -lwinpthread -Wl,--no-whole-archive,-Bdynamic \
        2>>"$source/make.log" || { tail -30 "$source/make.log"; return 1; }
    cp "$source"/sge*.h "$prefix/include/SDL/"
}

# stamp NAME VERSION: what a built library was built from: its version, the
# recipe above, the toolchain's version and the stamp of the library before it.
stamp() {
    { echo "$1 $2"; declare -f "build_$1"; $CXX --version | head -1; echo "${previous_stamp:-}"; } | sha256sum | cut -d' ' -f1
}

mkdir -p "$build/stamps" "$prefix"
previous_stamp=
rebuilding=
for entry in "${libraries[@]}"; do
    read -r name version <<<"$entry"
    want=$(stamp "$name" "$version")
    if [ -z "$rebuilding" ] && [ "$(cat "$build/stamps/$name" 2>/dev/null)" = "$want" ]; then
        previous_stamp=$want
        continue
    fi
    rebuilding=1
    rm -f "$build/stamps/$name"
    log "$name $version"
    source_folder=$(fetch "$name" "$version")
    "build_$name" "$source_folder"
    # The licence files travel with the release.
    mkdir -p "$prefix/licences/$name"
    cp "$source_folder/debian/copyright" "$prefix/licences/$name/copyright"
    echo "$version" >"$prefix/licences/$name/version"
    echo "$want" >"$build/stamps/$name"
    previous_stamp=$want
done
[ -z "$rebuilding" ] && log "all nine libraries up to date in $prefix"
exit 0
