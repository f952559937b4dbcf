#!/usr/bin/env bash
# Builds everything and runs every test: the full build, then the Qt-free libraries again under
# AddressSanitizer + UndefinedBehaviorSanitizer, then the threaded ones under ThreadSanitizer.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
"$KELDRA_ROOT/scripts/setup.sh"
export QT_QPA_PLATFORM=offscreen
ctest_args=(--output-on-failure --timeout 600 -j "$KELDRA_JOBS")
started=$SECONDS

echo "== translations"
"$KELDRA_ROOT/scripts/check_translations.sh"

echo "== full build"
keldra_configure "$KELDRA_ROOT/build/main" -DKELDRA_BUILD_TESTS=ON
echo "== library links"
"$KELDRA_ROOT/scripts/check_link_cycles.sh" "$KELDRA_ROOT/build/main"
keldra_build "$KELDRA_ROOT/build/main"
ctest --test-dir "$KELDRA_ROOT/build/main" "${ctest_args[@]}"

echo "== Qt-free libraries under ASan + UBSan"
keldra_configure "$KELDRA_ROOT/build/asan" -DKELDRA_PLAIN_ONLY=ON -DCMAKE_BUILD_TYPE=Debug \
  -DKELDRA_SANITIZE=address,undefined
keldra_build "$KELDRA_ROOT/build/asan"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir "$KELDRA_ROOT/build/asan" "${ctest_args[@]}"

echo "== threaded code under TSan"
keldra_configure "$KELDRA_ROOT/build/tsan" -DKELDRA_PLAIN_ONLY=ON -DCMAKE_BUILD_TYPE=Debug \
  -DKELDRA_SANITIZE=thread
keldra_build "$KELDRA_ROOT/build/tsan"
TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1 \
  ctest --test-dir "$KELDRA_ROOT/build/tsan" "${ctest_args[@]}"

echo "all test builds passed in $((SECONDS - started)) s"
