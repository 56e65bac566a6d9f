#include "game/shop/character_movement.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>
#include <glm/trigonometric.hpp>

#include "engine/core/load_check.h"
#include "engine/core/node.h"
#include "engine/core/world.h"
#include "engine/math/rotation.h"

namespace game {

void CharacterMovement::Reflect(engine::Visitor& v) {
  v("speed", speed);
  v("rotSpeed", rotSpeed);
  // Both are worked out from input while running, so they are visited only for a dump.
  if (v.Dumping()) {
    v("acc", acc);
    v("dir", dir);
  }
}

void CharacterMovement::CheckLoaded(engine::LoadCheck& check) const {
  check.Require(GetComponent<engine::NavAgent>() != nullptr, "speed",
                "a NavAgent on the same node (she walks through it)");
  check.Recommend(GetComponent<engine::Animator>() != nullptr, "speed",
                  "an Animator on the same node (without one she does not run)");
}

void CharacterMovement::OnCreate() {
  RegisterService(this);
  agent = GetComponent<engine::NavAgent>();
  playerAnim = GetComponent<engine::Animator>();
}

void CharacterMovement::Move() {
  engine::World& world = GetWorld();
  float dt = world.DeltaTime();
  acc = glm::vec3(world.Input().Axis("Horizontal"), 0.0f, world.Input().Axis("Vertical"));
  float m = glm::length(acc);
  if (m > 0.0f) {
    dir = glm::degrees(std::atan2(acc.x, acc.z));
    glm::quat target = engine::AngleAxis(dir, glm::vec3(0.0f, 1.0f, 0.0f));
    engine::Node& node = *GetNode();
    // She turns towards the stick's way at most rotSpeed degrees a second, and takes it exactly once within
    // this frame's turn.
    node.SetRotation(engine::RotateTowards(node.Rotation(), target, rotSpeed * dt));
    glm::vec3 step = node.Forward() * speed * m * dt;
    if (agent) {
      // Against a display or the floor's edge she goes only as far as the floor lets her (sliding along it,
      // or not at all), and her run slows with her.
      const float wanted = glm::length(step);
      const glm::vec3 moved = agent->Move(step);
      gait = wanted > 0.0f ? std::min(glm::length(glm::vec3(moved.x, 0.0f, moved.z)) / wanted, 1.0f) : 0.0f;
    }
  }
  // The run blend follows how fast she really goes: the stick's strength (capped at 1), times the share of
  // the step the floor let her take.
  if (playerAnim) playerAnim->SetFloat("RunVal", m > 0.0f ? std::min(m, 1.0f) * gait : 0.0f);
}

}  // namespace game
