// The player's character in the shop: each frame it reads the "Horizontal" and "Vertical" axes, turns towards
// the direction they point at no more than `rotSpeed` degrees a second, and walks along its own forward
// through the navigation agent on the same node, so it stays on the floor and walks a curve while it turns.
// The walk is scaled by the input's length, so a full diagonal (length √2) is 1.414 times as fast as straight
// input; the animator's "RunVal" gets that length capped at 1, blending idle into run, times the share of the
// step she really took: walked into a display or the floor's edge she slides along it at the pace she goes,
// or stands still, and never runs on the spot.
//
// Its node also carries the collider on the player layer that the shop items look for.
#pragma once

#include <string_view>

#include <glm/glm.hpp>

#include "engine/anim/animator.h"
#include "engine/core/component.h"
#include "engine/nav/nav_agent.h"
#include "game/flow/game_service.h"

namespace game {

class CharacterMovement final : public engine::Component, public GameService<CharacterMovement> {
 public:
  static constexpr std::string_view kTypeName = "CharacterMovement";

  void Reflect(engine::Visitor& v) override;
  void CheckLoaded(engine::LoadCheck& check) const override;

  // Distance a second at input strength 1.
  float speed = 3.0f;
  // The largest turn a second, in degrees.
  float rotSpeed = 540.0f;

  void Move();

  float Dir() const { return dir; }

 private:
  void OnCreate() override;
  void OnTick(float /*dt*/) override { Move(); }

  engine::Ref<engine::NavAgent> agent;
  engine::Ref<engine::Animator> playerAnim;
  glm::vec3 acc{0.0f};
  // The share of this frame's step the floor let her take (1 with nothing in her way).
  float gait = 1.0f;
  // The heading of the last input, in degrees from +z towards +x.
  float dir = 0.0f;
};

}  // namespace game
