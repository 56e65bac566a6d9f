#!/usr/bin/env python3
# Writes content/scenes/shop.json, the shop hub's designer data: a small pastel boutique, its items and prices,
# the shopper, the camera and the UI. Run it after changing it, and look at the diff of shop.json before
# committing. The walkable ground is not written here: the WalkableFloor layout (game/art/) makes it from the
# floor as drawn.
from scene_writer import INK, add, assets, hint_layer, image, label, mr, rect, rrect, write_scene

import scene_sound
import scene_wardrobe
from scene_wardrobe import START_COINS

PLUM = "#6a4aa8"
MINT = "#a8e6cf"
GOLD = "#ffc94d"
PALE_GOLD = "#fff1b8"

# A boutique deeper than wide, as a phone held upright shows it: the camera looks down its length and
# follows her up and down it only, so every display along its walls stays whole on the screen at 9:16 and
# taller wherever she walks.
ROOM_W, ROOM_D = 4.4, 6.6   # the room, centred on the origin
PORCH = 4.0                 # the floor runs on this far in front of the room, where the camera looks down
WALL_H, WALL_T = 2.6, 0.2
# The items: dress, where its display stands and which way it faces (into the room). The purchase spot is a
# metre in front of the display. Their ids, prices, shapes and colours are scene_wardrobe's, which the game
# scene shares.
INNER_X = ROOM_W / 2 - 0.7
BACK_Z = ROOM_D / 2 - 0.7
PLACES = [
    ("Bell", [-1.0, 0, BACK_Z], 180),
    ("Tiered", [1.0, 0, BACK_Z], 180),
    ("Scallop", [-INNER_X, 0, 0.9], 90),
    ("Mini", [-INNER_X, 0, -1.2], 90),
    ("HighLow", [INNER_X, 0, 0.9], -90),
    ("Gala", [INNER_X, 0, -1.2], -90),
]
ITEMS = [(name, scene_wardrobe.PRICE_OF[name], at, yaw) for name, at, yaw in PLACES]
assert sorted(n for n, _, _ in PLACES) == sorted(n for n, _, _ in scene_wardrobe.DRESSES), "every dress on sale has its place"
SPOT = 1.0
START_Z = -2.6  # where she comes in
# The displays reach 0.7 + 0.42 in from the walls: the walkable floor stops short of them.
WALK_INSET = 1.15

def material(name, color, shader="Standard"):
    add({"type": "Material", "name": name, "fields": {"shader": shader, "colors": [{"name": "_Color", "value": color}]}})

rrect("Pill", 260, 150, 75)
rrect("CounterPill", 320, 150, 75)
rrect("Coin", 160, 160, 80)
rrect("CoinRim", 160, 160, 80, 12)
rrect("SmallCoin", 84, 84, 42)
rrect("SlotCard", 120, 120, 28)
rrect("HintBubble", 860, 120, 56)
add({"type": "Hand", "name": "HandTex", "fields": {"width": 180, "height": 180, "outlineColor": PLUM}})
add({"type": "Sprite", "name": "Hand", "fields": {"texture": "HandTex"}})
rrect("StickRing", 300, 300, 150, 14)
rrect("StickKnob", 140, 140, 70)
# Each dress stands on its form on a round display: the form's foot on the display's top.
DISPLAY_H, DRESS_Y = 0.14, 1.22
for name in scene_wardrobe.COLORS:
    for a in scene_wardrobe.icon_and_preview_assets(name, PLUM, DRESS_Y - DISPLAY_H):
        add(a)
FIGURE = {"skinColor": "#f6d2bd", "hairColor": "#8a5a83", "outfitColor": "#cfe7f5", "shoeColor": "#f7a8c4",
          "eyeColor": "#3b2d4a", "irisColor": "#7d5ba6", "cheekColor": "#f7a1a8", "lipColor": "#d9607a"}
# She walks: her legs swing from the hips (ModelFigureRecipe::kHipX, kHipHeight).
HIP_X, HIP_Y = 0.082, 0.8
for part in ("torso", "leg", "head", "arm"):
    add({"type": "Mesh", "name": "Figure" + part.capitalize(), "fields": {"recipe": dict({"$type": "ModelFigure", "part": part}, **FIGURE)}})
# The dress she wears once she has bought one: the game's garment, dressed in the bought dress's look.
add({"type": "Mesh", "name": "Gown", "fields": {"recipe": {"$type": "Garment", "color": "#ffffff", "trimColor": "#ffffff"}}})
add({"type": "Material", "name": "DressCloth", "fields": {"shader": "Garment", "colors": [{"name": "_Color", "value": "#ffffff"}],
     "floats": [{"name": "_HasSecondary", "value": 0}, {"name": "_Flash", "value": 0}]}})
add({"type": "Mesh", "name": "FloorMesh", "fields": {"recipe": {"$type": "Box", "size": [ROOM_W, 0.1, ROOM_D + PORCH]}}})
add({"type": "Mesh", "name": "BackWallMesh", "fields": {"recipe": {"$type": "Box", "size": [ROOM_W + 2 * WALL_T, WALL_H, WALL_T]}}})
add({"type": "Mesh", "name": "SideWallMesh", "fields": {"recipe": {"$type": "Box", "size": [WALL_T, WALL_H, ROOM_D]}}})
add({"type": "Mesh", "name": "SkirtingMesh", "fields": {"recipe": {"$type": "Box", "size": [ROOM_W, 0.16, 0.06]}}})
add({"type": "Mesh", "name": "RugMesh", "fields": {"recipe": {"$type": "Cylinder", "radius": 0.8, "height": 0.02}}})
add({"type": "Mesh", "name": "RunnerMesh", "fields": {"recipe": {"$type": "Box", "size": [0.9, 0.02, 2.6]}}})
add({"type": "Mesh", "name": "MirrorMesh", "fields": {"recipe": {"$type": "Box", "size": [0.9, 1.5, 0.05]}}})
add({"type": "Mesh", "name": "DisplayMesh", "fields": {"recipe": {"$type": "Stand", "radius": 0.42, "height": DISPLAY_H, "bevel": 0.03,
                                                                  "topColor": "#ffffff", "sideColor": "#e9d8f7", "bandColor": "#ffc2d4"}}})
add({"type": "Mesh", "name": "MirrorFrameMesh", "fields": {"recipe": {"$type": "Box", "size": [1.06, 1.66, 0.04]}}})
material("Painted", "#ffffff")
# The room's surfaces are flat pastel (unlit), the furniture and the dresses lit.
material("Floor", "#f3dcef", "Unlit")
material("Wall", "#fde3ee", "Unlit")
material("SideWall", "#efe0fb", "Unlit")
material("Skirting", "#ffffff", "Unlit")
material("RugPink", "#ffc9de", "Unlit")
material("RugMint", "#c8f0dc", "Unlit")
material("Mirror", "#e3f2fd", "Unlit")
material("Frame", "#f7d9a8")

# Idle sways; run swings the arms and bobs the body. The blend by "RunVal" mixes them.
add({"type": "AnimationClip", "name": "ShopperIdle", "fields": {"length": 4, "loop": True, "tracks": [
    {"path": "Holder/Body/Head", "property": "rotation", "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 2, "value": [0, 0, 3]}, {"time": 4, "value": [0, 0, 0]}]},
    {"path": "Holder/Body/ArmL", "property": "rotation", "keys": [{"time": 0, "value": [0, 0, -16]}, {"time": 2, "value": [0, 0, -19]}, {"time": 4, "value": [0, 0, -16]}]},
    {"path": "Holder/Body/ArmR", "property": "rotation", "keys": [{"time": 0, "value": [0, 0, 16]}, {"time": 2, "value": [0, 0, 19]}, {"time": 4, "value": [0, 0, 16]}]},
    {"path": "Holder/Body/LegL", "property": "rotation", "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 4, "value": [0, 0, 0]}]},
    {"path": "Holder/Body/LegR", "property": "rotation", "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 4, "value": [0, 0, 0]}]},
    {"path": "Holder/Body", "property": "position", "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 4, "value": [0, 0, 0]}]}]}})
add({"type": "AnimationClip", "name": "ShopperRun", "fields": {"length": 0.6, "loop": True, "tracks": [
    {"path": "Holder/Body/Head", "property": "rotation", "keys": [{"time": 0, "value": [4, 0, 0]}, {"time": 0.6, "value": [4, 0, 0]}]},
    {"path": "Holder/Body/ArmL", "property": "rotation", "keys": [{"time": 0, "value": [40, 0, -10]}, {"time": 0.3, "value": [-40, 0, -10]}, {"time": 0.6, "value": [40, 0, -10]}]},
    {"path": "Holder/Body/ArmR", "property": "rotation", "keys": [{"time": 0, "value": [-40, 0, 10]}, {"time": 0.3, "value": [40, 0, 10]}, {"time": 0.6, "value": [-40, 0, 10]}]},
    # Each leg swings against the arm on its side: a stride of about 0.7 m a step, as far as she runs in one.
    {"path": "Holder/Body/LegL", "property": "rotation", "keys": [{"time": 0, "value": [-28, 0, 0]}, {"time": 0.3, "value": [28, 0, 0]}, {"time": 0.6, "value": [-28, 0, 0]}]},
    {"path": "Holder/Body/LegR", "property": "rotation", "keys": [{"time": 0, "value": [28, 0, 0]}, {"time": 0.3, "value": [-28, 0, 0]}, {"time": 0.6, "value": [28, 0, 0]}]},
    {"path": "Holder/Body", "property": "position", "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 0.15, "value": [0, 0.05, 0]}, {"time": 0.3, "value": [0, 0, 0]},
                                                      {"time": 0.45, "value": [0, 0.05, 0]}, {"time": 0.6, "value": [0, 0, 0]}]}]}})
add({"type": "AnimatorController", "name": "ShopperAnim", "fields": {
    "parameters": [{"name": "RunVal", "kind": "float", "default": 0}],
    "states": [{"name": "Locomotion", "blend": {"parameter": "RunVal", "clipA": "ShopperIdle", "clipB": "ShopperRun", "thresholdA": 0, "thresholdB": 1}}],
    "transitions": []}})

# The coin marker: a small world-space canvas facing the camera (160 canvas units are 0.48 m). Its first child
# is the fill meter, its second the price.
MARKER_SCALE = 0.003
templates = [
    {"name": "CoinMarker", "scale": MARKER_SCALE,
     "components": [{"type": "Canvas", "fields": {"renderMode": "worldSpace"}}, rect(sizeDelta=[160, 160]), image("Coin", PALE_GOLD, False),
                    {"type": "FaceCamera"}, {"type": "PanelGroup"},
                    {"type": "MarkerFade", "fields": {"character": "Shopper", "height": 1.6, "width": 0.6, "radius": 80 * MARKER_SCALE}}],
     "children": [
         {"name": "Fill", "components": [rect(sizeDelta=[160, 160]), image("Coin", GOLD, False, fillMethod="radial360", fillAmount=0)]},
         {"name": "Price", "components": [rect(sizeDelta=[160, 90]), label("0", 64, INK)]},
         {"name": "Rim", "components": [rect(sizeDelta=[160, 160]), image("CoinRim", "#e0a526", False)]}]}]

def item_node(i, name, price, at, yaw):
    return {"name": name, "position": at, "rotation": [0, yaw, 0],
            "components": [{"type": "ShopItemController", "fields": {"tokenVal": price, "checkPos": [0, 0, SPOT], "itemSpr": f"Icon{name}",
                                                                     "itemId": scene_wardrobe.ID_OF[name], "look": [scene_wardrobe.look(name)],
                                                                     "display": f"Items/{name}/Dress"}},
                           {"type": "PriceTagShade", "fields": {"affordableColor": PALE_GOLD, "unaffordableColor": "#ddd6e8"}}],
            "children": [
                {"name": "Display", "components": [mr("DisplayMesh")]},
                {"name": "Dress", "position": [0, DRESS_Y, 0], "rotation": [0, 180, 0], "components": [mr(f"Preview{name}")]}]}

H = ROOM_D / 2
room = {"name": "Boutique", "children": [
    {"name": "Floor", "position": [0, -0.05, -PORCH / 2], "components": [mr("FloorMesh", "Floor")]},
    {"name": "BackWall", "position": [0, WALL_H / 2, H + WALL_T / 2], "components": [mr("BackWallMesh", "Wall")]},
    {"name": "LeftWall", "position": [-ROOM_W / 2 - WALL_T / 2, WALL_H / 2, 0], "components": [mr("SideWallMesh", "SideWall")]},
    {"name": "RightWall", "position": [ROOM_W / 2 + WALL_T / 2, WALL_H / 2, 0], "components": [mr("SideWallMesh", "SideWall")]},
    {"name": "Skirting", "position": [0, 0.08, H - 0.03], "components": [mr("SkirtingMesh", "Skirting")]},
    {"name": "MirrorFrame", "position": [0, 1.35, H - 0.02], "components": [mr("MirrorFrameMesh", "Frame")]},
    {"name": "Mirror", "position": [0, 1.35, H - 0.05], "components": [mr("MirrorMesh", "Mirror")]},
    {"name": "Rug", "position": [0, 0.01, 0.5], "components": [mr("RugMesh", "RugPink")]},
    {"name": "Runner", "position": [0, 0.01, -2.0], "components": [mr("RunnerMesh", "RugMint")]},
    # Where she may walk: the floor, short of the walls and of the displays along them (she keeps her radius
    # from its edges, so she never walks into a display).
    {"name": "Walkable", "layout": {"$type": "WalkableFloor", "mesh": "FloorMesh", "floor": "Boutique/Floor",
                                    "inset": {"left": WALK_INSET, "right": WALK_INSET, "front": PORCH + 0.3, "back": WALK_INSET}}},
]}

items = {"name": "Items", "children": [item_node(i, *it) for i, it in enumerate(ITEMS)]}

body = {"name": "Body", "children": [
    {"name": "Figure", "components": [mr("FigureTorso")]},
    {"name": "LegL", "position": [-HIP_X, HIP_Y, 0], "components": [mr("FigureLeg")]},
    {"name": "LegR", "position": [HIP_X, HIP_Y, 0], "components": [mr("FigureLeg")]},
    # What she wears of what she bought (ShopManager.wearer): hidden until she has bought a dress.
    {"name": "Garment", "active": False, "children": [
        {"name": "Dress", "components": [{"type": "SkinnedMeshRenderer", "fields": {"mesh": "Gown", "sharedMaterial": "DressCloth"}}]}]},
    {"name": "Head", "position": [0, 1.40, 0], "components": [mr("FigureHead")]},
    {"name": "ArmL", "position": [-0.19, 1.27, 0], "rotation": [0, 0, -16], "components": [mr("FigureArm")]},
    {"name": "ArmR", "position": [0.19, 1.27, 0], "rotation": [0, 0, 16], "components": [mr("FigureArm")]}]}
# The figure's front is its -z; the walker's forward is +z, so the figure turns round inside a holder.
shopper = {"name": "Shopper", "position": [0, 0, START_Z], "rotation": [0, 180, 0], "layer": "Player",
           "components": [{"type": "NavAgent", "fields": {"radius": 0.25}},
                          {"type": "CapsuleCollider", "fields": {"center": [0, 0.75, 0], "radius": 0.22, "height": 1.5, "direction": "y"}},
                          {"type": "Animator", "fields": {"controller": "ShopperAnim"}},
                          {"type": "CharacterMovement", "fields": {"speed": 2.4, "rotSpeed": 540}}],
           "children": [{"name": "Holder", "rotation": [0, 180, 0], "children": [body]}]}

# The camera looks down the room from behind her and follows her along its length only (never across it, so
# the room does not swing or tilt as she walks); it stops following once the back displays are as near as
# keeps the side displays whole at 9:16, and she walks on up the screen.
CAM_OFFSET = [0, 6.4, -6.4]
FOLLOW_TO = -1.6  # her depth beyond which the camera stays
camera = {"name": "Camera", "position": [0, CAM_OFFSET[1], START_Z + CAM_OFFSET[2]], "rotation": [45, 0, 0],
          "components": [{"type": "Camera", "fields": {"isMain": True, "fieldOfView": 50, "backgroundColor": "#fbe9f1", "nearClip": 0.1, "farClip": 60, "minAspect": 0.5625}},
                         {"type": "FollowCamera", "fields": {"target": "Shopper", "offset": CAM_OFFSET, "sharpness": 4, "axes": [0, 0, 1],
                                                             "highest": [1e6, 1e6, FOLLOW_TO + CAM_OFFSET[2]]}}]}

SLOTS = len(ITEMS)
# The mute button's card and icons (scene_sound.py).
for a in scene_sound.mute_assets():
    add(a)

canvas = {"name": "Canvas", "components": [{"type": "Canvas", "fields": {"referenceResolution": [1080, 1920], "screenMatchMode": "expand"}}],
  "children": [
    # The lower screen takes the thumb; the buttons and the counter above it keep their own taps.
    {"name": "Stick", "components": [rect(anchorMin=[0, 0], anchorMax=[1, 0.45], sizeDelta=[0, 0]),
                                     {"type": "TouchStick", "fields": {"radius": 150, "ring": "Canvas/Stick/Ring", "knob": "Canvas/Stick/Knob"}}],
     "children": [
         {"name": "Ring", "active": False, "components": [rect(anchorMin=[0, 0], anchorMax=[0, 0], sizeDelta=[300, 300]), image("StickRing", "#ffffffcc", False)]},
         {"name": "Knob", "active": False, "components": [rect(anchorMin=[0, 0], anchorMax=[0, 0], sizeDelta=[140, 140]), image("StickKnob", "#ffffffdd", False)]}]},
    {"name": "BackButton", "components": [rect(anchorMin=[0, 1], anchorMax=[0, 1], pivot=[0, 1], anchoredPosition=[36, -40], sizeDelta=[260, 150]),
                                          image("Pill", MINT), {"type": "Button", "fields": {"onClick": [{"target": "Shop:ShopManager", "method": "Back"}]}}],
     "children": [{"name": "Caption", "components": [rect(anchorMin=[0, 0], anchorMax=[1, 1], sizeDelta=[0, 0]), label("BACK", 60, INK)]}]},
    # Beside BACK, as tall as it: clear of the row of bought dresses below, the coins and the stick's area.
    scene_sound.mute_button([316, -40], PLUM),
    {"name": "Coins", "components": [rect(anchorMin=[1, 1], anchorMax=[1, 1], pivot=[1, 1], anchoredPosition=[-36, -40], sizeDelta=[320, 150]),
                                     image("CounterPill", "#ffffff", False)],
     "children": [
         {"name": "Icon", "components": [rect(anchorMin=[0, 0.5], anchorMax=[0, 0.5], pivot=[0, 0.5], anchoredPosition=[30, 0], sizeDelta=[84, 84]),
                                         image("SmallCoin", GOLD, False)]},
         {"name": "Count", "components": [rect(anchorMin=[0, 0], anchorMax=[1, 1], pivot=[0, 0.5], anchoredPosition=[60, 0], sizeDelta=[-70, 0]),
                                          label(str(START_COINS), 66, INK)]}]},
    {"name": "Bought", "components": [rect(anchorMin=[0.5, 1], anchorMax=[0.5, 1], pivot=[0.5, 1], anchoredPosition=[0, -220], sizeDelta=[SLOTS * 120 + (SLOTS - 1) * 20, 120])],
     "children": [{"name": f"Slot{i}", "active": False,
                   "components": [rect(anchorMin=[0, 0.5], anchorMax=[0, 0.5], pivot=[0, 0.5], anchoredPosition=[i * 140, 0], sizeDelta=[120, 120]),
                                  image(None, "#ffffff", False)]} for i in range(SLOTS)]},
    # The first-time hint: a bubble low on the screen and a hand dragging on the stick's area, clear of her.
    hint_layer(860, 44),
  ]}

nodes = [
    {"name": "Shop", "components": [{"type": "ShopManager", "fields": {
        "coinObj": "@CoinMarker", "playerLayer": ["Player"], "totalTokens": START_COINS, "purchaseDur": 1.2, "worldUI": "WorldUI",
        "coinCheckRad": 0.3, "coinTxt": "Canvas/Coins/Count", "purchasedItemImgs": [f"Canvas/Bought/Slot{i}" for i in range(SLOTS)],
        # The player's own coins and dresses, kept from visit to visit; START_COINS is a new player's.
        "useWallet": True, "wearer": "Shopper/Holder/Body/Garment"}}]},
    {"name": "Hint", "components": [{"type": "ShopHint", "fields": {
        "hint": {"key": "Shop", "text": "Drag to walk, stand on a coin to buy", "gesture": "drag", "dragBy": [0, 160], "bubbleHeight": 0.07},
        "target": "Canvas/Stick"}}]},
    room, items, shopper, camera,
    {"name": "WorldUI"},
    canvas,
]

# Editors check the scene against the schema the program writes (snipstitch --schema).
scene = {"$schema": "../../docs/scene.schema.json", "layers": {"Player": 8}, "assets": assets, "templates": templates, "nodes": nodes}

write_scene("shop.json", scene, "layout_shop_scene.py")
print("ok", len(ITEMS), "items")
