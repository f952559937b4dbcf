#!/usr/bin/env bash
# Builds everything and runs every test: the whole build under AddressSanitizer +
# UndefinedBehaviorSanitizer (Qt and the other system libraries stay uninstrumented) in build/asan,
# so that scripts/run.sh's Keldra in build/main stays a plain one; then the threaded Qt-free
# libraries again under ThreadSanitizer. Benchmarks have a release build of their own.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
"$KELDRA_ROOT/scripts/setup.sh"
export QT_QPA_PLATFORM=offscreen
ctest_args=(--output-on-failure --timeout 600 -j "$KELDRA_JOBS")
started=$SECONDS

echo "== translations"
"$KELDRA_ROOT/scripts/check_translations.sh"

# The build runs instrumented tools too (the sample and template writers), so the options hold
# from here on. Tests ask for impossible sizes on purpose and expect a refusal, not an abort.
# Leaks are not checked yet: Qt's offscreen platform, its session-bus connection and its resource
# list keep memory to the end of every process, and a few tests still leave items behind.
export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1:allocator_may_return_null=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

echo "== full build under ASan + UBSan"
# PLAIN_ONLY is said outright: this folder held the Qt-free sanitizer build before.
keldra_configure "$KELDRA_ROOT/build/asan" -DKELDRA_BUILD_TESTS=ON -DKELDRA_PLAIN_ONLY=OFF \
  -DCMAKE_BUILD_TYPE=Debug -DKELDRA_SANITIZE=address,undefined
echo "== library links"
"$KELDRA_ROOT/scripts/check_link_cycles.sh" "$KELDRA_ROOT/build/asan"
keldra_build "$KELDRA_ROOT/build/asan"
ctest --test-dir "$KELDRA_ROOT/build/asan" "${ctest_args[@]}"
echo "full build and tests done at $((SECONDS - started)) s"

echo "== threaded code under TSan"
keldra_configure "$KELDRA_ROOT/build/tsan" -DKELDRA_PLAIN_ONLY=ON -DCMAKE_BUILD_TYPE=Debug \
  -DKELDRA_SANITIZE=thread
keldra_build "$KELDRA_ROOT/build/tsan"
TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1 \
  ctest --test-dir "$KELDRA_ROOT/build/tsan" "${ctest_args[@]}"

echo "all test builds passed in $((SECONDS - started)) s"
