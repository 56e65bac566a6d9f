// A fabric print drawn into a small tile that repeats (wrap mode Repeat): `ink` motifs on a white ground, so
// on a garment's material (as its main texture, tiled by the material's texture scale) the print takes the
// cloth's own colour and darkens or tints it where the ink is.
//
//   {"type": "Print", "name": "Dots", "fields": {"width": 64, "height": 64, "pattern": "dots", "ink":
//   "#f3b3cf"}}
//
// Patterns: "dots" (a polka dot in the middle of the tile and one at its corners), "stripes" (upright
// stripes), "gingham" (crossing bands, darker where they cross). `size` is the motif's share of the tile.
#pragma once

#include <string_view>

#include "engine/core/color.h"
#include "engine/core/reflect.h"
#include "engine/render/texture.h"

namespace game {

enum class PrintPattern { Dots, Stripes, Gingham };

class PrintTexture final : public engine::Texture {
 public:
  static constexpr std::string_view kAssetType = "Print";

  std::string_view AssetType() const override { return kAssetType; }
  void Reflect(engine::Visitor& v) override;
  void OnLoaded() override;
  void PaintPixels() override;
  bool SharedAcrossLoads() const override { return true; }  // drawn once, never changed

  PrintPattern pattern = PrintPattern::Dots;
  engine::Color ink{0.9f, 0.7f, 0.8f, 1.0f};
  float size = 0.22f;
};

}  // namespace game

SNIP_ENUM_NAMES(game::PrintPattern, {"dots", 0}, {"stripes", 1}, {"gingham", 2});
