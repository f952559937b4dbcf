#!/bin/sh
# Runs one fuzzer's burst of the test command: run_burst.sh <scratch folder> <fuzzer> <corpus>
# [libFuzzer options]. libFuzzer keeps what it finds in the scratch folder (the first corpus it is
# given), never in the committed corpus; the folder starts empty every time, so that each burst
# replays the committed corpus and then the same fixed number of inputs.
set -e
scratch="$1"
fuzzer="$2"
corpus="$3"
shift 3
rm -rf "$scratch"
mkdir -p "$scratch"
exec "$fuzzer" -artifact_prefix="$scratch/" "$@" "$scratch" "$corpus"
