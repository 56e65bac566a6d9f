/*
 * Reads back the drawn screen and writes it to PNG files at the frames the options name. Prepare
 * comes before the first frame; AfterFrame then runs once a frame, after the drawing. Both stop at
 * the first failure and return false, with the reason in `err`.
 */
#include "app/gpu/frame_capture.h"

#include <cstdio>
#include <optional>
#include <ostream>
#include <string>
#include <system_error>

#include "engine/platform/png_file.h"

namespace app {

FrameCapture::FrameCapture(const RunOptions& options, engine::gl::GlBackend& backend)
    : options_(options), backend_(backend) {}

std::filesystem::path FrameCapture::RecordingFile(const std::filesystem::path& dir, int64_t frame) {
  char name[32];
  std::snprintf(name, sizeof(name), "frame_%06lld.png", static_cast<long long>(frame));
  return dir / name;
}

bool FrameCapture::Prepare(std::ostream& err) {
  // A negative frame count means a run with no set end, so no frame is too late.
  if (options_.frames >= 0) {
    for (const ScreenshotRequest& shot : options_.screenshots) {
      if (shot.frame >= options_.frames) {
        err << "--screenshot " << shot.frame << ":" << shot.file << ": the run has only " << options_.frames
            << " frames (0 to " << options_.frames - 1 << ")\n";
        return false;
      }
    }
  }
  if (!options_.recordDir.empty()) {
    std::error_code error;
    std::filesystem::create_directories(options_.recordDir, error);
    if (error) {
      err << options_.recordDir << ": cannot make the recording directory (" << error.message() << ")\n";
      return false;
    }
  }
  return true;
}

bool FrameCapture::AfterFrame(int64_t frame, std::ostream& err) {
  std::optional<engine::Texture> screen;
  auto write = [&](const std::filesystem::path& file) {
    // Read back at most once a frame, and only when a file is due; a screenshot and a recorded
    // frame share the picture.
    if (!screen) screen = backend_.ReadScreen();
    std::string error;
    if (engine::platform::WritePng(file, *screen, error)) return true;
    err << error << "\n";
    return false;
  };
  for (const ScreenshotRequest& shot : options_.screenshots) {
    if (shot.frame == frame && !write(shot.file)) return false;
  }
  // recordEvery must not be zero here, since it divides.
  if (!options_.recordDir.empty() && frame % options_.recordEvery == 0) {
    if (!write(RecordingFile(options_.recordDir, frame))) return false;
  }
  return true;
}

}  // namespace app
