// Materials: a shader's name and the values it draws with, as named properties: floats ("_Flash",
// "_Emission"), colours ("_Color") and textures ("_MainTex", "_SecondaryTex"), plus the main texture's offset
// and scale.
//
// In scene files:
//   {"type": "Material", "name": "cloth", "fields": {
//      "shader": "Standard",
//      "floats": [{"name": "_Flash", "value": 0}],
//      "colors": [{"name": "_Color", "value": [1, 1, 1, 1]}],
//      "textures": [{"name": "_MainTex", "value": "checker"}],
//      "mainTextureOffset": [0, 0], "mainTextureScale": [1, 1]}}
//
// Renderers share a material; a renderer that changes its look writes to its own copy
// (Renderer::OwnMaterial).
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/asset.h"
#include "engine/core/color.h"
#include "engine/core/reflect.h"
#include "engine/render/texture.h"

namespace engine {

struct MaterialFloat {
  std::string name;
  float value = 0.0f;
  void Reflect(Visitor& v) {
    v("name", name);
    v("value", value);
  }
};

struct MaterialColor {
  std::string name;
  Color value = Color::White();
  void Reflect(Visitor& v) {
    v("name", name);
    v("value", value);
  }
};

struct MaterialTexture {
  std::string name;
  std::shared_ptr<Texture> value;  // a texture or a render target
  void Reflect(Visitor& v) {
    v("name", name);
    v("value", value);
  }
};

class Material final : public Asset {
 public:
  static constexpr std::string_view kAssetType = "Material";
  static constexpr std::string_view kMainColor = "_Color";
  static constexpr std::string_view kMainTexture = "_MainTex";

  std::string_view AssetType() const override { return kAssetType; }
  void Reflect(Visitor& v) override;

  std::string shader = "Standard";
  // Of the main texture, in texture widths and heights; the texture is expected to repeat past its edges.
  glm::vec2 mainTextureOffset{0.0f};
  glm::vec2 mainTextureScale{1.0f};

  // A property the material does not have reads as 0, white or no texture; writing one adds it.
  float GetFloat(std::string_view name) const;
  void SetFloat(std::string_view name, float value);
  bool HasFloat(std::string_view name) const;
  Color GetColor(std::string_view name) const;
  void SetColor(std::string_view name, Color value);
  bool HasColor(std::string_view name) const;
  std::shared_ptr<Texture> GetTexture(std::string_view name) const;
  void SetTexture(std::string_view name, std::shared_ptr<Texture> texture);
  bool HasTexture(std::string_view name) const;

  // "_Color" and "_MainTex".
  Color MainColor() const { return GetColor(kMainColor); }
  void SetMainColor(Color value) { SetColor(kMainColor, value); }
  std::shared_ptr<Texture> MainTexture() const { return GetTexture(kMainTexture); }
  void SetMainTexture(std::shared_ptr<Texture> texture) { SetTexture(kMainTexture, std::move(texture)); }

  const std::vector<MaterialFloat>& Floats() const { return floats_; }
  const std::vector<MaterialColor>& Colors() const { return colors_; }
  const std::vector<MaterialTexture>& Textures() const { return textures_; }

 private:
  std::vector<MaterialFloat> floats_;
  std::vector<MaterialColor> colors_;
  std::vector<MaterialTexture> textures_;
};

}  // namespace engine
