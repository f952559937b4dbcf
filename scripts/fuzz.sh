#!/usr/bin/env bash
# Builds the fuzz targets with clang under AddressSanitizer + UndefinedBehaviorSanitizer and runs
# one on a copy of its committed seed corpus. Usage: fuzz.sh <target> [libFuzzer options], e.g.
#   ./scripts/fuzz.sh offlineimageaic_fuzz -max_total_time=600
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
"$KELDRA_ROOT/scripts/setup.sh"
target="${1:?usage: fuzz.sh <target> [libFuzzer options]}"
shift
dir="$KELDRA_ROOT/build/fuzz"
keldra_configure_fuzz "$dir"
keldra_build "$dir" "$target"
corpus="$dir/corpus/${target%_fuzz}"
mkdir -p "$corpus"
cp -u "$KELDRA_ROOT/fuzz/corpus/${target%_fuzz}/"* "$corpus/"
# Targets whose inputs are long records start at their full length (options given win).
defaults=()
case "$target" in
  dcaccam_calib_fuzz) defaults=(-max_len=176549) ;;
esac
# The library prints its error lines on standard output: close it to keep the run fast.
cd "$dir"
exec "$dir/fuzz/$target" -close_fd_mask=1 "${defaults[@]}" "$@" "$corpus"
