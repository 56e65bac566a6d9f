/*
 * Gives a dress's half width and hem depth as functions of position, which the preview mesh and
 * the icon both sample.
 */
#include "game/art/dress_silhouette.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>

namespace game {

float DressSilhouette::RadiusAt(float depth) const {
  if (depth <= waistDrop) {
    float t = std::clamp(depth / waistDrop, 0.0f, 1.0f);
    return topRadius + (waistRadius - topRadius) * t * t * (3.0f - 2.0f * t);
  }
  float t = std::clamp((depth - waistDrop) / (length - waistDrop), 0.0f, 1.0f);
  // Widens fastest just below the waist: halfway down, the flare is already about 0.67.
  float flare = 1.0f - std::pow(1.0f - t, 1.6f);
  if (tiers > 0) {
    // Each ruffle flares out a little more than the smooth bell, then steps in at its seam.
    float f = t * static_cast<float>(tiers);
    // With 2 tiers, t = 0.25 gives 0.5 and adds 0.06; at each seam it falls back to 0.
    float within = f - std::floor(f);
    flare = std::min(1.0f, flare + 0.12f * within);
  }
  return waistRadius + (hemRadius - waistRadius) * flare;
}

float DressSilhouette::HemDepthAt(float across) const {
  across = std::clamp(across, -1.0f, 1.0f);
  float depth = length - slant * (across + 1.0f) * 0.5f;
  if (scallops > 0) {
    // With 5 scallops the middle of the front gives 2.5, the deepest point of the third arc.
    float f = (across + 1.0f) * 0.5f * static_cast<float>(scallops);
    depth += scallopDepth * std::sin(glm::pi<float>() * (f - std::floor(f)));
  }
  return depth;
}

}  // namespace game
