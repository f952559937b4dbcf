#!/usr/bin/env bash
# run_test_shard.sh <test binary> [arguments...]
# Runs one shard of a Google Test binary (its ctest entry sets GTEST_TOTAL_SHARDS and
# GTEST_SHARD_INDEX) and answers 77, skipped, when the shard passed but skipped a case: ctest and
# the test command then see a skipped case as they would for a case of its own. A shard that fails
# or crashes keeps its failure, whatever else it skipped.
set -uo pipefail
log="$(mktemp)"
trap 'rm -f "$log"' EXIT
"$@" 2>&1 | tee "$log"
status=${PIPESTATUS[0]}
if [ "$status" -eq 0 ] && grep -q '^\[  SKIPPED \]' "$log"; then
  exit 77
fi
exit "$status"
