// Feeds the input of each frame from somewhere other than the platform (a recorded script, a bot): the world
// calls it in its input phase, and it may look at the whole world to decide.
#pragma once

#include <cstdint>

namespace engine {

class World;

class InputSource {
 public:
  virtual ~InputSource() = default;
  // Called in the input phase of `frame`, before the queue is applied.
  virtual void Feed(World& world, int64_t frame) = 0;
};

}  // namespace engine
