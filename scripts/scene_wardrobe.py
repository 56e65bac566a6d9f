# The shop's dresses and the coins, which both scene writers need: the shop sells the dresses
# (layout_shop_scene.py), the game scene pays for its levels and offers a bought dress in its later levels
# (layout_game_scene.py, its Wardrobe). Each dress is one entry here, so the two scenes always agree on its id,
# its silhouette and its colours.

# A new player's coins (the shop's ShopManager.totalTokens and the game scene's LevelEarnings.startingCoins).
START_COINS = 250
# What a completed level pays: the rule, and a level's own pay where a level says so (its "coins" in
# layout_game_scene.LEVELS_TABLE).
COINS_PER_LEVEL = 20
COINS_PER_STEP = 10

# Shapes and colours of the dresses on sale (the dress icon's and the preview's silhouette).
SILHOUETTES = {
    "Bell":    {"length": 0.8, "waistDrop": 0.26, "topRadius": 0.13, "waistRadius": 0.11, "hemRadius": 0.36},
    "Tiered":  {"length": 0.84, "waistDrop": 0.24, "topRadius": 0.13, "waistRadius": 0.11, "hemRadius": 0.38, "tiers": 3},
    "Scallop": {"length": 0.7, "waistDrop": 0.25, "topRadius": 0.13, "waistRadius": 0.105, "hemRadius": 0.33, "scallops": 5, "scallopDepth": 0.045},
    "HighLow": {"length": 0.86, "waistDrop": 0.26, "topRadius": 0.13, "waistRadius": 0.11, "hemRadius": 0.35, "slant": 0.3},
    "Mini":    {"length": 0.56, "waistDrop": 0.24, "topRadius": 0.13, "waistRadius": 0.105, "hemRadius": 0.3},
    "Gala":    {"length": 0.95, "waistDrop": 0.26, "topRadius": 0.13, "waistRadius": 0.11, "hemRadius": 0.42, "tiers": 4},
}
COLORS = {"Bell": ("#ffc9de", "#b8a4e3"), "Tiered": ("#c9e4ff", "#ffffff"), "Scallop": ("#c8f0dc", "#ffb3c7"),
          "HighLow": ("#e2d4f7", "#ffffff"), "Mini": ("#ffe2b8", "#ff9fb8"), "Gala": ("#f7c6ff", "#fff0a6")}

# The dresses on sale: name, the item's id (the wallet's "Bought<id>"; apart from every level's dress choice
# ids, which stay below 500), price.
DRESSES = [("Bell", 501, 60), ("Tiered", 502, 90), ("Scallop", 503, 40), ("Mini", 504, 120), ("HighLow", 505, 80),
           ("Gala", 506, 400)]
ID_OF = {name: dress_id for name, dress_id, _ in DRESSES}
PRICE_OF = {name: price for name, _, price in DRESSES}

# How the model wears a dress: its colours, and the details of its silhouette that keep the garment's surface
# (scallops along the hem, tiers); its length and flare are the preview's alone.
def look(name):
    sil = SILHOUETTES[name]
    color, trim = COLORS[name]
    return {"id": ID_OF[name], "color": color, "trimColor": trim, "hemScallops": sil.get("scallops", 0),
            "hemScallopDepth": sil.get("scallopDepth", 0), "tiers": sil.get("tiers", 0)}

# The colour of the dress forms and their stands.
FORM_COLOR = "#f4e6c8"

# How each scene shows a dress: on a dress form whose stand is `stand_height` tall from its foot to where a
# hanger's hook would be (the dress's top is 0.1 below that).
def preview_recipe(silhouette, color, trim, stand_height):
    return {"$type": "DressPreview", "silhouette": silhouette, "color": color, "trimColor": trim, "hangerColor": FORM_COLOR,
            "mount": "form", "standHeight": round(stand_height, 4)}

# The icon and the preview on its dress form of each dress, named f"Icon{name}" and f"Preview{name}".
def icon_and_preview_assets(name, outline, stand_height):
    color, trim = COLORS[name]
    return [{"type": "DressIcon", "name": f"Icon{name}Tex", "fields": {"width": 200, "height": 200, "color": color, "trimColor": trim,
                                                                     "outlineColor": outline, "silhouette": SILHOUETTES[name]}},
            {"type": "Sprite", "name": f"Icon{name}", "fields": {"texture": f"Icon{name}Tex"}},
            {"type": "Mesh", "name": f"Preview{name}", "fields": {"recipe": preview_recipe(SILHOUETTES[name], color, trim, stand_height)}}]
