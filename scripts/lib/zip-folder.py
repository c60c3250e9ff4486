#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""Packs a folder into a zip that depends on nothing but the files' contents, names and
executable bits, and the given time: the entries sorted by name, each dated EPOCH (UTC), mode
0755 or 0644, no extra fields (no owner, no access or change times), deflated at level 9.
The folder goes in under its own name, files only; a symbolic link is refused.
    scripts/lib/zip-folder.py EPOCH FOLDER ZIP
"""
import os
import stat
import sys
import time
import zipfile


def main():
    if len(sys.argv) != 4:
        sys.exit("usage: zip-folder.py EPOCH FOLDER ZIP")
    epoch, folder, out = int(sys.argv[1]), sys.argv[2].rstrip("/"), sys.argv[3]
    # The format's dates start in 1980 and have two-second steps.
    date_time = time.gmtime(max(epoch, 315532800))[:6]
    top = os.path.basename(folder)
    files = []
    for root, dirs, names in os.walk(folder):
        for name in dirs + names:
            path = os.path.join(root, name)
            if os.path.islink(path):
                sys.exit(f"zip-folder: {path} is a symbolic link")
        files += [os.path.join(root, name) for name in names]
    if not files:
        sys.exit(f"zip-folder: no files in {folder}")
    entries = sorted((top + "/" + os.path.relpath(path, folder).replace(os.sep, "/"), path)
                     for path in files)

    tmp = out + ".part"
    with zipfile.ZipFile(tmp, "w") as archive:
        for name, path in entries:
            info = zipfile.ZipInfo(name, date_time)
            info.create_system = 3  # Unix, so that the mode below is read
            executable = os.stat(path).st_mode & 0o111
            info.external_attr = (stat.S_IFREG | (0o755 if executable else 0o644)) << 16
            info.compress_type = zipfile.ZIP_DEFLATED
            with open(path, "rb") as f:
                archive.writestr(info, f.read(), compresslevel=9)
    os.replace(tmp, out)


if __name__ == "__main__":
    main()
