/*
 * Keeps at most one entry per node and property in a flat list, and touches no node until Apply
 * writes the list out. Clips fill a pose through the setters, then BlendToward can mix in a second
 * one. Each lookup is a linear scan.
 */
#include "engine/anim/animation_pose.h"

#include "engine/core/node.h"
#include "engine/math/rotation.h"

namespace engine {

void AnimationPose::Clear() {
  entries_.clear();
  missing_.clear();
}

AnimationPose::Entry& AnimationPose::EntryFor(Node* target, AnimatedProperty property) {
  for (Entry& entry : entries_) {
    if (entry.target == target && entry.property == property) return entry;
  }
  // The returned reference holds only until the next entry is added, which may move the storage.
  return entries_.emplace_back(Entry{target, property});
}

const AnimationPose::Entry* AnimationPose::Find(const Node* target, AnimatedProperty property) const {
  for (const Entry& entry : entries_) {
    if (entry.target == target && entry.property == property) return &entry;
  }
  return nullptr;
}

void AnimationPose::SetVector(Node* target, AnimatedProperty property, glm::vec3 value) {
  EntryFor(target, property).vector = value;
}

void AnimationPose::SetRotation(Node* target, glm::quat value) {
  EntryFor(target, AnimatedProperty::Rotation).rotation = value;
}

void AnimationPose::BlendToward(const AnimationPose& other, float weight) {
  for (Entry& entry : entries_) {
    const Entry* theirs = other.Find(entry.target, entry.property);
    if (!theirs) continue;
    if (entry.property == AnimatedProperty::Rotation) {
      entry.rotation = Slerp(entry.rotation, theirs->rotation, weight);
    } else {
      // At weight 0.25, 0 here and 8 in `other` give 2.
      entry.vector = glm::mix(entry.vector, theirs->vector, weight);
    }
  }
  // Entries only `other` has are copied whole, whatever the weight.
  for (const Entry& entry : other.entries_) {
    if (!Find(entry.target, entry.property)) entries_.push_back(entry);
  }
  // A path missing from both poses is then listed twice.
  missing_.insert(missing_.end(), other.missing_.begin(), other.missing_.end());
}

// Targets are plain pointers used unchecked, so the nodes must still exist.
void AnimationPose::Apply() const {
  for (const Entry& entry : entries_) {
    switch (entry.property) {
      case AnimatedProperty::Position:
        entry.target->SetLocalPosition(entry.vector);
        break;
      case AnimatedProperty::Rotation:
        entry.target->SetLocalRotation(entry.rotation);
        break;
      case AnimatedProperty::Scale:
        entry.target->SetLocalScale(entry.vector);
        break;
    }
  }
}

}  // namespace engine
