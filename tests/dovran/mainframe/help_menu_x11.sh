#!/usr/bin/env bash
# The help menu reached by clicks on a real X server: the Options button of the title bar, the
# settings menu's "Help" entry and the entries of the help menu, each a window of its own there.
# Usage: help_menu_x11.sh <mainframe_tests program>
# Exit 77 (skipped) only when Xvfb is missing.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../../support/x11_session.sh"
command -v Xvfb >/dev/null || { echo "SKIPPED: Xvfb is not installed (Debian package xvfb)"; exit 77; }
x11_on_own_display 1280x800x24 env QT_QPA_PLATFORM=xcb QT_XCB_GL_INTEGRATION=none \
  "$1" --gtest_filter='MainFrameMenuTest.TheHelpMenuOpensFromTheOptionsMenuAndItsEntriesAct' --gtest_brief=1
