// Pointer and axes. The platform (or an input script) queues what happened; each frame's input phase applies
// the queue in order, so game code sees one consistent state per frame:
//   Pressed()  — the pointer went down during this frame;
//   Held()     — it is down now;
//   Released() — it went up during this frame (a press and a release in one frame are both seen);
//   Position() — pixels from the lower-left corner of the screen.
// Axes ("Horizontal", "Vertical") hold their last value, in [-1, 1]. They have two feeds: the queued one
// (keys on desktop, input scripts) and the touch feed (an on-screen stick, set during the frame); Axis()
// gives whichever of the two is larger in magnitude, so either device works and neither has to be switched
// off.
#pragma once

#include <array>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

namespace engine {

class Pointer {
 public:
  bool Pressed() const { return pressed_; }
  bool Held() const { return held_; }
  bool Released() const { return released_; }
  glm::vec2 Position() const { return position_; }

 private:
  friend class Input;
  bool pressed_ = false;
  bool held_ = false;
  bool released_ = false;
  glm::vec2 position_{0.0f};
};

class Input {
 public:
  // The axes there are: scripts may name no others.
  static constexpr std::array<std::string_view, 2> kAxisNames = {"Horizontal", "Vertical"};
  static bool IsAxisName(std::string_view name) {
    for (std::string_view known : kAxisNames)
      if (name == known) return true;
    return false;
  }

  const engine::Pointer& Pointer() const { return pointer_; }
  float Axis(std::string_view name) const;

  void QueuePointerDown(glm::vec2 position);
  void QueuePointerMove(glm::vec2 position);
  void QueuePointerUp();
  void QueueAxis(std::string name, float value);
  // The touch feed of an axis, from now on (clamped to [-1, 1]); 0 when the finger lets go.
  void SetTouchAxis(std::string_view name, float value);

  // The input phase: forget last frame's edges, then apply what was queued since.
  void BeginFrame();

 private:
  struct Event {
    enum class Kind { Down, Move, Up, Axis } kind;
    glm::vec2 position{0.0f};
    std::string axis;
    float value = 0.0f;
  };
  engine::Pointer pointer_;
  std::vector<Event> queue_;
  std::map<std::string, float, std::less<>> axes_;
  std::map<std::string, float, std::less<>> touchAxes_;
};

}  // namespace engine
