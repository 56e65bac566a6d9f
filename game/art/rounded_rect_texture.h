// A rounded rectangle drawn into a texture, for the UI's panels, buttons and markers: white, so an Image's
// colour tints it, on a clear ground. `border` above 0 draws only a ring that wide (an outline); a radius of
// half the smaller side makes a pill or a circle. Make it the size (in canvas units) the UI shows it at, so
// the corners keep their shape.
//
//   {"type": "RoundedRect", "name": "ButtonShape", "fields": {"width": 260, "height": 260, "radius": 56}}
#pragma once

#include <string_view>

#include "engine/render/texture.h"

namespace game {

class RoundedRectTexture final : public engine::Texture {
 public:
  static constexpr std::string_view kAssetType = "RoundedRect";

  std::string_view AssetType() const override { return kAssetType; }
  void Reflect(engine::Visitor& v) override;
  void OnLoaded() override;
  void PaintPixels() override;
  bool SharedAcrossLoads() const override { return true; }  // drawn once, never changed

  float radius = 24.0f;
  float border = 0.0f;
};

}  // namespace game
