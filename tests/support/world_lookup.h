// Looking things up in a test's world by path: a missing node or component fails the test with its path and
// hands back a stand-in, so the test goes on to report what else is wrong instead of crashing.
#pragma once

#include <string>

#include <gtest/gtest.h>

#include "engine/core/node.h"
#include "engine/core/world.h"

namespace engine::testing {

inline Node& NodeAt(World& world, const std::string& path) {
  if (Node* node = world.Find(path)) return *node;
  ADD_FAILURE() << "no node at " << path;
  static Node missing("missing");
  return missing;
}

template <class T>
T& ComponentAt(World& world, const std::string& path) {
  if (T* component = NodeAt(world, path).GetComponent<T>()) return *component;
  ADD_FAILURE() << "no " << T::kTypeName << " on " << path;
  static T none;
  return none;
}

}  // namespace engine::testing
