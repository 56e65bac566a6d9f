/*
 * Queue calls only append events; BeginFrame replays them into the pointer and the queued axes, so
 * those change only there. SetTouchAxis skips the queue and writes its own map, which Axis weighs
 * against the queued one on each read.
 */
#include "engine/input/input.h"

#include <algorithm>
#include <cmath>

namespace engine {

float Input::Axis(std::string_view name) const {
  auto queued = axes_.find(name);
  auto touch = touchAxes_.find(name);
  float fromQueue = queued == axes_.end() ? 0.0f : queued->second;
  float fromTouch = touch == touchAxes_.end() ? 0.0f : touch->second;
  // The strict comparison gives ties to the queue: touch 0.5 against queued -0.5 returns -0.5.
  return std::abs(fromTouch) > std::abs(fromQueue) ? fromTouch : fromQueue;
}

void Input::SetTouchAxis(std::string_view name, float value) {
  // std::clamp would let a NaN through, so non-finite values become 0 first; infinity therefore
  // gives 0, not 1.
  if (!std::isfinite(value)) value = 0.0f;
  auto it = touchAxes_.find(name);
  if (it == touchAxes_.end()) it = touchAxes_.emplace(std::string(name), 0.0f).first;
  it->second = std::clamp(value, -1.0f, 1.0f);
}

void Input::QueuePointerDown(glm::vec2 position) {
  queue_.push_back({Event::Kind::Down, position, {}, 0.0f});
}
void Input::QueuePointerMove(glm::vec2 position) {
  queue_.push_back({Event::Kind::Move, position, {}, 0.0f});
}
void Input::QueuePointerUp() {
  queue_.push_back({Event::Kind::Up, {}, {}, 0.0f});
}
void Input::QueueAxis(std::string name, float value) {
  queue_.push_back({Event::Kind::Axis, {}, std::move(name), std::clamp(value, -1.0f, 1.0f)});
}

void Input::BeginFrame() {
  pointer_.pressed_ = false;
  pointer_.released_ = false;
  for (const Event& event : queue_) {
    switch (event.kind) {
      case Event::Kind::Down:
        pointer_.position_ = event.position;
        // A repeated Down while held moves the pointer but raises no second press.
        if (!pointer_.held_) pointer_.pressed_ = true;
        pointer_.held_ = true;
        break;
      case Event::Kind::Move:
        pointer_.position_ = event.position;
        break;
      case Event::Kind::Up:
        // An Up with nothing held reports no release.
        if (pointer_.held_) pointer_.released_ = true;
        pointer_.held_ = false;
        break;
      case Event::Kind::Axis:
        axes_[event.axis] = event.value;
        break;
    }
  }
  queue_.clear();
}

}  // namespace engine
