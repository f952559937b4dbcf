#!/usr/bin/env bash
# Fails when a file of scripts/formatted_files.txt differs from what clang-format makes of it with
# the project's .clang-format, and shows where.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
cd "$KELDRA_ROOT"
mapfile -t files < <(grep -v -e '^#' -e '^[[:space:]]*$' scripts/formatted_files.txt)
if ! clang-format --dry-run --Werror "${files[@]}"; then
  echo "format check failed: run clang-format -i on the files above" >&2
  exit 1
fi
echo "format check: the listed files read as clang-format writes them"
