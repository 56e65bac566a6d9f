// A pointing hand drawn into a square texture, for the hint layer's finger: a white glove with an outline,
// its index finger pointing up and to the left, the fingertip at kFingertip (a share of the texture), so a
// UI rectangle pivoted there puts the fingertip where it is placed and the hand below and to the right of it.
//
//   {"type": "Hand", "name": "HandTex", "fields": {"width": 160, "height": 160, "outlineColor": "#6a4aa8"}}
#pragma once

#include <string_view>

#include <glm/glm.hpp>

#include "engine/core/color.h"
#include "engine/render/texture.h"

namespace game {

class HandTexture final : public engine::Texture {
 public:
  static constexpr std::string_view kAssetType = "Hand";
  static constexpr glm::vec2 kFingertip{0.24f, 0.93f};

  std::string_view AssetType() const override { return kAssetType; }
  void Reflect(engine::Visitor& v) override;
  void OnLoaded() override;
  void PaintPixels() override;
  bool SharedAcrossLoads() const override { return true; }  // drawn once, never changed

  engine::Color fillColor = engine::Color::White();
  engine::Color outlineColor{0.42f, 0.29f, 0.66f, 1.0f};
  float outline = 0.045f;  // a share of the texture's size
};

}  // namespace game
