# The quilt levels' part of the game scene (imported by layout_game_scene.py): the quilt table high above the
# studio, out of every other camera's view, with its board, tray, patches, sewing gun and stitch lines; the
# stations of each quilt level; the alignment and sewing cameras; and the print camera, which looks straight
# down on the board so that the finished quilt shows on the dress.
#
# Every quilt level has its own group "Quilt{lvl}" at the same place; the level's stage shows only its own.
import math

from scene_writer import mr

# Layers of the quilt: the patches and their places (the pick-up and drop rays), and what a dragged patch
# rides over (the board and the tray). The print camera draws both, so the finished quilt is printed whole;
# the tray is hidden by then.
LAYERS = {"Quilt": 8, "Ground": 9}
PRINT_MASK = (1 << LAYERS["Quilt"]) | (1 << LAYERS["Ground"])

# The table's top, world: the board's centre lies on it, under the print camera.
O = (0.0, 10.0, 0.0)
BOARD = 1.1          # the board's side
BOARD_T = 0.02       # its thickness: its top is the quilt's back
CELL = 0.34          # the grid of the quilt: 3 x 3 cells
PATCH = 0.32         # a patch's side
PATCH_T = 0.012
PLACE_T = 0.004
TRAY = (1.2, 0.84)   # room for two rows of three patches, a hexagon's corners inside its border
TRAY_Z = -1.06       # the tray's centre, nearer the camera than the board
TRAY_T = 0.03
LINE_Y = BOARD_T + PATCH_T + 0.001  # the stitch lines run just over the patches

# Pastel prints for the patches: (pattern, ink, motif size, tiling over a patch).
QUILT_PRINTS = {
    "Rose": ("dots", "#f59dbd", 0.36, 3),
    "Sky": ("stripes", "#9cc8f5", 0.42, 3),
    "Mint": ("gingham", "#9fe0c4", 0.4, 2),
    "Lemon": ("dots", "#f5d86a", 0.3, 4),
    "Lilac": ("gingham", "#c9b3ef", 0.42, 2),
    "Peach": ("stripes", "#ffbf9b", 0.4, 4),
    "Cream": ("dots", "#f1e3cf", 0.22, 4),
}
# The patch's own tint under its print, and its place's pale tint on the board.
TINTS = {"Rose": "#ffe3ec", "Sky": "#e2f0ff", "Mint": "#e2f7ec", "Lemon": "#fff6cf", "Lilac": "#efe6fb",
         "Peach": "#ffe9dc", "Cream": "#fffaf2"}
PLACE_TINTS = {"Rose": "#f6cada", "Sky": "#cfe2f6", "Mint": "#cdeedd", "Lemon": "#f6ebb8", "Lilac": "#ddd0f2",
               "Peach": "#f7d6c3", "Cream": "#f3ebe0"}

# The quilts the levels play (the level table in layout_game_scene.py names one per quilt level). Cells are
# (column, row) of the 3 x 3 grid from the board's left (x -) and near (z -) corner; `turn` is the patch's yaw.
# A level with a "QuiltingAlign" step places the `loose` patches on their places and sews the lines; the
# `fixed` cells come already sewn on. A level with a "Quilting" step only sews, so its quilt has no loose patches.
QUILTS = {
    "ThreeRow": {
        "loose": [((0, 1), "square", "Rose", 0), ((1, 1), "hexagon", "Mint", 0), ((2, 1), "triangle", "Sky", 90)],
        "fixed": [((0, 0), "square", "Cream", 0), ((1, 0), "triangle", "Lemon", 0), ((2, 0), "square", "Cream", 0),
                  ((0, 2), "square", "Cream", 0), ((1, 2), "triangle", "Lemon", 180), ((2, 2), "square", "Cream", 0)],
        "lines": [[(-0.4, -0.17), (0.4, -0.17)], [(0.4, 0.17), (-0.4, 0.17)], [(-0.17, 0.4), (-0.17, -0.4)]]},
    "SixCross": {
        "loose": [((1, 1), "hexagon", "Lilac", 0), ((0, 1), "triangle", "Rose", 0), ((2, 1), "triangle", "Rose", 180),
                  ((1, 0), "square", "Sky", 0), ((1, 2), "square", "Sky", 0), ((0, 0), "hexagon", "Peach", 0)],
        "fixed": [((2, 0), "square", "Cream", 0), ((0, 2), "square", "Cream", 0), ((2, 2), "hexagon", "Peach", 0)],
        # Every line lies on a seam between two rows or columns of patches, so the guide shows what is sewn.
        "lines": [[(-0.4, -0.17), (0.4, -0.17)],
                  [(-0.17, 0.4), (-0.17, -0.4)], [(0.17, -0.4), (0.17, 0.4)]]},
    "HoneySewn": {
        "loose": [],
        "fixed": [((0, 0), "hexagon", "Mint", 0), ((1, 0), "square", "Rose", 0), ((2, 0), "hexagon", "Mint", 0),
                  ((0, 1), "square", "Lemon", 0), ((1, 1), "hexagon", "Lilac", 0), ((2, 1), "square", "Lemon", 0),
                  ((0, 2), "hexagon", "Mint", 0), ((1, 2), "square", "Rose", 0), ((2, 2), "hexagon", "Mint", 0)],
        "lines": [[(-0.4, -0.17), (0.4, -0.17)], [(0.4, 0.17), (-0.4, 0.17)], [(0.17, -0.4), (0.17, 0.4)]]},
    # Already sewn together, to sew along three seams: squares and triangles in rows.
    "RowsSewn": {
        "loose": [],
        "fixed": [((0, 0), "square", "Sky", 0), ((1, 0), "triangle", "Lemon", 0), ((2, 0), "square", "Sky", 0),
                  ((0, 1), "triangle", "Rose", 90), ((1, 1), "square", "Cream", 0), ((2, 1), "triangle", "Rose", 270),
                  ((0, 2), "square", "Sky", 0), ((1, 2), "triangle", "Lemon", 180), ((2, 2), "square", "Sky", 0)],
        "lines": [[(-0.4, -0.17), (0.4, -0.17)], [(0.4, 0.17), (-0.4, 0.17)], [(-0.17, -0.4), (-0.17, 0.4)]]},
    # A checkerboard of squares, to sew along three seams.
    "ChecksSewn": {
        "loose": [],
        "fixed": [((0, 0), "square", "Peach", 0), ((1, 0), "square", "Cream", 0), ((2, 0), "square", "Peach", 0),
                  ((0, 1), "square", "Cream", 0), ((1, 1), "hexagon", "Lilac", 0), ((2, 1), "square", "Cream", 0),
                  ((0, 2), "square", "Peach", 0), ((1, 2), "square", "Cream", 0), ((2, 2), "square", "Peach", 0)],
        "lines": [[(-0.17, -0.4), (-0.17, 0.4)], [(0.17, 0.4), (0.17, -0.4)], [(0.4, -0.17), (-0.4, -0.17)]]},
    # Four corner triangles pointing in and a hexagon in the middle: a diamond under the tufted motif.
    "Diamond": {
        "loose": [((0, 0), "triangle", "Peach", 0), ((2, 0), "triangle", "Peach", 90), ((1, 1), "hexagon", "Rose", 0),
                  ((0, 2), "triangle", "Sky", 270), ((2, 2), "triangle", "Sky", 180)],
        "fixed": [((1, 0), "square", "Lilac", 0), ((0, 1), "square", "Lilac", 0), ((2, 1), "square", "Lilac", 0),
                  ((1, 2), "square", "Lilac", 0)],
        "lines": [[(-0.17, -0.4), (-0.17, 0.4)], [(0.17, 0.4), (0.17, -0.4)]]},
}


def world(x, y, z):
    return [round(O[0] + x, 4), round(O[1] + y, 4), round(O[2] + z, 4)]


def cell_xz(cell):
    col, row = cell
    return ((col - 1) * CELL, (row - 1) * CELL)


# Every patch has an outline darker than the palest print, so that none vanishes into the white board.
PATCH_OUTLINE = "#9d86cf"


def patch_mesh(shape, tint, border=PATCH_OUTLINE, thickness=PATCH_T, size=PATCH, border_w=0.014):
    return {"$type": "QuiltPatch", "shape": shape, "size": [size, size], "thickness": thickness,
            "color": tint, "borderColor": border, "border": border_w}


def assets():
    out = []
    for name, (pattern, ink, size, tiling) in QUILT_PRINTS.items():
        out.append({"type": "Print", "name": f"Quilt{name}Print", "fields": {"width": 64, "height": 64, "pattern": pattern,
                                                                             "ink": ink, "size": size}})
        out.append({"type": "Material", "name": f"Quilt{name}", "fields": {
            "shader": "Standard", "colors": [{"name": "_Color", "value": "#ffffff"}],
            "textures": [{"name": "_MainTex", "value": f"Quilt{name}Print"}], "mainTextureScale": [tiling, tiling]}})
    for shape in ("square", "triangle", "hexagon"):
        for name in QUILT_PRINTS:
            out.append({"type": "Mesh", "name": f"Patch{shape.capitalize()}{name}", "fields": {"recipe": patch_mesh(shape, TINTS[name])}})
            out.append({"type": "Mesh", "name": f"Place{shape.capitalize()}{name}", "fields": {"recipe": patch_mesh(
                shape, PLACE_TINTS[name], border="#b8a4e3", thickness=PLACE_T, border_w=0.008)}})
    out.append({"type": "Mesh", "name": "QuiltBoard", "fields": {"recipe": {"$type": "QuiltPatch", "shape": "square",
                "size": [BOARD, BOARD], "thickness": BOARD_T, "color": "#fffdf8", "borderColor": "#e9b8cf", "border": 0.035}}})
    out.append({"type": "Mesh", "name": "QuiltTray", "fields": {"recipe": {"$type": "QuiltPatch", "shape": "square",
                "size": list(TRAY), "thickness": TRAY_T, "color": "#f1e6fb", "borderColor": "#c7b2ea", "border": 0.03}}})
    out.append({"type": "Mesh", "name": "QuiltTable", "fields": {"recipe": {"$type": "QuiltPatch", "shape": "square",
                "size": [7, 14], "thickness": 0.05, "color": "#f7e7d7", "borderColor": "#ecd3bd", "border": 0.06}}})
    for part in ("body", "needle", "stitch"):
        out.append({"type": "Mesh", "name": f"SewGun{part.capitalize()}", "fields": {"recipe": {
            "$type": "SewingGun", "part": part, "length": 0.27, "bodyColor": "#bfe3ff", "gripColor": "#ffb7cb",
            "metalColor": "#d3dbe5", "threadColor": "#7a55c2"}}})
    return out


def templates():
    return [
        # One stitch; instantiated under the level's Threads at every punch. On the Ground layer: printed.
        {"name": "Stitch", "layer": "Ground", "components": [mr("SewGunStitch", "Painted")]},
        # The faint dashed guide of a stitch line, shown while the patches are placed.
        {"name": "QuiltGuide", "components": [{"type": "PolylineRenderer", "fields": {
            "width": 0.006, "color": [0.48, 0.33, 0.76, 0.75], "sharedMaterial": "Studio"}}]},
    ]


def look_euler(frm, to):
    f = [to[i] - frm[i] for i in range(3)]
    l = math.sqrt(sum(c * c for c in f)); f = [c / l for c in f]
    return [round(-math.degrees(math.asin(f[1])), 3), round(math.degrees(math.atan2(f[0], f[2])), 3), 0]


def cameras(camera):
    # The board and the tray below the HUD and above the hint's bubble; the sewing camera closer, on the board.
    return [
        camera("QuiltAlignCam", world(0, 2.75, -2.25), world(0, 0, -0.45), extra={"set": "quilt"}),
        camera("QuiltCam", world(0, 2.6, -2.15), world(0, 0, -0.12), extra={"set": "quilt"}),
    ]


# What the print camera sees: the quilt's patches edge to edge (the 3 x 3 cells, not the board's frame round
# them), a square PRINT_VIEW across about x = z = 0.
PRINT_VIEW = 3 * CELL - (CELL - PATCH) - 0.01


def print_camera():
    # Straight down on the board from high above: its image is laid over the dress, the quilt's patches across
    # the skirt's front. Where nothing is printed (a design tufted on its own) the picture is transparent, so
    # the dress keeps its own cloth round the design.
    return {"name": "PrintCam", "position": world(0, 10, 0), "rotation": [90, 0, 0], "components": [{"type": "Camera", "fields": {
        "projection": "orthographic", "orthographicSize": round(PRINT_VIEW / 2, 4), "cullingMask": PRINT_MASK, "targetTexture": "PrintTarget",
        "backgroundColor": [0, 0, 0, 0]}}]}


def anchor(name, at, handle_in, handle_out):
    return {"name": name, "position": at, "children": [{"name": "In", "position": handle_in}, {"name": "Out", "position": handle_out}]}


def line_anchors(points, bend=0.0):
    # Handles a third of the way to each neighbour, so a line of two points runs straight and the others bend
    # smoothly through their points; `bend` leans the first handle out to one side of a two-point line and the
    # last to the other, into a gentle wave. Every segment is sewn with the same number of stitches, so the
    # lines keep to one segment each where they can and the stitches stay apart.
    kids = []
    for i, (x, z) in enumerate(points):
        prev = points[max(i - 1, 0)]; nxt = points[min(i + 1, len(points) - 1)]
        tx, tz = (nxt[0] - prev[0]) / 6.0, (nxt[1] - prev[1]) / 6.0
        if i == 0 or i == len(points) - 1:
            tx, tz = (nxt[0] - prev[0]) / 3.0, (nxt[1] - prev[1]) / 3.0
        kids.append(anchor(f"A{i}", world(x, LINE_Y, z), [-tx, 0, -tz - bend], [tx, 0, tz + bend]))
    return kids


def tray_slots(n):
    """The tray slot of each loose patch, shuffled: slot = (stride * k + 1) mod n with a stride that shares no
    factor with n, so that every patch has a slot of its own (a permutation) and the tray's order is not the
    board's."""
    if n <= 2:
        return list(range(n))
    stride = next(s for s in range(2, n + 1) if math.gcd(s, n) == 1)
    return [(stride * k + 1) % n for k in range(n)]


def tray_positions(n):
    """Where each loose patch lies on the tray, three to a row."""
    spots = []
    for slot in tray_slots(n):
        row, col = divmod(slot, 3)
        per_row = min(3, n - row * 3)
        tx = (col - (per_row - 1) / 2) * (CELL + 0.02)
        tz = TRAY_Z + (0.18 if n > 3 and row == 0 else -0.18 if n > 3 else 0)
        spots.append((round(tx, 4), round(tz, 4)))
    return spots


def check_apart(root, spots):
    """Two loose patches starting on top of each other would be pushed apart by the physics or hide one another."""
    for a in range(len(spots)):
        for b in range(a + 1, len(spots)):
            (xa, za), (xb, zb) = spots[a], spots[b]
            if abs(xa - xb) < PATCH and abs(za - zb) < PATCH:
                raise SystemExit(f"{root}: loose patches {a} and {b} overlap on the tray at {spots[a]} and {spots[b]}")


def quilt_group(lvl, q, aligning):
    root = f"Quilt{lvl}"

    places, loose, fixed = [], [], []
    tray_spots = tray_positions(len(q["loose"]))
    check_apart(root, tray_spots)
    for k, (cell, shape, prt, turn) in enumerate(q["loose"]):
        x, z = cell_xz(cell)
        places.append({"name": f"Place{k}", "layer": "Quilt", "position": world(x, BOARD_T, z), "rotation": [0, turn, 0],
                       "components": [mr(f"Place{shape.capitalize()}{prt}", "Painted"),
                                      {"type": "BoxCollider", "fields": {"center": [0, PLACE_T / 2, 0], "size": [PATCH, PLACE_T, PATCH]}},
                                      {"type": "QuiltPiece", "fields": {"id": k + 1, "isRefPiece": True}}]})
        tx, tz = tray_spots[k]
        loose.append({"name": f"Patch{k}", "layer": "Quilt", "position": world(tx, TRAY_T, tz),
                      "rotation": [0, turn, 0],
                      "components": [mr(f"Patch{shape.capitalize()}{prt}", f"Quilt{prt}"),
                                     {"type": "BoxCollider", "fields": {"center": [0, PATCH_T / 2, 0], "size": [PATCH, PATCH_T, PATCH]}},
                                     {"type": "RigidBody", "fields": {"mass": 0.1, "isKinematic": False, "useGravity": True}},
                                     {"type": "QuiltPiece", "fields": {"id": k + 1, "isRefPiece": False}}]})
    for k, (cell, shape, prt, turn) in enumerate(q["fixed"]):
        x, z = cell_xz(cell)
        fixed.append({"name": f"Sewn{k}", "layer": "Ground", "position": world(x, BOARD_T, z), "rotation": [0, turn, 0],
                      "components": [mr(f"Patch{shape.capitalize()}{prt}", f"Quilt{prt}")]})
    bends = q.get("bends", {})
    lines = [{"name": f"Line{i}", "children": line_anchors(pts, bends.get(i, 0.0))} for i, pts in enumerate(q["lines"])]
    gun = {"name": "Gun", "active": False, "position": world(0.85, 0.3, -0.3), "rotation": [0, -30, 0],
           "components": [mr("SewGunBody", "Painted")],
           "children": [{"name": "Needle", "components": [mr("SewGunNeedle", "Painted")]}]}
    children = [
        # Deep enough that a tall phone's screen, which sees farther up the table, never sees past its end.
        {"name": "Table", "position": world(0, -0.05, 2.7), "components": [mr("QuiltTable", "Painted")]},
        {"name": "Board", "layer": "Ground", "position": world(0, 0, 0),
         "components": [mr("QuiltBoard", "Painted"),
                        {"type": "BoxCollider", "fields": {"center": [0, BOARD_T / 2, 0], "size": [BOARD, BOARD_T, BOARD]}}]},
        {"name": "Sewn", "children": fixed},
        {"name": "Lines", "children": lines},
        {"name": "Threads"},
        # The tools are shown by the alignment's entry; a level that only sews has them out from the start.
        {"name": "Tools", "active": not aligning, "children": [gun]},
    ]
    if aligning:
        children[2:2] = [
            {"name": "Tray", "layer": "Ground", "position": world(0, 0, TRAY_Z),
             "components": [mr("QuiltTray", "Painted"),
                            {"type": "BoxCollider", "fields": {"center": [0, TRAY_T / 2, 0], "size": [TRAY[0], TRAY_T, TRAY[1]]}}]},
            {"name": "Places", "children": places},
            {"name": "Patches", "children": loose}]
    return {"name": root, "active": False, "children": children}


def stations(lvl, q, aligning, hint_low):
    root = f"Quilt{lvl}"
    lines = [{"quiltPts": [f"{root}/Lines/Line{i}/A{k}" for k in range(len(pts))]} for i, pts in enumerate(q["lines"])]
    out = []
    if aligning:
        out.append({"name": "QuiltAlign", "components": [{"type": "QuiltAlign", "fields": {
            "quiltLayer": ["Quilt"], "groundLayer": ["Ground"],
            "stitchingPieces": [f"{root}/Patches/Patch{k}:QuiltPiece" for k in range(len(q["loose"]))],
            "qltAlgnCam": "Cameras/QuiltAlignCam", "quiltTools": f"{root}/Tools", "tray": f"{root}/Tray",
            "playHint": {"key": "QuiltAlign", "text": "Drag each patch to its place", "gesture": "drag", "dragBy": [0, 420],
                         "bubbleHeight": hint_low}}}]})
    out.append({"name": "Quilting", "components": [{"type": "Quilting", "fields": {
        "quiltPts": lines, "sewPts": lines, "quiltLR": "@QuiltGuide:PolylineRenderer", "quiltCam": "Cameras/QuiltCam",
        "sewGun": f"{root}/Tools/Gun", "rotSpeed": 240, "moveSpeed": 0.5, "punchHeight": 0.035, "punchFreq": 9,
        "threadObj": "@Stitch", "threadContainer": f"{root}/Threads",
        "playHint": {"key": "Quilting", "text": "Hold to sew the quilt", "gesture": "hold", "bubbleHeight": hint_low}}}]})
    return out
