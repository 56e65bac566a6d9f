// Sprites: a rectangle of a texture, shown by UI images and sprite renderers.
#pragma once

#include <memory>

#include <glm/glm.hpp>

#include "engine/core/asset.h"
#include "engine/core/reflect.h"
#include "engine/render/texture.h"

namespace engine {

class Sprite final : public Asset {
 public:
  static constexpr std::string_view kAssetType = "Sprite";
  std::string_view AssetType() const override { return kAssetType; }
  void Reflect(Visitor& v) override {
    v("texture", texture);
    v("rect", rect);
  }

  std::shared_ptr<Texture> texture;
  // x, y, width, height in pixels of the texture, from its lower-left corner; a zero size means the whole
  // texture.
  glm::vec4 rect{0.0f};

  // The rectangle with a zero size resolved to the whole texture (zero without a texture).
  glm::vec4 PixelRect() const {
    if (rect.z > 0.0f && rect.w > 0.0f) return rect;
    if (!texture) return glm::vec4(0.0f);
    return {0.0f, 0.0f, static_cast<float>(texture->Width()), static_cast<float>(texture->Height())};
  }
  // The same rectangle in texture coordinates (0 to 1): x, y of its lower-left corner, width, height.
  glm::vec4 UvRect() const {
    if (!texture || texture->Width() == 0 || texture->Height() == 0) return {0.0f, 0.0f, 1.0f, 1.0f};
    glm::vec2 size(static_cast<float>(texture->Width()), static_cast<float>(texture->Height()));
    glm::vec4 pixels = PixelRect();
    return {pixels.x / size.x, pixels.y / size.y, pixels.z / size.x, pixels.w / size.y};
  }
};

}  // namespace engine
