// The textures the UI draws with: a rounded panel is clear beyond its rounded corners and solid inside, an
// outline is a ring; the tick is drawn and the ground clear; a dress icon shows its silhouette's dress in its
// colour with an outline, and two silhouettes make two different icons, and one that makes no dress is refused;
// a jewel icon hangs its pendant below the chain's lowest point.
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/scene_loader.h"
#include "engine/core/type_registry.h"
#include "engine/engine_types.h"
#include "game/art/check_mark_texture.h"
#include "game/art/dress_icon_texture.h"
#include "game/art/jewel_icon_texture.h"
#include "game/art/print_texture.h"
#include "game/art/rounded_rect_texture.h"
#include "game/register_types.h"

namespace game {
namespace {

// The texture as a scene file declares it: {"type": TYPE, "name": "t", "fields": FIELDS}.
template <class T>
std::shared_ptr<T> Load(const std::string& fields) {
  engine::RegisterEngineTypes();
  RegisterGameTypes();
  std::string text = R"({"assets": [{"type": ")" + std::string(T::kAssetType) +
                     R"(", "name": "t", "fields": )" + fields + "}]}";
  engine::SceneLoadResult loaded = engine::LoadSceneText(text, "textures.json");
  EXPECT_TRUE(loaded.ok()) << loaded.error;
  if (!loaded.ok()) return std::make_shared<T>();
  auto texture = std::dynamic_pointer_cast<T>(loaded.scene->assets.at(0));
  EXPECT_NE(texture, nullptr);
  return texture ? texture : std::make_shared<T>();
}

TEST(DrawnTextures, RoundedPanelsAndOutlines) {
  auto panel = Load<RoundedRectTexture>(R"({"width": 200, "height": 120, "radius": 40})");
  EXPECT_EQ(panel->GetPixel(0, 0).a, 0.0f);  // beyond the corner's curve
  EXPECT_EQ(panel->GetPixel(199, 119).a, 0.0f);
  EXPECT_EQ(panel->GetPixel(100, 60).a, 1.0f);  // inside
  EXPECT_EQ(panel->GetPixel(100, 1).a, 1.0f);   // along a straight edge it reaches the border
  EXPECT_EQ(panel->GetPixel(100, 60).r, 1.0f);  // white, for the Image to tint

  auto ring = Load<RoundedRectTexture>(R"({"width": 200, "height": 120, "radius": 40, "border": 8})");
  EXPECT_EQ(ring->GetPixel(100, 60).a, 0.0f);
  EXPECT_EQ(ring->GetPixel(100, 4).a, 1.0f);
  EXPECT_EQ(ring->GetPixel(100, 12).a, 0.0f);
}

TEST(DrawnTextures, ATickOnAClearGround) {
  auto tick = Load<CheckMarkTexture>(R"({"width": 64, "height": 64, "thickness": 8})");
  EXPECT_EQ(tick->GetPixel(0, 63).a, 0.0f);
  EXPECT_EQ(tick->GetPixel(27, 18).a, 1.0f);  // the corner of the tick, low in the middle
}

// A print is ink on white, in a tile that repeats: a dot in the middle and at the corners, a stripe down the
// middle, gingham darkest where its bands cross.
void ExpectColor(engine::Color actual, engine::Color expected, const char* where) {
  EXPECT_NEAR(actual.r, expected.r, 0.01f) << where;
  EXPECT_NEAR(actual.g, expected.g, 0.01f) << where;
  EXPECT_NEAR(actual.b, expected.b, 0.01f) << where;
}

TEST(DrawnTextures, PrintsAreInkOnWhiteInATileThatRepeats) {
  const char* ink = R"("ink": [0.5, 0.25, 1])";
  auto dots =
      Load<PrintTexture>(std::string(R"({"width": 32, "height": 32, "pattern": "dots", )") + ink + "}");
  EXPECT_EQ(dots->wrapMode, engine::WrapMode::Repeat);
  ExpectColor(dots->GetPixel(16, 16), {0.5f, 0.25f, 1.0f}, "the middle dot");
  ExpectColor(dots->GetPixel(0, 0), {0.5f, 0.25f, 1.0f}, "a corner dot");
  ExpectColor(dots->GetPixel(16, 2), engine::Color::White(), "the ground");

  auto stripes =
      Load<PrintTexture>(std::string(R"({"width": 32, "height": 32, "pattern": "stripes", )") + ink + "}");
  EXPECT_EQ(stripes->GetPixel(16, 3), stripes->GetPixel(16, 28)) << "upright";
  ExpectColor(stripes->GetPixel(1, 16), engine::Color::White(), "between the stripes");

  auto gingham =
      Load<PrintTexture>(std::string(R"({"width": 32, "height": 32, "pattern": "gingham", )") + ink + "}");
  EXPECT_LT(gingham->GetPixel(16, 16).g, gingham->GetPixel(16, 2).g) << "darker where the bands cross";
  EXPECT_LT(gingham->GetPixel(16, 2).g, gingham->GetPixel(2, 2).g);
}

TEST(DrawnTextures, DressIconsFollowTheirSilhouettes) {
  auto bell = Load<DressIconTexture>(R"({"width": 200, "height": 200, "color": [1, 0.79, 0.87]})");
  EXPECT_EQ(bell->GetPixel(2, 2).a, 0.0f);
  engine::Color skirt = bell->GetPixel(100, 60);
  EXPECT_NEAR(skirt.r, bell->color.r, 0.01f);
  EXPECT_NEAR(skirt.g, bell->color.g, 0.01f);
  // Somewhere between the middle and the ground along the row lies the outline.
  bool outlined = false;
  for (int x = 100; x < 200; ++x) {
    engine::Color c = bell->GetPixel(x, 60);
    outlined = outlined || (std::abs(c.r - bell->outlineColor.r) < 0.02f && c.a > 0.99f);
  }
  EXPECT_TRUE(outlined);

  auto mini = Load<DressIconTexture>(R"({"width": 200, "height": 200, "silhouette": {"length": 0.45}})");
  int differing = 0;
  for (int y = 0; y < 200; y += 4) {
    for (int x = 0; x < 200; x += 4)
      differing += std::abs(mini->GetPixel(x, y).a - bell->GetPixel(x, y).a) > 0.5f;
  }
  EXPECT_GT(differing, 100);
}

TEST(DrawnTextures, ASilhouetteThatMakesNoDressIsRefusedByName) {
  engine::RegisterEngineTypes();
  RegisterGameTypes();
  for (const char* silhouette : {R"({"flare": 9})", R"({"tuck": 0.9})", R"({"waistDrop": 2})"}) {
    SCOPED_TRACE(silhouette);
    const std::string text = R"({"assets": [{"type": "DressIcon", "name": "t", "fields": {"silhouette": )" +
                             std::string(silhouette) + "}}]}";
    engine::SceneLoadResult loaded = engine::LoadSceneText(text, "textures.json");
    EXPECT_FALSE(loaded.ok());
    EXPECT_NE(loaded.error.find("silhouette"), std::string::npos) << loaded.error;
  }
}

// Below the chain's lowest point (the icon's middle, at 0.38 of its height) hangs the pendant: a star in its
// colour, or a flower's petals round a heart of the accent colour; without one the ground shows there.
TEST(DrawnTextures, JewelIconsHangTheirPendantBelowTheChain) {
  const char* colours = R"("pendantColor": [1, 0.8, 0.2], "accentColor": [0.9, 0.3, 0.5], "beadEvery": 0)";
  auto icon = [&](const char* pendant) {
    return Load<JewelIconTexture>(std::string(R"({"width": 200, "height": 200, "pendant": ")") + pendant +
                                  "\", " + colours + "}");
  };
  auto none = icon("none"), star = icon("star"), flower = icon("flower");
  EXPECT_EQ(none->GetPixel(100, 53).a, 0.0f);
  ExpectColor(star->GetPixel(100, 53), star->pendantColor, "the star's middle");
  ExpectColor(star->GetPixel(100, 66), star->pendantColor, "the star's top point");
  EXPECT_EQ(star->GetPixel(117, 48).a, 0.0f) << "between two points";
  ExpectColor(flower->GetPixel(100, 53), flower->accentColor, "the flower's heart");
  ExpectColor(flower->GetPixel(100, 64), flower->pendantColor, "its top petal");
}

}  // namespace
}  // namespace game
