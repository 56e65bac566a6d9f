// One cut line of the garment recipe: where the knife trims the dress, as a height across the garment's
// front.
//
// `across` runs from -1 (the garment's left side as the camera sees it) through 0 (the middle of the front)
// to +1 (its right side); the same across value on the back is cut at the same height, as scissors cut both
// layers of a dress laid flat. The height is the straight-line join of `points` (across, height), then dipped
// by `scallops` equal arcs of `scallopDepth` each, for a wavy hem.
//
// A line makes `sectors` blend shapes, one per equal slice of the across range, filled in order as the knife
// travels left to right. `follows` names the earlier line of the list this one cuts after (-1 for the first
// cut of a level): its shapes start from the dress as that line, and the lines it follows, left it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/reflect.h"

namespace game {

struct GarmentCutLine {
  std::string name;
  std::vector<glm::vec2> points;  // (across, height), across rising
  int32_t scallops = 0;
  float scallopDepth = 0.0f;
  int32_t sectors = 8;
  int32_t follows = -1;

  void Reflect(engine::Visitor& v) {
    v("name", name);
    v("points", points);
    v("scallops", scallops);
    v("scallopDepth", scallopDepth);
    v("sectors", sectors);
    v("follows", follows);
  }

  // The height of the line at `across` (clamped to [-1, 1]).
  float HeightAt(float across) const;
  // The blend shape of this line that trims the slice holding `across`: 0 to sectors - 1.
  int SectorOf(float across) const;
};

}  // namespace game
