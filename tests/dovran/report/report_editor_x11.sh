#!/usr/bin/env bash
# The report editor on a real X display: a person's session (tool bar, template page, typing into a
# text cell, export to PDF and ODT, read back by poppler and odfpy), the export's overlay and cover
# dialog, the look of its menus and attribute panel, and pages made by hand against their documents
# run in the report tests' binary with the xcb platform, and leave their screenshots in the given
# folder.
# Usage: report_editor_x11.sh <report_tests program> <folder for the screenshots>
# Exit 77 (skipped) only when Xvfb is missing.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../../support/x11_session.sh"
x11_enter_xvfb "$@"
shift
tests=$1
shots=$2
mkdir -p "$shots"
x11_require_tools openbox xprop pdftotext
x11_make_world report_editor
x11_start_openbox
QT_QPA_PLATFORM=xcb KELDRA_LOOK_SHOTS="$shots" "$tests" --gtest_filter='ReportEditorSession.*:*ReportEditorLook.*:*ReportEditorMenusLook.*:PageFidelity.*'
