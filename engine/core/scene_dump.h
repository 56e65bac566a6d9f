// Writing a world out: the state dump (every node and every reflected field at one frame, for tests and
// replays) and the scene file (the same scene in the form the loader reads).
//
// Dump:
//   {"frame", "time", "scene", "prefs": {key: int}, "log": [lines], then each service's own section
//    (dump_section.h: "sound", the cues of the frame),
//    "nodes": [{"path", "name", "active", "activeInHierarchy", "position", "rotation", "localScale",
//               "components": [{"type", "enabled", "fields": {...}}]}]}
// Nodes are listed depth first in child order; position and rotation are world values, rotation as [x, y, z,
// w].
#pragma once

#include <string>

namespace engine {

class World;

std::string DumpWorld(World& world);
std::string WriteSceneFile(World& world);

}  // namespace engine
