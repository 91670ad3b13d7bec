#!/usr/bin/env bash
# Installs what building and running varnel needs when it is missing, builds
# the program alone (no tests, benchmarks or Windows builds) and starts it.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
"$here/scripts/setup.sh" "$here/deps/debian-packages.txt"
# Said before the build, not only by the program after it.
if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}${QT_QPA_PLATFORM:-}" ]; then
  echo "note: no graphical session (DISPLAY, WAYLAND_DISPLAY): the window will not open;" \
    "build-varnel/bin/varnel --help shows what works without one" >&2
fi
dir=$here/build-varnel
cmake -S "$here" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DVARNEL_BUILD_TESTS=OFF -DVARNEL_BUILD_BENCH=OFF >/dev/null
cmake --build "$dir" --target varnel
exec "$dir/bin/varnel" "$@"
