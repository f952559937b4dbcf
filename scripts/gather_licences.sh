#!/usr/bin/env bash
# Writes the folder of open-source licences that ships beside Keldra: for every Debian package whose
# library a shipped binary links, and for those compiled in, loaded at run time or shipped as files,
# the package's own copyright file (its authors and licence texts) as <package>.txt, and index.txt.
#   scripts/gather_licences.sh <folder> <binary>...
set -euo pipefail
out=$1; shift
# Not among the binaries' links: Easylogging++ is compiled in, OpenBLAS and the svg image plug-in
# are loaded at run time, Qt's Chinese texts ship as files, zlib comes with QuaZip.
declare -A used_as=(
  [libeasyloggingpp-dev]="compiled in"
  [libopenblas0-pthread]="loaded at run time"
  [libqt5svg5]="loaded at run time"
  [qttranslations5-l10n]="translations/qtbase_zh.qm"
  [zlib1g]="through libquazip1-qt5.so.1"
)

# Every library a binary links, as "<soname> <path>"; Keldra's own lie in the build, in no package.
links=()
for binary in "$@"; do
  [ -f "$binary" ] || { echo "gather_licences: $binary is missing" >&2; exit 1; }
  resolved=$(ldd "$binary")
  while read -r soname; do
    path=$(awk -v name="$soname" '!found && $1 == name && $3 ~ /^\// {print $3; found = 1}' <<<"$resolved")
    if [ -n "$path" ]; then links+=("$soname $path"); fi
  done < <(readelf -d "$binary" | sed -n 's/.*(NEEDED).*\[\(.*\)\]$/\1/p')
done

# The names dpkg may know a library's file by: some under /lib, some under /usr/lib, the link or
# its target.
candidates_of() {
  local path candidate
  for path in "$1" "$(readlink -f "$1")"; do
    for candidate in "$path" "${path#/usr}" "/usr$path"; do
      echo "$candidate"
    done
  done
}

# One question to dpkg for every file: each dpkg-query reads the whole package database, and one
# per file took minutes of a build on a loaded machine.
declare -A owner_of=()
mapfile -t all_candidates < <(for link in "${links[@]}"; do candidates_of "${link#* }"; done | sort -u)
if [ ${#all_candidates[@]} -gt 0 ]; then
  while IFS= read -r line; do
    owner_of[${line##*: }]=${line%%:*}
  done < <(dpkg-query -S "${all_candidates[@]}" 2>/dev/null || true)
fi

for link in "${links[@]}"; do
  soname=${link%% *}
  package=
  while read -r candidate; do
    package=${owner_of[$candidate]:-}
    [ -n "$package" ] && break
  done < <(candidates_of "${link#* }")
  [ -n "$package" ] || continue
  case " ${used_as[$package]:-} " in *" $soname "*) ;; *) used_as[$package]="${used_as[$package]:+${used_as[$package]} }$soname" ;; esac
done

rm -rf "$out"
mkdir -p "$out"
{
  echo "Open-source software in Keldra, its installer KeldraSetup and its style plug-in Velmar"
  echo
  echo "Each <package>.txt file of this folder is the copyright file of one Debian package: its"
  echo "authors and the full texts of its licences. The list names each package, its version and"
  echo "what of it the programs use."
  echo
  for package in $(printf '%s\n' "${!used_as[@]}" | sort); do
    copyright="/usr/share/doc/$package/copyright"
    [ -f "$copyright" ] || { echo "gather_licences: $copyright is missing" >&2; exit 1; }
    cp "$copyright" "$out/$package.txt"
    printf '%-28s %-26s %s\n' "$package" "$(dpkg-query -W -f='${Version}' "$package")" "${used_as[$package]}"
  done
} > "$out/index.txt.part"
mv "$out/index.txt.part" "$out/index.txt"
