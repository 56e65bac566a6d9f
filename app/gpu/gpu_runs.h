// The runs that really draw, on the GL backend: offscreen (EGL, no display) and play in a window (GLFW). Both
// play a GameSession as the headless run does, so scenes, input scripts, seeds and dumps work the same; both
// can take screenshots and record frames. Without a usable GPU device (or window) they say so in one line and
// return 2.
#pragma once

#include <iosfwd>

#include "app/command_line.h"

namespace app {

// --offscreen: options.frames frames at the fixed dt, drawn at the --screen size.
int RunOffscreen(const RunOptions& options, std::ostream& out, std::ostream& err);

// Play: the window at --window size (in screen units; the game draws at the framebuffer's pixel size), frames
// timed by the clock (at most 0.1 s each), until the window closes (Esc) or options.frames have played. The
// game clock stops while the window is not focused and goes on from there.
int RunWindow(const RunOptions& options, std::ostream& out, std::ostream& err);

// Whether a desktop to open a window on is there (DISPLAY or WAYLAND_DISPLAY is set).
bool HasDisplay();

}  // namespace app
