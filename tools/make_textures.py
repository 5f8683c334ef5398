#!/usr/bin/env python3
"""Writes the placeholder textures and sprites of the client into assets/ as small PNG files.

    tools/make_textures.py [assets_dir]

It makes the merge-count digit sheets of the hero models, a sprite for every sprite path that the data
tables name (hero, skill, boss, emote and arena icons) and for the paths that the code loads by name (star
badges, level icons, class icons, level backgrounds), and a plain texture or sprite for every other
"texture" or "sprite" path of the generated templates under prefabs/. Every run writes the same bytes for
the same tables and templates. Uses the standard library only.
"""
import json
import os
import struct
import sys
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))

# Columns of the data tables that hold sprite paths.
SPRITE_COLUMNS = {
    "EmojiSD": ("icon",),
    "HeroSD": ("icon",),
    "MonsterSD": ("icon", "bg", "bossicon"),
    "PvplvlRewardsSD": ("lvlpic",),
    "SkillsSD": ("icon",),
}

# Sprites the code loads by name: (folder, first, last, digits); app/StartScenes.h kStarIcons and
# kLevelIcons, ui/common/TipsAlert.h kLevelBackgrounds, the class icons of heroes/UIHeroSlot.cpp.
STAR_ICONS = 7
LEVEL_ICONS = 21
LEVEL_BACKGROUNDS = 21
CLASS_ICONS = ["HeroSlotType/zhiye_01", "HeroSlotType/zhiye_02", "HeroSlotType/zhiye_03"]

# Merge-count digit sheets: 10 x 10 cells, the cell of count v at row v // 10 from the top, column v % 10;
# sheet n holds the counts (n - 1) * 100 .. (n - 1) * 100 + 99.
SHEETS = {"models/common/mergecount_1": 0, "models/common/mergecount_2": 100, "models/common/mergecount_3": 200}
SHEET_CELL = 32

# Keys of the templates' components that name textures or sprites (engine and game components).
TEMPLATE_TEXTURE_KEYS = ("texture", "mergeCountTexture2", "mergeCountTexture3")
TEMPLATE_SPRITE_KEYS = ("sprite",)

# A 3 x 5 pixel font: rows top to bottom, "#" is ink.
FONT = {
    "0": ["###", "#.#", "#.#", "#.#", "###"], "1": [".#.", "##.", ".#.", ".#.", "###"],
    "2": ["###", "..#", "###", "#..", "###"], "3": ["###", "..#", "###", "..#", "###"],
    "4": ["#.#", "#.#", "###", "..#", "..#"], "5": ["###", "#..", "###", "..#", "###"],
    "6": ["###", "#..", "###", "#.#", "###"], "7": ["###", "..#", ".#.", ".#.", ".#."],
    "8": ["###", "#.#", "###", "#.#", "###"], "9": ["###", "#.#", "###", "..#", "###"],
    "A": [".#.", "#.#", "###", "#.#", "#.#"], "B": ["##.", "#.#", "##.", "#.#", "##."],
    "C": [".##", "#..", "#..", "#..", ".##"], "D": ["##.", "#.#", "#.#", "#.#", "##."],
    "E": ["###", "#..", "##.", "#..", "###"], "F": ["###", "#..", "##.", "#..", "#.."],
    "G": [".##", "#..", "#.#", "#.#", ".##"], "H": ["#.#", "#.#", "###", "#.#", "#.#"],
    "I": ["###", ".#.", ".#.", ".#.", "###"], "J": ["..#", "..#", "..#", "#.#", ".#."],
    "K": ["#.#", "#.#", "##.", "#.#", "#.#"], "L": ["#..", "#..", "#..", "#..", "###"],
    "M": ["#.#", "###", "###", "#.#", "#.#"], "N": ["##.", "#.#", "#.#", "#.#", "#.#"],
    "O": [".#.", "#.#", "#.#", "#.#", ".#."], "P": ["##.", "#.#", "##.", "#..", "#.."],
    "Q": [".#.", "#.#", "#.#", "##.", ".##"], "R": ["##.", "#.#", "##.", "#.#", "#.#"],
    "S": [".##", "#..", ".#.", "..#", "##."], "T": ["###", ".#.", ".#.", ".#.", ".#."],
    "U": ["#.#", "#.#", "#.#", "#.#", "###"], "V": ["#.#", "#.#", "#.#", "#.#", ".#."],
    "W": ["#.#", "#.#", "###", "###", "#.#"], "X": ["#.#", "#.#", ".#.", "#.#", "#.#"],
    "Y": ["#.#", "#.#", ".#.", ".#.", ".#."], "Z": ["###", "..#", ".#.", "#..", "###"],
    "_": ["...", "...", "...", "...", "###"],
}


# ---- pixels ----

class Image:
    def __init__(self, width, height, fill=(0, 0, 0, 0)):
        self.width, self.height = width, height
        self.px = [list(fill) for _ in range(width * height)]

    def set(self, x, y, c):
        if 0 <= x < self.width and 0 <= y < self.height:
            self.px[y * self.width + x] = list(c)

    def rect(self, x0, y0, x1, y1, c):
        for y in range(max(0, y0), min(self.height, y1)):
            for x in range(max(0, x0), min(self.width, x1)):
                self.px[y * self.width + x] = list(c)

    def frame(self, x0, y0, x1, y1, c, t=1):
        self.rect(x0, y0, x1, y0 + t, c)
        self.rect(x0, y1 - t, x1, y1, c)
        self.rect(x0, y0, x0 + t, y1, c)
        self.rect(x1 - t, y0, x1, y1, c)

    def disc(self, cx, cy, radius, c):
        for y in range(self.height):
            for x in range(self.width):
                if (x + 0.5 - cx) ** 2 + (y + 0.5 - cy) ** 2 <= radius * radius:
                    self.px[y * self.width + x] = list(c)

    def text(self, s, cx, cy, scale, c):
        """s centred on (cx, cy), 3 x 5 glyphs scaled, one scaled pixel between glyphs."""
        s = "".join(ch for ch in s.upper() if ch in FONT)
        w = len(s) * 4 * scale - scale
        x0, y0 = cx - w // 2, cy - 5 * scale // 2
        for i, ch in enumerate(s):
            for row, bits in enumerate(FONT[ch]):
                for col, b in enumerate(bits):
                    if b == "#":
                        gx = x0 + i * 4 * scale + col * scale
                        gy = y0 + row * scale
                        self.rect(gx, gy, gx + scale, gy + scale, c)

    def png(self):
        raw = bytearray()
        for y in range(self.height):
            raw.append(0)  # no filter
            for x in range(self.width):
                raw.extend(self.px[y * self.width + x])

        def chunk(kind, data):
            body = kind + data
            return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xffffffff)

        return (b"\x89PNG\r\n\x1a\n" +
                chunk(b"IHDR", struct.pack(">IIBBBBB", self.width, self.height, 8, 6, 0, 0, 0)) +
                chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b""))


def colour(name):
    """A colour of its own per name, mid-bright and opaque."""
    h = zlib.crc32(name.encode("utf-8"))
    return (70 + (h & 0xff) * 150 // 255, 70 + (h >> 8 & 0xff) * 150 // 255, 70 + (h >> 16 & 0xff) * 150 // 255, 255)


def darker(c, f=0.55):
    return (int(c[0] * f), int(c[1] * f), int(c[2] * f), c[3])


WHITE = (255, 255, 255, 255)
INK = (20, 20, 28, 255)
GOLD = (255, 210, 60, 255)


def text_scale(s, width, height, largest=4):
    """The largest glyph scale at which s fits in width x height with a margin."""
    n = max(1, len(s))
    for scale in range(largest, 0, -1):
        if n * 4 * scale - scale <= width - 4 and 5 * scale <= height - 4:
            return scale
    return 1


def label_of(path):
    """A short label for a path: the digits at its end, else the first letters of its last segment."""
    name = path.rsplit("/", 1)[-1]
    digits = ""
    for ch in reversed(name):
        if not ch.isdigit():
            break
        digits = ch + digits
    if digits:
        return str(int(digits))
    letters = [ch for ch in name.upper() if ch in FONT and not ch.isdigit() and ch != "_"]
    return "".join(letters[:2]) or "?"


# ---- the images ----

def digit_sheet(first):
    cell = SHEET_CELL
    img = Image(10 * cell, 10 * cell)
    for v in range(100):
        row, col = divmod(v, 10)
        x0, y0 = col * cell, row * cell
        # A dark outline behind white digits reads on any body colour.
        s = ("%02d" % v) if first == 0 else str(first + v)
        scale = 3 if len(s) == 2 else 2
        cx, cy = x0 + cell // 2, y0 + cell // 2
        for dx, dy in ((-1, 0), (1, 0), (0, -1), (0, 1), (-1, -1), (1, 1), (-1, 1), (1, -1)):
            img.text(s, cx + dx, cy + dy, scale, INK)
        img.text(s, cx, cy, scale, WHITE)
    return img


def icon(path, size, round_shape=False, label=None):
    w, h = size
    c = colour(path)
    img = Image(w, h)
    if round_shape:
        img.disc(w / 2, h / 2, min(w, h) / 2, darker(c))
        img.disc(w / 2, h / 2, min(w, h) / 2 - 2, c)
    else:
        img.rect(0, 0, w, h, c)
        img.frame(0, 0, w, h, darker(c), max(1, min(w, h) // 16))
    s = label if label is not None else label_of(path)
    img.text(s, w // 2, h // 2, text_scale(s, w, h), WHITE)
    return img


def stars(count):
    """count stars side by side in a 48 x 16 badge (the size of the "actor/star/stars" image)."""
    img = Image(48, 16)
    step = 48 // max(count, 1)
    star = ["..#..", ".###.", "#####", ".###.", "#.#.#"]
    for i in range(count):
        x0 = i * step + (step - 5) // 2
        for row, bits in enumerate(star):
            for col, b in enumerate(bits):
                if b == "#":
                    img.rect(x0 + col, 5 + row, x0 + col + 1, 6 + row, GOLD)
    return img


def level_background(index):
    w, h = 64, 26  # the 780 x 320 backgrounds, scaled down
    c, d = colour("ui/dengjibg/%d" % index), darker(colour("ui/dengjibg/%d" % index))
    img = Image(w, h)
    for y in range(h):
        f = y / (h - 1)
        img.rect(0, y, w, y + 1, tuple(int(c[k] * (1 - f) + d[k] * f) for k in range(3)) + (255,))
    img.text(str(index), w // 2, h // 2, 3, WHITE)
    return img


def sprite_for(path):
    """The placeholder of a sprite path, by the folder it is in."""
    folder = path.rsplit("/", 1)[0] if "/" in path else ""
    if folder == "ui/hero":
        return icon(path, (64, 64))
    if folder == "ui/skill":
        return icon(path, (48, 48), label=label_of(path.rsplit("_", 1)[0]) + path.rsplit("_", 1)[-1][-1:])
    if folder == "ui/emoji":
        return icon(path, (32, 32), round_shape=True)
    if folder == "ui/boss":
        kind = path.rsplit("_", 1)[-1]
        size = {"bg": (64, 32), "hud": (32, 32)}.get(kind, (48, 48))
        return icon(path, size, label=label_of(path.rsplit("_", 1)[0]))
    if folder == "ui/arena":
        return icon(path, (48, 48), round_shape=True)
    if folder == "HeroSlotType":
        return icon(path, (32, 32), round_shape=True)
    if folder == "ui/lvlicon":
        return icon(path, (32, 32), round_shape=True)
    return icon(path, (32, 32))


# ---- what to write ----

def load_tables(data_dir):
    tables = {}
    for table in SPRITE_COLUMNS:
        file = os.path.join(data_dir, table + ".json")
        if os.path.exists(file):
            with open(file, encoding="utf-8") as f:
                tables[table] = json.load(f)
    return tables


def template_paths(prefab_dir):
    """The texture and sprite paths that the templates' components name: (textures, sprites)."""
    textures, sprites = set(), set()

    def walk(value):
        if isinstance(value, dict):
            for k, v in value.items():
                if isinstance(v, str) and v:
                    if k in TEMPLATE_TEXTURE_KEYS:
                        textures.add(v)
                    elif k in TEMPLATE_SPRITE_KEYS:
                        sprites.add(v)
                else:
                    walk(v)
        elif isinstance(value, list):
            for v in value:
                walk(v)

    for folder, _, files in os.walk(prefab_dir):
        for f in sorted(files):
            if f.endswith(".json"):
                with open(os.path.join(folder, f), encoding="utf-8") as fp:
                    walk(json.load(fp))
    return textures, sprites


def wanted(assets):
    """Every image to write, by asset path (without the extension)."""
    out = {}
    for path, first in SHEETS.items():
        out[path] = digit_sheet(first)
    sprites = set()
    tables = load_tables(os.path.join(assets, "data"))
    for table, columns in SPRITE_COLUMNS.items():
        for rec in tables.get(table, []):
            for column in columns:
                if isinstance(rec.get(column), str) and rec[column]:
                    sprites.add(rec[column])
    textures, template_sprites = template_paths(os.path.join(assets, "prefabs"))
    sprites |= template_sprites
    for path in sorted(textures - set(out)):
        out[path] = icon(path, (32, 32))
    for i in range(1, STAR_ICONS + 1):
        out["ui/star/%d" % i] = stars(i)
    for i in range(1, LEVEL_ICONS + 1):
        out["ui/lvlicon/%d" % i] = sprite_for("ui/lvlicon/%d" % i)
    for i in range(1, LEVEL_BACKGROUNDS + 1):
        out["ui/dengjibg/%d" % i] = level_background(i)
    sprites |= set(CLASS_ICONS)
    for path in sorted(sprites - set(out)):
        out[path] = sprite_for(path)
    return out


def main():
    assets = sys.argv[1] if len(sys.argv) > 1 else os.path.join(HERE, "..", "assets")
    images = wanted(assets)
    total = 0
    for path, img in sorted(images.items()):
        if ".." in path.split("/") or path.startswith("/"):
            raise SystemExit("not a path below the assets folder: %s" % path)
        file = os.path.join(assets, *path.split("/")) + ".png"
        os.makedirs(os.path.dirname(file), exist_ok=True)
        data = img.png()
        with open(file, "wb") as f:
            f.write(data)
        total += len(data)
    print("%d images, %d bytes, in %s" % (len(images), total, os.path.normpath(assets)))


if __name__ == "__main__":
    main()
