// The tufting station's drawn textures.
//
// A tuft design's icon (its choice button and the reference image shown while tufting), drawn from the
// design's geometry (tuft_design.h) with one colour per region, later regions over earlier ones, outlined:
//
//   {"type": "TuftDesignIcon", "name": "TuftHeartTex", "fields": {"width": 200, "height": 200,
//    "design": "heart", "regionColors": ["#ff7aa8"], "outlineColor": "#6a4aa8"}}
//
// The colour buttons' icon, a ball of yarn (wound strands) drawn in white and greys so that the tint the strip gives each
// button (its colour) shows as that colour's yarn:
//
//   {"type": "YarnIcon", "name": "YarnTex", "fields": {"width": 160, "height": 160, "outlineColor": "#6a4aa8"}}
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/color.h"
#include "engine/render/texture.h"

namespace game {

class TuftDesignIconTexture final : public engine::Texture {
 public:
  static constexpr std::string_view kAssetType = "TuftDesignIcon";

  std::string_view AssetType() const override { return kAssetType; }
  void Reflect(engine::Visitor& v) override;
  void OnLoaded() override;
  void PaintPixels() override;
  bool SharedAcrossLoads() const override { return true; }  // drawn once, never changed

  std::string design = "heart";
  // One per region; a region past the list takes the last colour.
  std::vector<engine::Color> regionColors{engine::Color::White()};
  engine::Color outlineColor{0.42f, 0.29f, 0.66f, 1.0f};
};

class YarnIconTexture final : public engine::Texture {
 public:
  static constexpr std::string_view kAssetType = "YarnIcon";

  std::string_view AssetType() const override { return kAssetType; }
  void Reflect(engine::Visitor& v) override;
  void OnLoaded() override;
  void PaintPixels() override;
  bool SharedAcrossLoads() const override { return true; }  // drawn once, never changed

  engine::Color outlineColor{0.42f, 0.29f, 0.66f, 1.0f};
};

}  // namespace game
