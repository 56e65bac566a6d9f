// A dress choice's button icon, drawn from the same silhouette as its preview in the dress selector: the
// dress seen from the front in `color` with an `outlineColor` rim, on its hanger, centred in a square texture
// on a clear ground.
//
//   {"type": "DressIcon", "name": "IconBell", "fields": {"width": 192, "height": 192, "color": "#ffc9de",
//    "silhouette": {"length": 0.8, "hemRadius": 0.36}}}
#pragma once

#include <string_view>

#include "engine/core/color.h"
#include "engine/render/texture.h"
#include "game/art/dress_silhouette.h"

namespace game {

class DressIconTexture final : public engine::Texture {
 public:
  static constexpr std::string_view kAssetType = "DressIcon";

  std::string_view AssetType() const override { return kAssetType; }
  void Reflect(engine::Visitor& v) override;
  void OnLoaded() override;
  void PaintPixels() override;
  bool SharedAcrossLoads() const override { return true; }  // drawn once, never changed

  DressSilhouette silhouette;
  engine::Color color = engine::Color::White();
  engine::Color outlineColor{0.29f, 0.21f, 0.4f, 1.0f};
  engine::Color trimColor = engine::Color::White();
  float outline = 5.0f;
};

}  // namespace game
