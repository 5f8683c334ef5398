#!/usr/bin/env python3
"""Checks that every source file includes only its own layer and the layers below it.

    engine  <  wire, data  <  core  <  ui  <  pages (heroes battle match progression shop social)  <  app

The wire (core/net, core/protocol) and the data (core/data, core/text) sit side by side on the engine and
include neither each other nor the rest of the core. Inside the rest of the core the order is: the shared
state (core/app), the platform bridge (core/platform), the server manager (core/app/Servers), then the
main object, the login controller and what connects the lower parts' links to them; a lower part reaches
up only through its seam (core/app/MainLink.h, LocalLanguage::Sdk).

The stand-in server, the fuzz targets and the codec and dispatch benchmarks sit on the wire and the data;
the fuzz targets of the replay file, the unzip and the bridge's config on the core; the battle benchmark
on the pages, the drawing benchmark on the app, the fuzz targets of the client's pages and templates on
the app, those of the stand-in on the stand-in; the tests may include anything. Prints every include that
reaches up and exits with 1 when there is one.

usage: check_layers.py [source root]
"""
import pathlib
import re
import sys

# Each layer and the layers directly below it; a layer may include itself and everything below it.
BELOW = {
    "engine": [],
    "wire": ["engine"],
    "data": ["engine"],
    "core state": ["wire", "data"],
    "core bridge": ["core state"],
    "core servers": ["core bridge"],
    "core": ["core servers"],
    "ui": ["core"],
    "pages": ["ui"],
    "app": ["pages"],
}
# The layer of a path: the longest prefix listed here that names the path or one of its folders.
PATH_LAYER = {
    "engine": "engine",
    "core/net": "wire",
    "core/protocol": "wire",
    "core/data": "data",
    "core/text": "data",
    "core/app": "core state",
    "core/platform": "core bridge",
    "core/app/Servers.h": "core servers",
    "core/app/Servers.cpp": "core servers",
    "core/app/GameMain.h": "core",
    "core/app/GameMain.cpp": "core",
    "core/app/UILogin.h": "core",
    "core/app/UILogin.cpp": "core",
    "core/app/CoreLinks.h": "core",
    "core/app/CoreLinks.cpp": "core",
    "ui": "ui",
    "heroes": "pages",
    "battle": "pages",
    "match": "pages",
    "progression": "pages",
    "shop": "pages",
    "social": "pages",
    "app": "app",
}
# Folders outside the layers: the layer they may reach, and files with their own rule. "wire+data" is
# the two side by side with the engine below.
BELOW["wire+data"] = ["wire", "data"]
OUTSIDE = {
    "server": ("wire+data", {}),
    "fuzz": ("wire+data", {"client_fixture.h": "app", "fuzz_client_lobby.cpp": "app", "fuzz_client_battle.cpp": "app",
                           "fuzz_prefabs.cpp": "app", "fuzz_channel_config.cpp": "core", "fuzz_replay_file.cpp": "core",
                           "fuzz_unzip.cpp": "core"}),
    "bench": ("wire+data", {"bench_battle.cpp": "pages", "battle_fixture.h": "pages", "bench_render.cpp": "app",
                            "bench_replay.cpp": "pages"}),
}
# Files that may include another folder outside the layers: the stand-in's fuzz targets, and the client
# fixture of the fuzz targets, which resets the client's statics as the tests do.
REACHES = {
    "fuzz/client_fixture.h": {"tests"},
    "fuzz/fuzz_server.cpp": {"server"},
    "fuzz/fuzz_server_state.cpp": {"server"},
}
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')


def top_folder(path):
    return path.parts[0] if len(path.parts) > 1 else ""


def layer_of(path):
    """The layer of a path inside the layers, or None."""
    parts = path.parts
    if len(parts) < 2:
        return None
    for n in range(len(parts), 0, -1):
        layer = PATH_LAYER.get("/".join(parts[:n]))
        if layer is not None:
            return layer
    return None


def reachable(layer):
    """The layer and every layer below it."""
    seen = {layer}
    todo = [layer]
    while todo:
        for below in BELOW[todo.pop()]:
            if below not in seen:
                seen.add(below)
                todo.append(below)
    return seen


def allowed_layer(rel):
    """The layer a file may reach and the folders outside the layers it may include."""
    layer = layer_of(rel)
    if layer is not None:
        return layer, set()
    folder = top_folder(rel)
    if folder in OUTSIDE:
        layer, files = OUTSIDE[folder]
        return files.get(rel.name, layer), {folder} | REACHES.get(rel.as_posix(), set())
    return None, set()


def main():
    root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else pathlib.Path(__file__).resolve().parent.parent)
    bad = []
    checked = 0
    for path in sorted(root.rglob("*")):
        if path.suffix not in (".h", ".cpp") or not path.is_file():
            continue
        rel = path.relative_to(root)
        if rel.parts[0].startswith("build"):
            continue
        layer, own = allowed_layer(rel)
        if layer is None:
            continue
        checked += 1
        allowed = reachable(layer)
        for number, line in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
            m = INCLUDE.match(line)
            if not m:
                continue
            target = pathlib.PurePosixPath(m.group(1))
            folder = top_folder(target)
            if folder in own:
                continue
            target_layer = layer_of(target)
            if target_layer is None:
                if folder in OUTSIDE or folder == "tests":
                    bad.append(f"{rel}:{number}: includes {target} (outside the layers)")
                continue
            if target_layer not in allowed:
                bad.append(f"{rel}:{number}: {layer} includes {target} ({target_layer})")
    for line in bad:
        print(line)
    if checked == 0:
        print(f"no sources found under {root}")
        return 1
    print(f"{checked} files checked, {len(bad)} includes against the layer order")
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main())
