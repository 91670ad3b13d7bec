#!/usr/bin/env bash
# with_xvfb.sh COMMAND [ARGS...]
# Runs COMMAND with DISPLAY set to a virtual X display of its own (Xvfb picks a free number, so
# tests can run side by side) and ends the display afterwards. Exits with COMMAND's code.
set -uo pipefail
command -v Xvfb >/dev/null || { echo "Xvfb is missing: install the package xvfb (scripts/setup.sh)"; exit 1; }
dir=$(mktemp -d)
Xvfb -displayfd 3 -nolisten tcp -screen 0 1024x768x24 3>"$dir/display" >"$dir/xvfb.log" 2>&1 &
xvfb=$!
trap 'kill "$xvfb" 2>/dev/null; wait "$xvfb" 2>/dev/null; rm -rf "$dir"' EXIT
for ((i = 0; i < 200; i++)); do
  [ -s "$dir/display" ] && break
  kill -0 "$xvfb" 2>/dev/null || { cat "$dir/xvfb.log"; echo "Xvfb did not start"; exit 1; }
  sleep 0.05
done
[ -s "$dir/display" ] || { echo "Xvfb did not start within 10 s"; exit 1; }
export DISPLAY=":$(head -n 1 "$dir/display")"
# The command runs in the background so that a signal (a time-out, Ctrl+C) is
# handled at once: passed on to the command, and the display ended by the EXIT trap.
"$@" &
command_pid=$!
trap 'kill -TERM "$command_pid" 2>/dev/null; wait "$command_pid" 2>/dev/null; exit 143' TERM INT HUP
wait "$command_pid"
exit $?
