// The numbers of --stats: frames per second, the time a frame takes, draw calls and triangles, for the note
// over the game's picture (offscreen and in the window, where F3 shows and hides it) and for the summary an
// offscreen run prints at its end.
//
// A frame's time is the work of one frame, from its start to its pixels being finished (the GPU is waited for
// while the meter is on, so a software renderer's deferred work counts where it is spent); frames per second
// count frames shown over the last half second, waits for the display included. Offscreen, nothing waits for
// a display, so the two agree.
#pragma once

#include <cstdint>
#include <deque>
#include <string>

namespace app {

// What the renderer drew in one frame.
struct DrawnCounts {
  int drawCalls = 0;
  int64_t triangles = 0;
};

class FrameStatsMeter {
 public:
  // `now` in seconds, from any steady clock.
  void FrameStarted(double now);
  void FrameFinished(double now, DrawnCounts drawn);

  double FramesPerSecond() const;
  // Of the last frame, and the average and the slowest over the run, in milliseconds.
  double LastFrameMs() const { return lastMs_; }
  double MeanFrameMs() const { return frames_ > 0 ? totalMs_ / static_cast<double>(frames_) : 0.0; }
  double SlowestFrameMs() const { return slowestMs_; }
  int64_t Frames() const { return frames_; }

  // The two lines of the note: "58 fps  17.1 ms" and "24 draw calls  31,204 triangles".
  std::string Note() const;
  // One line for the end of a run: frames, mean and slowest frame time, the most draw calls (and the first
  // frame that drew them) and triangles.
  std::string Summary() const;

 private:
  double startedAt_ = 0.0;
  std::deque<double> shownAt_;  // when each of the recent frames finished
  double lastMs_ = 0.0;
  double totalMs_ = 0.0;
  double slowestMs_ = 0.0;
  int64_t frames_ = 0;
  DrawnCounts last_;
  int mostDrawCalls_ = 0;
  int64_t mostDrawCallsFrame_ = 0;  // the first frame (from 0) that drew that many
  int64_t mostTriangles_ = 0;
};

// 31204 as "31,204".
std::string WithThousands(int64_t value);

}  // namespace app
