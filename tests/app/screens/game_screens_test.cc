// The game as a player sees it: the autoplay bot plays the first level of the game scene offscreen and the
// program's own screenshots of the dress choice, of a cut half done and of the success panel are compared
// with the goldens in tests/fixtures/game/golden/ (scripts/remake_goldens makes them afresh). Without an EGL
// device the test is skipped, never passed.
#include <string>

#include <gtest/gtest.h>

#include "engine/platform/png_file.h"
#include "tests/support/golden_image.h"
#include "tests/support/program_run.h"

namespace app::testing {
namespace {

namespace fs = std::filesystem;

struct Screen {
  const char* name;
  int frame;
};
// The frames of the first level at 60 frames a second, seed 1: the strip is up, the knife is half way along
// the first line, the success panel has faded in.
constexpr Screen kScreens[] = {{"dress_choice", 60}, {"mid_cut", 240}, {"success_panel", 690}};

TEST(GameScreens, TheFirstLevelLooksAsItShould) {
  ScratchDir scratch;
  std::string shots;
  for (const Screen& screen : kScreens) {
    shots += " --screenshot " + std::to_string(screen.frame) + ":" +
             Quote(scratch.Path() / (std::string(screen.name) + ".png"));
  }
  ProgramRun run =
      RunProgram(scratch, "--offscreen --scene game --autoplay --seed 1 --screen 540x960 --data-dir " +
                              Quote(scratch.Path() / "data") + shots);
  if (run.status == 2 && run.err.find("no usable GPU device") != std::string::npos) {
    GTEST_SKIP() << run.err;
  }
  ASSERT_EQ(run.status, 0) << run.err;

  for (const Screen& screen : kScreens) {
    std::string error;
    std::optional<engine::Texture> image =
        engine::platform::ReadPng(scratch.Path() / (std::string(screen.name) + ".png"), error);
    ASSERT_TRUE(image) << error;
    EXPECT_TRUE(engine::testing::NotBlank(*image)) << screen.name;
    fs::path golden = fs::path(SNIP_FIXTURES_DIR) / "game" / "golden" / (std::string(screen.name) + ".png");
    EXPECT_TRUE(engine::testing::MatchesGoldenFile(*image, golden)) << screen.name;
  }
}

}  // namespace
}  // namespace app::testing
