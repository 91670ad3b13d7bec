#!/usr/bin/env bash
# linux_process_test.sh QUORBIT X11_MAP_WATCH -- run under with_xvfb.sh.
# Runs the Linux program as a user would, from a folder that holds both installers in BIN, on
# a virtual display: it must show one window, the message box captioned "quorbit", end with 0
# once the box is closed, and start nothing.
set -uo pipefail
quorbit=$1 watch=$2
dir=$(mktemp -d)
watcher=""
trap '[ -n "$watcher" ] && kill "$watcher" 2>/dev/null; rm -rf "$dir"' EXIT
trap 'exit 143' TERM INT HUP  # the watcher is ended on a signal too

mkdir "$dir/BIN"
for name in SOLVANT MERIDAX; do
  printf '#!/bin/sh\ntouch "%s/%s.started"\n' "$dir" "$name" >"$dir/BIN/$name.exe"
  chmod +x "$dir/BIN/$name.exe"
done

# The watcher closes the box as a user clicking its close box would.
"$watch" "$dir/maps.log" quorbit &
watcher=$!
for ((i = 0; i < 100; i++)); do [ -e "$dir/maps.log" ] && break; sleep 0.05; done

start=$(date +%s%N)
rc=0
(cd "$dir" && QT_QPA_PLATFORM=xcb timeout 30 "$quorbit") || rc=$?
ms=$((($(date +%s%N) - start) / 1000000))
"$watch" --mark end-of-run
for ((i = 0; i < 100; i++)); do grep -qx end-of-run "$dir/maps.log" && break; sleep 0.05; done

fail=0
[ "$rc" -eq 0 ] || { echo "FAIL: exit code $rc, expected 0 (124: the box was never closed)"; fail=1; }
maps=$(grep -vx end-of-run "$dir/maps.log" | paste -sd '|')
[ "$maps" = "quorbit" ] || { echo "FAIL: windows shown: '$maps', expected one, 'quorbit'"; fail=1; }
ls "$dir"/*.started >/dev/null 2>&1 && { echo "FAIL: an installer was started"; fail=1; }
[ "$fail" -eq 0 ] && echo "ok: quorbit showed its message box 'quorbit', started nothing and ended with 0 ($ms ms)"
exit "$fail"
