#!/usr/bin/env python3
"""Checks that every source file includes only its own layer and the layers below it.

    engine  <  core  <  ui  <  pages  <  app

and, inside the pages, each page folder includes only itself and the folders it sits on:

    heroes  <  battle  <  progression, shop, social (side by side)  <  match

The stand-in server, the fuzz targets and the codec and dispatch benchmarks sit on the core; the battle
benchmark on the pages, the drawing benchmark on the app, the fuzz targets of the client's pages and
templates on the app, those of the stand-in on the stand-in; the tests may include anything. Prints every
include that reaches up and exits with 1 when there is one.

usage: check_layers.py [source root]
       check_layers.py --self-test    (the rules on a table of includes)
"""
import pathlib
import re
import sys

LAYERS = ["engine", "core", "ui", "pages", "app"]
FOLDER_LAYER = {
    "engine": "engine",
    "core": "core",
    "ui": "ui",
    "heroes": "pages",
    "battle": "pages",
    "match": "pages",
    "progression": "pages",
    "shop": "pages",
    "social": "pages",
    "app": "app",
}
# The page folders below each page folder.
PAGES_BELOW = {
    "heroes": set(),
    "battle": {"heroes"},
    "progression": {"heroes", "battle"},
    "shop": {"heroes", "battle"},
    "social": {"heroes", "battle"},
    "match": {"heroes", "battle", "progression", "shop", "social"},
}
# Folders outside the layers: the layers they may reach, and files with their own rule.
OUTSIDE = {
    "server": ("core", {}),
    "fuzz": ("core", {"client_fixture.h": "app", "fuzz_client_lobby.cpp": "app", "fuzz_client_battle.cpp": "app",
                      "fuzz_prefabs.cpp": "app"}),
    "bench": ("core", {"bench_battle.cpp": "pages", "battle_fixture.h": "pages", "bench_render.cpp": "app",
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


def allowed_layer(rel):
    folder = top_folder(rel)
    if folder in FOLDER_LAYER:
        return FOLDER_LAYER[folder], {folder}
    if folder in OUTSIDE:
        layer, files = OUTSIDE[folder]
        return files.get(rel.name, layer), {folder} | REACHES.get(rel.as_posix(), set())
    return None, set()


def include_fault(rel, layer, own, target):
    """What is wrong with file rel (of layer, reaching the folders own) including target; None when allowed."""
    folder = top_folder(target)
    if folder in own:
        return None
    target_layer = FOLDER_LAYER.get(folder)
    if target_layer is None:
        if folder in OUTSIDE or folder == "tests":
            return f"includes {target} (outside the layers)"
        return None
    if LAYERS.index(target_layer) > LAYERS.index(layer):
        return f"{layer} includes {target} ({target_layer})"
    source = top_folder(rel)
    if source in PAGES_BELOW and folder in PAGES_BELOW and folder not in PAGES_BELOW[source]:
        return f"{source} includes {target} (a page folder not below it)"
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
    ("bench/bench_battle.cpp", "match/BoardDigest.h", True),
    ("server/Battle.cpp", "battle/scenesManager.h", False),
]


def self_test():
    failed = 0
    for file, target, allowed in SELF_TEST:
        rel = pathlib.PurePosixPath(file)
        layer, own = allowed_layer(rel)
        fault = include_fault(rel, layer, own, pathlib.PurePosixPath(target))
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
            fault = include_fault(rel, layer, own, pathlib.PurePosixPath(m.group(1)))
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
