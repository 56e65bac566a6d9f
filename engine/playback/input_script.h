// Recorded input: a plain-text script that feeds the pointer and the axes frame by frame in headless runs.
//
//   # comments start with '#'
//   at 10 down 540 300      # press at (540, 300): pixels from the lower-left corner
//   at 12 move 560 300
//   at 40 up
//   at 50 axis Horizontal 1
//   at 60 tap Canvas/Strip/Content/Button[2]   # press at the node's screen centre, release next frame
//
// Frames count from 0, the first frame after the scene loads, up to kMaxFrame. Commands of one frame apply in
// file order. Positions are decimal numbers; an axis is "Horizontal" or "Vertical", its value from -1 to 1.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/input_source.h"

namespace engine {

class InputScript final : public InputSource {
 public:
  // The last frame a command may name: a tap's release (its frame + 1) must still be a frame. About 19 days
  // of play at 60 frames a second.
  static constexpr int64_t kMaxFrame = 100'000'000;

  struct Command {
    enum class Kind { Down, Move, Up, Axis, Tap } kind;
    int64_t frame = 0;
    glm::vec2 position{0.0f};
    std::string axis;
    float value = 0.0f;
    std::string path;  // tap: the node, by path from the scene root
    int line = 0;      // where the command stands in the script, for messages
  };

  // The script, or nullopt with `error` set to "<file>:<line>: expected ...".
  static std::optional<InputScript> Parse(const std::string& text, const std::string& fileLabel,
                                          std::string& error);
  static std::optional<InputScript> Load(const std::string& file, std::string& error);

  // A tap presses where the node is on screen in its frame (the centre of its UI rectangle, or its position
  // seen by the main camera) and releases the pointer in the next frame. A tap at a node that is missing or
  // off every camera is logged as an error and skipped.
  void Feed(World& world, int64_t frame) override;
  const std::vector<Command>& Commands() const { return commands_; }

 private:
  void Tap(World& world, const Command& command, int64_t frame) const;

  std::string label_;
  std::vector<Command> commands_;  // in frame order, file order within a frame
  size_t next_ = 0;
};

}  // namespace engine
