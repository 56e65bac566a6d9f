// Scrolls the texture of the polyline on its node, so a dashed line crawls along it.
#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/render/polyline_renderer.h"

namespace game {

class DashedLine final : public engine::Component {
 public:
  static constexpr std::string_view kTypeName = "DashedLine";

  void Reflect(engine::Visitor& v) override { v("speed", speed); }

  float speed = 1.0f;  // texture widths per second

 private:
  void OnStart() override;
  void OnTick(float dt) override;

  // The polyline whose own material instance scrolls (every other line keeps its look). Held as the renderer
  // rather than the material: the instance lives in the renderer, which may drop it for a new shared
  // material.
  engine::Ref<engine::PolylineRenderer> mat;
};

}  // namespace game
