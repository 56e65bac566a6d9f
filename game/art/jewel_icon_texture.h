// A jewel design's icon for the choice strip, drawn into a square texture: a chain sagging between two studs,
// with beads along it and a pendant at its lowest point, outlined so it reads on a light button.
//
//   {"type": "JewelIcon", "name": "IconPearlTex", "fields": {"width": 200, "height": 200,
//    "chainColor": "#e8c15a", "beadColor": "#fffaf0", "beadEvery": 2, "pendant": "heart",
//    "pendantColor": "#ff7aa8", "outlineColor": "#6a4aa8"}}
//
// `pendant` is "none", "heart", "drop", "star" or "flower" (its heart in `accentColor`); `beadEvery` 0 draws
// no beads.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/color.h"
#include "engine/render/texture.h"

namespace game {

class JewelIconTexture final : public engine::Texture {
 public:
  static constexpr std::string_view kAssetType = "JewelIcon";

  std::string_view AssetType() const override { return kAssetType; }
  void Reflect(engine::Visitor& v) override;
  void OnLoaded() override;
  void PaintPixels() override;
  bool SharedAcrossLoads() const override { return true; }  // drawn once, never changed

  engine::Color chainColor{0.91f, 0.76f, 0.35f, 1.0f};
  engine::Color beadColor = engine::Color::White();
  int32_t beadEvery = 0;
  std::string pendant = "none";
  engine::Color pendantColor{1.0f, 0.48f, 0.66f, 1.0f};
  engine::Color accentColor{0.91f, 0.76f, 0.35f, 1.0f};
  engine::Color outlineColor{0.42f, 0.29f, 0.66f, 1.0f};
};

}  // namespace game
