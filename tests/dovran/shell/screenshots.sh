#!/usr/bin/env bash
# Screenshots of the shell dialogs on a virtual X display: runs the shell's and the main window's
# tests on the xcb platform under Xvfb and saves every dialog they show into the folder given
# (default build/shots/shell), with the test build of scripts/test.sh. The frameless window's own
# tests stay out: they drive the window without a window manager, which a bare X server lacks
# (tests/dovran/mainframe/main_window_x11.sh runs one).
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../../support/x11_session.sh"
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../../.." && pwd)"
out="${1:-$root/build/shots/shell}"
mkdir -p "$out"
for tests in shell_tests mainframe_tests; do
  x11_test_program "$tests"
  KELDRA_SHOT_DIR="$out" x11_on_own_display 1280x800x24 \
    env QT_QPA_PLATFORM=xcb "$program" --gtest_filter='-FramelessWindow.*' --gtest_brief=1
done
echo "screenshots in $out"
