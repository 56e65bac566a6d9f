// DumpSection: a world service that adds a section of its own to the state dump (scene_dump.h), such as the
// sound cues played in the frame. The dump lists each section under its key, after the log and before the
// nodes, in the order the services joined the world.
#pragma once

#include <string_view>

#include "engine/json/json_text.h"

namespace engine {

class World;

class DumpSection {
 public:
  virtual ~DumpSection() = default;
  virtual std::string_view DumpKey() const = 0;
  virtual Json DumpJson(const World& world) const = 0;
};

}  // namespace engine
