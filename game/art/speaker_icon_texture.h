// A speaker drawn into a square texture for the mute button: white on a clear ground, a box and its cone,
// then either two sound waves beside it or, when `muted`, a cross where the waves would be, so the button's
// state reads from its shape.
//
//   {"type": "SpeakerIcon", "name": "SoundOnTex", "fields": {"width": 128, "height": 128, "muted": false}}
#pragma once

#include <string_view>

#include "engine/render/texture.h"

namespace game {

class SpeakerIconTexture final : public engine::Texture {
 public:
  static constexpr std::string_view kAssetType = "SpeakerIcon";

  std::string_view AssetType() const override { return kAssetType; }
  void Reflect(engine::Visitor& v) override;
  void OnLoaded() override;
  void PaintPixels() override;
  bool SharedAcrossLoads() const override { return true; }  // drawn once, never changed

  bool muted = false;
  float thickness = 9.0f;  // of the waves and the cross, pixels at the texture's size
};

}  // namespace game
