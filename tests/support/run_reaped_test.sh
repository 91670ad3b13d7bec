#!/usr/bin/env bash
# run_reaped_test.sh RUN_REAPED: a command that leaves a detached process
# behind fails and the process is ended; a clean command keeps its own status.
set -uo pipefail
reaped=$1
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
marker=$(mktemp /tmp/run-reaped-XXXXXX)
trap 'rm -f "$marker"' EXIT

"$reaped" true || fail "a clean command did not exit 0"
"$reaped" sh -c 'exit 3'
[ $? -eq 3 ] || fail "the command's own status was not kept"

# A grandchild in a session of its own, its parent gone: an orphan that a plain
# wait would never see.
out=$("$reaped" sh -c "setsid sh -c 'echo \$\$ >$marker; exec sleep 300' </dev/null >/dev/null 2>&1 &
  while [ ! -s $marker ]; do sleep 0.05; done" 2>&1)
status=$?
left=$(cat "$marker")
[ $status -eq 1 ] || fail "a process left behind gave status $status, not 1"
case $out in *"sleep 300"*) ;; *) fail "the process left behind was not named: $out" ;; esac
if [ -n "$left" ] && kill -0 "$left" 2>/dev/null; then
  fail "the process left behind ($left) is still alive"
  kill -KILL "$left" 2>/dev/null
fi

[ $failures -eq 0 ] && echo "all checks passed"
exit $((failures > 0))
