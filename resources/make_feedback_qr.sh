#!/usr/bin/env bash
# Makes the QR code picture of the feedback dialog (needs the Debian package qrencode).
# The code leads to the maker's feedback page.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
qrencode --type=PNG --size=8 --margin=2 --level=M \
  --output="$here/Editor/TitleBar/Images/TitleBar/Distributor_QR_code.png" \
  "https://www.brenholt.example/keldra/feedback"
