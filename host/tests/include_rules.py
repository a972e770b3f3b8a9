#!/usr/bin/env python3
"""The rooms of host/src and what each may include (the picture at the top of
host/README.md). Reads every source file of the rooms listed below and names
each #include "<room>/..." that its room is not allowed; exits 1 if any.

Usage: include_rules.py <host/src>
"""
import pathlib
import re
import sys

# room -> the rooms (or single headers) it may include besides its own files.
ALLOWED = {
    "core": set(),
    "assets": {"core"},
    "version": {"core"},
    "permissions": {"core"},
    "config": {"core", "assets", "version", "permissions"},
    "serve": {"core", "assets"},
    "http": {"core", "serve/http_types.hpp"},
    "shell": {"core", "serve/http_types.hpp"},
    "domain": {"core"},
    "store": {"core", "domain"},
    "api": {"core", "domain", "store/store.hpp", "serve/http_types.hpp", "serve/text_decoding.hpp"},
}

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.MULTILINE)


def allowed(room, target):
    first = target.split("/", 1)[0]
    return first == room or first in ALLOWED[room] or target in ALLOWED[room]


def main(src):
    rooms = {path.name for path in src.iterdir() if path.is_dir()}
    broken = []
    for room in sorted(ALLOWED):
        for file in sorted((src / room).rglob("*")):
            if file.suffix not in {".hpp", ".cpp", ".in"}:
                continue
            for target in INCLUDE.findall(file.read_text(encoding="utf-8")):
                if target.split("/", 1)[0] in rooms and not allowed(room, target):
                    broken.append(f"{file.relative_to(src)} includes {target}")
    for line in broken:
        print(line)
    if broken:
        print(f"{len(broken)} include(s) break the rooms' rules (see host/README.md)")
        return 1
    print(f"every include of {', '.join(sorted(ALLOWED))} keeps to its room's rules")
    return 0


if __name__ == "__main__":
    sys.exit(main(pathlib.Path(sys.argv[1])))
