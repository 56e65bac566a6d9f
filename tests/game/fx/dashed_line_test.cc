// The dashed line crawls by `speed` texture widths per second, on its own polyline's material only.
#include "game/fx/dashed_line.h"

#include <memory>

#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/render/material.h"
#include "engine/render/polyline_renderer.h"

namespace game {
namespace {

constexpr float kDt = 1.0f / 60.0f;

TEST(DashedLine, ScrollsItsOwnLineBySpeedTextureWidthsPerSecond) {
  struct Case {
    float speed;
    int frames;
    float offset;  // after `frames` frames
  };
  // The offset keeps growing past 1 (the dash texture repeats), and a negative speed crawls backwards.
  for (Case c :
       {Case{0.5f, 60, 0.5f}, Case{0.5f, 240, 2.0f}, Case{-1.5f, 30, -0.75f}, Case{0.0f, 30, 0.0f}}) {
    engine::World world;
    auto dashes = std::make_shared<engine::Material>();
    dashes->mainTextureOffset = glm::vec2(0.25f, 0.5f);

    engine::Node* guide = world.CreateNode("Guide");
    auto* line = guide->AddComponent<engine::PolylineRenderer>();
    line->sharedMaterial = dashes;
    guide->AddComponent<DashedLine>()->speed = c.speed;
    // A second line on the same material keeps still.
    auto* other = world.CreateNode("Seam")->AddComponent<engine::PolylineRenderer>();
    other->sharedMaterial = dashes;

    for (int i = 0; i < c.frames; ++i) world.Frame(kDt);
    ASSERT_TRUE(line->HasOwnMaterial());
    glm::vec2 offset = line->CurrentMaterial()->mainTextureOffset;
    EXPECT_NEAR(offset.x, 0.25f + c.offset, 1e-4f) << c.speed << " for " << c.frames;
    EXPECT_EQ(offset.y, 0.5f);
    EXPECT_EQ(dashes->mainTextureOffset, glm::vec2(0.25f, 0.5f));
    EXPECT_EQ(other->CurrentMaterial(), dashes.get());
  }
}

TEST(DashedLine, StandsStillWhileItsNodeIsHidden) {
  engine::World world;
  engine::Node* guide = world.CreateNode("Guide");
  auto* line = guide->AddComponent<engine::PolylineRenderer>();
  guide->AddComponent<DashedLine>()->speed = 1.0f;
  for (int i = 0; i < 30; ++i) world.Frame(kDt);
  guide->SetActive(false);
  for (int i = 0; i < 30; ++i) world.Frame(kDt);
  guide->SetActive(true);
  for (int i = 0; i < 30; ++i) world.Frame(kDt);
  EXPECT_NEAR(line->OwnMaterial().mainTextureOffset.x, 1.0f, 1e-4f);
}

}  // namespace
}  // namespace game
