#!/usr/bin/env bash
# Fails when two libraries of the configured build tree link each other, directly or around a cycle:
# the layers of docs/ARCHITECTURE.md point one way.
# Usage: check_link_cycles.sh <configured build dir>
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
build=$(cd "${1:?usage: check_link_cycles.sh <configured build dir>}" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# Writing the graph reconfigures the tree in place; the per-target files land in the work folder.
(cd "$work" && cmake --graphviz="$work/targets.dot" "$build" >/dev/null)
python3 "$KELDRA_ROOT/scripts/check_link_cycles.py" "$work/targets.dot"
