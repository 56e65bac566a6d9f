// Snip & Stitch: the program. Until the renderer lands every run is headless; without --headless the demo scene
// plays headless for a few seconds and the program says so.
#include <iostream>
#include <string>
#include <vector>

#include "app/command_line.h"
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
  if (!options.headless) {
    std::cout << "snipstitch: this build has no window yet; playing the demo scene headless for 5 seconds.\n";
    options.headless = true;
    if (options.scene.empty() && options.sceneFile.empty()) options.scene = "demo";
    if (options.frames < 0) options.frames = 300;
  }
  int status = app::RunHeadless(options, std::cout, std::cerr);
  if (status == 0 && !parsed.options->headless) std::cout << "snipstitch: the demo played " << options.frames << " frames.\n";
  return status;
}
