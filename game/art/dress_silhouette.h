// The shape of a dress in the dress selector, shared by its 3D preview (DressPreview) and its button icon
// (DressIcon) so the two always match. Heights run down from the top of the bodice (0) to the hem
// (-length); radii are half widths.
//
//   {"length": 0.8, "waistDrop": 0.26, "topRadius": 0.13, "waistRadius": 0.11, "hemRadius": 0.34,
//    "scallops": 5, "scallopDepth": 0.03, "slant": 0.1, "tiers": 2, "flare": 1.6, "tuck": 0.2}
//
// `slant` lifts the right side of the hem by that much over the left (an asymmetric hem); `tiers` steps the
// skirt into that many ruffles; `scallops` dips the hem in arcs. `flare` is how the skirt widens from the
// waist: 1 a straight cone (an A-line), more a bell that opens early and falls straight; `tuck` turns the
// skirt's last quarter back in by that share of its width (a bubble hem).
#pragma once

#include <cstdint>

#include "engine/core/reflect.h"

namespace game {

struct DressSilhouette {
  float length = 0.8f;
  float waistDrop = 0.26f;
  float topRadius = 0.13f;
  float waistRadius = 0.11f;
  float hemRadius = 0.34f;
  int32_t scallops = 0;
  float scallopDepth = 0.0f;
  float slant = 0.0f;
  int32_t tiers = 0;
  float flare = 1.6f;
  float tuck = 0.0f;

  void Reflect(engine::Visitor& v) {
    v("length", length);
    v("waistDrop", waistDrop);
    v("topRadius", topRadius);
    v("waistRadius", waistRadius);
    v("hemRadius", hemRadius);
    v("scallops", scallops);
    v("scallopDepth", scallopDepth);
    v("slant", slant);
    v("tiers", tiers);
    v("flare", flare);
    v("tuck", tuck);
  }

  // What a reader should be told when the numbers make no dress (a waist outside the dress, a flare or a
  // tuck out of range), or nullptr.
  const char* Fault() const;

  // Half width at `depth` below the top (0 to the hem).
  float RadiusAt(float depth) const;
  // How far below the top the hem is at `across` (-1 left to 1 right).
  float HemDepthAt(float across) const;
};

}  // namespace game
