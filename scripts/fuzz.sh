#!/usr/bin/env bash
# Builds the settings fuzzer with clang and runs it: scripts/fuzz.sh [SECONDS]
# The seed corpus is copied, so the tree is left as it is.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-60}
dir=$here/build-fuzz
cmake -S "$here" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_COMPILER=clang++ -DVARNEL_FUZZ=ON >/dev/null
cmake --build "$dir" --target settings_reader_fuzz
rm -rf "$dir/corpus" && mkdir -p "$dir/corpus"
cp "$here"/tests/fuzz/corpus/* "$dir/corpus/"
cd "$dir"
rc=0
./bin/settings_reader_fuzz -max_total_time="$seconds" -rss_limit_mb=1024 -max_len=65536 \
  -print_final_stats=1 corpus >fuzz.log 2>&1 || rc=$?
grep -E 'stat::number_of_executed_units|stat::peak_rss_mb|ERROR|SUMMARY|Done' fuzz.log || true
[ "$rc" -eq 0 ] || { tail -50 fuzz.log; echo "fuzzer failed ($rc)"; }
exit "$rc"
