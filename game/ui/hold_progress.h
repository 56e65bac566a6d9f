// HoldProgress: how far along a hold-to-progress step is (the cut, the peel, the sewing, the tufting), shown
// as a ring that fills clockwise beside the tool while the step takes input. A station reports its share
// each frame it plays; a frame without a report hides the ring, so a step that ends or pauses takes it away
// without a call.
//
//   HoldProgress::Report(knife, 0.4f);   // the knife is 40 % along the step
//
// Designer data: the ring's fill (an Image, radial360) under a track image, under one full-screen UI
// rectangle; where the ring sits from the tool's point on screen, in canvas units. Nothing of it takes a
// touch.
#pragma once

#include <cstdint>
#include <string_view>

#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/core/node.h"
#include "engine/ui/image.h"
#include "game/flow/game_service.h"

namespace game {

class HoldProgress final : public engine::Component, public GameService<HoldProgress> {
 public:
  static constexpr std::string_view kTypeName = "HoldProgress";

  void Reflect(engine::Visitor& v) override;

  // The ring's node (moved beside the tool, shown and hidden) and its fill.
  engine::Ref<engine::Node> ring;
  engine::Ref<engine::Image> fill;
  // From the tool's point on screen to the ring's centre, in canvas units.
  glm::vec2 offset{-150.0f, 120.0f};

  // `tool` is `share` (0 to 1) along its step in this frame. Without a progress ring in the scene, nothing.
  static void Report(const engine::Node& tool, float share);

  float Share() const { return share_; }
  bool Shown() const { return ring && ring->ActiveSelf(); }

 private:
  void OnCreate() override;
  void OnTick(float dt) override;
  void Place(const engine::Node& tool);

  float share_ = 0.0f;
  int64_t reportedFrame_ = -1;
};

}  // namespace game
