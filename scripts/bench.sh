#!/usr/bin/env bash
# Builds the benchmarks in release mode and runs them; arguments go to every benchmark binary
# (e.g. --benchmark_filter=WorkGroup). The ratio lines of all of them (against their floors and
# peers) are printed together at the end, with the machine's load.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
"$KELDRA_ROOT/scripts/setup.sh"
dir="$KELDRA_ROOT/build/bench"
keldra_configure "$dir" -DCMAKE_BUILD_TYPE=Release -DKELDRA_BUILD_TESTS=OFF -DKELDRA_BUILD_BENCH=ON
keldra_build "$dir"
output="$(mktemp)"
trap 'rm -f "$output"' EXIT
for bench in "$dir"/bench/*; do
  [ -f "$bench" ] && [ -x "$bench" ] || continue
  echo "== $(basename "$bench")"
  "$bench" "$@" | tee -a "$output"
done
echo "== ratios (load average: $(cut -d' ' -f1-3 /proc/loadavg))"
grep '^ratio:' "$output" | sed 's/^ratio: /  /' || echo "  (none in this run)"
