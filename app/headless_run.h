// A run without graphics: load a scene, play N frames at a fixed time step under an optional input script,
// and write state dumps at chosen frames. Tests, replays and the demo use it.
#pragma once

#include <iosfwd>

#include "app/command_line.h"

namespace app {

// Exit status: 0 when the run played through, 2 when a scene, script or option was refused (the reason is
// written to `err`).
int RunHeadless(const RunOptions& options, std::ostream& out, std::ostream& err);

}  // namespace app
