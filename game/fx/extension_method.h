// ExtensionMethod: the game's library of frame-task tweens, Bézier path geometry, texture read-back and small
// input and random helpers. One include for all of it.
#pragma once

#include "game/fx/curve_geometry.h"
#include "game/fx/input_random_helpers.h"
#include "game/fx/node_tweens.h"
#include "game/fx/texture_utilities.h"
#include "game/fx/ui_effects.h"
