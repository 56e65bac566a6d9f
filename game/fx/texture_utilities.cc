#include "game/fx/texture_utilities.h"

#include <cmath>

#include "game/fx/corner_resample.h"

namespace game::ExtensionMethod {

using engine::RenderTarget;
using engine::Texture;
using engine::TextureFormat;

std::shared_ptr<Texture> ScaleTexture(const std::shared_ptr<RenderTarget>& renTex, int targetWidth,
                                      int targetHeight) {
  RenderTarget::SetActive(renTex);
  // Where the backend keeps the target's pixels on the CPU they are sampled in place, into a destination
  // that is not cleared first (every pixel is written). The samples wrap round as a fresh texture's do
  // (repeat), whatever the target's own wrap mode.
  if (const Texture* pixels = renTex->PixelsOnCpu()) {
    auto dst = std::make_shared<Texture>(targetWidth, targetHeight, TextureFormat::RGBA32, true,
                                         engine::Uncleared{});
    ResampleAtCorners(*pixels, engine::WrapMode::Repeat, *dst);
    dst->Apply();
    return dst;
  }
  auto dst = std::make_shared<Texture>(targetWidth, targetHeight, TextureFormat::RGBA32, true);
  // On the GPU the backend resamples there, so that only the small picture is read back.
  if (auto small = std::make_shared<RenderTarget>(targetWidth, targetHeight, 0);
      RenderTarget::BlitAtCorners(*renTex, *small)) {
    RenderTarget::SetActive(small);
    dst->ReadPixels(glm::ivec4(0, 0, targetWidth, targetHeight), 0, 0);
    RenderTarget::SetActive(renTex);
    dst->Apply();
    return dst;
  }
  // Else the whole target is read back once (into a cleared texture: a read-back that fails leaves black,
  // never stale memory) and resampled on the CPU.
  auto readBack = std::make_shared<Texture>(renTex->Width(), renTex->Height(), TextureFormat::RGBA32, true);
  readBack->ReadPixels(glm::ivec4(0, 0, renTex->Width(), renTex->Height()), 0, 0);
  readBack->Apply();
  ResampleAtCorners(*readBack, engine::WrapMode::Repeat, *dst);
  dst->Apply();
  return dst;
}

std::shared_ptr<Texture> TexResize(const Texture& texture, int sizeX, int sizeY) {
  auto rt = std::make_shared<RenderTarget>(sizeX, sizeY, 24);
  rt->filterMode = engine::FilterMode::Point;
  RenderTarget::SetActive(rt);
  RenderTarget::Blit(texture, *rt);
  auto t = std::make_shared<Texture>(sizeX, sizeY, TextureFormat::RGBA32, true);
  t->filterMode = engine::FilterMode::Point;
  t->ReadPixels(glm::ivec4(0, 0, sizeX, sizeY), 0, 0);
  t->Apply();
  return t;
}

std::shared_ptr<Texture> toTexture2D(const Texture& mainTex) {
  auto t = std::make_shared<Texture>(mainTex.Width(), mainTex.Height(), TextureFormat::ARGB32, false);
  std::shared_ptr<RenderTarget> previous = RenderTarget::Active();
  auto rt = std::make_shared<RenderTarget>(mainTex.Width(), mainTex.Height(), 32);
  RenderTarget::Blit(mainTex, *rt);
  RenderTarget::SetActive(rt);
  t->ReadPixels(glm::ivec4(0, 0, rt->Width(), rt->Height()), 0, 0);
  t->Apply();
  RenderTarget::SetActive(previous);
  return t;
}

engine::Color GetPixelFromUV(glm::vec2 texCoord, const Texture& tex) {
  // nearbyint rounds to the nearest integer with halves to even (the default rounding mode).
  int x = static_cast<int>(std::nearbyint(texCoord.x * static_cast<float>(tex.Width())));
  int y = static_cast<int>(std::nearbyint(texCoord.y * static_cast<float>(tex.Height())));
  return tex.GetPixel(x, y);
}

}  // namespace game::ExtensionMethod
