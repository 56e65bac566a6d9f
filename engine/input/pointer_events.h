// Pointer events as a platform's callbacks report them (a window's mouse, a page's touches), kept until the
// frame begins and handed to the input then, in the order they came. Callbacks may fire at any time between
// two frames; the input must only change in its own phase.
#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "engine/input/input.h"

namespace engine {

class PointerEvents {
 public:
  void Down(glm::vec2 position) { events_.push_back({Kind::Down, position}); }
  void Move(glm::vec2 position) { events_.push_back({Kind::Move, position}); }
  // A release needs no place: the pointer lets go where it last was.
  void Up() { events_.push_back({Kind::Up, glm::vec2(0.0f)}); }

  // Queues every kept event on `input`, oldest first, and forgets them.
  void FeedTo(Input& input) {
    for (const Event& event : events_) {
      switch (event.kind) {
        case Kind::Down:
          input.QueuePointerDown(event.position);
          break;
        case Kind::Move:
          input.QueuePointerMove(event.position);
          break;
        case Kind::Up:
          input.QueuePointerUp();
          break;
      }
    }
    events_.clear();
  }

 private:
  enum class Kind { Down, Move, Up };
  struct Event {
    Kind kind;
    glm::vec2 position;
  };
  std::vector<Event> events_;
};

}  // namespace engine
