"""Writes a ZIP archive from a JSON list of entries, for the installer tests.

Usage: make_zip.py <archive> <entries.json>
Each entry: {"name": ..., "data": text, "mode": unix mode (optional), "link": target (a symbolic link)}.
A name ending in "/" is a folder. Crafted names ("../x", "/abs", "a\\b") are written as given.
"""
import json
import stat
import sys
import zipfile

archive, spec = sys.argv[1], sys.argv[2]
with open(spec, encoding="utf-8") as f:
    entries = json.load(f)
with zipfile.ZipFile(archive, "w", zipfile.ZIP_DEFLATED) as z:
    for entry in entries:
        info = zipfile.ZipInfo(entry["name"], date_time=(2026, 1, 2, 3, 4, 6))
        info.create_system = 3
        info.compress_type = zipfile.ZIP_DEFLATED
        if "link" in entry:
            info.external_attr = (stat.S_IFLNK | 0o777) << 16
            z.writestr(info, entry["link"])
        elif entry["name"].endswith("/"):
            info.external_attr = (stat.S_IFDIR | 0o755) << 16 | 0x10
            z.writestr(info, b"")
        else:
            info.external_attr = (stat.S_IFREG | entry.get("mode", 0o644)) << 16
            z.writestr(info, entry.get("data", ""))
