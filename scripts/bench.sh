#!/usr/bin/env bash
# Builds the benchmarks in release mode and runs them; arguments go to every benchmark binary
# (e.g. --benchmark_filter=WorkGroup). The ratio lines of all of them (against their floors and
# peers) are printed together at the end, with the machine's load. The programs that take no
# arguments run only when none are given. KELDRA_BENCH_QUICK=1 leaves out the report programs, which
# take minutes each.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
"$KELDRA_ROOT/scripts/setup.sh"
dir="$KELDRA_ROOT/build/bench"
keldra_configure "$dir" -DCMAKE_BUILD_TYPE=Release -DKELDRA_BUILD_TESTS=OFF -DKELDRA_BUILD_BENCH=ON
keldra_build "$dir"
slow=" report_bench batch_report_bench "
plain=" real_fft_peer_bench startup_bench "
output="$(mktemp)"
trap 'rm -f "$output"' EXIT
left=()
for bench in "$dir"/bench/*; do
  [ -f "$bench" ] && [ -x "$bench" ] || continue
  name="$(basename "$bench")"
  if { [ "${KELDRA_BENCH_QUICK:-0}" = 1 ] && [[ "$slow" == *" $name "* ]]; } ||
     { [ $# -gt 0 ] && [[ "$plain" == *" $name "* ]]; }; then
    left+=("$name")
    continue
  fi
  echo "== $name"
  "$bench" "$@" | tee -a "$output"
done
echo "== ratios (load average: $(cut -d' ' -f1-3 /proc/loadavg))"
grep '^ratio:' "$output" | sed 's/^ratio: /  /' || echo "  (none in this run)"
[ ${#left[@]} -eq 0 ] || echo "  (not run: ${left[*]})"
