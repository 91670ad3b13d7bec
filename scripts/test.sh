#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: the suite in the
# normal build, the same suite built with AddressSanitizer and
# UndefinedBehaviorSanitizer, and a bounded run of the settings fuzzer.
# Exits non-zero when anything failed.
set -uo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
"$here/scripts/setup.sh" "$here/deps/debian-packages.txt" "$here/deps/debian-test-packages.txt" || exit 1

jobs=$(nproc)
status=0

suite() {  # suite DIR [cmake options...]
  local dir=$1
  shift
  "$here/scripts/build.sh" "$dir" "$@" || return 1
  # Under a subreaper: a process that any test left running (however it was
  # detached) is named, ended, and fails the run.
  (cd "$dir" && "$dir/bin/run_reaped" ctest --output-on-failure --timeout 600 -j"$jobs")
}

echo "== Tests"
suite "$here/build" || status=1

echo "== Tests under AddressSanitizer and UndefinedBehaviorSanitizer"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:detect_stack_use_after_return=0 \
LSAN_OPTIONS=suppressions=$here/tests/sanitizer/lsan.supp:print_suppressions=0 \
UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  suite "$here/build-asan" -DVARNEL_SANITIZE=ON -DVARNEL_BUILD_BENCH=OFF || status=1

echo "== Fuzzing the settings reader"
"$here/scripts/fuzz.sh" 60 || status=1

[ "$status" -eq 0 ] && echo "All test runs passed." || echo "Some test runs FAILED."
exit "$status"
