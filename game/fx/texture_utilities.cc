#include "game/fx/texture_utilities.h"

#include <cmath>

namespace game::ExtensionMethod {

using engine::RenderTarget;
using engine::Texture;
using engine::TextureFormat;

std::shared_ptr<Texture> ScaleTexture(const std::shared_ptr<RenderTarget>& renTex, int targetWidth,
                                      int targetHeight) {
  auto src = std::make_shared<Texture>(renTex->Width(), renTex->Height(), TextureFormat::RGBA32, true);
  RenderTarget::SetActive(renTex);
  src->ReadPixels(glm::ivec4(0, 0, renTex->Width(), renTex->Height()), 0, 0);
  src->Apply();

  auto dst = std::make_shared<Texture>(targetWidth, targetHeight, src->Format(), true);
  // One bilinear sample per destination pixel, at the pixel's lower-left corner mapped onto the source; the
  // pixels are written in index order (i = y × targetWidth + x), straight into the destination's level 0.
  const float incX = 1.0f / static_cast<float>(targetWidth);
  const float incY = 1.0f / static_cast<float>(targetHeight);
  size_t index = 0;
  for (int y = 0; y < targetHeight; ++y) {
    const float v = incY * static_cast<float>(y);
    for (int x = 0; x < targetWidth; ++x) {
      dst->SetPixelAt(index++, src->GetPixelBilinear(incX * static_cast<float>(x), v));
    }
  }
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
