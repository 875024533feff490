#!/usr/bin/env bash
# Builds the storage benchmarks in Release and runs them. The generated household is cached under
# $TMPDIR/tallybrook-bench (or $TB_BENCH_DIR) and reused by later runs.
# Extra arguments go to the benchmark program, e.g. --benchmark_filter=Cursor
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$root/build-bench"

generator=()
if command -v ninja >/dev/null 2>&1; then generator=(-G Ninja); fi
if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S "$root" -B "$build" "${generator[@]}" -DCMAKE_BUILD_TYPE=Release -DTB_BUILD_TESTS=OFF
else
  cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DTB_BUILD_TESTS=OFF >/dev/null
fi
cmake --build "$build" --target bench_storage

exec "$build/bench/bench_storage" --benchmark_counters_tabular=true "$@"
