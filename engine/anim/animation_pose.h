// A pose: the local position, rotation or scale that one or more clips want for a set of nodes, gathered
// before it is written, so that a blend can mix two clips' poses and write the result once.
#pragma once

#include <string_view>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/anim/animation_clip.h"

namespace engine {

class Node;

class AnimationPose {
 public:
  struct Entry {
    Node* target = nullptr;
    AnimatedProperty property = AnimatedProperty::Position;
    glm::vec3 vector{0.0f};                      // position or scale
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};  // rotation
  };

  void Clear();
  // Sets the value of one property of one node, replacing an earlier value for the same pair.
  void SetVector(Node* target, AnimatedProperty property, glm::vec3 value);
  void SetRotation(Node* target, glm::quat value);
  // Notes a track whose target node could not be found (the path points into the clip, which outlives the
  // pose's use within a frame).
  void AddMissing(std::string_view path) { missing_.push_back(path); }

  // Moves this pose towards `other` by `weight` in [0, 1]: positions and scales mix, rotations slerp. A
  // property only one of the two poses animates keeps that pose's value.
  void BlendToward(const AnimationPose& other, float weight);
  // Writes every entry into its node's local transform.
  void Apply() const;

  const std::vector<Entry>& Entries() const { return entries_; }
  const std::vector<std::string_view>& Missing() const { return missing_; }

 private:
  Entry& EntryFor(Node* target, AnimatedProperty property);
  const Entry* Find(const Node* target, AnimatedProperty property) const;

  std::vector<Entry> entries_;
  std::vector<std::string_view> missing_;
};

}  // namespace engine
