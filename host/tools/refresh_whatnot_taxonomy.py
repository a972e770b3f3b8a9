#!/usr/bin/env python3
"""Fetches Whatnot's published category tree anew and writes it where the
build embeds it (host/src/platforms/data/whatnot_taxonomy.json), one category
a line so that a refresh reads as a short diff. Refuses a file whose shape is
not the one Gavelry reads, and names what changed.

Usage: refresh_whatnot_taxonomy.py [--from FILE]   (FILE: a taxonomy.json already downloaded)
"""
import argparse
import json
import pathlib
import sys
import urllib.request

SOURCE = "https://raw.githubusercontent.com/Whatnot-Inc/product-taxonomy/main/data/taxonomy.json"
TARGET = pathlib.Path(__file__).resolve().parent.parent / "src/platforms/data/whatnot_taxonomy.json"
MEMBERS = ("id", "type", "label", "parent_id", "allows_inventory")


def checked(document):
    if not isinstance(document.get("version"), str) or not isinstance(document.get("categories"), list):
        raise ValueError("no version and categories at the top")
    ids = set()
    for category in document["categories"]:
        if not isinstance(category.get("id"), int) or not isinstance(category.get("label"), str):
            raise ValueError(f"a category without a numeric id and a label: {category}")
        if not isinstance(category.get("allows_inventory"), bool):
            raise ValueError(f"category {category['id']}: allows_inventory is not true or false")
        ids.add(category["id"])
    for category in document["categories"]:
        parent = category.get("parent_id")
        if parent is not None and parent not in ids:
            raise ValueError(f"category {category['id']}: its parent {parent} is not in the file")
    return document


def written(document):
    lines = ["    " + json.dumps({key: category.get(key) for key in MEMBERS}, ensure_ascii=False)
             for category in document["categories"]]
    return ('{\n  "version": ' + json.dumps(document["version"]) + ',\n  "categories": [\n' + ",\n".join(lines) +
            "\n  ]\n}\n")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--from", dest="source", help="a downloaded taxonomy.json instead of fetching it")
    args = parser.parse_args()
    if args.source:
        text = pathlib.Path(args.source).read_text(encoding="utf-8")
    else:
        with urllib.request.urlopen(SOURCE, timeout=30) as answer:
            text = answer.read().decode("utf-8")
    try:
        document = checked(json.loads(text))
    except (ValueError, json.JSONDecodeError) as error:
        print(f"refresh_whatnot_taxonomy: not Whatnot's taxonomy as Gavelry reads it: {error}", file=sys.stderr)
        return 1
    old = json.loads(TARGET.read_text(encoding="utf-8"))
    before = {c["id"]: c["label"] for c in old["categories"]}
    after = {c["id"]: c["label"] for c in document["categories"]}
    TARGET.write_text(written(document), encoding="utf-8")
    print(f"version {old['version']} -> {document['version']}: {len(after.keys() - before.keys())} added, "
          f"{len(before.keys() - after.keys())} removed, "
          f"{sum(1 for i in after.keys() & before.keys() if after[i] != before[i])} renamed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
