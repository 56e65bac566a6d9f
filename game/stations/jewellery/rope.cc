#include "game/stations/jewellery/rope.h"

#include <functional>

#include "engine/core/node.h"
#include "engine/core/world.h"
#include "engine/math/rotation.h"
#include "game/flow/step_context.h"

namespace game {
namespace {

constexpr glm::vec3 kWorldUp{0.0f, 1.0f, 0.0f};
// Below this distance two points have no direction between them.
constexpr float kNoDirection = 0.00001f;

bool IsAncestorOf(const engine::Node& ancestor, const engine::Node& node) {
  for (const engine::Node* up = node.Parent(); up; up = up->Parent()) {
    if (up == &ancestor) return true;
  }
  return false;
}

}  // namespace

// --- RopePoint ---------------------------------------------------------------------------------------------

void RopePoint::Reflect(engine::Visitor& v) {
  v("prevPos", prevPos);
  v("locked", locked);
  if (v.Dumping()) v("stickScale", stickScale);
}

void RopePoint::OnCreate() {
  engine::Node& node = *GetNode();
  prevPos = node.Position();
  if (node.ChildCount() > 0) stickScale = node.Child(0)->LocalScale();
}

void RopePoint::SetScale(float scaleMul) {
  engine::Node& node = *GetNode();
  if (node.ChildCount() == 0) return;
  node.Child(0)->SetLocalScale({stickScale.x, stickScale.y * scaleMul, stickScale.z});
}

// --- Rope --------------------------------------------------------------------------------------------------

void Rope::Reflect(engine::Visitor& v) {
  v("ropePoints", ropePoints);
  v("gravity", gravity);
  v("iterations", iterations);
  if (v.Dumping()) {
    v("hookedInd", hookedInd);
    v("sticked", sticked);
    v("stickLen", stickLen);
  }
}

void Rope::OnStart() {
  // Every point on an active node of the subtree, a parent before its children, children in sibling order.
  ropePoints.clear();
  std::function<void(engine::Node&)> gather = [&](engine::Node& node) {
    if (!node.ActiveSelf()) return;
    for (RopePoint* point : node.GetComponents<RopePoint>()) ropePoints.emplace_back(point);
    for (engine::Node* child : node.Children()) gather(*child);
  };
  gather(*GetNode());

  sticks.clear();
  for (size_t i = 0; i + 1 < ropePoints.size(); ++i)
    sticks.push_back({ropePoints[i], ropePoints[i + 1], 0.0f});
  SetStickLength();

  nested_ = false;
  for (const auto& a : ropePoints) {
    for (const auto& b : ropePoints) nested_ = nested_ || IsAncestorOf(*a->GetNode(), *b->GetNode());
  }
}

void Rope::OnTick(float /*dt*/) {
  if (!StepContext::Of(GetWorld()).Is(ThriftTypes::Accessories) || sticked) return;
  if (sticks.empty() || ropePoints.empty()) return;
  Simulate();
}

void Rope::SetStickLength() {
  for (game::Stick& stick : sticks) {
    stick.length = glm::distance(stick.pointB->GetNode()->Position(), stick.pointA->GetNode()->Position());
  }
  if (!sticks.empty()) stickLen = sticks.front().length;
}

RopePoint* Rope::GetStud() {
  if (ropePoints.empty()) return nullptr;
  RopePoint* stud = (hookedInd == 0 ? ropePoints.front() : ropePoints.back()).Get();
  if (!stud) return nullptr;
  stud->locked = true;
  ++hookedInd;
  return stud;
}

engine::Task Rope::Stick() {
  engine::Ref<Rope> self(this);
  co_await engine::Seconds(1.0f);
  if (self) self->sticked = true;
}

template <class Get, class Set>
void Rope::Step(float dt, const Get& get, const Set& set) {
  const size_t n = points_.size();
  const char* locked = locked_.data();
  // Integration: carried-over motion (capped), gravity, back onto z = 0. Each link's stretch is taken here,
  // before the constraints close it.
  const glm::vec3 fall = glm::vec3(0.0f, -1.0f, 0.0f) * gravity * dt * dt;
  for (size_t i = 0; i < n; ++i) {
    if (locked[i]) continue;
    RopePoint& point = *points_[i];
    glm::vec3 p0 = get(i);
    glm::vec3 v = p0 - point.prevPos;
    if (glm::dot(v, v) > kMaxCarry * kMaxCarry) v = glm::normalize(v) * kMaxCarry;
    glm::vec3 position = p0 + v + fall;
    position.z = 0.0f;
    set(i, position);
    point.prevPos = p0;
    // A rope whose first two points were built on one spot has no reference length: its links keep their
    // rest scale.
    if (i >= 1 && stickLen > 0.0f) point.SetScale(glm::distance(position, get(i - 1)) / stickLen);
  }

  // Constraint passes, each stick solved in place: later sticks see the earlier ones' corrections. Stick s
  // joins points s and s + 1.
  const size_t stickCount = sticks.size();
  const game::Stick* stick = sticks.data();
  for (int32_t pass = 0; pass < iterations; ++pass) {
    for (size_t s = 0; s < stickCount; ++s) {
      glm::vec3 a = get(s), b = get(s + 1);
      glm::vec3 centre = (a + b) * 0.5f;
      float gap = glm::distance(a, b);
      glm::vec3 d = gap > kNoDirection ? (a - b) / gap : glm::vec3(0.0f);
      float half = stick[s].length * 0.5f;
      if (!locked[s]) set(s, centre + d * half);
      if (!locked[s + 1]) set(s + 1, centre - d * half);
    }
  }
}

void Rope::Simulate() {
  Simulate(GetWorld().DeltaTime());
}

void Rope::Simulate(float dt) {
  const size_t n = ropePoints.size();
  points_.resize(n);
  locked_.resize(n);
  for (size_t i = 0; i < n; ++i) {
    points_[i] = ropePoints[i].Get();
    if (!points_[i]) return;  // a point node destroyed under the rope: nothing sound to simulate
    locked_[i] = points_[i]->locked ? 1 : 0;
  }
  if (!nested_) {
    // Each point's parent frame, worked out once a step (neighbours mostly share their parent).
    frames_.clear();
    frameOf_.resize(n);
    positions_.resize(n);
    for (size_t i = 0; i < n; ++i) {
      const engine::Node& node = *points_[i]->GetNode();
      const engine::Node* parent = node.Parent();
      if (frames_.empty() || frames_.back().parent != parent) {
        ParentFrame frame;
        frame.parent = parent;
        if (parent) {
          frame.toWorld = parent->LocalToWorld();
          frame.toLocal = glm::inverse(frame.toWorld);
          frame.toLocalRotation = glm::inverse(parent->Rotation());
        }
        frames_.push_back(frame);
      }
      frameOf_[i] = frames_.size() - 1;
      positions_[i] = glm::vec3(frames_.back().toWorld * glm::vec4(node.LocalPosition(), 1.0f));
    }
  }

  if (nested_) {
    Step(
        dt, [&](size_t i) { return points_[i]->GetNode()->Position(); },
        [&](size_t i, glm::vec3 p) { points_[i]->GetNode()->SetPosition(p); });
  } else {
    glm::vec3* at = positions_.data();
    Step(
        dt, [at](size_t i) { return at[i]; }, [at](size_t i, glm::vec3 p) { at[i] = p; });
  }

  if (!nested_) {
    for (size_t i = 0; i < n; ++i) {
      if (locked_[i]) continue;
      const ParentFrame& frame = frames_[frameOf_[i]];
      points_[i]->GetNode()->SetLocalPosition(
          frame.parent ? glm::vec3(frame.toLocal * glm::vec4(positions_[i], 1.0f)) : positions_[i]);
    }
  }
  // Each point after the first faces away from its predecessor.
  for (size_t k = 1; k < n; ++k) {
    glm::vec3 d = nested_ ? points_[k]->GetNode()->Position() - points_[k - 1]->GetNode()->Position()
                          : positions_[k] - positions_[k - 1];
    float gap = glm::length(d);
    glm::quat look = engine::LookRotation(gap > kNoDirection ? d / gap : glm::vec3(0.0f), kWorldUp);
    engine::Node& node = *points_[k]->GetNode();
    if (nested_) {
      node.SetRotation(look);
    } else {
      node.SetLocalRotation(frames_[frameOf_[k]].toLocalRotation * look);
    }
  }
}

}  // namespace game
