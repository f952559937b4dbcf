#!/usr/bin/env bash
# Writes the seed corpora of the installer's fuzz targets into fuzz/corpus/installer_archive and
# fuzz/corpus/installer_appconfig: small archives made by Python's zipfile (plain, folders, an
# executable, and the refused kinds) and a few package descriptions.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
archives="$root/fuzz/corpus/installer_archive"
configs="$root/fuzz/corpus/installer_appconfig"
mkdir -p "$archives" "$configs"
spec=$(mktemp)
trap 'rm -f "$spec"' EXIT
zip_of() { echo "$2" > "$spec"; /usr/bin/python3 "$root/tests/appinstaller/make_zip.py" "$archives/$1.zip" "$spec"; }
zip_of plain '[{"name": "Keldra", "data": "#!/bin/sh\n", "mode": 493}, {"name": "readme.txt", "data": "hello"}]'
zip_of folders '[{"name": "translations/"}, {"name": "translations/Editor_en.qm", "data": "qm"}, {"name": "a/b/c.bin", "data": "x"}]'
zip_of parent '[{"name": "../escaped.txt", "data": "x"}]'
zip_of absolute '[{"name": "/tmp/escaped.txt", "data": "x"}]'
zip_of link '[{"name": "out", "link": ".."}, {"name": "out/escaped.txt", "data": "x"}]'
zip_of empty '[]'
cat > "$configs/complete.xml" <<'XML'
<?xml version="1.0" encoding="UTF-8"?>
<Package><GUID>{6F1C2A4E}</GUID><VersionType>0</VersionType><Mode>0</Mode><SoftwareName>Keldra</SoftwareName>
<Version>1.2.0</Version><CompanyName>Brenholt</CompanyName><InstallPath>/opt/</InstallPath><ProgramName>Keldra</ProgramName>
<Components><C><Name>Keldra</Name><FilePath>Components/Keldra.zip</FilePath></C><D><Name>x</Name><FilePath>..\x.zip</FilePath></D></Components></Package>
XML
printf '<a><GUID><![CDATA[g]]></GUID><SoftwareName>../x</SoftwareName><Version>1.x</Version></a>' > "$configs/refused.xml"
