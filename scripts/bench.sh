#!/usr/bin/env bash
# Builds the benchmarks in Release and runs them. The generated household is cached under
# $TMPDIR/tallybrook-bench (or $TB_BENCH_DIR) and reused by later runs.
# Usage: scripts/bench.sh [program] [benchmark arguments...]   (default: every benchmark program)
#   e.g. scripts/bench.sh bench_storage --benchmark_filter=Cursor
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

programs=()
if [ $# -gt 0 ] && [[ "$1" == bench_* ]]; then
  programs=("$1")
  shift
else
  for f in "$root"/bench/bench_*.cpp; do programs+=("$(basename "$f" .cpp)"); done
fi
cmake --build "$build" --target "${programs[@]}"
for p in "${programs[@]}"; do
  echo "== $p"
  "$build/bench/$p" --benchmark_counters_tabular=true "$@"
done
