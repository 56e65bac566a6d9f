# The mute button that the game scene and the shop share (imported by layout_game_scene.py and
# layout_shop_scene.py): a white card in a top corner with a speaker on it, sound waves beside the speaker
# while the sound is on and a cross while it is muted (MuteButton, game/audio/mute_button.h). 150 canvas units
# is above the 144 (48 dp) a finger needs.
MUTE_SIZE = 150


def mute_assets():
    assets = [{"type": "RoundedRect", "name": "MuteCardTex", "fields": {"width": MUTE_SIZE, "height": MUTE_SIZE, "radius": 44}},
              {"type": "Sprite", "name": "MuteCard", "fields": {"texture": "MuteCardTex"}}]
    for name, muted in (("SoundOn", False), ("SoundOff", True)):
        assets.append({"type": "SpeakerIcon", "name": name + "Tex", "fields": {"width": 128, "height": 128, "muted": muted}})
        assets.append({"type": "Sprite", "name": name, "fields": {"texture": name + "Tex"}})
    return assets


def mute_button(anchored_position, ink):
    """The button's node, a child of the scene's Canvas, anchored to the top-left corner."""
    return {"name": "MuteButton", "components": [
        {"type": "UiRect", "fields": {"anchorMin": [0, 1], "anchorMax": [0, 1], "pivot": [0, 1],
                                      "anchoredPosition": anchored_position, "sizeDelta": [MUTE_SIZE, MUTE_SIZE]}},
        {"type": "Image", "fields": {"sprite": "MuteCard", "color": "#ffffff"}},
        {"type": "Button", "fields": {"onClick": [{"target": "Canvas/MuteButton:MuteButton", "method": "Toggle"}]}},
        {"type": "MuteButton", "fields": {"icon": "Canvas/MuteButton/Icon", "soundOn": "SoundOn", "muted": "SoundOff"}}],
        "children": [{"name": "Icon", "components": [
            {"type": "UiRect", "fields": {"sizeDelta": [108, 108]}},
            {"type": "Image", "fields": {"sprite": "SoundOn", "color": ink, "raycastTarget": False}}]}]}
