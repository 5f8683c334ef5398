#!/usr/bin/env python3
"""Checks that a program holds nothing of the client above the wire and the data.

Lists the classes that the headers of the rest of the core (core/app, core/platform), the shared UI, the
page folders and app/ define, and prints every symbol of the program (`nm -C`) that belongs to one of
them: the stand-in server is built from the wire, the data and the engine only, so it must hold no login
controller, bridge, main object or page. Exits with 1 when there is one.

usage: check_symbols.py PROGRAM [source root]
"""
import pathlib
import re
import subprocess
import sys

UPPER = ["core/app", "core/platform", "ui", "heroes", "battle", "match", "progression", "shop", "social", "app"]
# A class or struct defined at the start of a line (a forward declaration ends in ';').
DEFINITION = re.compile(r"^(?:class|struct)\s+(\w+)(?:\s+final)?\s*(?::[^;]*)?\{?\s*$")


def upper_classes(root):
    names = set()
    for folder in UPPER:
        for header in (root / folder).rglob("*.h"):
            for line in header.read_text(encoding="utf-8").splitlines():
                m = DEFINITION.match(line)
                if m:
                    names.add(m.group(1))
    return names


def main():
    if len(sys.argv) < 2:
        print(__doc__)
        return 2
    program = sys.argv[1]
    root = pathlib.Path(sys.argv[2] if len(sys.argv) > 2 else pathlib.Path(__file__).resolve().parent.parent)
    names = upper_classes(root)
    if not names:
        print(f"no classes found under {root}")
        return 1
    symbols = subprocess.run(["nm", "-C", "--defined-only", program], check=True, capture_output=True,
                             text=True).stdout.splitlines()
    # A name that stands for itself: not the tail of a qualified name, not part of a longer word.
    pattern = re.compile(r"(?<![\w:])(" + "|".join(sorted(map(re.escape, names))) + r")(?![\w])")
    bad = [s for s in symbols if pattern.search(s.split(" ", 2)[-1])]
    for s in bad[:50]:
        print(s)
    print(f"{len(symbols)} symbols of {program} checked against {len(names)} classes: {len(bad)} found")
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main())
