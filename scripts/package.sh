#!/usr/bin/env bash
# Builds the installer package folder: KeldraSetup with what it loads, AppConfig.xml, the workstation
# as the component archive Components/Keldra.zip, the uninstaller archive Uninstall/Uninstall.zip and
# the licence texts (the installer's and the open-source ones). Run the folder's KeldraSetup to
# install (as root: system-wide under /opt; as anyone else: into ~/.local/opt).
#   scripts/package.sh [--build-dir DIR] [OUT]
# Without --build-dir it makes a release build in build/release first; with it, it packs the build
# in DIR (scripts/run.sh's build/main has all it needs). OUT defaults to build/package/Keldra-<version>.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

build=""
if [ "${1:-}" = "--build-dir" ]; then build="$2"; shift 2; fi
version=$(sed -n 's/^project(Keldra VERSION \([0-9.]*\).*/\1/p' "$KELDRA_ROOT/CMakeLists.txt")
out="${1:-$KELDRA_ROOT/build/package/Keldra-$version}"

if [ -z "$build" ]; then
  "$KELDRA_ROOT/scripts/setup.sh"
  build="$KELDRA_ROOT/build/release"
  keldra_configure "$build" -DCMAKE_BUILD_TYPE=Release -DKELDRA_BUILD_TESTS=OFF
  keldra_build "$build" keldra_runtime KeldraSetup
fi
bin="$build/bin"
for needed in Keldra KeldraSetup libofflineengine.so plugins/styles/libVelmar.so \
              plugins/voiceoutput/keldra_voice_output.so rcc/guiresourceDark.rcc \
              translations/Editor_en.qm translations/Editor_zh.qm translations/qtbase_zh.qm template/cover.art template/pd.art \
              template/ldsum.art template/ld.art DefaultNotationTemplate \
              "Open Source Software Licenses/index.txt"; do
  [ -e "$bin/$needed" ] || { echo "package: $bin/$needed is missing; build keldra_runtime and KeldraSetup" >&2; exit 1; }
done
command -v zip >/dev/null || { echo "package: zip is not installed (Debian package zip)" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
rm -rf "$out"
mkdir -p "$out/Components" "$out/Uninstall" "$out/rcc" "$out/translations"

# What the installer itself needs beside it: the control library's resource file and the texts.
cp "$bin/KeldraSetup" "$out/"
cp "$bin/rcc/guiresourceDark.rcc" "$out/rcc/"
cp "$bin/translations/Editor_en.qm" "$bin/translations/Editor_zh.qm" "$out/translations/"
cp "$KELDRA_ROOT/appinstaller/package/license_en.html" "$KELDRA_ROOT/appinstaller/package/license_ch.htm" "$out/"
cp -r "$bin/Open Source Software Licenses" "$out/"
cat > "$out/AppConfig.xml" <<XML
<?xml version="1.0" encoding="UTF-8"?>
<Package>
  <GUID>{6F1C2A4E-3B7D-4E58-9A21-KELDRA000001}</GUID>
  <VersionType>0</VersionType>
  <Mode>0</Mode>
  <SoftwareName>Keldra</SoftwareName>
  <CNSoftwareName>Keldra</CNSoftwareName>
  <Version>$version</Version>
  <CompanyName>Brenholt</CompanyName>
  <InstallPath>/opt/</InstallPath>
  <ProgramName>Keldra</ProgramName>
  <Components>
    <Component><Name>Keldra</Name><FilePath>Components/Keldra.zip</FilePath></Component>
  </Components>
</Package>
XML

# The workstation: the program and everything it loads at run time, with its icon for the menus.
mkdir -p "$work/keldra/plugins/styles" "$work/keldra/plugins/voiceoutput" "$work/keldra/rcc" "$work/keldra/translations" \
         "$work/keldra/template"
cp "$bin/Keldra" "$bin/libofflineengine.so" "$work/keldra/"
cp "$bin/plugins/styles/libVelmar.so" "$work/keldra/plugins/styles/"
cp "$bin/plugins/voiceoutput/keldra_voice_output.so" "$work/keldra/plugins/voiceoutput/"
cp "$bin/rcc/guiresourceDark.rcc" "$work/keldra/rcc/"
cp "$bin/translations/Editor_en.qm" "$bin/translations/Editor_zh.qm" "$bin/translations/qtbase_zh.qm" \
   "$work/keldra/translations/"
cp "$bin"/template/*.art "$work/keldra/template/"
# The annotation templates that a first start copies into the person's template folder (zh/: in Chinese).
mkdir -p "$work/keldra/DefaultNotationTemplate/zh"
cp "$bin"/DefaultNotationTemplate/*.json "$work/keldra/DefaultNotationTemplate/"
cp "$bin"/DefaultNotationTemplate/zh/*.json "$work/keldra/DefaultNotationTemplate/zh/"
cp -r "$bin/Open Source Software Licenses" "$work/keldra/"
/usr/bin/convert "$KELDRA_ROOT/resources/Editor/Images/logo.ico[0]" "$work/keldra/keldra.png" 2>/dev/null || true
(cd "$work/keldra" && zip -q -r -X "$out/Components/Keldra.zip" .)

# The uninstaller: the installer again, with the package description, so that it opens on the
# maintain page of the installed product.
mkdir -p "$work/uninstall"
cp -r "$out/KeldraSetup" "$out/AppConfig.xml" "$out/rcc" "$out/translations" "$work/uninstall/"
(cd "$work/uninstall" && zip -q -r -X "$out/Uninstall/Uninstall.zip" .)
echo "package: $out"
