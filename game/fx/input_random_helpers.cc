/*
 * Hit-tests the pointer against the UI, scales screen positions and draws random integers and
 * points, in helpers that do not depend on one another.
 */
#include "game/fx/input_random_helpers.h"

#include <algorithm>

#include "engine/core/world.h"
#include "engine/math/rotation.h"
#include "engine/ui/ui_system.h"

namespace game::ExtensionMethod {

bool IsPointerOverUIObject(engine::World& world) {
  return !engine::UiSystem::RaycastAll(world, world.Input().Pointer().Position()).empty();
}

glm::vec2 ScaledScreenPos(const engine::World& world, glm::vec3 screenPos, glm::vec2 refRes,
                          float aspectRat) {
  glm::vec2 screen = glm::vec2(world.ScreenSize());
  float byWidth = refRes.x / screen.x;
  float byHeight = refRes.y / screen.y;
  // One factor serves both axes, so proportions survive: with width ratio 2, height ratio 1 and
  // aspectRat 0.5 it is 1.5.
  float s = byWidth + (byHeight - byWidth) * engine::Saturate(aspectRat);
  return {screenPos.x * s, screenPos.y * s};
}

std::vector<int> GetRandomIntegerList(int min, int max) {
  std::vector<int> list;
  if (min >= max) return list;
  engine::Random& random = engine::Random::Global();
  for (int i = min; i < max; ++i) {
    int value;
    do {
      // Repeats are drawn again, so the number of draws varies; ten values take about 29 on
      // average.
      value = random.Range(min, max);
    } while (std::find(list.begin(), list.end(), value) != list.end());
    list.push_back(value);
  }
  return list;
}

glm::vec3 RandomInsideCube(glm::vec3 pos, glm::vec3 halfExtents) {
  engine::Random& random = engine::Random::Global();
  // Separate statements fix the order of the draws, which the arguments of a single call would
  // leave unspecified.
  float x = random.Range(-halfExtents.x, halfExtents.x);
  float y = random.Range(-halfExtents.y, halfExtents.y);
  float z = random.Range(-halfExtents.z, halfExtents.z);
  return pos + glm::vec3(x, y, z);
}

}  // namespace game::ExtensionMethod
