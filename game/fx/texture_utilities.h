// Moving pixels between render targets and CPU-readable textures. Every function returns a new texture that
// the caller owns; the intermediate textures and targets they make serve only that call. They go through the
// render backend, so they work the same on the CPU (headless) and on the GPU.
#pragma once

#include <memory>

#include <glm/glm.hpp>

#include "engine/core/color.h"
#include "engine/render/render_target.h"
#include "engine/render/texture.h"

namespace game::ExtensionMethod {

// renTex resampled on the CPU to targetWidth × targetHeight: destination pixel (x, y) is renTex's bilinear
// sample at (x / targetWidth, y / targetHeight), the lower-left corner of the pixel. Leaves renTex the active
// target.
std::shared_ptr<engine::Texture> ScaleTexture(const std::shared_ptr<engine::RenderTarget>& renTex,
                                              int targetWidth, int targetHeight);
// `texture` stretched onto a point-filtered sizeX × sizeY target and read back; leaves that target active.
std::shared_ptr<engine::Texture> TexResize(const engine::Texture& texture, int sizeX, int sizeY);
// A readable copy of any texture at its own size; the active render target is as it was afterwards.
std::shared_ptr<engine::Texture> toTexture2D(const engine::Texture& mainTex);
// The level-0 pixel at texCoord × size, each rounded half to even; one past the edge follows the wrap mode.
engine::Color GetPixelFromUV(glm::vec2 texCoord, const engine::Texture& tex);

}  // namespace game::ExtensionMethod
