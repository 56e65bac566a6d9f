// A run without graphics: load a scene, play N frames at a fixed time step under an optional input script,
// and write state dumps at chosen frames. Tests, replays and the demo use it. The autoplay bot without a
// frame count plays one whole level of the game scene: from the load to the frame in which the level's
// success panel asks for the next scene (not built: the run ends there), at most kLevelFrameLimit frames.
#pragma once

#include <cstdint>
#include <iosfwd>

#include "app/command_line.h"

namespace app {

// Frames of game time a whole level may take the bot (the longest takes about 1,500 at 1/60 s).
inline constexpr int64_t kLevelFrameLimit = 100000;

// Exit status: 0 when the run played through, 2 when a scene, script or option was refused, or the bot's
// whole level did not end (the reason is written to `err`).
int RunHeadless(const RunOptions& options, std::ostream& out, std::ostream& err);

}  // namespace app
