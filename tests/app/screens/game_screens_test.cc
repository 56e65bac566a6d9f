// The game as a player sees it: the autoplay bot plays the first level of the game scene offscreen and the
// program's own screenshots of the dress choice, of a cut half done and of the success panel are compared
// with the goldens in tests/fixtures/game/golden/ (scripts/remake_goldens makes them afresh). Without an EGL
// device the test is skipped, never passed. The shop hub likewise: the boutique as a new player first sees it
// (the hint up), and the bot buying its second dress.
#include <iterator>
#include <string>
#include <vector>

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
// the first line, the success panel has faded in and its coins are counting up from 250 to 300.
constexpr Screen kScreens[] = {{"dress_choice", 60}, {"mid_cut", 380}, {"success_panel", 2010}};

// Runs the program offscreen with `options` and compares each screen's picture with its golden.
void ExpectScreens(const std::string& options, const std::vector<Screen>& screens) {
  ScratchDir scratch;
  std::string shots;
  for (const Screen& screen : screens) {
    shots += " --screenshot " + std::to_string(screen.frame) + ":" +
             Quote(scratch.Path() / (std::string(screen.name) + ".png"));
  }
  ProgramRun run = RunProgram(scratch, "--offscreen " + options + " --seed 1 --screen 540x960 --data-dir " +
                                           Quote(scratch.Path() / "data") + shots);
  if (run.status == 2 && run.err.find("no usable GPU device") != std::string::npos) {
    GTEST_SKIP() << run.err;
  }
  ASSERT_EQ(run.status, 0) << run.err;

  for (const Screen& screen : screens) {
    std::string error;
    std::optional<engine::Texture> image =
        engine::platform::ReadPng(scratch.Path() / (std::string(screen.name) + ".png"), error);
    ASSERT_TRUE(image) << error;
    EXPECT_TRUE(engine::testing::NotBlank(*image)) << screen.name;
    fs::path golden = fs::path(SNIP_FIXTURES_DIR) / "game" / "golden" / (std::string(screen.name) + ".png");
    EXPECT_TRUE(engine::testing::MatchesGoldenFile(*image, golden)) << screen.name;
  }
}

TEST(GameScreens, TheFirstLevelLooksAsItShould) {
  ExpectScreens("--scene game --autoplay", {std::begin(kScreens), std::end(kScreens)});
}

// The shop at 60 frames a second, seed 1: a second in, with the hint up; with the bot, half way through
// buying its second dress, wearing the first (its stand empty, its icon in the first slot).
TEST(GameScreens, TheShopLooksAsItShould) {
  ExpectScreens("--scene shop", {{"shop_boutique", 60}});
  ExpectScreens("--scene shop --autoplay", {{"shop_purchase", 300}});
}

// A picture that cannot be written is a failed run, as a dump is: exit status 2, a message naming the file
// and why, and no empty or truncated picture left behind as if it were one. A full disk is /dev/full; a
// file the system cannot make, a directory standing where a frame would go.
TEST(PictureWrites, ThatFailEndTheRunWithStatusTwoAndAMessage) {
  struct Case {
    const char* name;
    std::string options;
    std::string message;
  };
  ScratchDir scratch;
  fs::create_directories(scratch.Path() / "rec" / "frame_000000.png");
  const Case cases[] = {
      {"ScreenshotOntoAFullDisk", "--frames 2 --screenshot 1:/dev/full",
       "/dev/full: cannot write the PNG (No space left on device)"},
      {"RecordingFrameBlocked", "--frames 2 --record " + Quote(scratch.Path() / "rec"),
       (scratch.Path() / "rec" / "frame_000000.png").string() + ": cannot write the PNG (Is a directory)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ProgramRun run = RunProgram(
        scratch, "--offscreen --scene demo --data-dir " + Quote(scratch.Path() / "data") + " " + c.options);
    if (run.status == 2 && run.err.find("no usable GPU device") != std::string::npos) {
      GTEST_SKIP() << run.err;
    }
    EXPECT_EQ(run.status, 2) << run.err;
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
  }
}

}  // namespace
}  // namespace app::testing
