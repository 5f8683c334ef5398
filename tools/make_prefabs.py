#!/usr/bin/env python3
"""Writes the object templates of the battle into assets/prefabs/ from the data tables in assets/data/.

    tools/make_prefabs.py [assets_dir]

Every run writes the same files for the same tables (the output is committed). Files of the folder that
the tables no longer name are removed. A template path "a/b" is the file prefabs/a/b.json.
"""
import json
import math
import os
import re
import sys
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))

# Hero kinds by how they attack: arcing throws (1), beams (2); the rest shoot straight (0).
ARCING = {"pugongying", "yekepao", "xiangguo", "shijieshu", "jinzhanhuawang"}
BEAM = {"bingmei", "shuilian"}
# Heroes that throw a part of themselves (it grows back): seconds it stays away at 1 star.
THROWN_PART = {"pugongying": 1.0, "yekepao": 1.5, "xiangguo": 1.2}
FAST_ATTACKERS = {"qingteng", "xianrenzhang", "zhujiebing", "huoyanjiao", "meiguiqishi", "leilinghua"}
BOSS_IDS = set(range(3001, 3006)) | set(range(3101, 3106))
STAND_LAYER = 9

# Level maps: the path kinds of AccountLvl and their length columns.
MAP_COLUMNS = [("pvpmap", "pvp_pathl"), ("pvemap", "pve_pathl"), ("ramap", "ra_pathl"), ("gpvpmap", "gpvp_pathl")]


def r(v):
    """Rounded for stable, short output; -0.0 becomes 0."""
    v = round(float(v), 4)
    return 0 if v == 0 else (int(v) if v == int(v) and abs(v) < 1e9 else v)


def vec(*xs):
    return [r(x) for x in xs]


def colour(name, alpha=1.0):
    """A colour of its own per name."""
    h = zlib.crc32(name.encode("utf-8"))
    return vec(0.35 + (h & 0xff) / 255 * 0.6, 0.35 + (h >> 8 & 0xff) / 255 * 0.6,
               0.35 + (h >> 16 & 0xff) / 255 * 0.6, alpha)


def node(name=None, position=None, rotation=None, scale=None, layer=None, components=None, children=None):
    out = {}
    if name is not None:
        out["name"] = name
    if position is not None:
        out["position"] = vec(*position)
    if rotation is not None:
        out["rotation"] = vec(*rotation)
    if scale is not None:
        out["scale"] = vec(*scale)
    if layer is not None:
        out["layer"] = layer
    if components:
        out["components"] = components
    if children:
        out["children"] = children
    return out


def material(name, shader="Standard", color=None):
    return {"name": name, "shader": shader, "color": color or colour(name)}


def clip(name, length, loop=False, speed=1):
    c = {"name": name, "length": r(length), "loop": loop}
    if speed != 1:
        c["speed"] = r(speed)
    return c


def last(path):
    return path.rsplit("/", 1)[-1]


def load_tables(data_dir):
    tables = {}
    for file in sorted(os.listdir(data_dir)):
        if file.endswith(".json"):
            with open(os.path.join(data_dir, file), encoding="utf-8") as f:
                tables[file[:-5]] = json.load(f)
    return tables


def named_paths(value, prefix, out):
    """Every string below value that starts with prefix."""
    if isinstance(value, dict):
        for v in value.values():
            named_paths(v, prefix, out)
    elif isinstance(value, list):
        for v in value:
            named_paths(v, prefix, out)
    elif isinstance(value, str) and value.startswith(prefix) and re.fullmatch(r"[A-Za-z0-9_/]+", value):
        out.add(value)


# ---- models ----

HERO_STAND = (0, 0, -0.4)
# The star badge sits at the hero's feet, in front of its pot: the hero already stands toward the camera's
# side of its cell, so the engine's default (half a unit further toward the camera) would put the badge on
# the cell in front.
HERO_STAR_OFFSET = (0, 0.125, -0.05)
HERO_SCALE = (0.82, 0.82, 0.82)


def hero_model(index, record):
    name = last(record["model"])
    atk_type = 2 if name in BEAM else 1 if name in ARCING else 0
    attack_length = 0.6 + (record["id"] % 5) * 0.1
    fields = {
        "type": "ActorModel",
        "mAtkType": atk_type,
        "mFireTime": r(0.2 + (index % 3) * 0.1),
        "ActorHeight": 1.2,
        "mBulletSpeed": 8 if atk_type == 1 else 10,
        "mG": -15,
        "HasDir": True,
        "AtkSpeedScaleEnable": name in FAST_ATTACKERS,
        "fireStart": "fire",
        "behitPoint": "hit",
        "mAnimation": "",
        "mMeshRenders": ["body"],
        "mrShowMergeCount": "count",
        "matIdxShowMergeCount": 1,
        "mergeCountTexture2": "models/common/mergecount_2",
        "mergeCountTexture3": "models/common/mergecount_3",
        "StarPosOffset5": vec(*HERO_STAR_OFFSET),
    }
    children = [
        node("body", components=[{"type": "SkinnedMeshRenderer", "materials": [material(name + "_body")]}]),
        # The pot the hero stands in, on its own axis so that it stays under the hero as the hero turns, a
        # little higher than the body so it is drawn in front of the hero's feet.
        node("count", position=(0, 0.05, 0), components=[{"type": "MeshRenderer", "materials": [
            material(name + "_pot"), dict(material("mergecount", "Unlit/Transparent", vec(1, 1, 1, 1)), texture="models/common/mergecount_1",
                 scale=[0.1, 0.1])]}]),
        node("fire", position=(0, 0.8, 0.3)),
        node("hit", position=(0, 0.6, 0)),
    ]
    if name in THROWN_PART:
        fields["HideLong"] = THROWN_PART[name]
        fields["ScaleRoot"] = "seed"
        children.append(node("seed", position=(0, 1.0, 0.1), components=[
            {"type": "MeshRenderer", "materials": [material(name + "_seed")]}]))
    if atk_type == 2:
        fields["mWaterPipeTargetPoint"] = "hit"
    # A hero stands toward the camera's side of its stand point, so that the figure rising above its feet
    # is seen on its cell rather than on the cell behind.
    return node(name, position=HERO_STAND, scale=HERO_SCALE, components=[
        {"type": "Animation", "clips": [clip("idle", 1.0, True), clip("attack", attack_length)],
         "default": "idle", "play_automatically": True},
        fields,
        {"type": "AnchorPoints", "fireStart": "fire", "behitPoint": "hit"},
    ], children=children)


def monster_model(record):
    name = last(record["model"])
    boss = record["id"] in BOSS_IDS
    clips = [clip("idle", 1.0, True), clip("run", 0.8, True), clip("dead", 0.8)]
    if boss:
        clips.append(clip("attack", 1.2))
    fields = {
        "type": "ActorModel",
        "behitPoint": "hit",
        "ActorHeight": 2.2 if boss else 1.0,
        "mBloodSliderOffset": vec(0, 2.6 if boss else 1.4, 0),
        "mAnimation": "",
        "mMeshRenders": ["body"],
    }
    components = [{"type": "Animation", "clips": clips, "default": "idle", "play_automatically": True}, fields]
    children = [
        node("body", components=[{"type": "SkinnedMeshRenderer", "materials": [material(name + "_body")]}]),
        node("hit", position=(0, 1.1 if boss else 0.5, 0)),
    ]
    if boss:
        fields["fireStart"] = "fire"
        children.append(node("fire", position=(0, 1.6, 0.5)))
        components.append({"type": "BossRandomSound", "MonsterRunSound": "audio/boss_run",
                           "MonsterDiedSound": "audio/boss_die"})
    return node(name, scale=(1.6, 1.6, 1.6) if boss else None, components=components, children=children)


def chest_model(path):
    name = last(path)
    return node(name, components=[
        {"type": "Animation", "clips": [clip("idle", 1.0, True), clip("open", 1.0)], "default": "idle",
         "play_automatically": True},
    ], children=[node("body", components=[{"type": "MeshRenderer", "materials": [material(name + "_box")]}])])


# ---- effects ----

def particles(duration, looping):
    return {"type": "ParticleSystem", "duration": r(duration), "looping": looping, "play_on_awake": True}


def effect(path, duration=1.0, looping=False, extra_components=(), children=None):
    name = last(path)
    components = [particles(duration, looping),
                  {"type": "MeshRenderer", "materials": [material(name, "Particles/Additive")],
                   "receive_shadows": False, "cast_shadows": False}]
    components.extend(extra_components)
    return node(name, components=components, children=children)


def line(points, world_space, width=0.2):
    return {"type": "LineRenderer", "positions": [vec(*p) for p in points], "use_world_space": world_space,
            "material": "", "start_width": r(width), "end_width": r(width)}


def effect_templates(tables, beam_bullets):
    """Every effect path the tables name, by path."""
    lives = {}
    for rec in tables.get("AtypesSD", []):
        for key in ("eff0", "eff1", "eff2"):
            if rec.get(key):
                lives[rec[key]] = float(rec.get("life", 0))
    paths = set()
    for table in tables.values():
        named_paths(table, "eff/", paths)
    out = {}
    for path in sorted(paths):
        if path == "eff/atype/2_line":
            out[path] = effect(path, 0.3, False, [line([(0, 0, 0), (0, 0, 1)], False, 0.15)])
        elif path == "eff/atype/17":
            out[path] = effect(path, 3.0, True, [{"type": "ParticlesGrayout", "systems": ["", "gray"]}],
                               [node("gray", components=[particles(3.0, True)])])
        elif path in beam_bullets:
            out[path] = effect(path, 1.0, True, [{"type": "WaterColumn", "shuihua": "shuihua", "lr": "line"}], [
                node("shuihua", components=[particles(0.5, True)]),
                node("line", components=[line([(0, 0, z / 4) for z in range(5)], True, 0.3)]),
            ])
        elif path.startswith("eff/atype/"):
            life = lives.get(path, 1.0)
            # Auras and status effects (no lifetime) stay until removed.
            out[path] = effect(path, life if life > 0 else 2.0, life <= 0)
        elif path.startswith("eff/trap/"):
            # A trap's model stays on the path until it is removed; blasts play once.
            out[path] = effect(path, 1.0, "blast" not in path)
        else:
            out[path] = effect(path, 1.0, False)
    return out


def common_templates():
    out = {}
    for path in ("eff/effect_levelup", "eff/effect_summon", "eff/effect_compound"):
        out[path] = effect(path, 1.5, False)
    out["eff/sp/SpSphere"] = effect("eff/sp/SpSphere", 1.0, True)
    out["eff/boss/prepare"] = effect("eff/boss/prepare", 1.0, True)
    out["actor/monster/MonsterHp"] = node("MonsterHp", components=[
        {"type": "RectTransform", "size": [120, 24]}], children=[
        node("slider", components=[{"type": "RectTransform", "size": [100, 12]},
                                   {"type": "Slider", "min": 0, "max": 1, "value": 1}]),
        node("text", position=(0, 14, 0), components=[{"type": "RectTransform", "size": [100, 20]},
                                                      {"type": "Text", "text": "", "font_size": 14,
                                                       "color": vec(1, 1, 1, 1)}]),
        node("icon", position=(-60, 0, 0), components=[{"type": "RectTransform", "size": [20, 20]},
                                                       {"type": "Image", "color": vec(1, 0.3, 0.3, 1)}]),
    ])
    out["actor/star/stars"] = node("stars", children=[
        node("star", components=[{"type": "RectTransform", "size": [90, 30]}, {"type": "Image"}])])
    # The drag arrow: the board turns the root's forward toward the pointer and scales it along that axis
    # by the drag length / 2.5, so at scale 1 the flat arrow runs 2.5 units from the root along +z.
    out["actor/star/Arraw"] = node("Arraw", children=[
        node("arrow", position=(0, 0, 1.25), scale=(0.7, 0.02, 2.5), components=[
            {"type": "MeshRenderer", "materials": [material("arrow", "Unlit/Transparent", vec(1, 1, 1, 0.95))],
             "receive_shadows": False, "cast_shadows": False}])])
    out["eff/hurts/HurtsFont"] = node("HurtsFont", components=[{"type": "BulletHurts"}], children=[
        node("text", components=[{"type": "RectTransform", "size": [120, 40]},
                                 {"type": "Text", "text": "0", "font_size": 28, "color": vec(1, 0.9, 0.2, 1)}])])
    out["CommonEff"] = node("CommonEff", components=[
        {"type": "CommonEff", "prepareEff": "eff/boss/prepare", "SpSphere": "eff/sp/SpSphere",
         "HurtsFont": "eff/hurts/HurtsFont"}])
    return out


# ---- level maps ----

GRID_X = (-1.2, 0.0, 1.2)        # columns 0..2
GRID_Z0, GRID_DZ = -1.7, -1.2    # row 0 nearest the middle of the board, rows 0..4 away from it
PATH_HALF_WIDTH = 2.6            # the path runs around the grid at this x
PATH_NEAR_Z = -0.5               # its lead-in and lead-out, next to the middle
PATH_DEPTH = 7.5                 # how far down it goes


def path_points(length):
    """Side 0's waypoints (x, z) in walking order: in from the left, round the grid, out to the right;
    the total length is length."""
    lead = (length - 2 * PATH_DEPTH - 2 * PATH_HALF_WIDTH) / 2
    if lead <= 0.5:
        raise SystemExit("path length %s is too short for the board" % length)
    w, z0, z1 = PATH_HALF_WIDTH, PATH_NEAR_Z, PATH_NEAR_Z - PATH_DEPTH
    return [(-w - lead, z0), (-w, z0), (-w, z1), (w, z1), (w, z0), (w + lead, z0)]


def level_map(name, length):
    def side(mirror):
        s = -1 if mirror else 1
        path = node("path2" if mirror else "path1", children=[
            node(str(i), position=(x, 0, s * z)) for i, (x, z) in enumerate(path_points(length))])
        stands = []
        for index in range(15):
            row, col = divmod(index, 3)
            stands.append(node(str(index + 1), position=(GRID_X[col], 0, s * (GRID_Z0 + row * GRID_DZ)),
                               layer=STAND_LAYER,
                               components=[{"type": "BoxCollider", "center": vec(0, 0, 0), "size": vec(1.1, 0.2, 1.1)}]))
        return path, node("stand2" if mirror else "stand1", children=stands)

    path1, stand1 = side(False)
    path2, stand2 = side(True)
    n = len(path_points(length))
    manager = {
        "type": "scenesManager",
        "SceneUIs": "SceneUIs",
        "waypoints1": ["path1/%d" % i for i in range(n)],
        "waypoints2": ["path2/%d" % i for i in range(n)],
        "creatheroPoints1": ["stand1/%d" % (i + 1) for i in range(15)],
        "creatheroPoints2": ["stand2/%d" % (i + 1) for i in range(15)],
    }
    # The camera stands behind the own side and looks down at a point a little towards it, so that on a
    # phone-shaped screen both stand grids lie between the HUD's top bar and its deck of cards.
    cam_pos, look_z = (0, 18.5, -18), -1.75
    pitch = math.degrees(math.atan2(cam_pos[1], look_z - cam_pos[2]))
    camera = node("BattleCamera", position=cam_pos, rotation=(pitch, 0, 0), components=[
        {"type": "Camera", "orthographic": False, "field_of_view": 45, "near": 0.3, "far": 100,
         "clear_flags": "SolidColor", "background_color": vec(0.33, 0.5, 0.3, 1), "depth": 0, "culling_mask": -1},
        {"type": "SceneCam"},
    ])
    ground = node("ground", position=(0, -0.05, 0), scale=(24, 0.1, 20), components=[
        {"type": "MeshRenderer", "materials": [material(name + "_ground")], "cast_shadows": False}])
    return node(name, components=[manager, {"type": "SceneStateMgr"}],
                children=[ground, path1, path2, stand1, stand2, node("SceneUIs"), camera])


def level_maps(tables):
    lengths = {}
    for rec in tables.get("AccountLvl", []):
        for map_key, length_key in MAP_COLUMNS:
            name, length = rec.get(map_key), rec.get(length_key)
            if not name:
                continue
            if name in lengths and lengths[name] != length:
                raise SystemExit("map %s has two path lengths: %s and %s" % (name, lengths[name], length))
            lengths[name] = length
    return {"levelmap/" + name: level_map(name, length) for name, length in sorted(lengths.items())}


# ---- output ----

def dump(value, indent=0):
    """JSON with one key or list item a line, and lists of plain values on one line."""
    pad = " " * indent
    if isinstance(value, dict):
        if not value:
            return "{}"
        items = ["%s %s: %s" % (pad, json.dumps(k, ensure_ascii=False), dump(v, indent + 1)) for k, v in value.items()]
        return "{\n" + ",\n".join(items) + "\n" + pad + "}"
    if isinstance(value, list):
        if all(not isinstance(v, (dict, list)) for v in value):
            return "[" + ", ".join(json.dumps(v, ensure_ascii=False) for v in value) + "]"
        items = ["%s %s" % (pad, dump(v, indent + 1)) for v in value]
        return "[\n" + ",\n".join(items) + "\n" + pad + "]"
    return json.dumps(value, ensure_ascii=False)


def templates(tables):
    out = {}
    heroes = tables.get("HeroSD", [])
    beam_bullets = set()
    for index, rec in enumerate(heroes):
        if rec.get("model"):
            out[rec["model"]] = hero_model(index, rec)
            if last(rec["model"]) in BEAM and rec.get("bullet"):
                beam_bullets.add(rec["bullet"])
    for rec in tables.get("MonsterSD", []):
        if rec.get("model"):
            out[rec["model"]] = monster_model(rec)
    chests = set()
    for table in tables.values():
        named_paths(table, "models/chest/", chests)
    for path in sorted(chests):
        out[path] = chest_model(path)
    out.update(effect_templates(tables, beam_bullets))
    out.update(common_templates())
    out.update(level_maps(tables))
    return out


def main():
    assets = sys.argv[1] if len(sys.argv) > 1 else os.path.join(HERE, "..", "assets")
    tables = load_tables(os.path.join(assets, "data"))
    out_dir = os.path.join(assets, "prefabs")
    wanted = templates(tables)
    written = set()
    for path, description in sorted(wanted.items()):
        file = os.path.join(out_dir, *path.split("/")) + ".json"
        os.makedirs(os.path.dirname(file), exist_ok=True)
        text = dump(description) + "\n"
        with open(file, "w", encoding="utf-8", newline="\n") as f:
            f.write(text)
        written.add(os.path.normpath(file))
    for folder, dirs, files in os.walk(out_dir, topdown=False):
        for f in files:
            p = os.path.normpath(os.path.join(folder, f))
            if f.endswith(".json") and p not in written:
                os.remove(p)
        if not os.listdir(folder) and folder != out_dir:
            os.rmdir(folder)
    print("%d templates in %s" % (len(wanted), os.path.normpath(out_dir)))


if __name__ == "__main__":
    main()
