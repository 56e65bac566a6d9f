// What a player sees on the screen now, as one JSON object: the browser test reads it to decide where its
// finger goes next, as a person looking at the phone would (the touches themselves go through the browser).
//
//   {"frame": 61, "level": 0, "playing": 0, "state": "Transition", "step": "Cutting",
//    "choices": [{"at": [x, y], "selected": false}, ...],   the strip's buttons a finger can reach
//    "nextStep": [x, y] | null, "success": [x, y] | null,   the buttons, once they can be tapped
//    "hold": [x, y] | null,                                 where to hold the finger while a step plays
//    "sound": {"device": "openal: ...", "audible": true, "cues": 12},  the sound: heard yet, cues so far
//    "scene": "game", "shopButton": [x, y] | null,            the scene shown, the SHOP button
//    "hud": [{"name": "ShopButton", "rect": [x, y, w, h]}, ...],  every shown button and the strip
//    "shop": null | {"coins": 120, "back": [x, y] | null,     in the shop: the coins, BACK,
//                    "thumb": [x, y] | null,                  where a thumb on the stick goes next to walk her
//                    "items": [{"price": 60, "bought": false}, ...]}}   onto the nearest coin she can pay for
//
// Points are screen pixels from the lower-left corner. "thumb" is the first press on the stick's area while
// no finger is on it, then the point to drag to from there; null once she stands on the coin. "playing" is the level being played, "level" the
// stored one the next load plays.
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/world.h"

namespace app {

std::string ScreenReport(engine::World& world, int64_t frame);

}  // namespace app
