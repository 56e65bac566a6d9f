// The program end to end: a scene file with a box ground and a box dropped from 2 m, run headless, shows the
// box resting on the ground in the dump two seconds later, with the layers by name.
#include <gtest/gtest.h>

#include "tests/support/program_run.h"

namespace app::testing {
namespace {

const nlohmann::ordered_json* NodeNamed(const nlohmann::ordered_json& dump, const std::string& path) {
  for (const auto& node : dump["nodes"]) {
    if (node["path"] == path) return &node;
  }
  return nullptr;
}

TEST(DropScene, RunHeadlessTheBoxRestsOnTheGroundTwoSecondsLater) {
  ScratchDir scratch;
  std::filesystem::path scene = std::filesystem::path(SNIP_FIXTURES_DIR) / "physics" / "drop_box.json";
  std::filesystem::path early = scratch.Path() / "early.json";
  std::filesystem::path late = scratch.Path() / "late.json";
  // Frame 119 ends at 2 s of game time (frame 0 at 1/60 s).
  ProgramRun run =
      RunProgram(scratch, "--headless --scene-file " + Quote(scene) +
                              " --frames 120 --dump 29:" + Quote(early) + " --dump 119:" + Quote(late));
  ASSERT_EQ(run.status, 0) << run.err;

  nlohmann::ordered_json falling = ReadDump(early);
  const auto* box = NodeNamed(falling, "Box");
  ASSERT_NE(box, nullptr);
  EXPECT_LT((*box)["position"][1].get<float>(), 1.0f) << "half a second in, it is falling";
  EXPECT_GT((*box)["position"][1].get<float>(), 0.25f);

  nlohmann::ordered_json rested = ReadDump(late);
  EXPECT_NEAR(rested["time"].get<double>(), 2.0, 1e-6);
  box = NodeNamed(rested, "Box");
  ASSERT_NE(box, nullptr);
  EXPECT_NEAR((*box)["position"][1].get<float>(), 0.25f, 1e-4f) << "resting on the ground's top face at 0";
  EXPECT_NEAR((*box)["position"][0].get<float>(), 0.0f, 1e-6f);
  EXPECT_EQ((*box)["layer"], 9);
  EXPECT_EQ((*box)["layerName"], "Pieces");
  const auto& body = (*box)["components"][1];
  EXPECT_EQ(body["type"], "RigidBody");
  EXPECT_EQ(body["fields"]["isKinematic"], false);
  EXPECT_LT(std::abs(body["fields"]["velocity"][1].get<float>()), 1e-5f);
  EXPECT_EQ(rested["layers"], (nlohmann::ordered_json{{"Default", 0}, {"Ground", 8}, {"Pieces", 9}}));
}

}  // namespace
}  // namespace app::testing
