#!/usr/bin/env python3
"""Checks that every source file includes only its own layer and the layers below it.

    engine  <  wire, data  <  core  <  ui  <  pages  <  app

and, inside the pages, each page folder includes only itself and the folders it sits on:

    heroes  <  battle  <  progression, shop, social (side by side)  <  match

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
       check_layers.py --self-test    (the rules on a table of includes)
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
    "heroes": ["ui"],
    "battle": ["heroes"],
    "progression": ["battle"],
    "shop": ["battle"],
    "social": ["battle"],
    "match": ["progression", "shop", "social"],
    "pages": ["match"],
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
    "heroes": "heroes",
    "battle": "battle",
    "match": "match",
    "progression": "progression",
    "shop": "shop",
    "social": "social",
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


def include_fault(layer, own, target):
    """What is wrong with a file of layer (reaching the folders own) including target; None when allowed."""
    folder = top_folder(target)
    if folder in own:
        return None
    target_layer = layer_of(target)
    if target_layer is None:
        if folder in OUTSIDE or folder == "tests":
            return f"includes {target} (outside the layers)"
        return None
    if target_layer not in reachable(layer):
        return f"{layer} includes {target} ({target_layer})"
    return None


# The rules on a few includes: the file, the include, whether it is allowed.
SELF_TEST = [
    ("battle/UIatking.cpp", "heroes/UIHeroSlot.h", True),
    ("battle/scenes/result.cpp", "match/UIjiesuan.h", False),
    ("battle/UIatking.cpp", "social/EmojiPage.h", False),
    ("heroes/UIheromainpage.cpp", "match/UIjiesuan.h", False),
    ("heroes/UIHeroSlot.cpp", "shop/SelfSelectAlerts.h", False),
    ("social/EmojiPage.cpp", "battle/UIatking.h", True),
    ("social/GuildPage.cpp", "progression/RecRewards.h", False),
    ("progression/RecRewards.cpp", "heroes/UIHeroSlot.h", True),
    ("match/BattleEnd.cpp", "progression/DengjiBaoxiang.h", True),
    ("match/UIfightmainpage.cpp", "shop/AdTask.h", True),
    ("match/UIfightmainpage.cpp", "app/LoginPages.h", False),
    ("ui/common/TipsAlert.cpp", "match/XSYD.h", False),
    ("core/app/GameMain.cpp", "engine/seam.h", True),
    ("core/app/Servers.cpp", "core/app/GameMain.h", False),
    ("core/platform/channel.cpp", "core/app/Servers.h", False),
    ("core/net/NetSession.cpp", "core/data/Ctt.h", False),
    ("core/data/HeroSD.h", "core/protocol/Record.h", False),
    ("bench/bench_battle.cpp", "match/BoardDigest.h", True),
    ("server/Battle.cpp", "battle/scenesManager.h", False),
    ("server/Battle.cpp", "core/app/Servers.h", False),
    ("server/Battle.cpp", "core/protocol/BattleMsg.h", True),
]


def self_test():
    failed = 0
    for file, target, allowed in SELF_TEST:
        layer, own = allowed_layer(pathlib.PurePosixPath(file))
        fault = include_fault(layer, own, pathlib.PurePosixPath(target))
        if (fault is None) != allowed:
            failed += 1
            print(f"{file} including {target}: expected {'allowed' if allowed else 'refused'}, got {fault or 'allowed'}")
    print(f"{len(SELF_TEST)} rules checked, {failed} wrong")
    return 1 if failed else 0


def main():
    if len(sys.argv) > 1 and sys.argv[1] == "--self-test":
        return self_test()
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
        for number, line in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
            m = INCLUDE.match(line)
            if not m:
                continue
            fault = include_fault(layer, own, pathlib.PurePosixPath(m.group(1)))
            if fault:
                bad.append(f"{rel}:{number}: {fault}")
    for line in bad:
        print(line)
    if checked == 0:
        print(f"no sources found under {root}")
        return 1
    print(f"{checked} files checked, {len(bad)} includes against the layer order")
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main())
