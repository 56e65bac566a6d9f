// The program drawing offscreen, as a player's shell or CI runs it: screenshots and recordings land as PNG
// files of the asked size, and a machine without a usable GPU device gets one line and status 2.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>
#include <sys/wait.h>

#include "engine/platform/png_file.h"
#include "tests/engine/gl/gl_test_support.h"
#include "tests/support/scratch_dir.h"

namespace engine::gl_test {
namespace {

struct ProgramRun {
  int status = -1;
  std::string err;
};

class OffscreenProgramTest : public GlTest {
 protected:
  engine::testing::ScratchDir scratch_;
  // A fresh directory per test: a fixed name under the temporary folder would be shared with a second
  // run of the suite on the same machine (a sanitizer build beside a release one).
  std::filesystem::path dir_ = scratch_.Path();

  // Runs the program with `args` after `environment` (NAME=VALUE words), keeping what it wrote to stderr.
  ProgramRun Program(const std::string& args, const std::string& environment = "") {
    std::filesystem::path errFile = dir_ / "stderr.txt";
    std::string command = "env HOME='" + dir_.string() + "' " + environment + " '" + SNIP_BINARY + "' " +
                          args + " --data-dir '" + (dir_ / "data").string() + "' >/dev/null 2>'" +
                          errFile.string() + "'";
    int raw = std::system(command.c_str());
    ProgramRun run;
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    std::ifstream in(errFile);
    std::stringstream text;
    text << in.rdbuf();
    run.err = text.str();
    return run;
  }

  std::string Scene(const std::string& fixture) {
    return "--scene-file '" + (std::filesystem::path(SNIP_FIXTURES_DIR) / "gl" / fixture).string() + "'";
  }
};

TEST_F(OffscreenProgramTest, ScreenshotsAreWrittenAfterTheirFramesAtTheScreenSize) {
  std::filesystem::path first = dir_ / "first.png";
  std::filesystem::path third = dir_ / "third.png";
  ProgramRun run =
      Program("--offscreen " + Scene("lit_mesh.json") + " --screen 90x160 --screenshot 0:" + first.string() +
              " --screenshot 2:" + third.string());
  ASSERT_EQ(run.status, 0) << run.err;
  std::string error;
  std::optional<Texture> image = platform::ReadPng(third, error);
  ASSERT_TRUE(image) << error;
  EXPECT_EQ(image->Width(), 90);
  EXPECT_EQ(image->Height(), 160);
  EXPECT_TRUE(NotBlank(*image));
  EXPECT_TRUE(std::filesystem::exists(first));
}

TEST_F(OffscreenProgramTest, RecordingsKeepEveryNthFrameNumbered) {
  std::filesystem::path frames = dir_ / "frames";
  ProgramRun run = Program("--offscreen " + Scene("particles.json") +
                           " --screen 36x64 --frames 5 --seed 3 --record " + frames.string() + " --every 2");
  ASSERT_EQ(run.status, 0) << run.err;
  for (int frame = 0; frame < 5; ++frame) {
    char name[32];
    std::snprintf(name, sizeof(name), "frame_%06d.png", frame);
    EXPECT_EQ(std::filesystem::exists(frames / name), frame % 2 == 0) << name;
  }
}

TEST_F(OffscreenProgramTest, ScreenshotsPastTheLastFrameAreRefused) {
  ProgramRun run = Program("--offscreen " + Scene("lit_mesh.json") +
                           " --frames 3 --screenshot 3:" + (dir_ / "late.png").string());
  EXPECT_EQ(run.status, 2);
  EXPECT_NE(run.err.find("the run has only 3 frames"), std::string::npos) << run.err;
}

TEST_F(OffscreenProgramTest, WithoutAGpuDeviceItSaysSoInOneLineAndExitsTwo) {
  // With no EGL driver to be found, no display and no device can be made.
  ProgramRun run =
      Program("--offscreen " + Scene("lit_mesh.json") + " --frames 1",
              "__EGL_VENDOR_LIBRARY_FILENAMES=/nonexistent.json __EGL_VENDOR_LIBRARY_DIRS=/nonexistent");
  EXPECT_EQ(run.status, 2);
  EXPECT_NE(run.err.find("no usable GPU device"), std::string::npos) << run.err;
  EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
}

}  // namespace
}  // namespace engine::gl_test
