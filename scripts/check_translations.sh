#!/usr/bin/env bash
# Fails when a text a person may see has no English or Chinese translation: lupdate gathers every
# translatable text of the sources into temporary copies of the catalogues, which must then hold a
# finished translation for each, with the same placeholders in both languages.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
cd "$KELDRA_ROOT"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp resources/translations/Editor_en.ts resources/translations/Editor_zh.ts "$work/"
sources=()
for dir in keldra dovran platform stylekit appinstaller; do [ -d "$dir" ] && sources+=("$dir"); done
# -I . lets lupdate read the headers that the sources include by their path from the checkout, so that
# a class's tr() gets its runtime context (the namespace-qualified class name).
lupdate -silent -no-obsolete -locations none -extensions cpp,h,ui -I . -recursive "${sources[@]}" \
  -ts "$work/Editor_en.ts" "$work/Editor_zh.ts"
if ! python3 scripts/check_translations.py --sources "${sources[@]}" "$work/Editor_en.ts" "$work/Editor_zh.ts"; then
  echo "translation check failed: give each text above an English and a Chinese translation in" \
       "resources/translations/Editor_en.ts and Editor_zh.ts (contexts are the class names)" >&2
  exit 1
fi
echo "translation check: every message has an English and a Chinese translation"
