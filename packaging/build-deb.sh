#!/bin/bash
# Builds the Debian package of this source tree with debhelper and checks it.
#   packaging/build-deb.sh DISTDIR   ->  DISTDIR/murkwen_VERSION_ARCH.deb
# The version is the CMake project's. The tree is copied to build-deb/ (the
# build writes nothing into the source), packaging/debian/ becomes its
# debian/ with a changelog entry for the version, and dpkg-buildpackage
# builds the binary package, generating the media on the way. lintian must
# report no error and no warning that packaging/debian/murkwen.lintian-overrides
# does not explain, else no package is delivered.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
dist=${1:?usage: build-deb.sh DISTDIR}
version=$(sed -n 's/^project(Murkwen VERSION \([0-9.]*\) .*/\1/p' "$top/CMakeLists.txt")
[ -n "$version" ] || { echo "build-deb.sh: no version in the project() line of CMakeLists.txt" >&2; exit 1; }
arch=$(dpkg --print-architecture)
deb=murkwen_${version}_${arch}.deb

stage=$top/build-deb
src=$stage/murkwen-$version
rm -rf "$stage"
mkdir -p "$src"
tar -C "$top" --exclude=./.git --exclude=./build --exclude='./build-*' --exclude=./dist \
    --exclude=node_modules -cf - . | tar -C "$src" -xf -
cp -r "$top/packaging/debian" "$src/debian"
cat >"$src/debian/changelog" <<CHANGES
murkwen ($version) unstable; urgency=medium

  * Murkwen $version, built from its source tree.

 -- Murkwen developers <murkwen@example.org>  $(date -R)
CHANGES

(cd "$src" && DEB_BUILD_OPTIONS="parallel=$(nproc) ${DEB_BUILD_OPTIONS:-}" dpkg-buildpackage -b -us -uc)
lintian --fail-on error,warning --info "$stage/$deb"
# The demo is built and tested on SDL 1.2 over SDL 2; the package must bring it.
dpkg-deb -f "$stage/$deb" Depends | grep -q 'libsdl1\.2-compat' ||
    { echo "build-deb.sh: the package does not depend on libsdl1.2-compat" >&2; exit 1; }
# Nor may it pull the classic SDL 1.2 into a system without it: wherever the
# classic library is named, the compatibility shim comes first.
if dpkg-deb -f "$stage/$deb" Depends | tr ',' '\n' | grep 'libsdl1\.2debian' | grep -qv '^ *libsdl1\.2-compat-shim |'; then
    echo "build-deb.sh: the package depends on the classic libsdl1.2debian without the shim before it" >&2
    exit 1
fi

# Delivered whole or not at all: copied beside its final name, then renamed.
mkdir -p "$dist"
cp "$stage/$deb" "$dist/.$deb.part"
mv -f "$dist/.$deb.part" "$dist/$deb"
echo "build-deb.sh: $dist/$deb"
