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
# kLevelIcons, ui/common/TipsAlert.h kLevelBackgrounds, the class icons of heroes/UIHeroSlot.cpp, the
# lobby's arena pictures (match/UIfightmainpage.h kMiddleBgLevels + 1).
STAR_ICONS = 7
LEVEL_ICONS = 21
LEVEL_BACKGROUNDS = 21
ARENA_PICTURES = 22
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

def clamp(v, lo=0.0, hi=1.0):
    return lo if v < lo else hi if v > hi else v


def mix(a, b, t):
    return tuple(a[i] + (b[i] - a[i]) * t for i in range(len(a)))


class Image:
    """Straight-alpha RGBA pixels as floats 0..255; shapes are drawn with antialiased edges from their
    signed distance (in pixels, negative inside)."""

    def __init__(self, width, height, fill=(0, 0, 0, 0)):
        self.width, self.height = width, height
        self.px = [list(map(float, fill)) for _ in range(width * height)]

    def blend(self, x, y, c, cover):
        a = c[3] / 255.0 * cover
        if a <= 0:
            return
        p = self.px[y * self.width + x]
        da = p[3] / 255.0
        out = a + da * (1 - a)
        if out <= 0:
            return
        for i in range(3):
            p[i] = (c[i] * a + p[i] * da * (1 - a)) / out
        p[3] = out * 255.0

    def shape(self, sdf, paint, box=None):
        """Fills where sdf(x, y) < 0; paint is a colour or a function of (x, y) giving one."""
        x0, y0, x1, y1 = box if box else (0, 0, self.width, self.height)
        x0, y0 = max(0, int(x0) - 1), max(0, int(y0) - 1)
        x1, y1 = min(self.width, int(x1) + 2), min(self.height, int(y1) + 2)
        fn = paint if callable(paint) else None
        for y in range(y0, y1):
            for x in range(x0, x1):
                d = sdf(x + 0.5, y + 0.5)
                if d >= 0.5:
                    continue
                self.blend(x, y, fn(x + 0.5, y + 0.5) if fn else paint, clamp(0.5 - d))

    # Shapes: each takes its paint and an outline (colour, width) drawn under it.
    def circle(self, cx, cy, r, paint, outline=None):
        if outline:
            self.circle(cx, cy, r + outline[1], outline[0])
        self.shape(lambda x, y: ((x - cx) ** 2 + (y - cy) ** 2) ** 0.5 - r, paint, (cx - r, cy - r, cx + r, cy + r))

    def ellipse(self, cx, cy, rx, ry, paint, outline=None):
        if outline:
            self.ellipse(cx, cy, rx + outline[1], ry + outline[1], outline[0])
        k = min(rx, ry)
        self.shape(lambda x, y: ((((x - cx) / rx) ** 2 + ((y - cy) / ry) ** 2) ** 0.5 - 1) * k, paint,
                   (cx - rx, cy - ry, cx + rx, cy + ry))

    def rounded(self, x0, y0, x1, y1, radius, paint, outline=None):
        if outline:
            t = outline[1]
            self.rounded(x0 - t, y0 - t, x1 + t, y1 + t, radius + t, outline[0])
        cx, cy, hx, hy = (x0 + x1) / 2, (y0 + y1) / 2, (x1 - x0) / 2, (y1 - y0) / 2

        def sdf(x, y):
            qx, qy = abs(x - cx) - hx + radius, abs(y - cy) - hy + radius
            return (max(qx, 0) ** 2 + max(qy, 0) ** 2) ** 0.5 + min(max(qx, qy), 0) - radius
        self.shape(sdf, paint, (x0, y0, x1, y1))

    def capsule(self, ax, ay, bx, by, r, paint):
        dx, dy = bx - ax, by - ay
        ll = dx * dx + dy * dy or 1e-9

        def sdf(x, y):
            t = clamp(((x - ax) * dx + (y - ay) * dy) / ll)
            return ((x - ax - dx * t) ** 2 + (y - ay - dy * t) ** 2) ** 0.5 - r
        self.shape(sdf, paint, (min(ax, bx) - r, min(ay, by) - r, max(ax, bx) + r, max(ay, by) + r))

    def polygon(self, pts, paint, outline=None):
        if outline:
            for i in range(len(pts)):
                a, b = pts[i], pts[(i + 1) % len(pts)]
                self.capsule(a[0], a[1], b[0], b[1], outline[1], outline[0])
        n = len(pts)

        def sdf(x, y):
            d = 1e9
            inside = False
            for i in range(n):
                (ax, ay), (bx, by) = pts[i], pts[(i + 1) % n]
                dx, dy = bx - ax, by - ay
                t = clamp(((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy or 1e-9))
                d = min(d, ((x - ax - dx * t) ** 2 + (y - ay - dy * t) ** 2) ** 0.5)
                if (ay > y) != (by > y) and x < ax + (y - ay) * dx / (dy or 1e-9):
                    inside = not inside
            return -d if inside else d
        xs, ys = [p[0] for p in pts], [p[1] for p in pts]
        self.shape(sdf, paint, (min(xs), min(ys), max(xs), max(ys)))

    def text(self, s, cx, cy, scale, c, outline=None):
        """s centred on (cx, cy) in the 3 x 5 font, each dot a rounded square of scale pixels."""
        s = "".join(ch for ch in s.upper() if ch in FONT)
        w = len(s) * 4 * scale - scale
        x0, y0 = cx - w / 2, cy - 5 * scale / 2
        for layer in ([outline] if outline else []) + [None]:
            for i, ch in enumerate(s):
                for row, bits in enumerate(FONT[ch]):
                    for col, b in enumerate(bits):
                        if b != "#":
                            continue
                        gx, gy = x0 + i * 4 * scale + col * scale, y0 + row * scale
                        if layer:
                            t = layer[1]
                            self.rounded(gx - t, gy - t, gx + scale + t, gy + scale + t, scale * 0.3 + t, layer[0])
                        else:
                            self.rounded(gx, gy, gx + scale, gy + scale, scale * 0.3, c)

    def png(self):
        raw = bytearray()
        for y in range(self.height):
            raw.append(0)  # no filter
            for x in range(self.width):
                p = self.px[y * self.width + x]
                raw.extend(int(clamp(v, 0, 255) + 0.5) for v in p)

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
    return (c[0] * f, c[1] * f, c[2] * f, c[3])


def lighter(c, f=0.45):
    return (c[0] + (255 - c[0]) * f, c[1] + (255 - c[1]) * f, c[2] + (255 - c[2]) * f, c[3])


def vertical(top, bottom, y0, y1):
    """A paint that shades from top to bottom between two rows."""
    return lambda x, y: mix(top, bottom, clamp((y - y0) / ((y1 - y0) or 1)))


WHITE = (255, 255, 255, 255)
INK = (28, 30, 40, 255)
GOLD = (255, 206, 60, 255)
LEAF = (88, 170, 72, 255)
SOIL = (150, 92, 56, 255)


def text_scale(s, width, height, largest=6):
    """The largest dot size at which s fits in width x height with a margin."""
    n = max(1, len(s))
    for scale in range(largest, 0, -1):
        if n * 4 * scale - scale <= width * 0.8 and 5 * scale <= height * 0.6:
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


# ---- the pictures ----

def digit_sheet(first):
    """10 x 10 cells of counts (sheet 1 leaves 0 empty: a pot shows no number before its kind merges). A model's digits material picks a cell with its texture offset
    (units / 10, 1 - tens / 10) at scale 0.1, v measured upwards and repeating: so the bottom row holds
    tens 0 and the row r from the top holds tens r + 1."""
    cell = SHEET_CELL
    img = Image(10 * cell, 10 * cell)
    for v in range(100):
        tens, units = divmod(v, 10)
        row = 9 if tens == 0 else tens - 1
        x0, y0 = units * cell, row * cell
        if first == 0 and v == 0:
            continue  # a kind not merged yet: a bare pot
        s = str(first + v)
        scale = {1: 4, 2: 3}.get(len(s), 2)
        cx, cy = x0 + cell / 2, y0 + cell / 2
        half = min((len(s) * 4 - 1) * scale / 2 + 4, cell / 2 - 1)
        img.rounded(cx - half, y0 + 6, cx + half, y0 + cell - 6, 8, (30, 34, 46, 210), ((255, 236, 170, 255), 2))
        img.text(s, cx, cy, scale, WHITE)
    return img


def plant_kind(name):
    for key, kind in (("mogu", "mushroom"), ("xianrenzhang", "cactus"), ("teng", "vine"), ("pashanhu", "vine"),
                      ("shu", "tree"), ("jingji", "thorns"), ("zhujie", "bamboo"), ("taixian", "moss"),
                      ("jiao", "pepper"), ("guo", "fruit"), ("lian", "lily"), ("shirenhua", "biter")):
        if key in name:
            return kind
    return "flower"


def face(img, cx, cy, s):
    for dx in (-1, 1):
        img.ellipse(cx + dx * s * 0.55, cy, s * 0.28, s * 0.36, WHITE)
        img.circle(cx + dx * s * 0.55 + s * 0.08, cy + s * 0.05, s * 0.16, INK)
    img.capsule(cx - s * 0.3, cy + s * 0.6, cx + s * 0.3, cy + s * 0.6, s * 0.07, INK)


def plant(name, base):
    """A plant hero standing on the picture's bottom edge, facing right (1 unit = 100 pixels)."""
    w, h = 100, 120
    img = Image(w, h)
    kind = plant_kind(name)
    c = base
    out = (darker(c, 0.45), 2)
    cx = w / 2
    if kind == "mushroom":
        img.rounded(cx - 14, 60, cx + 14, 116, 10, vertical((245, 235, 215, 255), (205, 190, 170, 255), 60, 116), out)
        img.ellipse(cx, 52, 44, 30, vertical(lighter(c), c, 22, 80), out)
        for i, (dx, dy, r) in enumerate(((-20, 44, 7), (8, 34, 6), (24, 52, 5))):
            img.circle(cx + dx, dy, r, lighter(c, 0.75))
        face(img, cx + 4, 86, 12)
    elif kind == "cactus":
        img.rounded(cx - 18, 30, cx + 18, 116, 18, vertical(lighter(c, 0.2), c, 30, 116), out)
        img.rounded(cx - 38, 56, cx - 22, 90, 8, c, out)
        img.rounded(cx + 22, 46, cx + 38, 80, 8, c, out)
        for y in range(40, 110, 14):
            img.capsule(cx - 6, y, cx - 2, y - 4, 1.2, lighter(c, 0.7))
            img.capsule(cx + 8, y + 6, cx + 12, y + 2, 1.2, lighter(c, 0.7))
        img.circle(cx, 28, 8, (240, 90, 140, 255), out)
        face(img, cx + 4, 62, 11)
    elif kind == "tree":
        img.rounded(cx - 10, 64, cx + 10, 116, 5, (140, 96, 60, 255), (darker((140, 96, 60, 255)), 2))
        for dx, dy, r in ((-22, 46, 24), (22, 44, 24), (0, 28, 28), (0, 56, 26)):
            img.circle(cx + dx, dy, r, vertical(lighter(c), c, dy - r, dy + r), out)
        face(img, cx + 4, 50, 11)
    elif kind in ("vine", "bamboo", "thorns", "moss"):
        if kind == "bamboo":
            for i, x in enumerate((cx - 16, cx + 2, cx + 18)):
                top = 20 + i * 10
                img.rounded(x - 7, top, x + 7, 116, 6, vertical(lighter(c), c, top, 116), out)
                for y in range(top + 18, 110, 22):
                    img.capsule(x - 7, y, x + 7, y, 1.5, darker(c, 0.6))
            face(img, cx + 4, 76, 10)
        elif kind == "moss":
            for dx, dy, r in ((-26, 96, 18), (26, 96, 18), (-10, 84, 22), (12, 82, 22), (0, 100, 20)):
                img.circle(cx + dx, dy, r, vertical(lighter(c), c, dy - r, dy + r), out)
            face(img, cx + 2, 90, 11)
        else:
            img.capsule(cx - 4, 116, cx + 6, 40, 7, vertical(lighter(LEAF), LEAF, 40, 116))
            for i in range(5):
                y = 46 + i * 14
                side = -1 if i % 2 else 1
                img.ellipse(cx + side * 20, y, 16, 8, lighter(c, 0.15) if kind == "vine" else c, out)
                if kind == "thorns":
                    img.polygon([(cx + side * 30, y - 4), (cx + side * 44, y), (cx + side * 30, y + 4)], darker(c, 0.7))
            img.circle(cx + 4, 34, 16, vertical(lighter(c), c, 18, 50), out)
            face(img, cx + 6, 36, 8)
    else:
        # A stem with two leaves and a head: petals (flower, lily, biter) or a fruit (fruit, pepper).
        img.capsule(cx, 116, cx + 2, 56, 5, vertical(lighter(LEAF), darker(LEAF, 0.8), 56, 116))
        img.ellipse(cx - 18, 92, 18, 8, LEAF, (darker(LEAF, 0.5), 2))
        img.ellipse(cx + 20, 84, 18, 8, LEAF, (darker(LEAF, 0.5), 2))
        hx, hy = cx + 2, 42
        if kind in ("fruit", "pepper"):
            if kind == "pepper":
                img.polygon([(hx - 20, hy - 20), (hx + 20, hy - 20), (hx + 4, hy + 34)], vertical(lighter(c), c, hy - 20, hy + 34), out)
                img.capsule(hx, hy - 20, hx + 6, hy - 30, 3, LEAF)
            else:
                img.circle(hx, hy, 28, vertical(lighter(c), c, hy - 28, hy + 28), out)
                img.ellipse(hx + 6, hy - 30, 10, 5, LEAF)
            face(img, hx + 4, hy - 2, 10)
        else:
            petals = 5 + zlib.crc32(name.encode()) % 4
            import math
            for i in range(petals):
                a = 2 * math.pi * i / petals
                img.ellipse(hx + math.cos(a) * 22, hy + math.sin(a) * 22, 15, 15, lighter(c, 0.2), out)
            img.circle(hx, hy, 20, (252, 214, 90, 255), (darker((252, 214, 90, 255)), 2))
            if kind == "biter":
                img.polygon([(hx + 4, hy + 2), (hx + 22, hy - 6), (hx + 22, hy + 10)], (150, 30, 40, 255))
            face(img, hx - 2, hy - 2, 8)
    return img


def pot(name, base):
    """The pot a hero stands in, its merge count shown on it."""
    w, h = 70, 45
    img = Image(w, h)
    clay = mix((196, 110, 70, 255), base, 0.25)
    img.polygon([(6, 8), (64, 8), (56, 43), (14, 43)], vertical(lighter(clay, 0.2), darker(clay, 0.8), 8, 43),
                (darker(clay, 0.5), 2))
    img.rounded(2, 2, 68, 12, 4, lighter(clay, 0.1), (darker(clay, 0.5), 2))
    return img


def seed(name, base):
    """The part a hero throws: a round seed with a leaf."""
    img = Image(40, 40)
    img.ellipse(20, 24, 13, 14, vertical(lighter(base, 0.4), base, 10, 38), (darker(base, 0.45), 2))
    img.ellipse(26, 9, 8, 4, LEAF, (darker(LEAF, 0.5), 1.5))
    return img


def monster(name, base):
    """A monster walking to the right: a round body with eyes, horns or ears by its name."""
    import math
    w, h = 100, 100
    img = Image(w, h)
    c = base
    out = (darker(c, 0.4), 2.5)
    v = zlib.crc32(name.encode())
    img.ellipse(50, 96, 30, 4, (0, 0, 0, 60))
    if v % 3 == 0:
        img.polygon([(28, 40), (34, 10), (44, 36)], darker(c, 0.8), out)
        img.polygon([(56, 36), (66, 10), (72, 40)], darker(c, 0.8), out)
    elif v % 3 == 1:
        img.ellipse(26, 34, 10, 16, c, out)
        img.ellipse(74, 34, 10, 16, c, out)
    img.ellipse(50, 62, 36, 32, vertical(lighter(c, 0.35), darker(c, 0.8), 30, 94), out)
    for dx in (-14, 14):
        img.ellipse(54 + dx, 56, 10, 12, WHITE, (INK, 1.5))
        img.circle(58 + dx, 58, 5, INK)
    img.polygon([(48, 76), (70, 74), (62, 84)], (120, 30, 40, 255), (INK, 1.5))
    for i in range(2):
        img.rounded(30 + i * 30, 88, 44 + i * 30, 98, 5, darker(c, 0.6))
    return img


def chest(name, base):
    w, h = 90, 80
    img = Image(w, h)
    c = base
    band = GOLD if "gold" in name or "legend" in name or "super" in name else (200, 200, 215, 255)
    img.rounded(6, 30, 84, 76, 6, vertical(c, darker(c, 0.7), 30, 76), (darker(c, 0.4), 2.5))
    img.rounded(4, 14, 86, 38, 10, vertical(lighter(c, 0.3), c, 14, 38), (darker(c, 0.4), 2.5))
    img.rounded(40, 10, 50, 76, 2, band, (darker(band, 0.5), 1.5))
    img.rounded(36, 32, 54, 48, 4, band, (darker(band, 0.5), 1.5))
    img.circle(45, 40, 3, INK)
    return img


def ground(name, paths, stands):
    """The ground of a level map: 24 x 20 units of grass (x to the right, z up the picture), with the
    monster paths as dirt tracks and the stand positions as tiles."""
    w, h = 240, 200
    grass = {"meadow": (110, 176, 86), "bamboo": (98, 150, 90), "glacier": (196, 220, 232), "orchard": (128, 170, 80),
             "swamp": (86, 120, 92), "colosseum": (176, 156, 116), "garden": (120, 180, 110)}
    g = next((v for k, v in grass.items() if k in name), (110, 176, 86)) + (255,)
    img = Image(w, h, g)
    v = zlib.crc32(name.encode())
    for i in range(160):  # tufts
        v = (v * 1103515245 + 12345) & 0x7fffffff
        x, y = v % w, (v >> 8) % h
        img.capsule(x, y, x + 1, y - 3, 0.8, darker(g, 0.85))

    def px(p):
        return ((p[0] + 12) * 10, (10 - p[2]) * 10)
    dirt = (196, 160, 110, 255) if "glacier" not in name else (160, 190, 210, 255)
    for path in paths:
        for a, b in zip(path, path[1:]):
            (ax, ay), (bx, by) = px(a), px(b)
            img.capsule(ax, ay, bx, by, 7, darker(dirt, 0.8))
        for a, b in zip(path, path[1:]):
            (ax, ay), (bx, by) = px(a), px(b)
            img.capsule(ax, ay, bx, by, 5.5, dirt)
    for p in stands:
        x, y = px(p)
        img.rounded(x - 5, y - 5, x + 5, y + 5, 2, (150, 120, 84, 255), (darker((150, 120, 84, 255), 0.6), 1))
    return img


def icon(path, size, round_shape=False, label=None):
    """A round or rounded-square badge in a colour of its own, with a short label."""
    w, h = size
    c = colour(path)
    img = Image(w, h)
    o = (darker(c, 0.45), max(1.5, min(w, h) / 24))
    m = o[1] + 1
    paint = vertical(lighter(c, 0.35), darker(c, 0.85), 0, h)
    if round_shape:
        img.circle(w / 2, h / 2, min(w, h) / 2 - m, paint, o)
    else:
        img.rounded(m, m, w - m, h - m, min(w, h) / 6, paint, o)
    img.ellipse(w / 2, h * 0.3, w * 0.3, h * 0.12, (255, 255, 255, 60))
    s = label if label is not None else label_of(path)
    img.text(s, w / 2, h / 2, text_scale(s, w, h), WHITE, (darker(c, 0.35), max(1, min(w, h) / 40)))
    return img


def hero_card(path, base):
    """A hero's card: the plant on a framed card of its colour."""
    name = path.rsplit("/", 1)[-1]
    w, h = 96, 96
    img = Image(w, h)
    img.rounded(3, 3, 93, 93, 14, vertical(lighter(base, 0.55), lighter(base, 0.1), 0, 96), (darker(base, 0.45), 3))
    figure = plant(name, base)
    # The figure scaled into the card.
    sx, sy = figure.width / 76, figure.height / 80
    for y in range(8, 88):
        for x in range(10, 86):
            fx, fy = int((x - 10) * sx), int((y - 8) * sy)
            p = figure.px[fy * figure.width + fx]
            if p[3] > 0:
                img.blend(x, y, p, 1.0)
    return img


def boss_badge(path, side):
    """A boss's icon: its monster's face on a round badge of its colour."""
    name = path.rsplit("/", 1)[-1].rsplit("_", 1)[0]
    c = colour(name)
    img = Image(side, side)
    o = (darker(c, 0.45), max(1.5, side / 24))
    img.circle(side / 2, side / 2, side / 2 - o[1] - 1, vertical(lighter(c, 0.6), lighter(c, 0.15), 0, side), o)
    figure = monster(name, darker(c, 0.9))
    # The figure scaled into the badge, a little above its centre.
    inset = side * 0.14
    span = side - 2 * inset
    for y in range(int(inset), int(side - inset)):
        for x in range(int(inset), int(side - inset)):
            fx = int((x - inset) / span * figure.width)
            fy = int((y - inset) / span * figure.height)
            if 0 <= fx < figure.width and 0 <= fy < figure.height:
                p = figure.px[fy * figure.width + fx]
                if p[3] > 0:
                    img.blend(x, y, p, 1.0)
    return img


def stars(count):
    """count gold stars side by side in a 48 x 16 badge (the "actor/star/stars" image), drawn at 3x."""
    import math
    img = Image(144, 48)
    step = 144 / max(count, 1)
    r = min(20, step * 0.46)
    for i in range(count):
        cx = step * (i + 0.5)
        pts = []
        for k in range(10):
            a = -math.pi / 2 + k * math.pi / 5
            rr = r if k % 2 == 0 else r * 0.45
            pts.append((cx + math.cos(a) * rr, 25 + math.sin(a) * rr))
        img.polygon(pts, vertical((255, 236, 120, 255), (240, 160, 30, 255), 5, 45), ((120, 70, 10, 255), 1.5))
    return img


def level_background(index):
    w, h = 195, 80  # the 780 x 320 backgrounds, scaled down
    c = colour("ui/dengjibg/%d" % index)
    img = Image(w, h)
    img.rounded(2, 2, w - 2, h - 2, 12, vertical(lighter(c, 0.3), darker(c, 0.7), 0, h), (darker(c, 0.4), 2))
    img.text(str(index), w / 2, h / 2, 8, WHITE, (darker(c, 0.3), 2))
    return img


def arena_picture(index):
    """The lobby's picture of an arena level: a round meadow of its own colour with a gate and its number."""
    w = h = 200
    c = colour("ui/middlebg/%d" % index)
    img = Image(w, h)
    img.circle(100, 100, 94, vertical(lighter(c, 0.55), lighter(c, 0.15), 0, 200), (darker(c, 0.45), 5))
    img.ellipse(100, 140, 78, 34, vertical(LEAF, darker(LEAF, 0.75), 106, 174))
    img.rounded(70, 70, 130, 138, 24, vertical(lighter(SOIL, 0.3), SOIL, 70, 138), (darker(SOIL, 0.5), 3))
    img.rounded(86, 96, 114, 138, 12, darker(SOIL, 0.45))
    img.text(str(index), 100, 40, 6, WHITE, (darker(c, 0.35), 2))
    return img


def coin():
    img = Image(64, 64)
    img.circle(32, 32, 28, vertical((255, 230, 120, 255), (226, 150, 30, 255), 4, 60), ((150, 90, 10, 255), 3))
    img.circle(32, 32, 18, vertical((240, 170, 40, 255), (255, 220, 110, 255), 14, 50), ((170, 110, 20, 255), 2))
    img.ellipse(24, 18, 10, 5, (255, 255, 255, 110))
    return img


def gem():
    """The premium currency: a blue key-gem."""
    img = Image(64, 64)
    pts = [(32, 4), (58, 24), (32, 60), (6, 24)]
    img.polygon(pts, vertical((170, 220, 255, 255), (40, 110, 220, 255), 4, 60), ((20, 50, 120, 255), 2.5))
    img.polygon([(32, 8), (48, 24), (32, 28), (16, 24)], (255, 255, 255, 90))
    return img


def cards():
    img = Image(64, 64)
    for i, c in enumerate(((120, 170, 240, 255), (170, 120, 230, 255), (255, 190, 80, 255))):
        x = 8 + i * 8
        img.rounded(x, 12 - i * 2, x + 34, 58 - i * 2, 5, vertical(lighter(c, 0.4), c, 10, 58), (darker(c, 0.45), 2))
    img.circle(42, 32, 8, (255, 255, 255, 200))
    return img


def quality_cards(c):
    """Hero cards of one quality (the wheel's and the growth plan's card prizes): three cards in its colour."""
    img = Image(64, 64)
    for i in range(3):
        x = 8 + i * 8
        img.rounded(x, 12 - i * 2, x + 34, 58 - i * 2, 5, vertical(lighter(c, 0.4), c, 10, 58), (darker(c, 0.45), 2))
    img.circle(42, 32, 8, (255, 255, 255, 200))
    return img


def lobby_mode(lg):
    """The lobby's mode button pictures: two crossed swords for versus, an eye for watching replays."""
    img = Image(96, 96)
    c = (90, 150, 230, 255) if lg else (236, 120, 60, 255)
    img.circle(48, 48, 44, vertical(lighter(c, 0.4), darker(c, 0.85), 4, 92), (darker(c, 0.45), 3))
    if lg:
        img.ellipse(48, 48, 30, 16, WHITE, (darker(c, 0.4), 2))
        img.circle(48, 48, 10, INK)
    else:
        blade, guard, grip = (236, 240, 246, 255), (255, 214, 90, 255), (120, 72, 40, 255)
        for sx in (1, -1):
            def x(v):
                return v if sx == 1 else 96 - v
            img.capsule(x(30), 66, x(72), 24, 5, blade)
            img.capsule(x(22), 56, x(40), 74, 5, guard)
            img.capsule(x(28), 68, x(18), 78, 5, grip)
    return img


def button(top, bottom):
    w, h = 240, 96
    img = Image(w, h)
    img.rounded(4, 8, w - 4, h - 2, 28, darker(bottom, 0.6))
    img.rounded(4, 4, w - 4, h - 8, 28, vertical(top, bottom, 4, h - 8), (darker(bottom, 0.45), 3))
    img.rounded(18, 10, w - 18, 30, 10, (255, 255, 255, 70))
    return img


def frame():
    """The look of a widget that its page gives no picture: a light rounded tile with a darker rim and a
    soft light along the top, in greys, so that the widget's colour tints it. Drawn in nine pieces: the
    outer 24 pixels are its rim."""
    w = h = 96
    img = Image(w, h)
    img.rounded(3, 3, w - 3, h - 3, 18, vertical((255, 255, 255, 255), (214, 214, 214, 255), 3, h - 3), ((92, 92, 92, 255), 3))
    img.rounded(12, 9, w - 12, 22, 6, (255, 255, 255, 110))
    return img


def result_badge(word, top, bottom):
    """A settlement badge: a ribbon with its word (2 x 1)."""
    w, h = 200, 100
    img = Image(w, h)
    img.rounded(6, 12, w - 6, h - 12, 22, vertical(top, bottom, 12, h - 12), (darker(bottom, 0.5), 4))
    scale = min(9, int(170 / (len(word) * 4 - 1)))
    img.text(word, w / 2, h / 2, scale, (255, 255, 255, 255), (darker(bottom, 0.45), 2))
    return img


def versus_badge():
    """The settlement's VS between the two sides."""
    w = h = 200
    img = Image(w, h)
    img.circle(100, 100, 84, vertical((255, 150, 90, 255), (210, 60, 40, 255), 16, 184), ((120, 30, 20, 255), 5))
    img.text("VS", 100, 100, 16, (255, 245, 200, 255), ((120, 30, 20, 255), 3))
    return img


def panel():
    w, h = 200, 200
    img = Image(w, h)
    img.rounded(4, 4, w - 4, h - 4, 24, vertical((62, 74, 96, 240), (38, 46, 62, 240), 0, h), ((230, 200, 120, 255), 4))
    return img


def loading():
    """A flower of leaves that the tips box turns while it waits."""
    import math
    w = h = 100
    img = Image(w, h)
    for i in range(8):
        a = 2 * math.pi * i / 8
        shade = 0.35 + 0.65 * i / 7
        img.ellipse(50 + math.cos(a) * 30, 50 + math.sin(a) * 30, 11, 11, mix((60, 90, 60, 255), (140, 230, 110, 255), shade))
    return img


def login_background():
    """The login screen: a sky, hills, a row of plants and the game's sign (9 x 16)."""
    import math
    w, h = 270, 480
    img = Image(w, h)
    img.shape(lambda x, y: -1, vertical((110, 180, 236, 255), (214, 238, 250, 255), 0, h * 0.6))
    img.circle(210, 70, 26, (255, 236, 150, 255))
    for cx, cy, rx in ((60, 60, 34), (90, 52, 26), (180, 120, 30), (206, 112, 22)):
        img.ellipse(cx, cy, rx, rx * 0.45, (255, 255, 255, 230))
    img.ellipse(60, 420, 200, 140, (120, 190, 96, 255))
    img.ellipse(240, 430, 180, 130, (98, 172, 84, 255))
    img.shape(lambda x, y: 360 + 6 * math.sin(x / 18) - y, vertical((92, 160, 70, 255), (60, 118, 52, 255), 360, h))
    for i, (name, c) in enumerate((("sunflower", (250, 200, 60, 255)), ("xianrenzhang", (90, 170, 90, 255)),
                                   ("mogu", (220, 80, 70, 255)), ("rose", (230, 90, 130, 255)))):
        figure = plant(name, c)
        x0, y0 = 22 + i * 62, 300
        for y in range(figure.height):
            for x in range(figure.width):
                p = figure.px[y * figure.width + x]
                if p[3] > 0 and 0 <= x0 + x // 2 < w and y0 + y // 2 < h:
                    img.blend(int(x0 + x * 0.6), int(y0 + y * 0.6), p, 1.0)
    # The sign.
    img.rounded(30, 110, 240, 196, 20, vertical((255, 226, 120, 255), (236, 150, 40, 255), 110, 196), ((120, 66, 20, 255), 4))
    img.text("PLANT", 135, 136, 6, WHITE, ((120, 66, 20, 255), 2))
    img.text("DEFENCE", 135, 172, 5, WHITE, ((120, 66, 20, 255), 2))
    return img


def sprite_for(path):
    """The picture of a sprite path, by the folder it is in."""
    folder = path.rsplit("/", 1)[0] if "/" in path else ""
    if folder == "ui/hero":
        return hero_card(path, colour(path))
    if folder == "ui/skill":
        return icon(path, (64, 64), label=label_of(path.rsplit("_", 1)[0]) + path.rsplit("_", 1)[-1][-1:])
    if folder == "ui/emoji":
        return icon(path, (48, 48), round_shape=True)
    if folder == "ui/boss":
        kind = path.rsplit("_", 1)[-1]
        if kind == "bg":
            return icon(path, (128, 64), label=label_of(path.rsplit("_", 1)[0]))
        return boss_badge(path, 48 if kind == "hud" else 64)
    if folder in ("ui/arena", "HeroSlotType", "ui/lvlicon"):
        return icon(path, (64, 64), round_shape=True)
    return icon(path, (48, 48))


def model_colours(prefab_dir):
    """The first material of each model's body ("<name>_body", "<name>_box"): its name and colour 0..255."""
    out = {}
    for kind in ("hero", "monster", "chest"):
        folder = os.path.join(prefab_dir, "models", kind)
        if not os.path.isdir(folder):
            continue
        for f in sorted(os.listdir(folder)):
            if not f.endswith(".json"):
                continue
            with open(os.path.join(folder, f), encoding="utf-8") as fp:
                desc = json.load(fp)

            def walk(node):
                for c in node.get("components", []):
                    for m in c.get("materials", []):
                        name = m.get("name", "")
                        if name.endswith(("_body", "_box", "_pot", "_seed")) and "texture" not in m:
                            col = m.get("color", [1, 1, 1, 1])
                            out[name] = (kind, f[:-5], tuple(int(v * 255) for v in col[:3]) + (255,))
                for ch in node.get("children", []):
                    walk(ch)
            walk(desc)
    return out


def level_maps(prefab_dir):
    """Each level map's ground material with its paths and stand positions (world x, y, z)."""
    out = {}
    folder = os.path.join(prefab_dir, "levelmap")
    if not os.path.isdir(folder):
        return out
    for f in sorted(os.listdir(folder)):
        if not f.endswith(".json"):
            continue
        with open(os.path.join(folder, f), encoding="utf-8") as fp:
            desc = json.load(fp)
        paths, stands, material = [], [], None
        for child in desc.get("children", []):
            n = child.get("name", "")
            if n == "ground":
                for c in child.get("components", []):
                    for m in c.get("materials", []):
                        material = m.get("name")
            elif n.startswith("path"):
                paths.append([tuple(p.get("position", [0, 0, 0])) for p in child.get("children", [])])
            elif n.startswith("stand"):
                stands += [tuple(p.get("position", [0, 0, 0])) for p in child.get("children", [])]
        if material:
            out[material] = (paths, stands)
    return out


# ---- the UI kit: its widgets' pictures and the icons of every lobby and menu button ----

CREAM = (255, 242, 210, 255)
PAPER = (255, 252, 240, 255)
RED = (220, 62, 52, 255)
SKY = (86, 150, 226, 255)
GREY = (150, 154, 162, 255)
# The badge colour of each icon family.
FAMILY = {"leaf": LEAF, "gold": (240, 170, 40, 255), "sky": SKY, "red": (226, 96, 62, 255), "soil": SOIL}


def ellipse_points(cx, cy, rx, ry, a0=0.0, a1=360.0, n=28):
    import math
    return [(cx + rx * math.cos(math.radians(a0 + (a1 - a0) * i / n)), cy + ry * math.sin(math.radians(a0 + (a1 - a0) * i / n)))
            for i in range(n + 1)]


def star_points(cx, cy, r, inner=0.45):
    import math
    pts = []
    for k in range(10):
        a = -math.pi / 2 + k * math.pi / 5
        rr = r if k % 2 == 0 else r * inner
        pts.append((cx + math.cos(a) * rr, cy + math.sin(a) * rr))
    return pts


class Glyph:
    """An icon's drawing: shapes in 0..1 coordinates (y down), filled over one dark outline drawn around
    all of them first, so that every icon has the same outline."""

    def __init__(self):
        self.shapes = []

    def rect(self, x0, y0, x1, y1, c=PAPER, r=0.04):
        self.shapes.append(("rect", (x0, y0, x1, y1, r), c))
        return self

    def circle(self, cx, cy, r, c=PAPER):
        self.shapes.append(("circle", (cx, cy, r), c))
        return self

    def poly(self, pts, c=PAPER):
        self.shapes.append(("poly", (pts,), c))
        return self

    def line(self, pts, w=0.05, c=PAPER):
        for a, b in zip(pts, pts[1:]):
            self.shapes.append(("cap", (a[0], a[1], b[0], b[1], w / 2), c))
        return self

    def draw(self, img, x0, y0, size, outline):
        def px(v):
            return v * size

        def one(kind, a, c, grow):
            if kind == "rect":
                img.rounded(x0 + px(a[0]) - grow, y0 + px(a[1]) - grow, x0 + px(a[2]) + grow, y0 + px(a[3]) + grow,
                            px(a[4]) + grow, c)
            elif kind == "circle":
                img.circle(x0 + px(a[0]), y0 + px(a[1]), px(a[2]) + grow, c)
            elif kind == "cap":
                img.capsule(x0 + px(a[0]), y0 + px(a[1]), x0 + px(a[2]), y0 + px(a[3]), px(a[4]) + grow, c)
            elif kind == "poly":
                pts = [(x0 + px(x), y0 + px(y)) for x, y in a[0]]
                if grow:
                    img.polygon(pts, c, (c, grow))
                else:
                    img.polygon(pts, c)
        for kind, a, _ in self.shapes:
            one(kind, a, outline[0], outline[1])
        for kind, a, c in self.shapes:
            one(kind, a, c, 0)


def glyphs():
    """The icons by name: (family, glyph)."""
    G = Glyph
    gold, red, leaf, sky, soil = FAMILY["gold"], RED, LEAF, SKY, SOIL
    light_gold = (255, 214, 90, 255)
    out = {}
    out["tasks"] = ("leaf", G().rect(.28, .22, .72, .82).rect(.4, .16, .6, .28, soil).line([(.37, .52), (.47, .63), (.64, .41)], .06, leaf))
    out["achievements"] = ("gold", G().poly([(.34, .16), (.46, .16), (.52, .5), (.4, .5)], red).poly([(.54, .16), (.66, .16), (.6, .5), (.48, .5)], sky)
                           .circle(.5, .62, .2, light_gold).poly(star_points(.5, .62, .11), PAPER))
    out["chest"] = ("gold", G().rect(.2, .44, .8, .8, (196, 124, 70, 255)).rect(.18, .3, .82, .48, (150, 90, 50, 255), .08)
                    .rect(.44, .4, .56, .56, light_gold, .02))
    out["mail"] = ("sky", G().rect(.18, .3, .82, .74).line([(.2, .33), (.5, .55), (.8, .33)], .05, (120, 150, 190, 255)))
    out["signin"] = ("leaf", G().rect(.22, .26, .78, .8).rect(.22, .26, .78, .4, red, .04).line([(.36, .18), (.36, .32)], .06, soil)
                     .line([(.64, .18), (.64, .32)], .06, soil).line([(.37, .58), (.46, .68), (.63, .48)], .06, leaf))
    wheel = G().circle(.5, .52, .3)
    for a, b in (((.5, .22), (.5, .82)), ((.2, .52), (.8, .52)), ((.29, .31), (.71, .73)), ((.71, .31), (.29, .73))):
        wheel.line([a, b], .04, gold)
    out["wheel"] = ("gold", wheel.circle(.5, .52, .07, red).poly([(.42, .12), (.58, .12), (.5, .26)], red))
    out["growth"] = ("leaf", G().line([(.5, .7), (.5, .42)], .06, (60, 130, 50, 255))
                     .poly([(.5, .46), (.36, .3), (.2, .32), (.28, .46), (.44, .52)], (130, 210, 100, 255))
                     .poly([(.5, .4), (.62, .22), (.8, .2), (.74, .36), (.56, .46)], (130, 210, 100, 255))
                     .poly([(.3, .66), (.7, .66), (.64, .86), (.36, .86)], (196, 110, 60, 255)))
    out["shop"] = ("red", G().line([(.38, .42), (.38, .3), (.5, .22), (.62, .3), (.62, .42)], .05, PAPER)
                   .rect(.22, .38, .78, .82).circle(.5, .6, .1, light_gold))
    out["events"] = ("red", G().poly(star_points(.5, .54, .34), light_gold))
    out["guild"] = ("soil", G().poly([(.5, .16), (.8, .27), (.76, .58), (.5, .84), (.24, .58), (.2, .27)])
                    .poly([(.5, .28), (.68, .35), (.65, .56), (.5, .72)], sky))
    out["rankings"] = ("sky", G().rect(.4, .3, .6, .8, light_gold, .02).rect(.18, .48, .4, .8, (214, 220, 230, 255), .02)
                       .rect(.6, .56, .82, .8, (210, 140, 80, 255), .02).poly(star_points(.5, .2, .08), light_gold))
    out["master"] = ("gold", G().poly([(.18, .72), (.18, .32), (.34, .5), (.5, .22), (.66, .5), (.82, .32), (.82, .72)], light_gold)
                     .circle(.5, .6, .06, red).circle(.3, .62, .045, sky).circle(.7, .62, .045, sky))
    out["arena"] = ("red", G().poly([(.5, .12), (.58, .22), (.58, .6), (.42, .6), (.42, .22)])
                    .line([(.3, .63), (.7, .63)], .07, light_gold).line([(.5, .66), (.5, .8)], .07, soil).circle(.5, .85, .05, light_gold))
    out["coop"] = ("leaf", G().rect(.2, .52, .5, .82, sky, .12).rect(.5, .52, .8, .82, (250, 190, 80, 255), .12)
                   .circle(.35, .38, .11).circle(.65, .38, .11))
    out["tv"] = ("sky", G().line([(.5, .3), (.36, .14)], .04).line([(.5, .3), (.64, .14)], .04).rect(.16, .28, .84, .76)
                 .rect(.23, .35, .77, .69, (50, 70, 110, 255), .03).poly([(.44, .42), (.44, .62), (.6, .52)], (130, 210, 100, 255)))
    import math
    gear = G()
    for k in range(8):
        a = k * math.pi / 4
        gear.line([(.5 + .2 * math.cos(a), .5 + .2 * math.sin(a)), (.5 + .33 * math.cos(a), .5 + .33 * math.sin(a))], .11)
    out["settings"] = ("soil", gear.circle(.5, .5, .24).circle(.5, .5, .09, SOIL))
    out["chat"] = ("sky", G().poly([(.3, .6), (.26, .84), (.5, .62)]).rect(.16, .22, .84, .66, PAPER, .14)
                   .circle(.34, .44, .05, SKY).circle(.5, .44, .05, SKY).circle(.66, .44, .05, SKY))
    out["trophy"] = ("gold", G().line(ellipse_points(.3, .34, .12, .12, 90, 270, 12), .05, light_gold)
                     .line(ellipse_points(.7, .34, .12, .12, -90, 90, 12), .05, light_gold)
                     .poly([(.28, .18), (.72, .18), (.68, .44), (.5, .58), (.32, .44)], light_gold)
                     .rect(.45, .54, .55, .7, light_gold, .01).rect(.3, .7, .7, .82, soil, .03))
    out["profile"] = ("sky", G().rect(.26, .56, .74, .84, PAPER, .16).circle(.5, .36, .15))
    out["firstpay"] = ("red", G().circle(.4, .27, .08, light_gold).circle(.6, .27, .08, light_gold).rect(.22, .44, .78, .82, RED)
                       .rect(.18, .32, .82, .46, (250, 110, 90, 255)).rect(.45, .32, .55, .82, light_gold, .01))
    out["gift"] = out["firstpay"]
    out["star"] = ("gold", G().poly(star_points(.5, .53, .36), light_gold))
    out["star_off"] = ("soil", G().poly(star_points(.5, .53, .36), (200, 190, 170, 255)))
    out["done"] = ("leaf", G().line([(.26, .52), (.43, .69), (.75, .35)], .11, PAPER))
    out["lock"] = ("soil", G().line(ellipse_points(.5, .42, .16, .16, 180, 360, 12), .07, PAPER).rect(.26, .44, .74, .8, light_gold)
                   .circle(.5, .6, .05, SOIL))
    out["more"] = ("soil", G().circle(.26, .5, .08).circle(.5, .5, .08).circle(.74, .5, .08))
    out["hero"] = ("leaf", G().poly([(.5, .14), (.76, .36), (.7, .66), (.5, .84), (.3, .66), (.24, .36)], (130, 210, 100, 255))
                   .line([(.5, .24), (.5, .78)], .04, (60, 130, 50, 255)).line([(.5, .46), (.64, .36)], .035, (60, 130, 50, 255))
                   .line([(.5, .58), (.36, .48)], .035, (60, 130, 50, 255)))
    out["battlelog"] = ("sky", G().rect(.24, .16, .72, .84).line([(.34, .34), (.62, .34)], .045, SKY)
                        .line([(.34, .48), (.62, .48)], .045, SKY).line([(.34, .62), (.52, .62)], .045, SKY)
                        .circle(.7, .7, .13, light_gold).line([(.7, .62), (.7, .7), (.76, .74)], .035, SOIL))
    out["notice"] = ("sky", G().poly([(.2, .4), (.38, .4), (.72, .2), (.72, .8), (.38, .6), (.2, .6)])
                     .rect(.3, .58, .42, .8, PAPER, .03).line([(.8, .4), (.86, .36)], .04, light_gold).line([(.8, .6), (.86, .64)], .04, light_gold))
    out["redeem"] = ("red", G().rect(.16, .32, .84, .7, light_gold, .05).circle(.16, .51, .07, FAMILY["red"])
                     .circle(.84, .51, .07, FAMILY["red"]).line([(.4, .36), (.4, .44)], .03, soil).line([(.4, .5), (.4, .58)], .03, soil)
                     .line([(.4, .63), (.4, .67)], .03, soil))
    out["ad"] = ("red", G().circle(.5, .5, .3).poly([(.42, .36), (.42, .64), (.66, .5)], FAMILY["red"]))
    out["cumulative"] = ("gold", G().rect(.22, .62, .62, .76, light_gold, .06).rect(.24, .5, .64, .64, light_gold, .06)
                         .rect(.2, .38, .6, .52, light_gold, .06).circle(.66, .42, .16, light_gold).circle(.66, .42, .08, (230, 160, 40, 255)))
    out["bundle"] = ("red", G().poly([(.2, .5), (.46, .22), (.8, .22), (.8, .56), (.52, .84)], light_gold).circle(.68, .34, .05, FAMILY["red"]))
    out["language"] = ("sky", G().circle(.5, .5, .32).line(ellipse_points(.5, .5, .14, .32, 0, 360, 24), .035, SKY)
                       .line([(.18, .5), (.82, .5)], .035, SKY).line([(.5, .18), (.5, .82)], .035, SKY))
    out["music"] = ("soil", G().line([(.46, .7), (.46, .22)], .06).poly([(.44, .2), (.7, .3), (.7, .42), (.46, .34)]).circle(.38, .7, .11))
    out["sound"] = ("soil", G().poly([(.18, .4), (.32, .4), (.5, .24), (.5, .76), (.32, .6), (.18, .6)])
                    .line(ellipse_points(.52, .5, .14, .16, -50, 50, 8), .045).line(ellipse_points(.52, .5, .26, .28, -50, 50, 10), .045))
    out["account"] = ("sky", G().rect(.16, .26, .84, .74).circle(.34, .44, .08, SKY).rect(.24, .54, .44, .66, SKY, .05)
                      .line([(.52, .42), (.74, .42)], .045, SKY).line([(.52, .56), (.7, .56)], .045, SKY))
    out["service"] = ("sky", G().line(ellipse_points(.5, .52, .26, .26, 180, 360, 14), .06).rect(.18, .48, .32, .7, PAPER, .05)
                      .rect(.68, .48, .82, .7, PAPER, .05).line([(.74, .7), (.66, .8), (.54, .8)], .04))
    out["member"] = ("gold", G().poly([(.3, .28), (.7, .28), (.84, .44), (.5, .84), (.16, .44)], (150, 210, 255, 255))
                     .poly([(.3, .28), (.42, .44), (.5, .28), (.58, .44), (.7, .28), (.84, .44), (.16, .44)], (200, 235, 255, 255)))
    out["link"] = ("soil", G().line([(.3, .56), (.3, .4), (.4, .3), (.5, .4)], .07).line([(.7, .44), (.7, .6), (.6, .7), (.5, .6)], .07)
                   .line([(.42, .58), (.58, .42)], .07))
    out["community"] = ("soil", G().circle(.28, .4, .08).circle(.72, .4, .08).rect(.14, .52, .42, .74, PAPER, .1)
                        .rect(.58, .52, .86, .74, PAPER, .1).rect(.32, .52, .68, .82, sky, .12).circle(.5, .36, .11))
    out["page"] = ("soil", G().line([(.3, .16), (.3, .86)], .05).poly([(.32, .2), (.78, .28), (.62, .4), (.78, .52), (.32, .52)], light_gold))
    out["search"] = ("sky", G().line([(.58, .58), (.8, .8)], .11, soil).circle(.42, .42, .24, PAPER)
                     .line(ellipse_points(.42, .42, .24, .24, 0, 360, 28), .06))
    out["back"] = ("leaf", G().poly([(.2, .5), (.48, .22), (.48, .38), (.8, .38), (.8, .62), (.48, .62), (.48, .78)]))
    out["forward"] = ("leaf", G().poly([(.8, .5), (.52, .22), (.52, .38), (.2, .38), (.2, .62), (.52, .62), (.52, .78)]))
    out["play"] = ("leaf", G().poly([(.34, .22), (.8, .5), (.34, .78)]))
    out["skip"] = ("sky", G().poly([(.16, .26), (.5, .5), (.16, .74)]).poly([(.5, .26), (.84, .5), (.5, .74)]))
    out["finger"] = ("gold", G().poly([(.5, .86), (.2, .54), (.38, .54), (.38, .14), (.62, .14), (.62, .54), (.8, .54)], light_gold))
    out["finger_up"] = ("gold", G().poly([(.5, .14), (.2, .46), (.38, .46), (.38, .86), (.62, .86), (.62, .46), (.8, .46)], light_gold))
    out["plus"] = ("leaf", G().line([(.5, .24), (.5, .76)], .14).line([(.24, .5), (.76, .5)], .14))
    out["timer"] = ("sky", G().circle(.5, .54, .3).line([(.5, .54), (.5, .36)], .05, SOIL).line([(.5, .54), (.63, .62)], .05, SOIL)
                    .rect(.44, .14, .56, .24, PAPER, .02))
    out["sp"] = ("sky", G().poly([(.58, .14), (.3, .56), (.48, .56), (.4, .86), (.72, .42), (.54, .42)], light_gold))
    out["coin"] = ("gold", G().circle(.5, .5, .3, light_gold).circle(.5, .5, .18, (236, 164, 40, 255)))
    out["gem"] = ("sky", G().poly([(.5, .16), (.8, .42), (.5, .84), (.2, .42)], (150, 210, 255, 255)).poly([(.5, .22), (.68, .42), (.5, .46), (.32, .42)], PAPER))
    out["cards"] = ("soil", G().rect(.18, .28, .5, .76, sky, .05).rect(.34, .22, .66, .72, (170, 120, 230, 255), .05)
                    .rect(.5, .26, .82, .76, light_gold, .05))
    return out


def badge_icon(family, glyph, size=128, round_shape=False):
    """An icon: a two-tone badge of its family's colour with a dark outline, and its glyph in the middle."""
    img = Image(size, size)
    c = FAMILY[family]
    rim = darker(c, 0.42)
    m = 4
    paint = vertical(lighter(c, 0.25), darker(c, 0.88), m, size - m)
    if round_shape:
        img.circle(size / 2, size / 2, size / 2 - m - 2, paint, (rim, 4))
    else:
        img.rounded(m + 2, m + 2, size - m - 2, size - m - 2, size * 0.22, paint, (rim, 4))
    img.rounded(size * 0.2, size * 0.1, size * 0.8, size * 0.2, size * 0.05, (255, 255, 255, 56))
    inner = size * 0.84
    glyph.draw(img, (size - inner) / 2, (size - inner) / 2 + 1, inner, (INK, max(2.5, size / 36)))
    return img


def close_icon():
    """The close button of every panel: a red round badge with a white X."""
    img = Image(96, 96)
    img.circle(48, 48, 42, vertical((246, 110, 96, 255), (196, 46, 40, 255), 6, 90), ((110, 20, 16, 255), 4))
    g = Glyph().line([(.32, .32), (.68, .68)], .12).line([(.68, .32), (.32, .68)], .12)
    g.draw(img, 0, 0, 96, (INK, 2.5))
    return img


def switch(on):
    """A toggle's switch: on, a leaf-green pill with the knob at the right; off, a grey one with the knob
    at the left."""
    w, h = 160, 80
    img = Image(w, h)
    c = LEAF if on else GREY
    img.rounded(5, 5, w - 5, h - 5, 35, vertical(darker(c, 0.8), lighter(c, 0.15), 5, h - 5), (INK, 3))
    kx = w - 40 if on else 40
    img.circle(kx, h / 2, 27, vertical(WHITE, (220, 220, 214, 255), 13, 67), (INK, 2.5))
    if on:
        Glyph().line([(.18, .52), (.26, .64), (.4, .38)], .08).draw(img, 0, 0, 80, (darker(LEAF, 0.5), 1.5))
    else:
        img.circle(w - 42, h / 2, 12, (0, 0, 0, 0), ((235, 235, 235, 255), 4))
        img.circle(w - 42, h / 2, 11, darker(GREY, 0.9))
    return img


def tab(on):
    """A tab of a tab strip: raised and bright when on, flat and dark when off."""
    w, h = 200, 96
    img = Image(w, h)
    if on:
        img.rounded(4, 4, w - 4, h - 2, 22, vertical((255, 222, 120, 255), (236, 160, 50, 255), 4, h), ((120, 70, 20, 255), 3))
        img.rounded(20, 10, w - 20, 26, 8, (255, 255, 255, 90))
    else:
        img.rounded(4, 12, w - 4, h - 2, 20, vertical(lighter(SOIL, 0.15), darker(SOIL, 0.8), 12, h), (darker(SOIL, 0.5), 3))
    return img


def bar(fill):
    """A progress bar's track (dark) or its fill (leaf green), 512 x 40, rounded ends."""
    w, h = 512, 40
    img = Image(w, h)
    if fill:
        img.rounded(0, 0, w, h, 14, vertical((150, 226, 110, 255), (60, 150, 56, 255), 0, h))
        img.rounded(10, 5, w - 10, 14, 5, (255, 255, 255, 90))
    else:
        img.rounded(3, 3, w - 3, h - 3, 17, vertical((50, 40, 34, 255), (90, 72, 60, 255), 3, h - 3), (INK, 3))
    return img


def heart_sdf(cx, cy, r):
    """A heart of two lobes of radius r over a point, centred on (cx, cy)."""
    lobes = ((cx - r * 0.72, cy - r * 0.35), (cx + r * 0.72, cy - r * 0.35))
    tip = (cx, cy + r * 1.55)
    # The lower part: the triangle between the lobes' outer tangents and the tip.
    tri = [(cx - r * 1.62, cy - r * 0.1), (cx + r * 1.62, cy - r * 0.1), tip]

    def sdf(x, y):
        d = min(((x - lx) ** 2 + (y - ly) ** 2) ** 0.5 - r for lx, ly in lobes)
        inside = True
        edge = 1e9
        for i in range(3):
            (ax, ay), (bx, by) = tri[i], tri[(i + 1) % 3]
            dx, dy = bx - ax, by - ay
            t = clamp(((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy))
            edge = min(edge, ((x - ax - dx * t) ** 2 + (y - ay - dy * t) ** 2) ** 0.5)
            if (x - ax) * dy - (y - ay) * dx > 0:
                inside = False
        return min(d, -edge if inside else edge)
    return sdf


def heart():
    """A side's heart in the battle: red with a dark rim and a light shine, 96 x 96."""
    img = Image(96, 96)
    r = 22
    img.shape(heart_sdf(48, 44, r + 4), (110, 20, 30, 255))
    img.shape(heart_sdf(48, 44, r), vertical((255, 110, 110, 255), (200, 30, 50, 255), 14, 84))
    img.ellipse(34, 32, 9, 6, (255, 255, 255, 130))
    return img


def drag_arrow():
    """The drag arrow seen from above, pointing up (its tip at the picture's top), 64 x 256."""
    w, h = 64, 256
    img = Image(w, h)
    gold, rim = (255, 214, 60, 255), (150, 90, 20, 255)
    pts = [(32, 4), (60, 60), (42, 60), (42, 250), (22, 250), (22, 60), (4, 60)]
    img.polygon(pts, vertical((255, 240, 150, 255), gold, 4, 250), (rim, 3))
    return img


def red_point():
    img = Image(48, 48)
    img.circle(24, 24, 19, vertical((255, 110, 96, 255), (210, 40, 36, 255), 5, 43), (WHITE, 3))
    img.ellipse(20, 16, 8, 4, (255, 255, 255, 120))
    return img


def list_row():
    """A list row: a light strip with a soft rim, 400 x 100."""
    w, h = 400, 100
    img = Image(w, h)
    img.rounded(3, 3, w - 3, h - 3, 18, vertical(PAPER, (246, 228, 196, 255), 3, h - 3), ((176, 140, 100, 255), 3))
    return img


def toast():
    """The toast band: a dark translucent strip with a light line at the top, 450 x 56."""
    w, h = 450, 56
    img = Image(w, h)
    img.rounded(2, 2, w - 2, h - 2, 16, (24, 26, 34, 224), ((255, 226, 140, 200), 2))
    return img


def sparkle():
    """A spark of an effect: a soft round glow under a four-pointed white star, 64 x 64 (tinted by its
    widget)."""
    import math
    img = Image(64, 64)

    def glow(x, y):
        d = ((x - 32) ** 2 + (y - 32) ** 2) ** 0.5 / 30
        return (255, 246, 210, int(150 * clamp(1 - d) ** 2))
    img.circle(32, 32, 30, glow)
    pts = []
    for k in range(8):
        a = k * math.pi / 4
        rr = 30 if k % 2 == 0 else 7
        pts.append((32 + math.cos(a) * rr, 32 + math.sin(a) * rr))
    img.polygon(pts, (255, 255, 255, 255))
    img.circle(32, 32, 6, (255, 255, 255, 255))
    return img


def kit_pictures():
    out = {
        "ui/kit/close": close_icon(),
        "ui/kit/switch_on": switch(True),
        "ui/kit/switch_off": switch(False),
        "ui/kit/tab_on": tab(True),
        "ui/kit/tab_off": tab(False),
        "ui/kit/bar_track": bar(False),
        "ui/kit/bar_fill": bar(True),
        "ui/kit/red_point": red_point(),
        "ui/kit/heart": heart(),
        "models/sprites/arrow": drag_arrow(),
        "ui/kit/row": list_row(),
        "ui/kit/toast": toast(),
        "ui/kit/sparkle": sparkle(),
        "ui/kit/button_grey": button((196, 200, 206, 255), (128, 132, 140, 255)),
    }
    for name, (family, glyph) in sorted(glyphs().items()):
        out["ui/icons/" + name] = badge_icon(family, glyph)
    return out


def ui_pictures():
    return {
        "ui/login/bg": login_background(),
        "ui/common/button": button((120, 214, 96, 255), (56, 150, 60, 255)),
        "ui/common/button_blue": button((110, 180, 250, 255), (50, 110, 200, 255)),
        "ui/common/button_orange": button((255, 196, 90, 255), (226, 120, 40, 255)),
        "ui/common/panel": panel(),
        "ui/common/frame": frame(),
        "ui/settlement/win": result_badge("VICTORY", (255, 214, 90, 255), (226, 150, 30, 255)),
        "ui/settlement/lose": result_badge("DEFEAT", (170, 176, 190, 255), (100, 106, 122, 255)),
        "ui/settlement/vs": versus_badge(),
        "ui/common/loading": loading(),
        "ui/rewards/coin": coin(),
        "ui/rewards/key": gem(),
        "ui/rewards/cards": cards(),
        "ui/lobby/pvp": lobby_mode(False),
        "ui/lobby/pvp_lg": lobby_mode(True),
    }


# ---- pictures the pages name that had none (found by the gallery) ----

def stat_bar(c):
    """A stat row of the hero detail in its quality's colour: a rounded bar (5 x 1)."""
    w, h = 240, 48
    img = Image(w, h)
    img.rounded(2, 2, w - 2, h - 2, 16, vertical(lighter(c, 0.3), darker(c, 0.8), 2, h - 2), (darker(c, 0.45), 2))
    img.rounded(12, 6, w - 12, 16, 5, (255, 255, 255, 60))
    return img


def stat_icon(c):
    """The icon tile at the start of a stat row."""
    img = Image(48, 48)
    img.rounded(3, 3, 45, 45, 10, vertical(lighter(c, 0.45), c, 3, 45), (darker(c, 0.45), 2))
    img.circle(24, 24, 9, (255, 255, 255, 200))
    return img


def bar_fill(c):
    """The filled part of a bar: a flat rounded strip (tinted by its widget)."""
    img = Image(64, 24)
    img.rounded(1, 1, 63, 23, 8, vertical(lighter(c, 0.35), c, 1, 23))
    return img


def check_box(checked):
    """The hero tab's tick box: a light rounded box, with a green tick when checked."""
    img = Image(64, 64)
    img.rounded(6, 6, 58, 58, 12, vertical((250, 250, 240, 255), (214, 220, 204, 255), 6, 58), ((70, 90, 70, 255), 3))
    if checked:
        img.capsule(18, 34, 28, 45, 5, LEAF)
        img.capsule(28, 45, 47, 20, 5, LEAF)
    return img


def settings_switch(on):
    """A toggle of the settings: a pill with its knob right and green when on, left and grey when off."""
    w, h = 128, 64
    img = Image(w, h)
    c = (96, 190, 80, 255) if on else (150, 156, 166, 255)
    img.rounded(4, 8, w - 4, h - 8, 24, vertical(darker(c, 0.8), lighter(c, 0.2), 8, h - 8), (darker(c, 0.5), 2))
    x = w - 32 if on else 32
    img.circle(x, h / 2, 22, vertical((255, 255, 255, 255), (220, 224, 230, 255), 10, 54), ((90, 96, 106, 255), 2))
    return img


def missing_ui_pictures():
    blue, green, purple = (70, 140, 230, 255), (90, 180, 80, 255), (150, 90, 220, 255)
    return {
        "ui/detail/blue": stat_bar(blue),
        "ui/detail/green": stat_bar(green),
        "ui/detail/purple": stat_bar(purple),
        "ui/detail/icon_blue": stat_icon(blue),
        "ui/detail/icon_green": stat_icon(green),
        "ui/detail/icon_purple": stat_icon(purple),
        "ui/detail/mirror": bar_fill((250, 210, 80, 255)),
        "ui/detail/mirror_preview": bar_fill((130, 230, 120, 255)),
        "ui/hero/check": check_box(True),
        "ui/hero/notcheck": check_box(False),
        "ui/rewards/dashi": icon("ui/rewards/dashi", (64, 64), True, "M"),
        "ui/rewards/points": icon("ui/rewards/points", (64, 64), True, "P"),
        "ui/rewards/pvecount": icon("ui/rewards/pvecount", (64, 64), True, "CO"),
        "ui/rewards/cards_q1": quality_cards((90, 180, 80, 255)),
        "ui/rewards/cards_q2": quality_cards((70, 140, 230, 255)),
        "ui/rewards/cards_q3": quality_cards((150, 90, 220, 255)),
        "ui/rewards/cards_q4": quality_cards((255, 190, 60, 255)),
        "ui/set/open": settings_switch(True),
        "ui/set/close": settings_switch(False),
    }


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
    for i in range(1, ARENA_PICTURES + 1):
        out["ui/middlebg/%d" % i] = arena_picture(i)
    sprites |= set(CLASS_ICONS)
    for path in sorted(sprites - set(out)):
        out[path] = sprite_for(path)
    prefab_dir = os.path.join(assets, "prefabs")
    draw = {"hero": plant, "monster": monster, "chest": chest}
    for material, (kind, name, col) in sorted(model_colours(prefab_dir).items()):
        picture = pot if material.endswith("_pot") else seed if material.endswith("_seed") else draw[kind]
        out["models/sprites/" + material] = picture(name, col)
    for material, (paths, stands) in sorted(level_maps(prefab_dir).items()):
        out["models/sprites/" + material] = ground(material, paths, stands)
    out.update(ui_pictures())
    out.update(kit_pictures())
    out.update(missing_ui_pictures())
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
