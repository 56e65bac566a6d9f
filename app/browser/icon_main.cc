// The page's home-screen icons, drawn from the game's own art: the first dress of the game scene's choice
// strip (its DressIcon texture, as the scene file describes it) on the page's own colours, as maskable
// icons: the ground fills the whole square, and the dress keeps inside the middle circle that every mask
// shape leaves whole (four fifths of the side across).
//
//   node snipstitch_icons.js CONTENT_DIR SIZE:FILE.png...      (scripts/web writes icon-192.png, icon-512.png)
#include <algorithm>
#include <charconv>
#include <cmath>
#include <iostream>
#include <memory>
#include <string>
#include <string_view>

#include "app/register_all_types.h"
#include "engine/core/color.h"
#include "engine/core/scene_loader.h"
#include "engine/platform/png_file.h"
#include "engine/render/texture.h"

namespace {

constexpr std::string_view kArt = "IconBellTex";  // the game scene's first dress on the strip
constexpr int kMaxIconSize = 2048;
const engine::Color kGround{0.984f, 0.894f, 0.925f, 1.0f};  // the page's #fbe4ec
const engine::Color kDisc{1.0f, 1.0f, 1.0f, 1.0f};

engine::Color Over(engine::Color under, engine::Color over) {
  float a = over.a;
  return {over.r * a + under.r * (1.0f - a), over.g * a + under.g * (1.0f - a),
          over.b * a + under.b * (1.0f - a), 1.0f};
}

engine::Texture DrawIcon(const engine::Texture& art, int size) {
  engine::Texture icon(size, size, engine::TextureFormat::RGBA32, /*mipChain=*/false);
  const float side = static_cast<float>(size);
  const float discRadius = side * 0.38f;  // inside the safe circle (radius 0.4 of the side)
  const float artSide = side * 0.56f;     // the art's square, its corners inside the disc's reach
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      glm::vec2 p(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
      glm::vec2 fromCentre = p - glm::vec2(side * 0.5f);
      float disc = std::clamp(discRadius - glm::length(fromCentre) + 0.5f, 0.0f, 1.0f);
      engine::Color pixel = Over(kGround, {kDisc.r, kDisc.g, kDisc.b, disc});
      glm::vec2 uv = fromCentre / artSide + glm::vec2(0.5f);
      if (uv.x >= 0.0f && uv.x <= 1.0f && uv.y >= 0.0f && uv.y <= 1.0f) {
        pixel = Over(pixel, art.GetPixelBilinear(uv.x, uv.y));
      }
      icon.SetPixel(x, y, pixel);
    }
  }
  return icon;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::cerr << "usage: snipstitch_icons CONTENT_DIR SIZE:FILE.png...\n";
    return 2;
  }
  app::RegisterAllTypes();
  std::string scene = std::string(argv[1]) + "/scenes/game.json";
  engine::SceneLoadResult loaded = engine::LoadSceneFile(scene);
  if (!loaded.ok()) {
    std::cerr << loaded.error << "\n";
    return 1;
  }
  std::shared_ptr<engine::Texture> art;
  for (const std::shared_ptr<engine::Asset>& asset : loaded.scene->assets) {
    if (asset->Name() == kArt) art = std::dynamic_pointer_cast<engine::Texture>(asset);
  }
  if (!art) {
    std::cerr << scene << ": expected a texture asset named " << kArt << " (the icons' art)\n";
    return 1;
  }
  for (int i = 2; i < argc; ++i) {
    std::string_view request = argv[i];
    size_t colon = request.find(':');
    int size = 0;
    auto [end, error] =
        std::from_chars(request.data(), request.data() + std::min(colon, request.size()), size);
    if (colon == std::string_view::npos || error != std::errc() || end != request.data() + colon ||
        size < 16 || size > kMaxIconSize) {
      std::cerr << request << ": expected SIZE:FILE.png with a size from 16 to " << kMaxIconSize << "\n";
      return 2;
    }
    std::string problem;
    if (!engine::platform::WritePng(std::string(request.substr(colon + 1)), DrawIcon(*art, size), problem)) {
      std::cerr << problem << "\n";
      return 1;
    }
  }
  return 0;
}
