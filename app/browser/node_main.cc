// The browser build's headless entry point, run under node: the same command line as `snipstitch --headless`
// (app/command_line.h), on the same engine and game compiled to WebAssembly. With the same seed, dt and input
// it must dump exactly what the desktop program dumps (scripts/web --test checks it).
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
  if (options.help || !options.headless) {
    std::cout << "This build runs only headless:\n" << app::UsageText();
    return options.help ? 0 : 2;
  }
  return app::RunHeadless(options, std::cout, std::cerr);
}
