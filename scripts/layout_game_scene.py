#!/usr/bin/env python3
# Writes content/scenes/game.json, the game scene's designer data: levels, cut lines, stickers, cameras, UI.
# Run it after changing it, and look at the diff of game.json before committing.
import math

import scene_quilt
from scene_writer import add, assets, hint_layer, image, label, mr, rect, rrect, write_scene
import scene_tufting

import scene_sound
import scene_wardrobe

GIRL_Y = 0.12  # the stand's height: the girl's feet
# Jewels hang in the world plane z = 0 (the rope's free points live there): the girl stands far enough back
# on the stand that the front of her bodice is just behind it, so a necklace lies on the dress.
GIRL_Z = 0.14

# Where the knife, the peeler and the stickers go on the dress is not worked out here: the scene names node
# layouts (CutLineAnchors, PeelLineAnchors, OnGarmentFront in game/art/) that the game works out from the
# Dress mesh's own recipe when the scene loads.
DRESS = "Girl/Body/Garment/Dress"
TORN_DRESS = "Girl/Body/TornGarment/Dress"

# ---- the levels ----
# The game's levels in the order they are played: the one place a level is made. A level names its steps
# (played in this order) and, for each station among them, what that station plays:
#   "dresses"    the dress choices of the cutting step (SILHOUETTES; the first is shown until the player picks)
#   "cuts"       its cut lines, in the order they are cut: points (garment x, share of the skirt's length from
#                the waist), the blend shapes along the line ("sectors"), the knife's anchors, scallops; a line
#                that starts from an earlier cut of the same level names it by its index ("follows")
#   "cutSpeed"   how fast the knife moves along a line
#   "stickers"   the peeling step's stickers: (name, garment x, height, size, corner, colour, curls, yaw of the
#                throw); names are unique in the game
#   "peelSpeed"  how fast the peeler moves
#   "jewellery"  the jewel designs offered (the first is in play until the player picks) and the hooks in the
#                order they are used, as points on the front of the dress (garment x, height): hooks 2k and
#                2k + 1 take the k-th jewel
#   "quilt"      the quilt of a "QuiltingAlign" or "Quilting" step (scene_quilt.QUILTS)
#   "tufting"    the designs offered (scene_tufting.DESIGNS; the first is applied at once) and the yarn palette
#                (scene_tufting.PALETTES)
#   "garment"    a level that does not cut: the garment the model wears from its start, its silhouette's hem
#                scallops and tiers (SILHOUETTES), cloth and trim colours and print (pattern, ink, motif size,
#                tiling over the garment); a level that cuts wears the dress the player picks instead
#   "coins"      what completing the level pays, where it is not the rule's (scene_wardrobe.COINS_PER_LEVEL,
#                plus COINS_PER_STEP for each step)
# The first level plays three holds (a cut, a peel, a ready quilt to sew); each of the next three brings in one
# station more (jewellery, the quilt's placing, tufting) among stations already played; every level strings
# three or four together, since two steps of at most 12 seconds cannot make a level of 30.
# Speeds, stickers, hooks and quilt lines are tuned so that every step takes the bot 3 to 12 seconds at 60
# frames a second (a line to cut or sew, a sticker or a necklace about 2 to 3 seconds each) and every level
# 30 to 90: tests/app/autoplay/level_effort_test.cc measures them, and docs/designers.md lists them per level.
LEVELS_TABLE = [
    # 0: a gentle midi cut, two stickers to peel, a ready quilt to sew: three holds, one after another.
    {"steps": ["Cutting", "Peeling", "Quilting"], "dresses": ["Bell", "Tiered", "Scallop"], "cutSpeed": 0.15, "peelSpeed": 0.3,
     "cuts": [{"name": "Midi", "points": [[-1, 0.48], [0, 0.44], [1, 0.48]], "sectors": 8, "anchors": 5}],
     "stickers": [("Tag", 0.0, 1.1, (0.11, 0.075), 0.02, "#e84a7f", 6, 0),
                  ("Bud", 0.08, 0.86, (0.08, 0.07), 0.03, "#5b6cf0", 6, 20)], "quilt": "RowsSewn"},
    # 1: three stickers to peel and a quilt to sew, then four necklaces on eight hooks.
    {"garment": {"silhouette": "Tiered", "color": "#d4f1f9", "trimColor": "#ffffff", "print": ["stripes", "#b9dcec", 0.3, [20, 1]]},
     "steps": ["Peeling", "Quilting", "Accessories"], "peelSpeed": 0.55, "quilt": "ChecksSewn",
     "stickers": [("Daisy", -0.07, 0.86, (0.1, 0.07), 0.03, "#e84a7f", 6, -20),
                  ("Sun", 0.08, 0.8, (0.09, 0.07), 0.03, "#d9542e", 6, 20),
                  ("Wave", 0.0, 0.7, (0.12, 0.06), 0.02, "#2f9e8f", 7, 0)],
     "jewellery": {"designs": ["Pearl", "Heart", "Star"], "hooks": [[-0.06, 1.19], [0.06, 1.19], [-0.08, 1.16], [0.08, 1.16],
                                                                   [-0.095, 1.13], [0.095, 1.13], [-0.11, 1.1], [0.11, 1.1]]}},
    # 2: three patches to place, three lines to sew, two stickers, three necklaces.
    {"garment": {"silhouette": "Scallop", "color": "#fde2c4", "trimColor": "#ffb3a0", "print": ["dots", "#f6c79f", 0.3, [16, 10]]},
     "steps": ["QuiltingAlign", "Peeling", "Accessories"], "quilt": "ThreeRow", "peelSpeed": 0.4,
     "stickers": [("Leaf", -0.06, 1.12, (0.08, 0.07), 0.03, "#2f9e8f", 6, -20),
                  ("Acorn", 0.07, 1.04, (0.08, 0.07), 0.03, "#d9542e", 6, 20)],
     "jewellery": {"designs": ["Daisy", "Gem", "Pearl"], "hooks": [[-0.07, 1.19], [0.07, 1.19], [-0.09, 1.145], [0.09, 1.145], [-0.11, 1.1], [0.11, 1.1]]}},
    # 3: a quilt to sew, a design of one region tufted on it, a sticker, three necklaces.
    {"garment": {"silhouette": "Petal", "color": "#e0f5d0", "trimColor": "#9fd39a", "print": ["gingham", "#c5e6b5", 0.4, [16, 9]]},
     "steps": ["Quilting", "Tufting", "Peeling", "Accessories"], "quilt": "RowsSewn",
     "tufting": {"designs": ["Heart", "Cloud", "Star"], "palette": "Candy"}, "peelSpeed": 0.3,
     "stickers": [("Kite", 0.06, 1.12, (0.08, 0.07), 0.03, "#8a4fd1", 6, 20)],
     "jewellery": {"designs": ["Candy", "Star", "Heart"], "hooks": [[-0.07, 1.19], [0.07, 1.19], [-0.09, 1.145], [0.09, 1.145], [-0.11, 1.1], [0.11, 1.1]]}},
    # 4: a high-low cut, then a scalloped hem; two stickers; a quilt to sew; a smiley, a rainbow or a flower tufted on it.
    {"steps": ["Cutting", "Peeling", "Quilting", "Tufting"], "dresses": ["HighLow", "ALine", "Mini"], "cutSpeed": 0.45,
     "peelSpeed": 0.75, "quilt": "ChecksSewn",
     "cuts": [{"name": "HighLow", "points": [[-1, 0.30], [1, 0.56]], "sectors": 8, "anchors": 5},
              {"name": "Scallop", "points": [[-1, 0.63], [1, 0.63]], "scallops": 5, "scallopDepth": 0.05, "sectors": 10,
               "follows": 0, "anchors": 6}],
     "stickers": [("Heart", -0.06, 1.13, (0.07, 0.07), 0.03, "#e84a7f", 6, -25),
                  ("Star", 0.1, 0.84, (0.1, 0.065), 0.02, "#5b6cf0", 7, 25)],
     "tufting": {"designs": ["Smiley", "Rainbow", "Flower"], "palette": "Sunset"}},
    # 5: a patch to peel, a quilt to sew, a paw or a butterfly tufted on it, four necklaces.
    {"garment": {"silhouette": "Mini", "color": "#f3d9f7", "trimColor": "#c79be0", "print": ["dots", "#e3bdf0", 0.26, [18, 11]]},
     "steps": ["Peeling", "Quilting", "Tufting", "Accessories"], "peelSpeed": 0.35, "quilt": "HoneySewn",
     "stickers": [("Patch", 0.0, 0.8, (0.12, 0.07), 0.025, "#2f9e8f", 7, 0)],
     "tufting": {"designs": ["Paw", "Butterfly"], "palette": "Meadow"},
     "jewellery": {"designs": ["Gem", "Daisy", "Candy"], "hooks": [[-0.06, 1.19], [0.06, 1.19], [-0.08, 1.16], [0.08, 1.16],
                                                                   [-0.095, 1.13], [0.095, 1.13], [-0.11, 1.1], [0.11, 1.1]]}},
    # 6: six patches, three lines along the seams, a sticker, two necklaces.
    {"garment": {"silhouette": "Bell", "color": "#fff5c9", "trimColor": "#f2c94c", "print": ["stripes", "#f2e2a0", 0.35, [24, 1]]},
     "steps": ["QuiltingAlign", "Peeling", "Accessories"], "quilt": "SixCross", "peelSpeed": 0.3,
     "stickers": [("Shell", 0.0, 1.12, (0.09, 0.07), 0.03, "#d9542e", 6, 0)],
     "jewellery": {"designs": ["Star", "Pearl", "Daisy"], "hooks": [[-0.08, 1.18], [0.08, 1.18], [-0.11, 1.09], [0.11, 1.09]]}},
    # 7: a quilt to sew, designs of three regions tufted on it, a colour each, four necklaces.
    {"garment": {"silhouette": "Tiered", "color": "#ffd9d0", "trimColor": "#ff9f8a", "print": ["gingham", "#f7c0b3", 0.38, [14, 8]]},
     "steps": ["Quilting", "Tufting", "Accessories"], "quilt": "RowsSewn", "tufting": {"designs": ["Rainbow", "Smiley"], "palette": "Sorbet"},
     "jewellery": {"designs": ["Heart", "Candy", "Gem"], "hooks": [[-0.06, 1.19], [0.06, 1.19], [-0.08, 1.16], [0.08, 1.16],
                                                                   [-0.095, 1.13], [0.095, 1.13], [-0.11, 1.1], [0.11, 1.1]]}},
    # 8: three lines, from a tea length to a petal hem; three stickers; a quilt to sew.
    {"steps": ["Cutting", "Peeling", "Quilting"], "dresses": ["Tiered", "Petal", "Bubble", "Empire"], "cutSpeed": 0.42, "peelSpeed": 0.7,
     "quilt": "ChecksSewn",
     "cuts": [{"name": "Tea", "points": [[-1, 0.36], [1, 0.36]], "sectors": 8, "anchors": 5},
              {"name": "Hanky", "points": [[-1, 0.6], [0, 0.46], [1, 0.6]], "sectors": 10, "follows": 0, "anchors": 5},
              {"name": "Petal", "points": [[-1, 0.71], [0, 0.64], [1, 0.71]], "scallops": 4, "scallopDepth": 0.06, "sectors": 12,
               "follows": 1, "anchors": 5}],
     "stickers": [("Dot", -0.07, 1.14, (0.07, 0.07), 0.035, "#d9542e", 6, -30),
                  ("Bow", 0.07, 1.06, (0.08, 0.06), 0.015, "#8a4fd1", 6, 30),
                  ("Label", 0.0, 0.83, (0.15, 0.06), 0.02, "#2f9e8f", 9, 0)]},
    # 9: a honeycomb quilt to sew, a star or a cloud tufted over it, a sticker, four necklaces.
    {"garment": {"silhouette": "Scallop", "color": "#d6e4ff", "trimColor": "#8fa8e8", "print": ["dots", "#bccff7", 0.22, [20, 12]]},
     "steps": ["Quilting", "Tufting", "Peeling", "Accessories"], "quilt": "HoneySewn", "tufting": {"designs": ["Star", "Cloud"], "palette": "Forest"},
     "peelSpeed": 0.5, "stickers": [("Cloud", 0.06, 1.13, (0.08, 0.06), 0.03, "#5b6cf0", 6, 20)],
     "jewellery": {"designs": ["Pearl", "Gem", "Star"], "hooks": [[-0.06, 1.19], [0.06, 1.19], [-0.08, 1.16], [0.08, 1.16],
                                                                   [-0.095, 1.13], [0.095, 1.13], [-0.11, 1.1], [0.11, 1.1]]}},
    # 10: a tulip hem, two stickers, a sun or a paw tufted on the skirt, three necklaces.
    {"steps": ["Cutting", "Peeling", "Tufting", "Accessories"], "dresses": ["Bubble", "Tiered", "ALine"], "cutSpeed": 0.17, "peelSpeed": 0.6,
     "cuts": [{"name": "Tulip", "points": [[-1, 0.52], [0, 0.38], [1, 0.52]], "sectors": 8, "anchors": 5}],
     "stickers": [("Blossom", -0.07, 1.12, (0.075, 0.075), 0.037, "#e84a7f", 6, -20),
                  ("Moon", 0.08, 1.02, (0.08, 0.06), 0.03, "#5b6cf0", 6, 25)],
     "tufting": {"designs": ["Sun", "Paw"], "palette": "Berry"},
     "jewellery": {"designs": ["Daisy", "Heart", "Candy"], "hooks": [[-0.07, 1.19], [0.07, 1.19], [-0.09, 1.145], [0.09, 1.145], [-0.11, 1.1], [0.11, 1.1]]}},
    # 11: a diamond quilt, a butterfly or a sun tufted on it, two necklaces.
    {"garment": {"silhouette": "Petal", "color": "#c9f2ec", "trimColor": "#6cc9b8", "print": ["stripes", "#a9e3d9", 0.45, [16, 1]]},
     "steps": ["QuiltingAlign", "Tufting", "Accessories"], "quilt": "Diamond",
     "tufting": {"designs": ["Butterfly", "Sun"], "palette": "Night"},
     "jewellery": {"designs": ["Star", "Gem", "Daisy"], "hooks": [[-0.07, 1.19], [0.07, 1.19], [-0.11, 1.1], [0.11, 1.1]]}},
    # 12: a slanted cut and a frill, a price tag to peel, a flower or a rainbow tufted on the skirt, two
    # necklaces; the last level pays a round's bonus.
    {"steps": ["Cutting", "Peeling", "Tufting", "Accessories"], "coins": 100, "dresses": ["Empire", "Petal", "HighLow", "Bell"], "cutSpeed": 0.42,
     "peelSpeed": 0.35,
     "cuts": [{"name": "Flip", "points": [[-1, 0.34], [1, 0.5]], "sectors": 8, "anchors": 5},
              {"name": "Frill", "points": [[-1, 0.62], [1, 0.62]], "scallops": 6, "scallopDepth": 0.04, "sectors": 10,
               "follows": 0, "anchors": 6}],
     "stickers": [("Price", -0.05, 1.1, (0.1, 0.06), 0.02, "#8a4fd1", 7, -20)],
     "tufting": {"designs": ["Flower", "Rainbow"], "palette": "Sea"},
     "jewellery": {"designs": ["Candy", "Pearl", "Heart", "Star"], "hooks": [[-0.08, 1.18], [0.08, 1.18], [-0.1, 1.09], [0.1, 1.09]]}},
]
LEVELS = len(LEVELS_TABLE)
LEVEL_STEPS = [lv["steps"] for lv in LEVELS_TABLE]
LEVEL_DRESSES = [lv.get("dresses", []) for lv in LEVELS_TABLE]
# Stickers are drawn a third larger than the table gives them, so that each is a clear target.
STICKER_SCALE = 1.3
STICKERS = [[(n, x, y, (w * STICKER_SCALE, h * STICKER_SCALE), corner * STICKER_SCALE, color, curls, yaw)
             for (n, x, y, (w, h), corner, color, curls, yaw) in lv.get("stickers", [])] for lv in LEVELS_TABLE]


# A sticker stands out from every cloth it may be on (each dress of the level's choice, or the level's own
# garment): a contrast of at least 2 to 1 (as text contrast is measured), and a white border round it.
def luminance(hex_color):
    r, g, b = (int(hex_color.lstrip("#")[k:k + 2], 16) / 255 for k in (0, 2, 4))
    lin = lambda c: c / 12.92 if c <= 0.03928 else ((c + 0.055) / 1.055) ** 2.4
    return 0.2126 * lin(r) + 0.7152 * lin(g) + 0.0722 * lin(b)

def contrast(a, b):
    hi, lo = sorted((luminance(a), luminance(b)), reverse=True)
    return (hi + 0.05) / (lo + 0.05)

STICKER_CONTRAST = 2.0
LEVEL_JEWELLERY = {i: lv["jewellery"] for i, lv in enumerate(LEVELS_TABLE) if "jewellery" in lv}
QUILT_OF = {i: scene_quilt.QUILTS[lv["quilt"]] for i, lv in enumerate(LEVELS_TABLE) if "quilt" in lv}
QUILT_STEPS = ("QuiltingAlign", "Quilting")
for i, lv in enumerate(LEVELS_TABLE):
    # Each station a level plays must have its data, and data must have its station.
    needs = {"dresses": "Cutting", "cuts": "Cutting", "stickers": "Peeling", "jewellery": "Accessories", "tufting": "Tufting"}
    for key, step in needs.items():
        assert (key in lv) == (step in lv["steps"]), f"level {i}: {key} goes with a {step} step"
    assert ("garment" in lv) != ("Cutting" in lv["steps"]), f"level {i}: a garment of its own, or dresses to pick"
    assert ("quilt" in lv) == any(k in lv["steps"] for k in QUILT_STEPS), f"level {i}: quilt goes with a quilt step"
    assert not ("QuiltingAlign" in lv["steps"] and "Quilting" in lv["steps"]), f"level {i}: one quilt step"
    assert bool(QUILT_OF.get(i, {}).get("loose")) == ("QuiltingAlign" in lv["steps"]), f"level {i}: loose patches to align"
    assert len(lv.get("jewellery", {"hooks": []})["hooks"]) % 2 == 0, f"level {i}: hooks come in pairs"
# No two levels offer the same choices of a kind: the dresses, the jewels, the tuft designs or the yarns.
OFFERS = {"dresses": lambda lv: lv.get("dresses"), "jewels": lambda lv: lv.get("jewellery", {}).get("designs"),
          "designs": lambda lv: lv.get("tufting", {}).get("designs"), "yarns": lambda lv: lv.get("tufting", {}).get("palette")}
for kind, offer in OFFERS.items():
    offered = {}
    for i, lv in enumerate(LEVELS_TABLE):
        if offer(lv) is None: continue
        choices = frozenset([offer(lv)] if isinstance(offer(lv), str) else offer(lv))
        assert choices not in offered, f"level {i}: offers the {kind} of level {offered.get(choices)}"
        offered[choices] = i

# Cut lines of every level, in the order of the garment's blend shapes; `follows` is the index of the line it
# starts from in this list.
LINES = []
for lvl, lv in enumerate(LEVELS_TABLE):
    base = len(LINES)
    for c in lv.get("cuts", []):
        line = dict(c, level=lvl, follows=base + c["follows"] if "follows" in c else -1)
        LINES.append(line)
first = 0
for l in LINES:
    l["first"] = first
    first += l["sectors"]

def garment_line(l):
    out = {"name": l["name"], "points": l["points"], "sectors": l["sectors"], "follows": l["follows"]}
    if l.get("scallops"):
        out["scallops"] = l["scallops"]; out["scallopDepth"] = l["scallopDepth"]
    return out

# ---- look rotations ----
def look_euler(frm, to):
    f = [to[i] - frm[i] for i in range(3)]
    l = math.sqrt(sum(c * c for c in f)); f = [c / l for c in f]
    pitch = -math.degrees(math.asin(f[1]))
    yaw = math.degrees(math.atan2(f[0], f[2]))
    return [round(pitch, 3), round(yaw, 3), 0]

def hexc(h, a=None):
    return h if a is None else h

# ---- palette ----
INK = "#3d2b4f"        # text
PLUM = "#6a4aa8"       # accents, outlines
MINT = "#a8e6cf"
LAV = "#efe6fa"
PINK = "#ffc9de"

# The dresses of the levels' choices: the shop's own five (scene_wardrobe.py, so a dress bought there looks as
# the levels draw it) and those only the levels offer: the petal hem, the A-line (a straight flare), the
# bubble (its hem turned in) and the empire (a high waist over a long skirt).
SHOP_DRESSES = ("Bell", "Tiered", "Scallop", "HighLow", "Mini")
SILHOUETTES = {name: scene_wardrobe.SILHOUETTES[name] for name in SHOP_DRESSES}
LEVEL_ONLY_DRESSES = {
    # name: silhouette, cloth, trim
    "Petal": ({"length": 0.66, "waistDrop": 0.25, "topRadius": 0.13, "waistRadius": 0.105, "hemRadius": 0.34, "scallops": 4,
               "scallopDepth": 0.07}, "#fff0a6", "#b8a4e3"),
    "ALine": ({"length": 0.76, "waistDrop": 0.25, "topRadius": 0.13, "waistRadius": 0.105, "hemRadius": 0.3, "flare": 1.0},
              "#e6f4b5", "#9cc95a"),
    "Bubble": ({"length": 0.6, "waistDrop": 0.24, "topRadius": 0.13, "waistRadius": 0.105, "hemRadius": 0.37, "flare": 1.3,
                "tuck": 0.3}, "#ffcabd", "#ff8a7a"),
    "Empire": ({"length": 0.9, "waistDrop": 0.15, "topRadius": 0.13, "waistRadius": 0.115, "hemRadius": 0.31, "flare": 1.2},
               "#f2c8ea", "#b05fc7"),
}
SILHOUETTES.update({name: sil for name, (sil, _, _) in LEVEL_ONLY_DRESSES.items()})
DRESS_COLORS = dict({name: scene_wardrobe.COLORS[name][0] for name in SHOP_DRESSES},
                    **{name: cloth for name, (_, cloth, _) in LEVEL_ONLY_DRESSES.items()})
TRIMS = dict({name: scene_wardrobe.COLORS[name][1] for name in SHOP_DRESSES},
             **{name: trim for name, (_, _, trim) in LEVEL_ONLY_DRESSES.items()})
for i, lv in enumerate(LEVELS_TABLE):
    cloths = [DRESS_COLORS[d] for d in lv.get("dresses", [])] + ([lv["garment"]["color"]] if "garment" in lv else [])
    for (name, _x, _y, _size, _corner, color, _curls, _yaw) in lv.get("stickers", []):
        for cloth in cloths:
            assert contrast(color, cloth) >= STICKER_CONTRAST, \
                f"level {i}: sticker {name} ({color}) does not stand out from the cloth {cloth}: {contrast(color, cloth):.2f} to 1"

# Prints some dresses carry, on the preview and, once chosen, on the garment that is cut: (pattern, ink, motif
# size, tiling over the preview, tiling over the garment). The ink multiplies the cloth's colour.
PRINTS = {"Bell": ("dots", "#f7a9c6", 0.34, [10, 7], [16, 10]),
          "HighLow": ("stripes", "#d9c8f2", 0.4, [12, 1], [20, 1]),
          "Mini": ("gingham", "#ffc6a8", 0.42, [10, 6], [16, 9]),
          "Bubble": ("dots", "#ffb3a3", 0.3, [10, 6], [18, 11])}

# How a chosen dress looks on the garment that is cut: its colours and print, and the details of its
# silhouette that leave the garment's surface (and so the cut lines) where it is: scallops along the hem and
# tiers. Its length, flare and slant are the preview's alone.
def garment_look(dress_id, name):
    sil = SILHOUETTES[name]
    look = {"id": dress_id, "color": DRESS_COLORS[name], "trimColor": TRIMS[name],
            "hemScallops": sil.get("scallops", 0), "hemScallopDepth": sil.get("scallopDepth", 0), "tiers": sil.get("tiers", 0)}
    if name in PRINTS:
        look["print"] = f"{PRINTS[name][0].capitalize()}Print{name}"
        look["printTiling"] = PRINTS[name][4]
    return look

# The look of a level's own garment (a level that does not cut), from its "garment" entry.
def level_garment_look(lvl):
    g = LEVELS_TABLE[lvl]["garment"]
    sil = SILHOUETTES[g["silhouette"]]
    return {"id": 1000 + lvl, "color": g["color"], "trimColor": g["trimColor"], "print": f"GarmentPrintLevel{lvl}",
            "printTiling": g["print"][3], "hemScallops": sil.get("scallops", 0), "hemScallopDepth": sil.get("scallopDepth", 0),
            "tiers": sil.get("tiers", 0)}

# Jewel designs: the chain's make-up (parts are JewelPart meshes) and the icon drawn for it.
JEWELS = {
    "Pearl": {"points": 13, "spacing": 0.022, "link": "GoldLink", "stud": "GoldStud", "bead": "PearlBead", "beadEvery": 2,
              "icon": {"chainColor": "#e8c15a", "beadColor": "#fffaf0", "beadEvery": 2, "pendant": "none"}},
    "Heart": {"points": 13, "spacing": 0.022, "link": "SilverLink", "stud": "SilverStud", "pendant": "HeartPendant",
              "icon": {"chainColor": "#d5dbe6", "beadEvery": 0, "pendant": "heart", "pendantColor": "#ff6f9f"}},
    "Gem": {"points": 13, "spacing": 0.022, "link": "RoseLink", "stud": "RoseStud", "bead": "MintGem", "beadEvery": 3,
            "pendant": "BlueDrop",
            "icon": {"chainColor": "#f0b59a", "beadColor": "#7fe0c0", "beadEvery": 3, "pendant": "drop", "pendantColor": "#6fa8ff"}},
    "Star": {"points": 13, "spacing": 0.022, "link": "GoldLink", "stud": "GoldStud", "bead": "GoldBead", "beadEvery": 4,
             "pendant": "StarPendant",
             "icon": {"chainColor": "#e8c15a", "beadColor": "#f5d77a", "beadEvery": 4, "pendant": "star", "pendantColor": "#ffd23f"}},
    "Daisy": {"points": 13, "spacing": 0.022, "link": "SilverLink", "stud": "SilverStud", "bead": "PinkBead", "beadEvery": 3,
              "pendant": "DaisyPendant",
              "icon": {"chainColor": "#d5dbe6", "beadColor": "#ff9ec4", "beadEvery": 3, "pendant": "flower", "pendantColor": "#ffffff",
                       "accentColor": "#ffc93c"}},
    "Candy": {"points": 13, "spacing": 0.022, "link": "RoseLink", "stud": "RoseStud", "bead": "LilacBead", "beadEvery": 1,
              "icon": {"chainColor": "#f0b59a", "beadColor": "#c7a6ff", "beadEvery": 1, "pendant": "none"}},
}
JEWEL_PARTS = {
    "GoldLink": ("link", 0.0034, "#e8b94a"), "SilverLink": ("link", 0.0034, "#c9d1df"), "RoseLink": ("link", 0.0034, "#eba78c"),
    "GoldStud": ("stud", 0.009, "#e8b94a"), "SilverStud": ("stud", 0.009, "#c9d1df"), "RoseStud": ("stud", 0.009, "#eba78c"),
    "PearlBead": ("bead", 0.0095, "#fffaf0"), "MintGem": ("bead", 0.009, "#5fd6b0"), "GoldBead": ("bead", 0.007, "#f0c850"),
    "PinkBead": ("bead", 0.008, "#ff8fbb"), "LilacBead": ("bead", 0.0095, "#b895ff"),
    "HeartPendant": ("heart", 0.055, "#ff5f93"), "BlueDrop": ("drop", 0.048, "#5b95ff"), "StarPendant": ("star", 0.056, "#ffcf33"),
    "DaisyPendant": ("flower", 0.056, "#ffffff"),
}
THROW_PITCH, THROW_SCALE = 60, 2.0

# Choice buttons: five of them fit across the 1080 canvas (40 + 5 x 178 + 4 x 26 + 40), so at 9:16 and taller
# every choice up to five is on screen; more scroll, and the strip's chevrons say so.
BUTTON, BUTTON_GAP, STRIP_PAD = 178, 26, 40
rrect("ButtonCard", BUTTON, BUTTON, 44)
rrect("ButtonRing", 196, 196, 52, 8)
rrect("IconFrame", 150, 150, 36)
rrect("MoreBadge", 64, 64, 32)
rrect("HintBubble", 760, 120, 56)
add({"type": "Hand", "name": "HandTex", "fields": {"width": 180, "height": 180, "outlineColor": PLUM}})
add({"type": "Sprite", "name": "Hand", "fields": {"texture": "HandTex"}})
add({"type": "Chevron", "name": "MoreTex", "fields": {"width": 48, "height": 48, "thickness": 8}})
add({"type": "Sprite", "name": "More", "fields": {"texture": "MoreTex"}})
rrect("MarkerDot", 76, 76, 38)
rrect("MarkerRing", 96, 96, 48, 7)
rrect("ProgressRing", 124, 124, 62, 20)
rrect("ProgressDisc", 150, 150, 75)
rrect("ProgressPill", 340, 110, 55)
rrect("NextPill", 440, 144, 72)
rrect("NextLevelPill", 580, 176, 88)
rrect("StripPanel", 1080, 372, 64)
# The SHOP button: a card with a shopping bag on it (body and handle).
rrect("ShopCard", 176, 176, 48)
rrect("BagBody", 92, 74, 18)
rrect("BagHandle", 56, 56, 28, 9)
rrect("SuccessCard", 900, 660, 72)
rrect("LevelBadge", 330, 104, 52)
rrect("HookRing", 96, 96, 48, 16)
for name, sil in SILHOUETTES.items():
    add({"type": "DressIcon", "name": f"Icon{name}Tex", "fields": {"width": 200, "height": 200, "color": DRESS_COLORS[name],
         "trimColor": TRIMS[name], "outlineColor": PLUM, "silhouette": sil}})
    add({"type": "Sprite", "name": f"Icon{name}", "fields": {"texture": f"Icon{name}Tex"}})
# The shop's dresses, for the wardrobe (scene_wardrobe.py): one the levels' choices draw already keeps their
# icon and preview; the others get their own.
rrect("CoinsPill", 470, 104, 52)
rrect("SuccessCoin", 76, 76, 38)
rrect("Spark", 30, 30, 15)
add({"type": "CheckMark", "name": "OwnedTickTex", "fields": {"width": 48, "height": 48, "thickness": 8}})
add({"type": "Sprite", "name": "OwnedTick", "fields": {"texture": "OwnedTickTex"}})
# The dress selector: a ring of dresses on their forms in front of her, turned to bring the one picked to the
# front; each form's foot stands on the floor.
SELECTOR_Y, SELECTOR_RADIUS, PREVIEW_SCALE = 1.36, 0.42, 0.78
PREVIEW_STAND = SELECTOR_Y / PREVIEW_SCALE
for name in scene_wardrobe.COLORS:
    if name not in SILHOUETTES:
        for a in scene_wardrobe.icon_and_preview_assets(name, PLUM, PREVIEW_STAND):
            add(a)
for name, jewel in JEWELS.items():
    add({"type": "JewelIcon", "name": f"Jewel{name}IconTex", "fields": dict({"width": 200, "height": 200, "outlineColor": PLUM}, **jewel["icon"])})
    add({"type": "Sprite", "name": f"Jewel{name}Icon", "fields": {"texture": f"Jewel{name}IconTex"}})

# prints, and the materials of the printed previews
for name, (pattern, ink, size, preview_tiling, _) in PRINTS.items():
    tex = f"{pattern.capitalize()}Print{name}"
    add({"type": "Print", "name": tex, "fields": {"width": 64, "height": 64, "pattern": pattern, "ink": ink, "size": size}})
    add({"type": "Material", "name": f"Painted{name}", "fields": {"shader": "Standard", "colors": [{"name": "_Color", "value": "#ffffff"}],
         "textures": [{"name": "_MainTex", "value": tex}], "mainTextureScale": preview_tiling}})

# the prints of the levels' own garments
for lvl, lv in enumerate(LEVELS_TABLE):
    if "garment" in lv:
        pattern, ink, size, _ = lv["garment"]["print"]
        add({"type": "Print", "name": f"GarmentPrintLevel{lvl}", "fields": {"width": 64, "height": 64, "pattern": pattern, "ink": ink, "size": size}})

# materials
add({"type": "Material", "name": "Painted", "fields": {"shader": "Standard", "colors": [{"name": "_Color", "value": "#ffffff"}]}})
add({"type": "Material", "name": "Studio", "fields": {"shader": "Unlit", "colors": [{"name": "_Color", "value": "#ffffff"}]}})
add({"type": "Material", "name": "DressCloth", "fields": {"shader": "Garment", "colors": [{"name": "_Color", "value": "#ffffff"}],
     "floats": [{"name": "_HasSecondary", "value": 0}, {"name": "_Flash", "value": 0}]}})
add({"type": "RenderTarget", "name": "PrintTarget", "fields": {"width": 512, "height": 512}})
# The success panel's "before": her look as the level's first step became hers to play (BeforePhoto).
BEFORE_PHOTO = (264, 384)
add({"type": "RenderTarget", "name": "BeforeTarget", "fields": {"width": BEFORE_PHOTO[0] * 2, "height": BEFORE_PHOTO[1] * 2}})
rrect("PhotoCard", 96, 96, 18)
for a in scene_quilt.assets(): add(a)

# meshes
FIG = {"skinColor": "#f6d2bd", "hairColor": "#8a5a83", "outfitColor": "#cfe7f5", "shoeColor": "#f7a8c4",
       "eyeColor": "#3b2d4a", "irisColor": "#7d5ba6", "cheekColor": "#f7a1a8", "lipColor": "#d9607a"}
for part in ["body", "head", "arm"]:
    add({"type": "Mesh", "name": f"Figure{part.capitalize()}", "fields": {"recipe": dict({"$type": "ModelFigure", "part": part}, **FIG)}})
# The print (the quilt, a tufted design) lies across the skirt's front, from a little above the hem to under
# the waist, so that what the player made is the dress's own panel.
PRINT_ON_SKIRT = {"printSize": 0.66, "printCentre": 0.5}
add({"type": "Mesh", "name": "Dress", "fields": {"recipe": {"$type": "Garment", "color": PINK, "trimColor": "#b8a4e3", **PRINT_ON_SKIRT,
     "cutLines": [garment_line(l) for l in LINES]}}})
add({"type": "Mesh", "name": "TornDress", "fields": {"recipe": {"$type": "Garment", "color": PINK, "trimColor": "#b8a4e3", "tornDepth": 0.05}}})
for lvl, stickers in enumerate(STICKERS):
    for (name, x, y, size, corner, color, curls, yaw) in stickers:
        s = THROW_SCALE
        add({"type": "Mesh", "name": f"Sticker{name}", "fields": {"recipe": {"$type": "PeelPiece",
             "size": [round(size[0] / s, 4), round(size[1] / s, 4)], "cornerRadius": round(corner / s, 4),
             "curls": curls, "curlRadius": round(0.011 / s, 4), "border": round(0.007 / s, 4),
             "nodeRotation": [THROW_PITCH, yaw, 0], "color": color, "borderColor": "#ffffff", "backColor": color, "thickness": 0.0006}}})
add({"type": "Mesh", "name": "KnifeMesh", "fields": {"recipe": {"$type": "Knife", "length": 0.2, "handleColor": "#9fd8cb",
     "gripColor": "#ffc2d4", "bladeColor": "#e3e9f0"}}})
add({"type": "Mesh", "name": "PeelerMesh", "fields": {"recipe": {"$type": "PeelingTool", "length": 0.18, "bladeWidth": 0.045,
     "handleColor": "#ffb7c5", "bladeColor": "#d3dbe5"}}})
for name, sil in SILHOUETTES.items():
    add({"type": "Mesh", "name": f"Preview{name}", "fields": {"recipe": scene_wardrobe.preview_recipe(sil, DRESS_COLORS[name], TRIMS[name],
         PREVIEW_STAND)}})
add({"type": "Mesh", "name": "BackdropMesh", "fields": {"recipe": {"$type": "Backdrop", "width": 12, "height": 7, "front": -8,
     "back": 1.6, "bend": 1.4, "glowHeight": 1.3, "glowRadius": 2.2, "floorColor": "#f4e4f6", "wallColor": "#fde3ee",
     "glowColor": "#fff8f4"}}})
for name, (kind, size, color) in JEWEL_PARTS.items():
    add({"type": "Mesh", "name": name, "fields": {"recipe": {"$type": "JewelPart", "kind": kind, "size": size, "color": color,
         "metalColor": "#e8c15a"}}})
add({"type": "Mesh", "name": "StandMesh", "fields": {"recipe": {"$type": "Stand", "radius": 0.6, "height": GIRL_Y, "bevel": 0.03,
     "topColor": "#ffffff", "sideColor": "#e9d8f7", "bandColor": "#ffc2d4"}}})

scene_tufting.assets()
PRINT_UNDER = scene_tufting.print_under(scene_quilt.PRINT_VIEW)

# animation
ARM = 16
add({"type": "AnimationClip", "name": "GirlIdle", "fields": {"length": 4, "loop": True, "tracks": [
    {"path": "Body/Head", "property": "rotation", "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 2, "value": [0, 0, 3]}, {"time": 4, "value": [0, 0, 0]}]},
    {"path": "Body/ArmL", "property": "rotation", "keys": [{"time": 0, "value": [0, 0, -ARM]}, {"time": 2, "value": [0, 0, -ARM - 3]}, {"time": 4, "value": [0, 0, -ARM]}]},
    {"path": "Body/ArmR", "property": "rotation", "keys": [{"time": 0, "value": [0, 0, ARM]}, {"time": 2, "value": [0, 0, ARM + 3]}, {"time": 4, "value": [0, 0, ARM]}]}]}})
add({"type": "AnimationClip", "name": "GirlPose", "fields": {"length": 2.2, "loop": False, "tracks": [
    {"path": "Body", "property": "rotation", "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 0.4, "value": [0, 120, 0]},
                                                      {"time": 0.8, "value": [0, 240, 0]}, {"time": 1.2, "value": [0, 360, 0]}]},
    {"path": "Body", "property": "position", "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 0.3, "value": [0, 0.1, 0]},
                                                      {"time": 0.6, "value": [0, 0, 0]}, {"time": 1.4, "value": [0, 0, 0]},
                                                      {"time": 1.6, "value": [0, 0.05, 0]}, {"time": 1.8, "value": [0, 0, 0]}]},
    {"path": "Body/ArmL", "property": "rotation", "keys": [{"time": 0, "value": [0, 0, -ARM]}, {"time": 0.5, "value": [0, 0, -100]},
                                                          {"time": 1.3, "value": [0, 0, -150]}, {"time": 1.7, "value": [0, 0, -135]},
                                                          {"time": 2.2, "value": [0, 0, -150]}]},
    {"path": "Body/ArmR", "property": "rotation", "keys": [{"time": 0, "value": [0, 0, ARM]}, {"time": 0.5, "value": [0, 0, 100]},
                                                          {"time": 1.3, "value": [0, 0, 150]}, {"time": 1.7, "value": [0, 0, 135]},
                                                          {"time": 2.2, "value": [0, 0, 150]}]},
    {"path": "Body/Head", "property": "rotation", "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 1.3, "value": [-6, 0, 8]}, {"time": 2.2, "value": [-6, 0, 6]}]}]}})
add({"type": "AnimatorController", "name": "GirlAnim", "fields": {
    "parameters": [{"name": "PoseIt", "kind": "trigger"}],
    "states": [{"name": "Idle", "clip": "GirlIdle"}, {"name": "Pose", "clip": "GirlPose"}],
    "transitions": [{"from": "any", "to": "Pose", "conditions": [{"parameter": "PoseIt", "mode": "trigger"}]}]}})

# ---- UI helpers ----
templates = [
    {"name": "Marker", "components": [rect(sizeDelta=[76, 76]), image("MarkerDot"),
                                      {"type": "SelectionLift", "fields": {"outline": "@Marker/Ring", "liftScale": 1.2}}],
     "children": [
         # The inner mark of a reached marker: a filled dot ("here" or "been here"), never a tick ("done").
         {"name": "Reached", "active": False, "components": [rect(sizeDelta=[34, 34]), image("MarkerDot", PLUM, False)]},
         {"name": "Ring", "active": False, "components": [rect(sizeDelta=[96, 96]), image("MarkerRing", PLUM, False)]}]},
    {"name": "ChoiceButton", "components": [rect(sizeDelta=[BUTTON, BUTTON]), image("ButtonCard"), {"type": "Button"},
                                            {"type": "SelectionLift", "fields": {"outline": "@ChoiceButton/Ring", "liftScale": 1.08}}],
     "children": [
         {"name": "Frame", "components": [rect(sizeDelta=[150, 150]), image("IconFrame", "#f6f0fd", False)], "children": [
             {"name": "Icon", "components": [rect(sizeDelta=[132, 132]), image(None, None, False)]}]},
         {"name": "Ring", "active": False, "components": [rect(sizeDelta=[196, 196]), image("ButtonRing", PLUM, False)]}]},
]
# The wardrobe: each dress on sale as the dress selector shows it, and the mark on an owned dress's button.
templates += [{"name": f"Wardrobe{name}", "components": [mr(f"Preview{name}")]} for name in scene_wardrobe.COLORS]
templates.append({"name": "OwnedMark", "components": [
    rect(anchorMin=[1, 1], anchorMax=[1, 1], anchoredPosition=[-22, -22], sizeDelta=[60, 60]), image("MoreBadge", PLUM, False)],
    "children": [{"name": "Tick", "components": [rect(sizeDelta=[40, 40]), image("OwnedTick", "#ffffff", False)]}]})
# The jewels: a Rope whose points the JewelChain layout makes from the design's parts.
for name, jewel in JEWELS.items():
    chain = {"$type": "JewelChain", "points": jewel["points"], "spacing": jewel["spacing"], "material": "Painted",
             "link": jewel["link"], "stud": jewel["stud"]}
    for key in ("bead", "beadEvery", "pendant"):
        if key in jewel: chain[key] = jewel[key]
    templates.append({"name": f"{name}Jewel", "layer": "Play", "components": [{"type": "Rope", "fields": {"gravity": 6, "iterations": 12}}],
                      "layout": chain})
templates += scene_quilt.templates()


templates += scene_tufting.templates()


# Where the hints' bubbles sit (a share of the screen's height from the bottom): just above the NEXT button
# during a choice, and low on the screen, under the working area, while a tool plays.
HINT_OVER_NEXT, HINT_LOW = 0.325, 0.1

# ---- levels: stations, lines, selectors ----
def level_nodes(lvl):
    lines = [l for l in LINES if l["level"] == lvl]
    cut_lines = []
    cutting_data = []
    for l in lines:
        cut_lines.append({"name": l["name"], "layout": {"$type": "CutLineAnchors", "garment": "Dress", "line": l["name"],
                                                        "wearer": DRESS, "count": l["anchors"]}})
        cutting_data.append({"thriftTypes": "Cutting", "cutObj": "Girl/Body/Garment/Dress", "finishBlendShapeID": l["name"],
                             "blendShapeID": list(range(l["first"], l["first"] + l["sectors"])),
                             "cutPts": [f"Levels/Level{lvl}/CutLines/{l['name']}/A{i}" for i in range(l["anchors"])]})
    peel_lines = []
    peel_data = []
    for (name, x, y, size, corner, color, curls, yaw) in STICKERS[lvl]:
        half = round(size[0] / 2 + 0.01, 4)
        peel_lines.append({"name": name, "layout": {"$type": "PeelLineAnchors", "garment": "Dress", "wearer": DRESS,
                                                    "centre": [x, y], "halfLength": half, "standOff": 0.03}})
        peel_data.append({"thriftTypes": "Peeling", "cutObj": f"Girl/Body/Garment/Stickers{lvl}/{name}",
                          "blendShapeID": list(range(curls)), "finishBlendShapeID": f"{name}Off",
                          "cutPts": [f"Levels/Level{lvl}/PeelLines/{name}/P{i}" for i in range(3)]})
    dresses = LEVEL_DRESSES[lvl]
    n = max(len(dresses), 1)
    selector_children = []
    previews = []
    looks = []
    for i, d in enumerate(dresses):
        ang = 360.0 * i / n
        # the dress at angle `ang` faces the camera when the selector turns by -ang
        rad = math.radians(ang)
        SR = SELECTOR_RADIUS
        pos = [round(SR * math.sin(rad), 4), 0, round(-SR * math.cos(rad), 4)]
        selector_children.append({"name": f"Dress{d}", "position": pos, "rotation": [0, -ang, 0], "scale": PREVIEW_SCALE,
                                  "components": [{"type": "MeshRenderer", "fields": {"mesh": f"Preview{d}",
                                                  "sharedMaterial": f"Painted{d}" if d in PRINTS else "Painted"}}]})
        previews.append({"id": 10 * lvl + i + 1, "dressIcon": f"Icon{d}", "rotVal": round(ang, 3)})
        looks.append(garment_look(10 * lvl + i + 1, d))
    steps = LEVEL_STEPS[lvl]
    stations = []
    if "Cutting" in steps: stations.append(
        {"name": "Cutting", "components": [{"type": "Cutting", "fields": {
            "cuttingData": cutting_data, "curCutInd": 0, "cutSpeed": LEVELS_TABLE[lvl]["cutSpeed"],
            "knife": "CuttingTools/Knife", "cutCam": "Cameras/CutCam", "cutPreviewCam": "Cameras/StartCam",
            "knifeIdlePos": [0.36, 0.137, -0.4], "knifeIdleRot": [0, -20, -90], "knifeCutRot": [-40, 0, -25],
            "cuttingTools": "CuttingTools", "dressSelector": f"Levels/Level{lvl}/DressSelector", "jean": "Girl/Body/Garment",
            "cuttingPreviewDatas": previews, "dressLooks": looks, "cutGuide": "CutGuide",
            "choiceHint": {"key": "DressChoice", "text": "Tap a dress to try it on", "gesture": "press", "bubbleHeight": HINT_OVER_NEXT},
            "nextHint": {"key": "NextStep", "text": "Tap NEXT to cut this dress", "gesture": "press", "bubbleHeight": HINT_OVER_NEXT},
            "playHint": {"key": "Cutting", "text": "Hold to cut the dress", "gesture": "hold",
                         "bubbleHeight": HINT_LOW}}}]})
    if "Peeling" in steps: stations.append(
        {"name": "Peeling", "components": [{"type": "Peeling", "fields": {
            "cuttingData": peel_data, "curCutInd": 0, "cutSpeed": LEVELS_TABLE[lvl]["peelSpeed"],
            "knife": "PeelTool", "cutCam": "Cameras/PeelCam",
            "knifeIdlePos": [-0.36, 0.138, -0.4], "knifeIdleRot": [0, 20, 90], "knifeCutRot": [-45, 0, 20], "cutGuide": "CutGuide",
            "playHint": {"key": "Peeling", "text": "Hold to peel it off", "gesture": "hold",
                         "bubbleHeight": HINT_LOW}}}]})
    if "Accessories" in steps:
        jewellery = LEVEL_JEWELLERY[lvl]
        designs = jewellery["designs"]
        stations.append({"name": "Jewellery", "components": [{"type": "AccessoriesController", "fields": {
            # The first jewel hangs from its first end just below the middle of the first pair of hooks, in the
            # middle of the screen, clear of the badge and the strip; a later one hangs as near its own pair.
            "jewel": f"@{designs[0]}Jewel", "accessoriesCam": "Cameras/AccessoriesCam", "initPos": jewel_spawn(jewellery["hooks"]),
            "hooks": [f"Girl/Body/Jewellery/Hooks{lvl}/Hook{k}" for k in range(len(jewellery["hooks"]))],
            # The strip shows the icon of the design at the position equal to the id: ids are positions.
            "accessoriesDatas": [{"id": i, "jewel": f"@{d}Jewel", "spr": f"Jewel{d}Icon"} for i, d in enumerate(designs)],
            "playHint": {"key": "Accessories", "text": "Drag the jewel to the glowing hook", "gesture": "drag", "stays": True,
                         "bubbleHeight": HINT_OVER_NEXT}}}]})
    if lvl in QUILT_OF: stations += scene_quilt.stations(lvl, QUILT_OF[lvl], "QuiltingAlign" in steps, HINT_LOW)
    if "Tufting" in steps:
        tufting = LEVELS_TABLE[lvl]["tufting"]
        stations.append(scene_tufting.station(tufting["designs"], tufting["palette"]))
    children = [{"name": "Stations", "children": stations}]
    if lvl in QUILT_OF and "Tufting" in steps: children.append(PRINT_UNDER)
    if cut_lines: children.append({"name": "CutLines", "children": cut_lines})
    if peel_lines: children.append({"name": "PeelLines", "children": peel_lines})
    if selector_children:
        children.append({"name": "DressSelector", "active": False, "position": [0, SELECTOR_Y, -0.62], "children": selector_children})
    return {"name": f"Level{lvl}", "active": False,
            "components": [{"type": "LevelDIYHandler", "fields": dict({"dIYDatas": [{"$type": "DIYData", "thriftTypes": k} for k in steps],
                                                                 "garment": [level_garment_look(lvl)] if "garment" in LEVELS_TABLE[lvl] else []},
                                                                 **({"coins": LEVELS_TABLE[lvl]["coins"]} if "coins" in LEVELS_TABLE[lvl] else {}))}],
            "children": children}

def jewel_spawn(hooks):
    # Where the first jewel's first end hangs (world; the hooks' heights are the dress's, which stands at
    # GIRL_Y): between the first two hooks, a little below them. The rest of the chain hangs from it.
    (x0, y0), (x1, y1) = hooks[0], hooks[1]
    return [round((x0 + x1) / 2, 4), round(GIRL_Y + min(y0, y1) - 0.07, 4), 0]

def hook_group(lvl):
    # Hidden until the jewellery step shows them; a used hook is hidden again. The jewels go under the hooks'
    # grandparent (Girl/Body/Jewellery), so they turn with the girl when she poses. The hooks lie on the torn
    # dress's front, which is the intact dress's above the hem.
    hooks = LEVEL_JEWELLERY[lvl]["hooks"]
    kids = [{"name": f"Hook{k}", "active": False, "scale": 0.045, "layer": "Play",
             "layout": {"$type": "OnGarmentFront", "garment": "TornDress", "wearer": TORN_DRESS, "point": at, "standOff": 0.014},
             "components": [{"type": "SpriteRenderer", "fields": {"sprite": "HookRing", "color": "#ffd23f"}}]}
            for k, at in enumerate(hooks)]
    return {"name": f"Hooks{lvl}", "active": False, "children": kids}

def sticker_group(lvl):
    kids = []
    for (name, x, y, size, corner, color, curls, yaw) in STICKERS[lvl]:
        kids.append({"name": name, "layout": {"$type": "OnGarmentFront", "garment": "Dress", "wearer": DRESS,
                                              "point": [x, y], "standOff": 0.008}, "rotation": [THROW_PITCH, yaw, 0], "scale": THROW_SCALE,
                     "components": [{"type": "SkinnedMeshRenderer", "fields": {"mesh": f"Sticker{name}", "sharedMaterial": "Painted"}}]})
    return {"name": f"Stickers{lvl}", "active": False, "children": kids}

# Each camera is framed for 9:16 (minAspect: a taller phone shows more above and below, never less at the
# sides) so that its tool and working area lie in the middle two thirds of the screen and clear of the HUD:
# the LEVEL badge and the progress dots take the top 16 %, the choice strip and the NEXT button the bottom
# 27 % during a choice, the success card the bottom 40 % at the end.
def camera(name, pos, look, active=False, fov=40, extra=None):
    f = {"isMain": True, "fieldOfView": fov, "minAspect": 0.5625, "backgroundColor": "#fbe9f1", "nearClip": 0.05, "farClip": 50}
    if extra: f.update(extra)
    return {"name": name, "active": active, "position": pos, "rotation": look_euler(pos, look),
            "components": [{"type": "Camera", "fields": f}]}

# The scene's layers: the quilt's two, and what the player plays with rather than what she wears (the knife,
# the peeler, the cut's guide, the hooks' marks and the jewels), which a picture of her look leaves out.
LAYERS = {**scene_quilt.LAYERS, "Play": 10}
ALL_LAYERS = -1

cams = [
    # The model, the selector's dresses and the stand (with the knife at rest) between the HUD and the NEXT button.
    camera("StartCam", [0, 1.06, -4.65], [0, 0.77, 0], True),
    # The skirt where the lines run and the knife at either end of them, and all of her above it under the HUD
    # (on a tall phone a closer camera would show her chin under the LEVEL badge).
    camera("CutCam", [0, 1.17, -2.95], [0, 1.13, 0]),
    # The bodice's stickers and the peeler, the head below the HUD.
    camera("PeelCam", [0, 1.36, -2.4], [0, 1.27, -0.05]),
    # The pose and the confetti above the success card.
    camera("FinalCam", [0, 1.25, -4.85], [0, 0.45, 0.14]),
    # The "before" picture: her whole look, head to shoes, filling the success panel's small card (BeforePhoto).
    # It leaves out what she is played with (the layer "Play"), and draws only the one frame it is taken in.
    {"name": "BeforeCam", "position": [0, 1.0, -3.3], "rotation": look_euler([0, 1.0, -3.3], [0, 0.96, 0]),
     "components": [{"type": "Camera", "enabled": False, "fields": {
        "fieldOfView": 33, "backgroundColor": "#fbe9f1", "nearClip": 0.05, "farClip": 50, "targetTexture": "BeforeTarget",
        "cullingMask": ALL_LAYERS & ~(1 << LAYERS["Play"])}},
        {"type": "BeforePhoto", "fields": {"photoCam": "Cameras/BeforeCam", "card": "Canvas/Success/Before", "shot": "Canvas/Success/Before/Shot"}}]},
    # Where the final camera's move starts: her face, the jewels and the top of the print, the head under the
    # LEVEL badge; it pulls back from there to the whole look.
    {"name": "RevealFrom", "position": [0, 1.24, -2.6], "rotation": look_euler([0, 1.24, -2.6], [0, 1.16, 0.14])},
    # Looking straight along +z (the finger's point at the camera's depth is on z = 0): her head whole under the
    # HUD and the hanging jewel above the strip of designs, at 9:16 and taller.
    camera("AccessoriesCam", [0, 1.28, -2.35], [0, 1.28, 0]),
    scene_quilt.print_camera(),
] + scene_quilt.cameras(camera)
cams += scene_tufting.cameras(camera)

girl = {"name": "Girl", "position": [0, GIRL_Y, GIRL_Z],
        "components": [{"type": "Animator", "fields": {"controller": "GirlAnim"}}, {"type": "PosingManager"}],
        "children": [{"name": "Body", "children": [
            {"name": "Figure", "components": [mr("FigureBody")]},
            {"name": "Head", "position": [0, 1.40, 0], "components": [mr("FigureHead")]},
            {"name": "ArmL", "position": [-0.19, 1.27, 0], "rotation": [0, 0, -ARM], "components": [mr("FigureArm")]},
            {"name": "ArmR", "position": [0.19, 1.27, 0], "rotation": [0, 0, ARM], "components": [mr("FigureArm")]},
            {"name": "Garment", "children": [
                {"name": "Dress", "components": [{"type": "SkinnedMeshRenderer", "fields": {"mesh": "Dress", "sharedMaterial": "DressCloth"}}]}]
                + [sticker_group(l) for l in range(LEVELS) if STICKERS[l]]},
            {"name": "TornGarment", "active": False, "children": [
                {"name": "Dress", "components": [{"type": "SkinnedMeshRenderer", "fields": {"mesh": "TornDress", "sharedMaterial": "DressCloth"}}]}]},
            # The hooks and the jewels hung on them, on whichever garment the girl wears for the jewellery:
            # the torn one where the jewellery opens the level, the player's own after a step that made it.
            {"name": "Jewellery", "children": [hook_group(l) for l in sorted(LEVEL_JEWELLERY)]},
        ]}]}

STRIP_H = 372
# A chevron on a small round badge at one end of the strip, over the buttons' row (drawn after the content).
def more_marker(name, side, turn):
    x = 38 if side == 0 else -38
    return {"name": name, "active": False, "components": [
        rect(anchorMin=[side, 0.5], anchorMax=[side, 0.5], anchoredPosition=[x, -36], sizeDelta=[64, 64]),
        image("MoreBadge", PLUM, False)],
        "children": [{"name": "Chevron", "rotation": [0, 0, turn], "components": [rect(sizeDelta=[44, 44]), image("More", "#ffffff", False)]}]}

# The mute button's card and icons (scene_sound.py).
for a in scene_sound.mute_assets():
    add(a)

# The success panel's words for what a level made (game/ui/success_praise.h): the praises naming the most of
# what a level made fit it, and levels that made the same take turns through them. The first is the panel's
# own words, kept for any level nothing else fits.
def praise(made, title, subtitle):
    return {"made": made, "title": title, "subtitle": subtitle}
PRAISES = [
    praise([], "GORGEOUS!", "A brand-new look!"),
    praise(["Cutting", "Peeling"], "GORGEOUS!", "A brand-new look!"),
    praise(["Cutting", "Peeling"], "SNIP SNIP!", "A fresh cut, tags and all!"),
    praise(["Cutting", "Peeling"], "SO CHIC!", "Cut and peeled to perfection!"),
    praise(["Accessories"], "DAZZLING!", "Her jewels sparkle!"),
    praise(["Accessories"], "STUNNING!", "Jewels hung with care!"),
    praise(["Quilting"], "SEW CUTE!", "A patchwork all her own!"),
    praise(["Quilting"], "NEAT SEAMS!", "Every patch in its place!"),
    praise(["Tufting"], "SO FLUFFY!", "A tufted design just for her!"),
    praise(["Tufting"], "SO SOFT!", "Tufted stitch by stitch!"),
    praise(["Quilting", "Tufting"], "WOW, COZY!", "A motif tufted on her quilt!"),
    praise(["Quilting", "Tufting", "Accessories"], "RADIANT!", "Quilted, tufted and jewelled!"),
    praise(["Cutting", "Peeling", "Accessories"], "SO GLAM!", "A fresh cut and jewels too!"),
    praise(["Cutting", "Peeling", "Tufting"], "ICONIC!", "Cut, peeled and tufted by you!"),
]
# After the last level, before the game starts again from the first.
FINALE = praise([], "ALL DONE!", "Every look made over!")
for p in PRAISES:
    assert len(p["title"]) <= 11 and len(p["subtitle"]) <= 30, f"praise {p['title']}: too long for the card"

# The level's pay on the success card, between its words and its button: the coin, the wallet's total counting
# up (CoinCountUp) and the pay; small coins burst from the coin as the count lands.
SPARKS = 8
def coins_row():
    at = "Canvas/Success/Card/Coins"
    return {"name": "Coins", "components": [
        rect(anchorMin=[0.5, 0], anchorMax=[0.5, 0], pivot=[0.5, 0], anchoredPosition=[0, 266], sizeDelta=[470, 104]), image("CoinsPill", "#fff4cc", False),
        {"type": "CoinCountUp", "fields": {"totalTxt": f"{at}/Total", "gainTxt": f"{at}/Gain", "coinIcon": f"{at}/Icon",
                                           "sparks": [f"{at}/Icon/Spark{i}" for i in range(SPARKS)], "burstDistance": 110}}],
        "children": [
            {"name": "Icon", "components": [rect(anchorMin=[0, 0.5], anchorMax=[0, 0.5], anchoredPosition=[64, 0], sizeDelta=[76, 76]),
                                            image("SuccessCoin", "#ffc94d", False)],
             "children": [{"name": f"Spark{i}", "active": False, "components": [rect(sizeDelta=[30, 30]), image("Spark", "#ffd966", False)]}
                          for i in range(SPARKS)]},
            {"name": "Total", "components": [rect(anchorMin=[0, 0], anchorMax=[0, 1], pivot=[0, 0.5], anchoredPosition=[116, 0], sizeDelta=[200, 0]),
                                             label(str(scene_wardrobe.START_COINS), 62, INK)]},
            {"name": "Gain", "components": [rect(anchorMin=[1, 0], anchorMax=[1, 1], pivot=[1, 0.5], anchoredPosition=[-28, 0], sizeDelta=[140, 0]),
                                            label("+0", 48, PLUM)]}]}

canvas = {"name": "Canvas", "components": [{"type": "Canvas", "fields": {"referenceResolution": [1080, 1920], "screenMatchMode": "expand"}}],
  "children": [
    {"name": "LevelBadge", "components": [rect(anchorMin=[0.5, 1], anchorMax=[0.5, 1], pivot=[0.5, 1], anchoredPosition=[0, -56], sizeDelta=[330, 104]),
                                          image("LevelBadge", "#ffffff")],
     "children": [{"name": "Title", "components": [rect(anchorMin=[0, 0], anchorMax=[1, 1], sizeDelta=[0, 0]), label("LEVEL 1", 56, INK)]}]},
    {"name": "Progress", "components": [rect(anchorMin=[0.5, 1], anchorMax=[0.5, 1], pivot=[0.5, 1], anchoredPosition=[0, -184], sizeDelta=[340, 110]),
                                        {"type": "LevelProgressBar", "fields": {"levelProgPrefab": "@Marker", "levelProgContent": "Canvas/Progress/Markers"}}],
     "children": [{"name": "Markers", "active": False, "components": [
         rect(anchorMin=[0.5, 0.5], anchorMax=[0.5, 0.5], sizeDelta=[340, 110]), image("ProgressPill", "#e4d6f7"),
         {"type": "HorizontalLayout", "fields": {"padding": {"left": 30, "right": 30, "top": 17, "bottom": 17}, "spacing": 26,
                                                 "childAlignment": "middleLeft", "fitContentWidth": True}}]}]},
    # Top right, clear of the level badge and the progress bar at the top centre and of the strip below.
    {"name": "ShopButton", "components": [
        rect(anchorMin=[1, 1], anchorMax=[1, 1], pivot=[1, 1], anchoredPosition=[-36, -40], sizeDelta=[176, 176]),
        image("ShopCard", "#ffffff"), {"type": "Button", "fields": {"onClick": [{"target": "UI:ShopDoor", "method": "Enter"}]}}],
     "children": [
         {"name": "Handle", "components": [rect(anchoredPosition=[0, 42], sizeDelta=[56, 56]), image("BagHandle", PLUM, False)]},
         {"name": "Bag", "components": [rect(anchoredPosition=[0, 6], sizeDelta=[92, 74]), image("BagBody", PINK, False)]},
         {"name": "Caption", "components": [rect(anchorMin=[0, 0], anchorMax=[1, 0], pivot=[0.5, 0], anchoredPosition=[0, 10], sizeDelta=[0, 44]),
                                            label("SHOP", 38, INK)]}]},
    scene_tufting.reference_panel(),
    # Top left, across from the SHOP button and as clear of the badge, the dots and the strip.
    scene_sound.mute_button([36, -40], PLUM),
    {"name": "Strip", "active": False, "components": [
        rect(anchorMin=[0, 0], anchorMax=[1, 0], pivot=[0.5, 0], anchoredPosition=[0, -24], sizeDelta=[0, STRIP_H]),
        image("StripPanel", LAV), {"type": "ScrollView", "fields": {"content": "Canvas/Strip/Content", "centerContentThatFits": True}},
        {"type": "ScrollHint", "fields": {"view": "Canvas/Strip:ScrollView", "moreLeft": "Canvas/Strip/MoreLeft", "moreRight": "Canvas/Strip/MoreRight"}}],
     "children": [
         {"name": "Header", "components": [rect(anchorMin=[0, 1], anchorMax=[1, 1], pivot=[0.5, 1], anchoredPosition=[0, -14], sizeDelta=[0, 80]),
                                           label("", 50, INK)]},
         {"name": "Content", "components": [
             rect(anchorMin=[0, 0], anchorMax=[0, 1], pivot=[0, 0.5], anchoredPosition=[0, -36], sizeDelta=[0, -72]),
             {"type": "HorizontalLayout", "fields": {"padding": {"left": STRIP_PAD, "right": STRIP_PAD}, "spacing": BUTTON_GAP,
                                                     "childAlignment": "middleLeft"}}]},
         more_marker("MoreLeft", 0, 180), more_marker("MoreRight", 1, 0)]},
    {"name": "NextButton", "active": False, "components": [
        rect(anchorMin=[0.5, 0], anchorMax=[0.5, 0], pivot=[0.5, 0], anchoredPosition=[0, 372], sizeDelta=[440, 144]),
        image("NextPill", MINT), {"type": "Button", "fields": {"onClick": [{"target": "UI:UIManager", "method": "NextStep"}]}}],
     "children": [{"name": "Caption", "components": [rect(anchorMin=[0, 0], anchorMax=[1, 1], sizeDelta=[0, 0]), label("NEXT", 62, INK)]}]},
    # How far along a hold is: a ring beside the tool that fills clockwise, over a pale track.
    {"name": "HoldProgress", "components": [rect(anchorMin=[0, 0], anchorMax=[1, 1], sizeDelta=[0, 0]),
                                            {"type": "HoldProgress", "fields": {"ring": "Canvas/HoldProgress/Ring",
                                                                                "fill": "Canvas/HoldProgress/Ring/Fill", "offset": [-170, 130]}}],
     "children": [{"name": "Ring", "active": False, "components": [rect(sizeDelta=[150, 150]), image("ProgressDisc", "#ffffff", False)],
                   "children": [
                       {"name": "Track", "components": [rect(sizeDelta=[124, 124]), image("ProgressRing", "#eadcf2", False)]},
                       {"name": "Fill", "components": [rect(sizeDelta=[124, 124]), image("ProgressRing", PLUM, False, fillAmount=0, fillMethod="radial360")]}]}]},
    # The first-time hints, over everything but the success panel.
    hint_layer(760, 42),
    {"name": "Success", "active": False, "components": [rect(anchorMin=[0, 0], anchorMax=[1, 1], sizeDelta=[0, 0]), {"type": "PanelGroup", "fields": {"alpha": 0}}],
     "children": [
         # Her look as she came to it, left of the new one and clear of her, above the card.
         {"name": "Before", "active": False, "components": [
             rect(anchorMin=[0, 0.5], anchorMax=[0, 0.5], pivot=[0, 0.5], anchoredPosition=[34, 60],
                  sizeDelta=[BEFORE_PHOTO[0] + 24, BEFORE_PHOTO[1] + 92]), image("PhotoCard", "#ffffff", False)],
          "children": [
              {"name": "Shot", "components": [rect(anchorMin=[0.5, 1], anchorMax=[0.5, 1], pivot=[0.5, 1], anchoredPosition=[0, -12],
                                                   sizeDelta=list(BEFORE_PHOTO)), image(None, "#ffffff", False)]},
              {"name": "Caption", "components": [rect(anchorMin=[0, 0], anchorMax=[1, 0], pivot=[0.5, 0], anchoredPosition=[0, 14], sizeDelta=[0, 64]),
                                                 label("BEFORE", 46, PLUM)]}]},
         {"name": "Card", "components": [
         rect(anchorMin=[0.5, 0], anchorMax=[0.5, 0], pivot=[0.5, 0], anchoredPosition=[0, 110], sizeDelta=[900, 660]), image("SuccessCard", "#ffffff"),
         {"type": "SuccessPraise", "fields": {"title": "Canvas/Success/Card/Title", "subtitle": "Canvas/Success/Card/Subtitle",
                                              "praises": PRAISES, "finale": FINALE, "nextCaption": "Canvas/Success/Card/NextLevel/Caption",
                                              "finaleNextCaption": "PLAY AGAIN"}}],
         "children": [
             {"name": "Title", "components": [rect(anchorMin=[0.5, 1], anchorMax=[0.5, 1], pivot=[0.5, 1], anchoredPosition=[0, -70], sizeDelta=[820, 140]),
                                              label("GORGEOUS!", 112, PLUM)]},
             {"name": "Subtitle", "components": [rect(anchorMin=[0.5, 1], anchorMax=[0.5, 1], pivot=[0.5, 1], anchoredPosition=[0, -206], sizeDelta=[820, 80]),
                                                 label("A brand-new look!", 50, INK)]},
             coins_row(),
             {"name": "NextLevel", "components": [
                 rect(anchorMin=[0.5, 0], anchorMax=[0.5, 0], pivot=[0.5, 0], anchoredPosition=[0, 80], sizeDelta=[580, 176]),
                 image("NextLevelPill", MINT), {"type": "Button", "fields": {"onClick": [{"target": "UI:UIManager", "method": "Next"}]}}],
              "children": [{"name": "Caption", "components": [rect(anchorMin=[0, 0], anchorMax=[1, 1], sizeDelta=[0, 0]), label("NEXT LEVEL", 62, INK)]}]}]}]},
  ]}

CONFETTI_COLORS = ["#ffc9de", "#c9e4ff", "#c8f0dc", "#fff0a6", "#e2d4f7", "#ffd0a8", "#ff8fb1", "#8fd3ff"]
def confetti(count, speed, cone, gravity, lifetime):
    return {"type": "ParticleEffect", "fields": {"count": count, "lifetime": lifetime, "speed": speed, "coneAngle": cone,
            "gravityScale": gravity, "spin": [-420, 420], "size": [0.028, 0.055], "colors": CONFETTI_COLORS}}

nodes = [
    {"name": "Game", "components": [{"type": "GameManager", "fields": {
        "levelProgress": "Canvas/Progress", "curCam": "Cameras/StartCam", "finalCam": "Cameras/FinalCam", "popCurve": "easeInOut",
        "levels": [f"Levels/Level{i}" for i in range(LEVELS)], "curGirl": "Girl", "girlPant": ["Girl/Body/Garment", "Girl/Body/TornGarment"],
        "confettiFX": "Confetti", "confettiBursts": ["Confetti/Left", "Confetti/Right"], "stepSparkleFX": "StepSparkle",
        "putAwayForPose": ["CuttingTools", "PeelTool"], "revealFrom": "Cameras/RevealFrom", "revealSpeed": 0.6, "printClothCam": "Cameras/PrintCam", "curGirlCloth": "Girl/Body/Garment/Dress"}},
        # Coins for every level done, into the wallet the shop spends from (scene_wardrobe.py).
        {"type": "LevelEarnings", "fields": {"startingCoins": scene_wardrobe.START_COINS, "coinsPerLevel": scene_wardrobe.COINS_PER_LEVEL,
                                             "coinsPerStep": scene_wardrobe.COINS_PER_STEP}},
        # The shop's dresses, offered in the levels once bought.
        {"type": "Wardrobe", "fields": {"ownedMark": "@OwnedMark", "dresses": [
            {"id": scene_wardrobe.ID_OF[name], "dressIcon": f"Icon{name}", "preview": f"@Wardrobe{name}", "look": scene_wardrobe.look(name)}
            for name in scene_wardrobe.COLORS]}}]},
    {"name": "Levels", "components": [{"type": "LevelStage", "fields": {
        "stages": [{"nodes": [f"Levels/Level{i}"] + ([f"Girl/Body/Garment/Stickers{i}"] if STICKERS[i] else [])
                    + ([f"Girl/Body/Jewellery/Hooks{i}"] if i in LEVEL_JEWELLERY else [])
                    + ([f"Quilt{i}"] if i in QUILT_OF else [])} for i in range(LEVELS)],
        "levelLabel": "Canvas/LevelBadge/Title", "levelLabelPrefix": "LEVEL "}}],
     "children": [level_nodes(i) for i in range(LEVELS)]},
    {"name": "Cameras", "children": cams},
    {"name": "Studio", "children": [
        {"name": "Backdrop", "components": [mr("BackdropMesh", "Studio")]},
        {"name": "Stand", "components": [mr("StandMesh")]}]},
    girl,
    {"name": "CuttingTools", "active": False, "children": [
        {"name": "Knife", "layer": "Play", "position": [0.36, 0.137, -0.4], "rotation": [0, -20, -90], "components": [mr("KnifeMesh")]}]},
    scene_tufting.props(),
    {"name": "PeelTool", "layer": "Play", "position": [-0.36, 0.138, -0.4], "rotation": [0, 20, 90], "components": [mr("PeelerMesh")]},
    # The faint guide over the cut (or peel) line before the tool starts along it.
    {"name": "CutGuide", "layer": "Play", "active": False, "components": [{"type": "PolylineRenderer", "fields": {
        "width": 0.007, "color": [1, 1, 1, 0.6], "sharedMaterial": "Studio"}}]},
    # The confetti of the final picture: a slow shower over her from just above the frame, and a cannon from
    # each lower side of the picture throwing up and in across her, all of it falling through the frame.
    {"name": "Confetti", "position": [0, 2.05, -0.5], "components": [confetti(150, [0.4, 1.4], 180, 0.16, 4.5)],
     "children": [{"name": "Left", "position": [-1.15, -0.05, -0.6], "rotation": [0, 0, -24], "components": [confetti(110, [3.4, 4.6], 16, 0.55, 3.6)]},
                  {"name": "Right", "position": [1.15, -0.05, -0.6], "rotation": [0, 0, 24], "components": [confetti(110, [3.4, 4.6], 16, 0.55, 3.6)]}]},
    # Thrown before the camera as each step ends.
    {"name": "StepSparkle", "components": [{"type": "ParticleEffect", "fields": {
        "count": 36, "lifetime": 0.9, "speed": [0.2, 0.55], "coneAngle": 180, "gravityScale": 0.04, "spin": [-300, 300],
        "size": [0.008, 0.02], "colors": ["#fff6c2", "#ffffff", "#ffd23f", "#ffc9de"]}}]},
    {"name": "UI", "components": [{"type": "UIManager", "fields": {
        "successGroup": "Canvas/Success", "nextStep": "Canvas/NextButton", "buttonContainer": "Canvas/Strip",
        "buttonContainerContent": "Canvas/Strip/Content", "buttonContainerHeader": "Canvas/Strip/Header", "buttonShapePrefab": "@ChoiceButton"}},
        # SHOP only where going there loses nothing: before the level's first action, and on the success panel.
        {"type": "ShopDoor", "fields": {"shopScene": "shop", "button": "Canvas/ShopButton", "notActions": ["Canvas/MuteButton"]}}]},
    canvas,
] + [scene_quilt.quilt_group(l, QUILT_OF[l], "QuiltingAlign" in LEVEL_STEPS[l]) for l in sorted(QUILT_OF)]

# Editors check the scene against the schema the program writes (snipstitch --schema).
scene = {"$schema": "../../docs/scene.schema.json", "layers": LAYERS, "assets": assets, "templates": templates, "nodes": nodes}

write_scene("game.json", scene, "layout_game_scene.py")
print("ok", sum(l["sectors"] for l in LINES), "shapes")
