// Resampling a texture at the destination pixels' lower-left corners, as ScaleTexture does: destination
// pixel (x, y) is the source's bilinear sample at (x / width, y / height), wrapping or clamping at the edges
// by `wrap` (as Texture::GetPixelBilinear does by its wrap mode), written as bytes the way Texture::SetPixelAt
// rounds them.
#pragma once

#include "engine/render/texture.h"

namespace game {

// Every pixel of `destination` from `source`. Where every sample falls halfway between two columns and two
// rows (a halving, such as the print capture's 2048 → 1024), each channel is the integer mean of a 2 × 2
// block, 16 channels at a time, and where the mean falls halfway between two bytes the choice comes from a
// table of the very float steps the general path takes, so the bytes are the same.
void ResampleAtCorners(const engine::Texture& source, engine::WrapMode wrap, engine::Texture& destination);
// The general path alone, for any pair of sizes.
void ResampleAtCornersBilinear(const engine::Texture& source, engine::WrapMode wrap,
                               engine::Texture& destination);

}  // namespace game
