// RenderBudget: how many pixels the 3D world is drawn at, so that frames keep the display's pace at any pixel
// ratio. A phone's screen has two or three device pixels per CSS pixel each way; shading every one of them is
// the first thing a modest GPU (or a software one) cannot keep up with, and past a ratio of about 2 the eye
// gains little. The world is drawn at a ratio of its own (world pixels per CSS pixel), stretched over the
// screen, while the UI stays at the screen's resolution (engine/render/gl/gl_backend.h, SetWorldScale):
//
//   - the ratio starts at the cap, `maxRatio` (or the device's own ratio when that is lower);
//   - frames are judged in windows of `windowFrames`: a window whose mean frame takes over `slowShare` times
//     the display's frame steps the ratio down one level (times `step`), never below `minRatio` (or the
//     device's ratio when that is lower);
//   - a step back up needs `windowsToRise` windows in a row that kept the pace (mean under `quickShare` times
//     the display's frame); a rise that is followed at once by a slow window is undone and the next one waits
//     twice as long (up to `maxWindowsToRise`), so the picture does not flicker between two sizes;
//   - a frame over `stallMs` (a tab coming back, a scene loading) says nothing about the load and is left out.
//
//   RenderBudget budget({}, devicePixelRatio);
//   ... each frame:  if (budget.FrameTook(ms)) backend.SetWorldScale(budget.WorldScale());
#pragma once

namespace engine {

struct RenderBudgetSettings {
  float maxRatio = 2.0f;
  float minRatio = 1.0f;
  float step = 0.8f;
  double frameMs = 1000.0 / 60.0;
  double slowShare = 1.25;
  double quickShare = 1.1;
  int windowFrames = 20;
  int windowsToRise = 3;
  int maxWindowsToRise = 48;
  double stallMs = 250.0;
};

class RenderBudget {
 public:
  RenderBudget(const RenderBudgetSettings& settings, float deviceRatio);

  // The device's ratio changed (the page moved to another screen, the browser zoomed): starts again at the cap.
  void SetDeviceRatio(float deviceRatio);
  // A frame took `ms`, from the start of one to the start of the next; true when the world's ratio changed.
  bool FrameTook(double ms);

  float DeviceRatio() const { return deviceRatio_; }
  // World pixels per CSS pixel, and as a share of the screen's pixels each way (at most 1).
  float WorldRatio() const { return RatioAt(level_); }
  float WorldScale() const { return WorldRatio() / deviceRatio_; }
  // 0 at the cap, one more per step down.
  int Level() const { return level_; }

 private:
  float RatioAt(int level) const;
  int LowestLevel() const;
  void EndWindow(double meanMs);

  RenderBudgetSettings settings_;
  float deviceRatio_ = 1.0f;
  int level_ = 0;
  double windowMs_ = 0.0;
  int windowCount_ = 0;
  int quickWindows_ = 0;
  int windowsToRise_ = 0;
  bool justRose_ = false;
};

}  // namespace engine
