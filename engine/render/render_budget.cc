/*
 * Averages frame times over windows and moves a level by each mean. FrameTook gathers the times
 * and passes a full window's mean to EndWindow, which steps the level; RatioAt derives the world's
 * ratio from the level on each call.
 */
#include "engine/render/render_budget.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

constexpr float kLeastRatio = 0.25f;  // a device ratio below this (or not a number) counts as this

float SaneRatio(float ratio) {
  return std::isfinite(ratio) ? std::max(ratio, kLeastRatio) : 1.0f;
}

}  // namespace

RenderBudget::RenderBudget(const RenderBudgetSettings& settings, float deviceRatio)
    : settings_(settings), windowsToRise_(std::max(settings.windowsToRise, 1)) {
  // With a step of 1 or more LowestLevel would stay 0 and the ratio could never fall.
  settings_.step = std::clamp(settings_.step, 0.1f, 0.95f);
  settings_.windowFrames = std::max(settings_.windowFrames, 1);
  SetDeviceRatio(deviceRatio);
}

void RenderBudget::SetDeviceRatio(float deviceRatio) {
  deviceRatio_ = SaneRatio(deviceRatio);
  level_ = 0;
  windowMs_ = 0.0;
  windowCount_ = 0;
  quickWindows_ = 0;
  justRose_ = false;
}

float RenderBudget::RatioAt(int level) const {
  float top = std::min(SaneRatio(settings_.maxRatio), deviceRatio_);
  float floor = std::min(SaneRatio(settings_.minRatio), top);
  return std::max(top * std::pow(settings_.step, static_cast<float>(level)), floor);
}

// By default, at device ratio 3, levels give 2, 1.6, 1.28, 1.024, 1, 1: the result is 4. Going
// deeper would only delay the climb back.
int RenderBudget::LowestLevel() const {
  int level = 0;
  while (RatioAt(level) > RatioAt(level + 1)) ++level;
  return level;
}

bool RenderBudget::FrameTook(double ms) {
  if (!std::isfinite(ms) || ms < 0.0 || ms > settings_.stallMs) return false;
  windowMs_ += ms;
  if (++windowCount_ < settings_.windowFrames) return false;
  int before = level_;
  EndWindow(windowMs_ / windowCount_);
  windowMs_ = 0.0;
  windowCount_ = 0;
  return level_ != before;
}

void RenderBudget::EndWindow(double meanMs) {
  bool slow = meanMs > settings_.frameMs * settings_.slowShare;
  bool quick = meanMs < settings_.frameMs * settings_.quickShare;
  bool rose = justRose_;
  justRose_ = false;
  if (slow) {
    quickWindows_ = 0;
    // By default the wait grows 3, 6, 12, 24, 48.
    if (rose) windowsToRise_ = std::min(windowsToRise_ * 2, std::max(settings_.maxWindowsToRise, 1));
    level_ = std::min(level_ + 1, LowestLevel());
    return;
  }
  // A mean between the thresholds (about 18.3 to 20.8 ms by default) holds the level but breaks
  // the quick run.
  if (!quick) {
    quickWindows_ = 0;
    return;
  }
  if (level_ > 0 && ++quickWindows_ >= windowsToRise_) {
    --level_;
    quickWindows_ = 0;
    justRose_ = true;
  }
}

}  // namespace engine
