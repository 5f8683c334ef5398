#!/usr/bin/env python3
"""Checks that no send and no handler registration names a message id by a bare number.

A message is sent and handled by its record type (`Servers::SendMsg<growthplan_state_req>()`,
`NetSession::On<new_mail_nt>(...)`, `server.on<battle_players_query>(...)`), so its id is written once,
in its record. This finds the calls that pass a number literal as the id instead, in the client and the
stand-in:

    SendMsg(246)  Send_Msg(171)  RegisterMsg(240, ...)  Listen(240, ...)  End_Write(50)
    server.on(83, ...)  send(conn, 171)  handle(server, 48, ...)  page::listen("page", {..., 311})

The tests, the fuzz targets and the benchmarks drive the framing with plain ids on purpose and are not
checked. One of a record's own ids chosen by number (`On<battle_global_movespeed, 70>`) is checked against
the record when compiling, and is allowed. Prints every such call and exits with 1 when there is one.

usage: check_message_ids.py [source root]
"""
import pathlib
import re
import sys

CHECKED = ["engine", "core", "ui", "heroes", "battle", "match", "progression", "shop", "social", "app", "server"]

NUMBER = r"(?:static_cast<\w+>\(\s*)?\d+\b"
CALLS = [
    re.compile(r"\b(?:SendMsg|Send_Msg|RegisterMsg|Listen|End_Write)\s*\(\s*" + NUMBER),
    re.compile(r"\bon\s*\(\s*" + NUMBER),
    re.compile(r"\bsend\s*\(\s*[^,()]+,\s*" + NUMBER + r"\s*[,)]"),
    re.compile(r"\bhandle\s*\(\s*[^,()]+,\s*" + NUMBER),
]
PAGE_LISTEN = re.compile(r"\bpage::listen\s*\([^;]*?\{([^}]*)\}", re.S)
BARE_ID = re.compile(r"(?:^|,)\s*(\d+)\s*(?=,|$)")
COMMENT = re.compile(r"//[^\n]*|/\*.*?\*/", re.S)
STRING = re.compile(r'"(?:\\.|[^"\\\n])*"')


def blank(m):
    # Keeps the line count, so that reported line numbers stay right.
    return re.sub(r"[^\n]", " ", m.group(0))


def problems(text):
    code = COMMENT.sub(blank, STRING.sub(lambda m: '"' + " " * (len(m.group(0)) - 2) + '"', text))
    for pattern in CALLS:
        for m in pattern.finditer(code):
            yield code.count("\n", 0, m.start()) + 1, m.group(0).strip()
    for m in PAGE_LISTEN.finditer(code):
        for bare in BARE_ID.finditer(m.group(1)):
            yield code.count("\n", 0, m.start(1) + bare.start(1)) + 1, f"page::listen(... {bare.group(1)} ...)"


def main():
    root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else pathlib.Path(__file__).resolve().parent.parent)
    bad = []
    checked = 0
    for folder in CHECKED:
        for path in sorted((root / folder).rglob("*")):
            if path.suffix not in (".h", ".cpp") or not path.is_file():
                continue
            checked += 1
            for line, call in problems(path.read_text(encoding="utf-8")):
                bad.append(f"{path.relative_to(root)}:{line}: {call}: send or handle it by its record")
    for line in bad:
        print(line)
    if checked == 0:
        print(f"no sources found under {root}")
        return 1
    print(f"{checked} files checked, {len(bad)} sends or registrations by number")
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main())
