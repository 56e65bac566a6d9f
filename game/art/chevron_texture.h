// A chevron (">") drawn into a square texture: white, rounded strokes `thickness` pixels wide on a clear
// ground, pointing right; turned half a turn it points left. The choice strip shows it where more buttons
// are hidden.
//
//   {"type": "Chevron", "name": "MoreTex", "fields": {"width": 64, "height": 64, "thickness": 10}}
#pragma once

#include <string_view>

#include "engine/render/texture.h"

namespace game {

class ChevronTexture final : public engine::Texture {
 public:
  static constexpr std::string_view kAssetType = "Chevron";

  std::string_view AssetType() const override { return kAssetType; }
  void Reflect(engine::Visitor& v) override;
  void OnLoaded() override;
  void PaintPixels() override;
  bool SharedAcrossLoads() const override { return true; }  // drawn once, never changed

  float thickness = 10.0f;
};

}  // namespace game
