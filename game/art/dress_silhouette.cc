#include "game/art/dress_silhouette.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>

namespace game {
namespace {

// Where a bubble hem starts to turn in, as a share of the skirt from the waist.
constexpr float kTuckFrom = 0.7f;

}  // namespace

float DressSilhouette::RadiusAt(float depth) const {
  if (depth <= waistDrop) {
    float t = std::clamp(depth / waistDrop, 0.0f, 1.0f);
    return topRadius + (waistRadius - topRadius) * t * t * (3.0f - 2.0f * t);
  }
  float t = std::clamp((depth - waistDrop) / (length - waistDrop), 0.0f, 1.0f);
  float open = 1.0f - std::pow(1.0f - t, flare);
  if (tiers > 0) {
    // Each ruffle flares out a little more than the smooth bell, then steps in at its seam.
    float f = t * static_cast<float>(tiers);
    float within = f - std::floor(f);
    open = std::min(1.0f, open + 0.12f * within);
  }
  float radius = waistRadius + (hemRadius - waistRadius) * open;
  if (tuck > 0.0f && t > kTuckFrom) {
    // The bubble's turn in: smooth from its start, steepest at the hem.
    float u = (t - kTuckFrom) / (1.0f - kTuckFrom);
    radius *= 1.0f - tuck * u * u;
  }
  return radius;
}

const char* DressSilhouette::Fault() const {
  if (!(waistDrop > 0.0f && length > waistDrop))
    return "a silhouette whose waist lies between its top and its hem";
  if (!(flare >= 0.5f && flare <= 4.0f)) return "a silhouette's flare from 0.5 to 4";
  if (!(tuck >= 0.0f && tuck <= 0.6f)) return "a silhouette's tuck from 0 to 0.6";
  return nullptr;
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
