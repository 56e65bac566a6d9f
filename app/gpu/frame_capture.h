// Screenshots and recordings of a run that really draws (offscreen or in a window): after each frame, the
// screen as drawn, UI included, goes to the PNG files the command line asked for.
//   --screenshot FRAME:FILE.png   after frame FRAME (from 0); repeatable
//   --record DIR --every N        frames 0, N, 2N... as DIR/frame_000000.png, DIR/frame_000010.png, ...
#pragma once

#include <filesystem>
#include <iosfwd>

#include "app/command_line.h"
#include "engine/render/gl/gl_backend.h"

namespace app {

class FrameCapture {
 public:
  FrameCapture(const RunOptions& options, engine::gl::GlBackend& backend);

  // Refuses screenshots past the last frame and makes the recording directory; false with the reason in
  // `err`.
  bool Prepare(std::ostream& err);
  // Writes what frame `frame` asks for; false when a file cannot be written.
  bool AfterFrame(int64_t frame, std::ostream& err);

  static std::filesystem::path RecordingFile(const std::filesystem::path& dir, int64_t frame);

 private:
  const RunOptions& options_;
  engine::gl::GlBackend& backend_;
};

}  // namespace app
