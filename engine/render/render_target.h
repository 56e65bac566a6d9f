// Render targets: images a camera draws into, or that a texture is copied onto. A render target is a texture
// too, so materials can show it. One render target is active at a time (none = the screen); pixel read-backs
// take their data from it. With the null backend a target's pixels are its CPU array; on the GPU they live
// there, so code that wants them reads them back into a texture (Texture::ReadPixels) rather than calling
// GetPixel on it.
#pragma once

#include <memory>

#include "engine/render/texture.h"

namespace engine {

class RenderTarget : public Texture {
 public:
  static constexpr std::string_view kAssetType = "RenderTarget";

  RenderTarget() : Texture(0, 0, TextureFormat::RGBA32, /*mipChain=*/false) {}
  // A new render target starts transparent black, without a mip chain.
  RenderTarget(int width, int height, int depthBits = 24);

  std::string_view AssetType() const override { return kAssetType; }
  void Reflect(Visitor& v) override;  // width, height, depthBits (0, 16, 24 or 32), filterMode, wrapMode
  void OnLoaded() override;

  int DepthBits() const { return depthBits_; }

  // The active target; nullptr is the screen.
  static std::shared_ptr<RenderTarget> Active();
  static void SetActive(std::shared_ptr<RenderTarget> target);

  // Copies `source` onto `target`, stretched over the whole target: each target pixel centre (x + 0.5, y +
  // 0.5) samples the source at ((x + 0.5) / width, (y + 0.5) / height) with the target's filter mode (point:
  // the nearest texel; else bilinear, through the source's wrap mode at the edges).
  static void Blit(const Texture& source, RenderTarget& target);

  // `source` resampled onto `target` at each target pixel's lower-left corner, where the backend can do it
  // (RenderBackend::BlitAtCorners); false where the caller must resample the pixels itself.
  static bool BlitAtCorners(const Texture& source, RenderTarget& target);
  // This target's pixels to read in place when the backend keeps them on the CPU; nullptr when they must be
  // read back (Texture::ReadPixels).
  const Texture* PixelsOnCpu() const;

 private:
  int depthBits_ = 24;
};

}  // namespace engine
