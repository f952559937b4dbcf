#!/usr/bin/env bash
# Builds Qt test binaries under AddressSanitizer + UndefinedBehaviorSanitizer (Qt itself stays
# uninstrumented) in build/asan-qt and runs each binary whole, every test in one process.
# By default the ones whose code runs Qt work on threads: the task processors and the log writer
# thread (dovran_app_tests), the cloud's band threads and report images made on workers
# (picture_tests, report_tests) and the background rescale of report pictures (report_model_tests).
# Not part of the test command: its build costs some 70 % of the whole normal build
# over again (see README, "Sanitizers over the Qt code").
# Usage: scripts/sanitize_qt.sh [test binary ...] [-- gtest options]
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
targets=()
while [ $# -gt 0 ] && [ "$1" != "--" ]; do targets+=("$1"); shift; done
[ "${1:-}" = "--" ] && shift
[ ${#targets[@]} -gt 0 ] || targets=(dovran_app_tests picture_tests report_tests report_model_tests)

# Qt keeps its singletons to the end of the process: leak reports would only list those. Tests ask
# for impossible sizes on purpose and expect a refusal, not an abort. The build runs instrumented
# tools too (the sample writer), so the options hold from here on.
export ASAN_OPTIONS=detect_leaks=0:allocator_may_return_null=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
dir=$KELDRA_ROOT/build/asan-qt
keldra_configure "$dir" -DKELDRA_BUILD_TESTS=ON -DCMAKE_BUILD_TYPE=Debug -DKELDRA_SANITIZE=address,undefined
keldra_build "$dir" keldra_runtime "${targets[@]}"

export QT_QPA_PLATFORM=offscreen KELDRA_SOURCE_DIR=$KELDRA_ROOT KELDRA_BINARY_DIR=$dir
failed=0
for target in "${targets[@]}"; do
  echo "== $target"
  (cd "$dir/bin" && "./$target" "$@") || { echo "FAIL: $target"; failed=1; }
done
exit "$failed"
