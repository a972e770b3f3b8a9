#!/usr/bin/env python3
"""Packs PNG files into an Apple icon container (.icns).

usage: make_icns.py OUT.icns TYPE=FILE.png ...   (TYPE such as ic07, ic08)
Each element is its four-letter type, a big-endian length that counts its own
eight header bytes, then the PNG bytes; the file starts with "icns" and the
total length.
"""
import struct
import sys


def main(argv):
    out, pairs = argv[1], argv[2:]
    body = b""
    for pair in pairs:
        kind, path = pair.split("=", 1)
        if len(kind) != 4:
            raise SystemExit(f"icon type must have four letters: {kind!r}")
        data = open(path, "rb").read()
        body += kind.encode("ascii") + struct.pack(">I", len(data) + 8) + data
    with open(out, "wb") as f:
        f.write(b"icns" + struct.pack(">I", len(body) + 8) + body)


if __name__ == "__main__":
    main(sys.argv)
