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
    "http": {"core", "log", "serve/http_types.hpp"},
    "shell": {"core", "log", "serve/http_types.hpp"},
    "domain": {"core"},
    "store": {"core", "domain"},
    # A database's backend: its SQL, rows, connections and transactions under
    # the store's backend interface; never the other database's.
    "store/sqlite": {"core", "domain", "store/backend.hpp", "store/connection_queries.hpp", "store/store.hpp",
                     "store/store_logic.hpp", "store/listing_rows.hpp"},
    "store/postgres": {"core", "domain", "store/backend.hpp", "store/connection_queries.hpp", "store/store.hpp",
                     "store/store_logic.hpp", "store/listing_rows.hpp"},
    "log": {"core"},
    "photo": {"core"},
    # Formats, not HTTP: CSV, ZIP, decimals and dates; a ZIP is sent as a
    # body stream.
    "codecs": {"core", "domain", "serve/http_types.hpp"},
    # Each platform's knowledge, and the listing files made through it.
    "platforms": {"core", "domain", "codecs"},
    "api": {"core", "domain", "codecs", "platforms", "log", "photo", "store/store.hpp", "serve/http_types.hpp",
            "serve/text_decoding.hpp"},
}

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.MULTILINE)


def allowed(room, target):
    first = target.split("/", 1)[0]
    own = target.startswith(room + "/") if "/" in room else first == room
    return own or first in ALLOWED[room] or target in ALLOWED[room]


def room_of(file, src):
    """The most specific room that holds `file`."""
    relative = file.relative_to(src).as_posix()
    return max((room for room in ALLOWED if relative.startswith(room + "/")), key=len)


def main(src):
    rooms = {path.name for path in src.iterdir() if path.is_dir()}
    broken = []
    for room in sorted(ALLOWED):
        for file in sorted((src / room).rglob("*")):
            if file.suffix not in {".hpp", ".cpp", ".in"} or room_of(file, src) != room:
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
