// Snip & Stitch: the program. It plays in a window; --headless runs without graphics (tests, replays, dumps)
// and --offscreen draws without a display (screenshots, recordings). Without a display to open a window on,
// play shows the autoplay bot playing the first level offscreen instead, and says where the pictures are.
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/gpu/gpu_runs.h"
#include "app/headless_run.h"
#include "app/play_check.h"
#include "app/register_all_types.h"
#include "app/scene_check.h"
#include "app/type_reference.h"
#include "engine/core/scene_schema.h"
#include "engine/log/log.h"
#include "engine/storage/key_value_store.h"

namespace {

// Frames the autoplay bot needs for the first level, up to the success panel (about 12 s).
constexpr int64_t kFirstLevelFrames = 700;
constexpr int64_t kPictureEvery = 30;

// No display to open a window on (a build machine, a container): show what play looks like instead. The
// autoplay bot plays the first level offscreen and a picture of every half second goes to a folder of its
// own, with saved values of its own, so the player's progress is untouched. Without a GPU device the bot
// plays the same level headless.
int PlayWithoutDisplay(app::RunOptions options) {
  std::filesystem::path folder = engine::KeyValueStore::DefaultDirectory() / "autoplay";
  std::error_code ignored;
  std::filesystem::remove_all(folder, ignored);
  options.autoplay = options.inputFile.empty();
  options.dataDir = (folder / "data").string();
  if (options.frames < 0) options.frames = kFirstLevelFrames;
  options.offscreen = true;
  options.recordDir = (folder / "frames").string();
  options.recordEvery = kPictureEvery;
  std::cout
      << "snipstitch: no display (DISPLAY and WAYLAND_DISPLAY are unset), so no window; the autoplay bot "
         "plays the first level offscreen, with a picture every half second in "
      << options.recordDir << "\n";
  int status = app::RunOffscreen(options, std::cout, std::cerr);
  if (status == 0) {
    std::cout << "snipstitch: played " << options.frames << " frames; the pictures are in "
              << options.recordDir << "\n";
    return 0;
  }
  std::cout << "snipstitch: could not play offscreen (see above), so no pictures; playing the level headless "
               "instead.\n";
  options.offscreen = false;
  options.headless = true;
  options.recordDir.clear();
  status = app::RunHeadless(options, std::cout, std::cerr);
  if (status == 0) std::cout << "snipstitch: the scene played " << options.frames << " frames.\n";
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  app::ParsedCommandLine parsed = app::ParseCommandLine(args);
  if (!parsed.options) {
    std::cerr << "snipstitch: " << parsed.error << "\n" << app::UsageText();
    return 2;
  }
  app::RunOptions options = *parsed.options;
  if (options.help) {
    std::cout << app::UsageText();
    return 0;
  }
  if (options.verbose) engine::Log::SetEchoLevel(engine::LogLevel::Debug);
  if (options.listTypes || options.schema) {
    app::RegisterAllTypes();
    std::cout << (options.listTypes ? app::TypeReferenceMarkdown() : engine::SceneSchema().dump(2) + "\n");
    return 0;
  }
  if (!options.checkFiles.empty() && options.checkPlay)
    return app::PlayCheckSceneFiles(options.checkFiles, std::cout);
  if (!options.checkFiles.empty()) return app::CheckSceneFiles(options.checkFiles, std::cout);
  if (options.headless) return app::RunHeadless(options, std::cout, std::cerr);
  if (options.offscreen) return app::RunOffscreen(options, std::cout, std::cerr);
  if (app::HasDisplay()) return app::RunWindow(options, std::cout, std::cerr);
  return PlayWithoutDisplay(options);
}
