// Animation clips: node-transform keyframes a designer writes into the scene file.
//
// A clip has a length, a loop flag and tracks. Each track animates one property (position, rotation or scale)
// of one node, named by its path of child names relative to the animated node ("" is that node itself,
// "Arm/Hand" a grandchild). Keys hold a time and a 3-vector; rotation keys are Euler degrees (engine::Euler,
// z then x then y).
//
// Between two keys a track moves in a straight line (rotations slerp between the two keys' rotations, so each
// pair of neighbouring keys turns the short way: keep them less than 180 degrees apart). Before its first key
// a track holds the first value, after its last key the last value.
//
// Clip time: a looping clip wraps the time into [0, length); a clip that does not loop clamps it to [0,
// length], so it holds its final pose once played through.
#pragma once

#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/asset.h"
#include "engine/core/reflect.h"

namespace engine {

class Node;
class AnimationPose;

enum class AnimatedProperty { Position, Rotation, Scale };

struct ClipKey {
  float time = 0.0f;
  glm::vec3 value{0.0f};

  void Reflect(Visitor& v) {
    v("time", time);
    v("value", value);
  }
};

struct ClipTrack {
  std::string path;  // child path from the animated node; "" is the node itself
  AnimatedProperty property = AnimatedProperty::Position;
  std::vector<ClipKey> keys;  // in time order (a scene file's are sorted when it loads)

  void Reflect(Visitor& v) {
    v("path", path);
    v("property", property);
    v("keys", keys);
  }

  // The key values at `time`, straight-line between keys, held outside them. Needs at least one key.
  glm::vec3 Evaluate(float time) const;
  // The rotation at `time`: the keys as Euler degrees, slerped between neighbours. Needs at least one key.
  glm::quat EvaluateRotation(float time) const;
};

class AnimationClip final : public Asset {
 public:
  static constexpr std::string_view kAssetType = "AnimationClip";
  std::string_view AssetType() const override { return kAssetType; }
  void Reflect(Visitor& v) override;
  void OnLoaded() override { SortKeys(); }

  float length = 1.0f;  // seconds
  bool loop = false;
  std::vector<ClipTrack> tracks;

  // Puts every track's keys in time order (keys with equal times keep their order).
  void SortKeys();
  // `time` as a time inside the clip: wrapped when the clip loops, else clamped to [0, length].
  float ClipTime(float time) const;
  // Writes the clip's pose at `time` (see ClipTime) into the local transforms of the tracks' targets under
  // `root`. Tracks whose target is missing, and tracks without keys, are skipped.
  void Sample(Node& root, float time) const;
  // The same pose, gathered into `pose` (added to what it holds; a later value for the same target wins).
  void SamplePose(const Node& root, float time, AnimationPose& pose) const;
};

}  // namespace engine

SNIP_ENUM_NAMES(engine::AnimatedProperty, {"position", 0}, {"rotation", 1}, {"scale", 2});
