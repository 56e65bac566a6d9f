// Snip & Stitch: the program. It plays in a window; --headless runs without graphics (tests, replays, dumps)
// and --offscreen draws without a display (screenshots, recordings). Without a display to open a window on,
// play falls back to a headless run of a few seconds and says so.
#include <iostream>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/gpu/gpu_runs.h"
#include "app/headless_run.h"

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
  if (options.headless) return app::RunHeadless(options, std::cout, std::cerr);
  if (options.offscreen) return app::RunOffscreen(options, std::cout, std::cerr);
  if (app::HasDisplay()) return app::RunWindow(options, std::cout, std::cerr);

  std::cout
      << "snipstitch: no display (DISPLAY and WAYLAND_DISPLAY are unset), so no window yet; playing the "
         "scene headless for 5 seconds.\n";
  options.headless = true;
  if (options.scene.empty() && options.sceneFile.empty()) options.scene = "demo";
  if (options.frames < 0) options.frames = 300;
  int status = app::RunHeadless(options, std::cout, std::cerr);
  if (status == 0) std::cout << "snipstitch: the scene played " << options.frames << " frames.\n";
  return status;
}
