// Image: a sprite (or a plain colour block without one) filling its rectangle. fillAmount shows a part of it,
// for meters: horizontal fills from the left, vertical from the bottom, radial360 clockwise from the top.
#pragma once

#include <memory>

#include "engine/render/sprite.h"
#include "engine/ui/ui_graphic.h"

namespace engine {

enum class FillMethod { Horizontal, Vertical, Radial360 };

class Image final : public UiGraphic {
 public:
  static constexpr std::string_view kTypeName = "Image";

  void Reflect(Visitor& v) override;

  std::shared_ptr<Sprite> sprite;  // null: a plain block of colour
  float fillAmount = 1.0f;         // 0 to 1
  FillMethod fillMethod = FillMethod::Horizontal;
};

}  // namespace engine

SNIP_ENUM_NAMES(engine::FillMethod, {"horizontal", 0}, {"vertical", 1}, {"radial360", 2});
