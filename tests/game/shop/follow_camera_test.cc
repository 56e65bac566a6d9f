// The shop's follow camera: it keeps its offset from the shopper on the axes it follows and its own place on
// the others, and stays within its bounds, so a camera that follows her up and down the room only neither
// swings across it nor runs past where the far displays are in view.
#include "game/shop/follow_camera.h"

#include <string>

#include <gtest/gtest.h>

#include "engine/core/scene_loader.h"
#include "engine/engine_types.h"
#include "game/register_types.h"
#include "tests/game/game_test_world.h"

namespace game {
namespace {

using testing::ExpectNear;

TEST(FollowCamera, FollowsOnlyItsAxesWithinItsBounds) {
  struct Case {
    const char* name;
    glm::vec3 axes, highest;
    glm::vec3 at;    // the shopper
    glm::vec3 goal;  // from the camera at (0, 6, -8) with the offset (0, 6, -6)
  };
  const glm::vec3 open(1e6f);
  const Case cases[] = {
      {"every axis", {1, 1, 1}, open, {1.5f, 0.0f, -1.0f}, {1.5f, 6.0f, -7.0f}},
      {"along the room only, across it", {0, 0, 1}, open, {1.5f, 0.0f, -2.0f}, {0.0f, 6.0f, -8.0f}},
      {"along the room only, up it", {0, 0, 1}, open, {-1.0f, 0.0f, 1.0f}, {0.0f, 6.0f, -5.0f}},
      {"up it past where it stops", {0, 0, 1}, {1e6f, 1e6f, -7.5f}, {0.0f, 0.0f, 2.0f}, {0.0f, 6.0f, -7.5f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FollowCamera camera;
    camera.offset = {0.0f, 6.0f, -6.0f};
    camera.axes = c.axes;
    camera.highest = c.highest;
    ExpectNear(camera.Goal({0.0f, 6.0f, -8.0f}, c.at), c.goal, 1e-5f);
  }
}

TEST(FollowCamera, RefusesAxesThatAreNotOnOrOffAndBoundsTheWrongWayRound) {
  engine::RegisterEngineTypes();
  RegisterGameTypes();
  const struct {
    std::string fields;
    std::string expected;  // empty: loads
  } cases[] = {
      {R"("axes": [0, 0, 1], "highest": [1, 1, -8])", ""},
      {R"("axes": [0, 0.5, 1])", "axes of 0 (stays) or 1 (follows)"},
      {R"("lowest": [0, 0, 2], "highest": [1, 1, 1])", "lowest no higher than highest on every axis"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fields);
    const std::string scene =
        R"({"nodes": [{"name": "Camera", "components": [{"type": "FollowCamera", "fields": {)" + c.fields +
        "}}]}]}";
    engine::SceneLoadResult result = engine::LoadSceneText(scene, "shop.json");
    EXPECT_EQ(result.ok(), c.expected.empty()) << result.error;
    if (!c.expected.empty()) {
      EXPECT_NE(result.error.find("shop.json: /nodes/0/components/0/fields"), std::string::npos)
          << result.error;
      EXPECT_NE(result.error.find(c.expected), std::string::npos) << result.error;
    }
  }
}

}  // namespace
}  // namespace game
