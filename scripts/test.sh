#!/usr/bin/env bash
# Builds everything and runs every test: the whole build under AddressSanitizer +
# UndefinedBehaviorSanitizer (Qt and the other system libraries stay uninstrumented) in build/asan,
# so that scripts/run.sh's Keldra in build/main stays a plain one; then the threaded Qt-free
# libraries again under ThreadSanitizer. Benchmarks have a release build of their own. Every phase
# runs even when an earlier one fails; the command then fails at the end, naming those phases.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
"$KELDRA_ROOT/scripts/setup.sh"
export QT_QPA_PLATFORM=offscreen
# An X11 script keeps a core busy and times out when several run at once under load: one runs at a
# time, two from 8 cores on (see keldra_add_x11_test). Plain ctest, without the file, runs them freely.
mkdir -p "$KELDRA_ROOT/build"
x11_file="$KELDRA_ROOT/build/test-x11-places.json"
printf '{"version":{"major":1,"minor":0},"local":[{"x11":[{"id":"0","slots":%d}]}]}\n' \
  $((KELDRA_JOBS >= 8 ? 2 : 1)) > "$x11_file"
# Tests wait part of their time on the programs they start, files and X servers: on a small machine
# one test more than its cores keeps the cores busy.
ctest_jobs=$((KELDRA_JOBS < 4 ? KELDRA_JOBS + 1 : KELDRA_JOBS))
ctest_args=(--output-on-failure --timeout 600 -j "$ctest_jobs" --resource-spec-file "$x11_file")
started=$SECONDS

# Every phase runs, whatever an earlier one found: a failed check must not hide what the fuzzers or
# ThreadSanitizer would have reported. The run fails at the end and names each phase that failed.
failed_phases=()
# phase <name> <command...>: runs the command in a subshell whose first failing step ends the
# phase, not the run. Not under "if" or "||": bash ignores errexit in the whole of such a command.
phase() {
  local name="$1" status; shift
  echo "== $name"
  set +e
  (set -e; "$@")
  status=$?
  set -e
  if [ "$status" -ne 0 ]; then
    echo "phase failed (status $status): $name" >&2
    failed_phases+=("$name")
  fi
}

# run_ctest <build dir> [ctest options...]: ctest with the options above. On CI (CI=true) a
# skipped test fails the run: a check that cannot run there (a missing tool, a refused device) must
# be mended, not waved through.
run_ctest() {
  local dir="$1" log="$1/ctest-output.log"; shift
  ctest --test-dir "$dir" "${ctest_args[@]}" "$@" | tee "$log"
  if [ "${CI:-}" = true ] && grep -q '(Skipped)$' "$log"; then
    echo "skipped tests fail the test command on CI: $(grep -c '(Skipped)$' "$log") skipped in $dir" >&2
    return 1
  fi
}

phase "translations" "$KELDRA_ROOT/scripts/check_translations.sh"
phase "formatting" "$KELDRA_ROOT/scripts/check_format.sh"

# The build runs instrumented tools too (the sample and template writers), so the options hold
# from here on. Tests ask for impossible sizes on purpose and expect a refusal, not an abort.
# Leaks are not checked here: LeakSanitizer's thread-stopping tracer now and then dies of a
# segmentation fault at a process's end ("Tracer caught signal 11"), about once in ten thousand
# test processes, which would fail a good run. The suppressions serve a check by hand (README,
# "Sanitizers").
export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1:allocator_may_return_null=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

# Line tables only (-g1) in the sanitizer builds: their reports still name the file and line of
# every frame, and each compile takes about a tenth less time with objects a third smaller than
# with full debug information, which counts in a build from scratch on a small machine.
build_options=("-DCMAKE_C_FLAGS_DEBUG=-g1" "-DCMAKE_CXX_FLAGS_DEBUG=-g1")
# The sanitizer builds compile their sources in batches (see cmake/KeldraOptions.cmake).
build_options+=("-DCMAKE_UNITY_BUILD=ON")

asan_phase() {
  # PLAIN_ONLY is said outright: this folder held the Qt-free sanitizer build before.
  keldra_configure "$KELDRA_ROOT/build/asan" -DKELDRA_BUILD_TESTS=ON -DKELDRA_PLAIN_ONLY=OFF \
    -DCMAKE_BUILD_TYPE=Debug "${build_options[@]}" -DKELDRA_SANITIZE=address,undefined
  echo "== library links"
  "$KELDRA_ROOT/scripts/check_link_cycles.sh" "$KELDRA_ROOT/build/asan"
  keldra_build "$KELDRA_ROOT/build/asan"
  run_ctest "$KELDRA_ROOT/build/asan"
}
phase "full build and tests under ASan + UBSan" asan_phase
echo "full build and tests done at $((SECONDS - started)) s"

# Every fuzzer builds and replays its corpus, then runs a short burst of a fixed number of inputs.
fuzz_phase() {
  keldra_configure_fuzz "$KELDRA_ROOT/build/fuzz"
  keldra_build "$KELDRA_ROOT/build/fuzz" keldra_fuzzers
  run_ctest "$KELDRA_ROOT/build/fuzz"
}
phase "fuzz targets under clang" fuzz_phase
echo "fuzz targets done at $((SECONDS - started)) s"

# The test binaries of label "threads" (the work group; the pictures with their chart renderers,
# image making, loading and leak models on worker threads; the document writer, the batch statistics
# and the log) and only the libraries they link. Qt is not instrumented: the suppressions keep
# ThreadSanitizer out of Qt's own memory accesses only (see the file), our hand-overs through Qt are
# marked in our code, and Qt's event dispatcher replaces GLib's, whose locks it does not see either.
tsan_phase() {
  keldra_configure "$KELDRA_ROOT/build/tsan" -DKELDRA_BUILD_TESTS=ON -DKELDRA_PLAIN_ONLY=OFF \
    -DCMAKE_BUILD_TYPE=Debug "${build_options[@]}" -DKELDRA_SANITIZE=thread
  export TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1:allocator_may_return_null=1:suppressions=$KELDRA_ROOT/scripts/tsan_suppressions.txt"
  export QT_NO_GLIB=1
  keldra_build "$KELDRA_ROOT/build/tsan" keldra_threaded_tests
  run_ctest "$KELDRA_ROOT/build/tsan" -L threads
}
phase "threaded code under TSan" tsan_phase

if [ ${#failed_phases[@]} -gt 0 ]; then
  printf 'failed phase: %s\n' "${failed_phases[@]}" >&2
  echo "the test command failed after $((SECONDS - started)) s (${#failed_phases[@]} phases failed)" >&2
  exit 1
fi
echo "all test builds passed in $((SECONDS - started)) s"
