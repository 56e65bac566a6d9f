// A tick drawn into a square texture: white, rounded strokes `thickness` pixels wide on a clear ground, for
// a finished state (the game's scene does not use it: its progress markers show a filled dot, "reached").
//
//   {"type": "CheckMark", "name": "Tick", "fields": {"width": 64, "height": 64, "thickness": 9}}
#pragma once

#include <string_view>

#include "engine/render/texture.h"

namespace game {

class CheckMarkTexture final : public engine::Texture {
 public:
  static constexpr std::string_view kAssetType = "CheckMark";

  std::string_view AssetType() const override { return kAssetType; }
  void Reflect(engine::Visitor& v) override;
  void OnLoaded() override;
  void PaintPixels() override;
  bool SharedAcrossLoads() const override { return true; }  // drawn once, never changed

  float thickness = 8.0f;
};

}  // namespace game
