// Draws a sprite on a quad in the node's plane, tinted by `color` (times the material's).
#pragma once

#include <memory>

#include "engine/core/color.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite.h"

namespace engine {

class SpriteRenderer final : public Renderer {
 public:
  static constexpr std::string_view kTypeName = "SpriteRenderer";

  void Reflect(Visitor& v) override {
    v("sprite", sprite);
    v("color", color);
    ReflectMaterial(v);
  }

  std::shared_ptr<Sprite> sprite;
  Color color = Color::White();
};

}  // namespace engine
