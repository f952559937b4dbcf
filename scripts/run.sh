#!/usr/bin/env bash
# Builds Keldra and starts it. Arguments go to Keldra.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
"$KELDRA_ROOT/scripts/setup.sh"
keldra_configure "$KELDRA_ROOT/build/main"
keldra_build "$KELDRA_ROOT/build/main" keldra_runtime
exec "$KELDRA_ROOT/build/main/bin/Keldra" "$@"
