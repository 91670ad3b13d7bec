#!/usr/bin/env bash
# Makes docs/screenshots/main-dialog.png: the main dialog painted offscreen on a
# sample settings file. scripts/screenshot.sh [BUILD_DIR] (default build/).
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
dir=${1:-$here/build}
cmake -S "$here" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$dir" --target varnel_screenshot
mkdir -p "$here/docs/screenshots"
QT_QPA_PLATFORM=offscreen "$dir/bin/varnel_screenshot" "$here/docs/screenshots/main-dialog.png"
echo "wrote docs/screenshots/main-dialog.png"
