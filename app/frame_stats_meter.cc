/*
 * Measures frames and words the results as text. FrameStarted and then FrameFinished must be
 * called for each frame, with times from the same clock; the second updates the totals, the maxima
 * and the finish times. The rate and both texts are worked out from that state and change none of
 * it.
 */
#include "app/frame_stats_meter.h"

#include <algorithm>
#include <cstdio>

namespace app {
namespace {

constexpr double kWindowSeconds = 0.5;

}  // namespace

std::string WithThousands(int64_t value) {
  std::string digits = std::to_string(value < 0 ? -value : value);
  std::string out;
  for (size_t i = 0; i < digits.size(); ++i) {
    // A comma goes in where the count of digits left is a multiple of three: in 31204 that is at i
    // = 2, with 3 left.
    if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return value < 0 ? "-" + out : out;
}

void FrameStatsMeter::FrameStarted(double now) {
  startedAt_ = now;
}

void FrameStatsMeter::FrameFinished(double now, DrawnCounts drawn) {
  lastMs_ = std::max(0.0, now - startedAt_) * 1000.0;
  totalMs_ += lastMs_;
  slowestMs_ = std::max(slowestMs_, lastMs_);
  ++frames_;
  last_ = drawn;
  if (drawn.drawCalls > mostDrawCalls_) {
    mostDrawCalls_ = drawn.drawCalls;
    mostDrawCallsFrame_ = frames_ - 1;
  }
  mostTriangles_ = std::max(mostTriangles_, drawn.triangles);
  // At least two times stay, so frames more than half a second apart still give a rate.
  shownAt_.push_back(now);
  while (shownAt_.size() > 2 && now - shownAt_.front() > kWindowSeconds) shownAt_.pop_front();
}

double FrameStatsMeter::FramesPerSecond() const {
  if (shownAt_.size() < 2) return lastMs_ > 0.0 ? 1000.0 / lastMs_ : 0.0;
  double span = shownAt_.back() - shownAt_.front();
  // n finish times enclose n - 1 intervals: 31 of them spanning 0.5 s give 30 / 0.5 = 60.
  return span > 0.0 ? static_cast<double>(shownAt_.size() - 1) / span : 0.0;
}

std::string FrameStatsMeter::Note() const {
  char line[96];
  std::snprintf(line, sizeof(line), "%.0f fps  %.1f ms\n", FramesPerSecond(), lastMs_);
  return line + std::to_string(last_.drawCalls) + " draw calls  " + WithThousands(last_.triangles) +
         " triangles";
}

std::string FrameStatsMeter::Summary() const {
  char line[160];
  std::snprintf(line, sizeof(line),
                "%lld frames, %.1f ms a frame on average (%.0f fps), %.1f ms at the slowest",
                static_cast<long long>(frames_), MeanFrameMs(),
                MeanFrameMs() > 0.0 ? 1000.0 / MeanFrameMs() : 0.0, slowestMs_);
  return line + std::string("; at most ") + std::to_string(mostDrawCalls_) + " draw calls (frame " +
         std::to_string(mostDrawCallsFrame_) + ", copies included) and " + WithThousands(mostTriangles_) +
         " triangles";
}

}  // namespace app
