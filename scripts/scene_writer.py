# What the scene writers (layout_game_scene.py, layout_shop_scene.py) share: the asset list a writer fills,
# the small builders of components and UI nodes, and the one way a scene file is written out.
import json, os

INK = "#3d2b4f"  # text

# The scene's assets, in the order the writer adds them.
assets = []
def add(a):
    assets.append(a)

# A rounded-rectangle texture and the sprite that shows it.
def rrect(name, w, h, r, border=0):
    f = {"width": w, "height": h, "radius": r}
    if border: f["border"] = border
    add({"type": "RoundedRect", "name": name + "Tex", "fields": f})
    add({"type": "Sprite", "name": name, "fields": {"texture": name + "Tex"}})

def mr(mesh, mat="Painted"):
    return {"type": "MeshRenderer", "fields": {"mesh": mesh, "sharedMaterial": mat}}
def rect(**f):
    return {"type": "UiRect", "fields": f}
def image(sprite=None, color=None, raycast=None, **more):
    f = {}
    if sprite: f["sprite"] = sprite
    if color: f["color"] = color
    if raycast is not None: f["raycastTarget"] = raycast
    f.update(more)
    return {"type": "Image", "fields": f}
def label(text, size, color=INK):
    return {"type": "Label", "fields": {"text": text, "fontSize": size, "color": color}}

# The first-time hints: a bubble low on the screen and a hand; nothing here takes a touch.
def hint_layer(bubble_width, font_size):
    return {"name": "Hints", "components": [rect(anchorMin=[0, 0], anchorMax=[1, 1], sizeDelta=[0, 0]),
                                            {"type": "HintLayer", "fields": {"bubble": "Canvas/Hints/Bubble", "bubbleText": "Canvas/Hints/Bubble/Text",
                                                                             "hand": "Canvas/Hints/Hand", "handOffset": [60, -60]}}],
            "children": [
                {"name": "Bubble", "active": False, "components": [
                    rect(anchorMin=[0.5, 0], anchorMax=[0.5, 0], anchoredPosition=[0, 200], sizeDelta=[bubble_width, 120]), image("HintBubble", "#ffffff", False)],
                 "children": [{"name": "Text", "components": [rect(anchorMin=[0, 0], anchorMax=[1, 1], sizeDelta=[-50, -16]), label("", font_size, INK)]}]},
                {"name": "Hand", "active": False, "components": [
                    rect(pivot=[0.24, 0.93], sizeDelta=[170, 170]), image("Hand", "#ffffff", False)]}]}

# Readable: anything that fits on a line of 110 columns stays on one line, the rest opens up.
def pretty(obj, indent=0, key_len=0):
    flat = json.dumps(obj, separators=(", ", ": "))
    if len(flat) + indent + key_len <= 110 or not isinstance(obj, (dict, list)) or not obj:
        return flat
    pad = "  " * (indent + 1)
    if isinstance(obj, list):
        return "[\n" + ",\n".join(pad + pretty(v, indent + 1) for v in obj) + "\n" + "  " * indent + "]"
    items = []
    for k, v in obj.items():
        kk = json.dumps(k) + ": "
        items.append(pad + kk + pretty(v, indent + 1, len(kk)))
    return "{\n" + ",\n".join(items) + "\n" + "  " * indent + "}"

# Writes `scene` to content/scenes/<file_name>.
def write_scene(file_name, scene):
    path = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content", "scenes", file_name)
    with open(path, "w") as out:
        out.write(pretty(scene) + "\n")
