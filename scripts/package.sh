#!/usr/bin/env bash
# Builds the Debian package: scripts/package.sh [OUT_DIR] [BUILD_DIR]
# (both default to build-deb/). A Release build with
# Debian's compiler and linker flags, the settings always in the per-user
# folder (VARNEL_PACKAGED), only the two programs; cpack strips them.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
out=${1:-$here/build-deb}
dir=${2:-$here/build-deb}
mkdir -p "$out"
out=$(cd "$out" && pwd)
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
export CXXFLAGS="$(dpkg-buildflags --get CXXFLAGS) $(dpkg-buildflags --get CPPFLAGS)"
export LDFLAGS="$(dpkg-buildflags --get LDFLAGS)"
cmake -S "$here" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVARNEL_PACKAGED=ON \
  -DVARNEL_BUILD_TESTS=OFF -DVARNEL_BUILD_BENCH=OFF -DCMAKE_SKIP_INSTALL_ALL_DEPENDENCY=ON \
  >/dev/null
cmake --build "$dir" --target varnel quorbit varnel_changelog varnel_manpage quorbit_manpage
(cd "$dir" && cpack -G DEB -B "$out/.cpack" >/dev/null)
mv "$out"/.cpack/*.deb "$out"/
rm -rf "$out/.cpack"
ls "$out"/varnel_*.deb
