#!/usr/bin/env bash
# Screenshots of every installer page, in English and Chinese, on a virtual X display: runs the
# screenshot tests on the xcb platform under Xvfb into the folder given (default
# build/shots/appinstaller), with the test build of scripts/test.sh.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../support/x11_session.sh"
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
out="${1:-$root/build/shots/appinstaller}"
mkdir -p "$out"
x11_test_program appinstaller_tests
KELDRA_SHOT_DIR="$out" x11_on_own_display 1280x800x24 \
  env QT_QPA_PLATFORM=xcb "$program" --gtest_filter='Languages/Screenshots.*' --gtest_brief=1
echo "screenshots in $out"
