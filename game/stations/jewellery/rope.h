// A jewel is a rope: a row of point nodes held at their rest distances by sticks and moved each frame by a
// small Verlet simulation, so a chain hung between two hooks sags and swings under gravity. Free points live
// in the world plane z = 0. The jewellery station takes the two ends one after the other (GetStud locks them
// against the simulation), drags each to a hook, and freezes the rope with Stick once it hangs.
//
// A jewel template carries a Rope on its root and a RopePoint on each point node below it; a point's child 0,
// when it has one, is its visible link to the previous point, stretched along its own local y by the
// distance between them (the point itself turns to face away from its predecessor).
//
// States: built (points record their history) → started (sticks and rest lengths) → simulated each frame of a
// jewellery step → frozen one second after Stick; a frozen rope never moves again.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/component.h"
#include "engine/core/node.h"
#include "engine/core/object.h"
#include "engine/tasks/task.h"

namespace game {

class RopePoint final : public engine::Component {
 public:
  static constexpr std::string_view kTypeName = "RopePoint";

  void Reflect(engine::Visitor& v) override;

  // Where the point was at the start of the previous step (its carried-over motion is the difference).
  glm::vec3 prevPos{0.0f};
  // Never moved by the simulation (others may move it). GetStud locks the ends it hands out.
  bool locked = false;

  // Child 0's rest scale with its y multiplied by `scaleMul`; nothing without a child.
  void SetScale(float scaleMul);

 private:
  void OnCreate() override;

  // The rest local scale of child 0 (the visible link), (0, 0, 0) without one.
  glm::vec3 stickScale{0.0f};
};

// One distance constraint between two neighbouring points.
struct Stick {
  engine::Ref<RopePoint> pointA;
  engine::Ref<RopePoint> pointB;
  // The rest length, measured when the rope starts.
  float length = 0.0f;
};

class Rope final : public engine::Component {
 public:
  static constexpr std::string_view kTypeName = "Rope";
  // The most motion a point carries over from one step to the next: the rope's only damping.
  static constexpr float kMaxCarry = 0.03f;

  void Reflect(engine::Visitor& v) override;

  // The points in order, gathered from the node's subtree when the rope starts.
  std::vector<engine::Ref<RopePoint>> ropePoints;
  // Pulls free points towards world -y, in units per second squared.
  float gravity = 9.81f;
  // Constraint passes per step.
  int32_t iterations = 10;

  // The next end to grab, locked from now on: point 0 the first time, the last point every time after.
  // Null before the rope has started (it has no points yet).
  RopePoint* GetStud();
  // Rest lengths from the points' current world positions.
  void SetStickLength();
  // Freezes the rope one second from now.
  engine::Task Stick();
  // One step of the frame's time: integration, constraint passes, orientations.
  void Simulate();
  // The same step for `dt` seconds.
  void Simulate(float dt);

  int32_t HookedInd() const { return hookedInd; }
  bool Sticked() const { return sticked; }
  const std::vector<game::Stick>& Sticks() const { return sticks; }

 private:
  void OnStart() override;
  void OnTick(float dt) override;

  // Integration and constraint passes over the points' world positions, read and written through `get` and
  // `set` (the step's own array, or the nodes when points nest).
  template <class Get, class Set>
  void Step(float dt, const Get& get, const Set& set);

  std::vector<game::Stick> sticks;
  int32_t hookedInd = 0;
  bool sticked = false;
  // The first stick's rest length: the reference for stretching the links.
  float stickLen = 0.0f;

  // The parent frame of a point node: world to local and back, for positions and rotations.
  struct ParentFrame {
    const engine::Node* parent = nullptr;
    glm::mat4 toWorld{1.0f};
    glm::mat4 toLocal{1.0f};
    glm::quat toLocalRotation{1.0f, 0.0f, 0.0f, 0.0f};
  };

  // What a step works on. It reads every point's world position once, works on these and writes the free
  // points back through their parents' frames (which no point moves), unless one point node lies inside
  // another's subtree (moving it would move the other): then every read and write goes through the nodes.
  std::vector<RopePoint*> points_;
  std::vector<char> locked_;
  std::vector<glm::vec3> positions_;
  std::vector<ParentFrame> frames_;
  std::vector<size_t> frameOf_;
  bool nested_ = false;
};

}  // namespace game
