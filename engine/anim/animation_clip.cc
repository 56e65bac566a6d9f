#include "engine/anim/animation_clip.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/animation_pose.h"
#include "engine/core/node.h"
#include "engine/math/rotation.h"

namespace engine {
namespace {

// The keys either side of `time` and how far between them it lies; outside the keys both are the end key.
struct KeySpan {
  const ClipKey* from;
  const ClipKey* to;
  float t;
};

KeySpan SpanAt(const std::vector<ClipKey>& keys, float time) {
  if (time <= keys.front().time) return {&keys.front(), &keys.front(), 0.0f};
  if (time >= keys.back().time) return {&keys.back(), &keys.back(), 0.0f};
  auto after = std::upper_bound(keys.begin(), keys.end(), time,
                                [](float at, const ClipKey& key) { return at < key.time; });
  const ClipKey& to = *after;
  const ClipKey& from = *(after - 1);
  // upper_bound keeps from.time <= time < to.time, so the span is never empty.
  return {&from, &to, (time - from.time) / (to.time - from.time)};
}

}  // namespace

glm::vec3 ClipTrack::Evaluate(float time) const {
  KeySpan span = SpanAt(keys, time);
  return glm::mix(span.from->value, span.to->value, span.t);
}

glm::quat ClipTrack::EvaluateRotation(float time) const {
  KeySpan span = SpanAt(keys, time);
  if (span.from == span.to) return Euler(span.from->value);
  return Slerp(Euler(span.from->value), Euler(span.to->value), span.t);
}

void AnimationClip::Reflect(Visitor& v) {
  v("length", length);
  v("loop", loop);
  v("tracks", tracks);
}

void AnimationClip::SortKeys() {
  for (ClipTrack& track : tracks) {
    std::stable_sort(track.keys.begin(), track.keys.end(),
                     [](const ClipKey& a, const ClipKey& b) { return a.time < b.time; });
  }
}

float AnimationClip::ClipTime(float time) const {
  if (length <= 0.0f) return 0.0f;
  if (!loop) return std::clamp(time, 0.0f, length);
  float wrapped = std::fmod(time, length);
  if (wrapped < 0.0f) wrapped += length;
  // fmod of a value just below a multiple of length can round up to length itself.
  return wrapped >= length ? 0.0f : wrapped;
}

void AnimationClip::SamplePose(const Node& root, float time, AnimationPose& pose) const {
  float at = ClipTime(time);
  for (const ClipTrack& track : tracks) {
    if (track.keys.empty()) continue;
    Node* target = root.Find(track.path);
    if (!target) {
      pose.AddMissing(track.path);
      continue;
    }
    if (track.property == AnimatedProperty::Rotation) {
      pose.SetRotation(target, track.EvaluateRotation(at));
    } else {
      pose.SetVector(target, track.property, track.Evaluate(at));
    }
  }
}

void AnimationClip::Sample(Node& root, float time) const {
  AnimationPose pose;
  SamplePose(root, time, pose);
  pose.Apply();
}

}  // namespace engine
