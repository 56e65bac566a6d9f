# The tufting station's part of the game scene (imported by layout_game_scene.py): its assets, templates,
# props, cameras, the reference panel and each tufting level's station.
#
# The tufting frame lies flat under the print camera (PrintCam, straight down from y = 20 onto the square of the
# xz plane about x = z = 0 that scene_quilt.py gives it), high above the quilt table, so that what is tufted is
# what the garment shows once printed: the tufts are on a layer the print camera draws, the frame, the table and
# the gun on none it does. The square's x runs round the skirt from its left to its right side (the front's
# middle at x = 0) and its z from the hem up to the neckline; the designs sit where the skirt is widest.
from scene_writer import add, image, mr, rect

PLUM = "#6a4aa8"
TUFT_LAYER = 8  # "Quilt", which the print camera draws
# Everything of the station is made at a third of this and scaled up by it: the print camera sees 2.9 units
# across, and a design 0.6 across takes the skirt's front.
S = 3.0
CLOTH_Y = 19.0  # the cloth's top
DESIGN_AT = [0.0, CLOTH_Y + 0.0008 * S, -0.1]  # the design's centre, just above the cloth
DESIGN_SIZE = 0.2 * S

# Designs: the geometry's name (game/art/tuft_design.h), the icon's colour per region and how far apart the
# gun's turns lie (the tufts, about 0.09 across, cover that without gaps). The gun's line is laid in pieces of
# even length and it takes the same time over each (MOVE_SPEED below), so a design's holding time goes with
# its area: the tufts it needs, and no more; a region looks full as it is done.
DESIGNS = {
    "Heart": {"design": "heart", "id": 1, "colors": ["#ff5c8a"], "spacing": 0.03, "size": 0.16},
    "Star": {"design": "star", "id": 2, "colors": ["#ffc93c"], "spacing": 0.03},
    "Flower": {"design": "flower", "id": 3, "colors": ["#b48cf0", "#ffc93c", "#ff5c8a"], "spacing": 0.03,
               "size": 0.17},
    "Smiley": {"design": "smiley", "id": 4, "colors": ["#ffc93c", "#3d2b4f", "#ff5c8a"], "spacing": 0.03},
    "Cloud": {"design": "cloud", "id": 5, "colors": ["#8fd3ff"], "spacing": 0.03},
    "Paw": {"design": "paw", "id": 6, "colors": ["#ff8fb1", "#ff5c8a"], "spacing": 0.03},
    "Rainbow": {"design": "rainbow", "id": 7, "colors": ["#ff5c8a", "#ffc93c", "#5b9dff"], "spacing": 0.009},
    "Sun": {"design": "sun", "id": 8, "colors": ["#ffb13c", "#ffd84d"], "spacing": 0.03},
    "Butterfly": {"design": "butterfly", "id": 9, "colors": ["#b48cf0", "#3d2b4f"], "spacing": 0.03},
}
# Yarn palettes the levels choose from (the level table in layout_game_scene.py names one per tufting level):
# five colours each, so that every colour button is on the screen at once.
PALETTES = {
    "Candy": ["#ff5c8a", "#ffc93c", "#4fd1a5", "#5b9dff", "#9b6cf0"],
    "Sunset": ["#ff7a45", "#ffb13c", "#e84a7f", "#8a4fd1", "#2f9e8f"],
    "Meadow": ["#3fae5a", "#f2d23c", "#ff8fb1", "#4a90e2", "#7b4fc9"],
    "Berry": ["#c2185b", "#7b3fc4", "#ff9ec4", "#3f6fd8", "#f5a623"],
    "Sea": ["#1f8fb8", "#4fd1c5", "#ffcf5c", "#ff6f61", "#6a5acd"],
    "Sorbet": ["#ff8a80", "#ffc46b", "#7fdcb0", "#7cc4ff", "#d98cf0"],
    "Forest": ["#2e8b57", "#9ccc65", "#ffb300", "#8d6e63", "#e35d3a"],
    "Night": ["#2f3f9e", "#6a4bc4", "#17a2b8", "#f7c948", "#ec4f8b"],
}

HINT_LOW = 0.1
HINT_OVER_STRIP = 0.325
# The frame's cloth is square about the print camera's middle and a little larger than what it prints, so the
# picture laid under the tufts of a quilt level (print_under) lies wholly on the cloth.
FRAME = 1.08


def print_under(view):
    """The quilt's picture on the tufting cloth of a level that sews a quilt before it tufts: the print camera's
    own image (the square `view` across that it sees, straight down) laid just over the cloth, where the print
    camera sees it, so the design is tufted onto the quilt and printed with it. Not on a layer the print camera
    draws."""
    add({"type": "Mesh", "name": "PrintUnderQuad", "fields": {"recipe": {"$type": "Quad", "size": [view, view]}}})
    add({"type": "Material", "name": "PrintUnder", "fields": {"shader": "Unlit", "colors": [{"name": "_Color", "value": "#ffffff"}],
         "textures": [{"name": "_MainTex", "value": "PrintTarget"}]}})
    return {"name": "PrintUnder", "position": [0, CLOTH_Y + 0.0004 * S, 0], "rotation": [90, 0, 0],
            "components": [mr("PrintUnderQuad", "PrintUnder")]}


def assets():
    for name, d in DESIGNS.items():
        add({"type": "TuftDesignIcon", "name": f"Tuft{name}Tex", "fields": {"width": 200, "height": 200, "design": d["design"],
             "regionColors": d["colors"], "outlineColor": PLUM}})
        add({"type": "Sprite", "name": f"Tuft{name}", "fields": {"texture": f"Tuft{name}Tex"}})
    add({"type": "YarnIcon", "name": "YarnTex", "fields": {"width": 160, "height": 160, "outlineColor": PLUM}})
    add({"type": "Sprite", "name": "YarnIcon", "fields": {"texture": "YarnTex"}})
    add({"type": "Mesh", "name": "TuftLoopMesh", "fields": {"recipe": {"$type": "TuftLoop", "radius": 0.012, "thickness": 0.0065,
         "loops": 2, "segments": 4}}})
    add({"type": "Mesh", "name": "TuftingGunMesh", "fields": {"recipe": {"$type": "TuftingGun", "bodyColor": "#ffb7c5",
         "trimColor": PLUM, "metalColor": "#d3dbe5"}}})
    add({"type": "Mesh", "name": "TuftNeedleMesh", "fields": {"recipe": {"$type": "Cylinder", "radius": 0.0018, "height": 0.03,
         "segments": 8}}})
    add({"type": "Mesh", "name": "TuftingFrameMesh", "fields": {"recipe": {"$type": "TuftingFrame", "size": [FRAME / S, FRAME / S],
         "clothColor": "#fbf4e6", "woodColor": "#e8c39e"}}})
    add({"type": "Mesh", "name": "TuftTableMesh", "fields": {"recipe": {"$type": "Box", "size": [1.6, 0.06, 3.0]}}})
    add({"type": "Material", "name": "Yarn", "fields": {"shader": "Standard", "colors": [{"name": "_Color", "value": "#ffffff"}]}})
    add({"type": "Material", "name": "TableTop", "fields": {"shader": "Standard", "colors": [{"name": "_Color", "value": "#efcfe0"}]}})


def templates():
    out = [
        # One tuft: the station takes its first child's mesh and material for every tuft it makes.
        {"name": "Tuft", "scale": S, "children": [{"name": "Loop", "components": [mr("TuftLoopMesh", "Yarn")]}]},
        # One outline polyline of a design.
        {"name": "TuftOutline", "components": [{"type": "PolylineRenderer", "fields": {
            "width": 0.0035 * S, "color": PLUM, "sharedMaterial": "Studio"}}]},
    ]
    for name, d in DESIGNS.items():
        out.append({"name": name, "position": DESIGN_AT, "components": [{"type": "TuftShape", "fields": {
            "id": d["id"], "shapeSpr": f"Tuft{name}"}}],
            "layout": {"$type": "TuftDesign", "design": d["design"], "size": d.get("size", DESIGN_SIZE / S) * S, "spacing": d["spacing"] * S,
                       "regionLift": 0.0015 * S}})
    return out


def props():
    # The table, the frame with its cloth, the gun with its needle (its first child) and the tufts, which
    # alone are on the print camera's layer.
    return {"name": "TuftingTools", "active": False, "children": [
        # Running far back behind the frame, so a tall phone's screen, which sees farther up it, never sees its end.
        {"name": "Table", "position": [0, CLOTH_Y - 0.071 * S, 0.6 * S], "scale": S, "components": [mr("TuftTableMesh", "TableTop")]},
        {"name": "Frame", "position": [0, CLOTH_Y, 0], "scale": S, "components": [mr("TuftingFrameMesh")]},
        {"name": "Gun", "active": False, "position": [0.32 * S, CLOTH_Y, DESIGN_AT[2] - 0.24 * S], "scale": 0.6 * S,
         "components": [mr("TuftingGunMesh")],
         "children": [{"name": "Needle", "position": [0, 0, 0], "components": [mr("TuftNeedleMesh", "Painted")]}]},
        {"name": "Tufts", "layer": TUFT_LAYER},
        {"name": "CamItem", "position": [0, CLOTH_Y, DESIGN_AT[2]]}]}


def cameras(camera):
    # The design choice sees the whole frame above the strip; tufting, the design close, the gun beside it.
    z = DESIGN_AT[2]
    return [camera("TuftPreviewCam", [0, CLOTH_Y + 0.78 * S, z - 0.68 * S], [0, CLOTH_Y, z - 0.14 * S], extra={"set": "tufting"}),
            camera("TuftCam", [0, CLOTH_Y + 0.7 * S, z - 0.6 * S], [0, CLOTH_Y, z + 0.01 * S], extra={"set": "tufting"})]


def reference_panel():
    # Top left under the mute button (scene_sound.py), clear of the LEVEL badge, the dots and the SHOP button,
    # and above the frame on screen. The image's grandparent is the panel.
    return {"name": "TuftReference", "active": False, "components": [
        rect(anchorMin=[0, 1], anchorMax=[0, 1], pivot=[0, 1], anchoredPosition=[36, -206], sizeDelta=[232, 232]),
        image("ButtonCard", "#ffffff", False)],
        "children": [{"name": "Frame", "components": [rect(sizeDelta=[196, 196]), image("IconFrame", "#f6f0fd", False)],
                      "children": [{"name": "Image", "components": [rect(sizeDelta=[180, 180]), image(None, None, False)]}]}]}


# Pieces of the gun's line a second of holding. A piece is a spacing long at most, and the gun must not go
# further in a frame of a slow screen (1/30 s) than a tuft reaches (about 0.045), or the line shows gaps
# there: 15 a second at most. The game ends a piece in the frame its parameter reaches 1, so at 60 frames a
# second 14 runs 12 pieces a second and 15 runs 15. The levels that offer the flower (and the smiley beside
# it) go the faster: their designs' three regions take two colour choices besides.
MOVE_SPEED = 14
FLOWER_MOVE_SPEED = 15


def station(designs, palette):
    return {"name": "Tufting", "components": [{"type": "Tufting", "fields": {
        "thriftGun": "TuftingTools/Gun", "shapeLineObj": "@TuftOutline",
        "tuftShapesObjs": [f"@{d}" for d in designs],
        "tuftColors": [{"id": i + 1, "col": c} for i, c in enumerate(PALETTES[palette])], "tuftColorIcon": "YarnIcon",
        "tuftPreviewCam": "Cameras/TuftPreviewCam", "tuftCam": "Cameras/TuftCam",
        "rotSpeed": 540, "moveSpeed": FLOWER_MOVE_SPEED if "Flower" in designs else MOVE_SPEED, "punchHeight": 0.012 * S, "punchFreq": 3,
        "threadObj": "@Tuft", "threadContainer": "TuftingTools/Tufts", "tuftCamItem": "TuftingTools/CamItem",
        "tuftTools": "TuftingTools", "tuftImg": "Canvas/TuftReference/Frame/Image",
        "playHint": {"key": "Tufting", "text": "Hold to tuft the design", "gesture": "hold", "bubbleHeight": HINT_LOW},
        # After a region, above the strip that offers the colours again.
        "colorHint": {"key": "TuftColor", "text": "Tap a colour for the next part", "gesture": "press",
                      "bubbleHeight": HINT_OVER_STRIP}}}]}
