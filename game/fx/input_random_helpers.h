// Small pointer and random helpers. The random ones draw from the game's one global generator, so their draws
// interleave with every other random draw of the game.
#pragma once

#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/random.h"

namespace engine {
class World;
}

namespace game::ExtensionMethod {

// Whether any hit-testable UI element lies under the pointer.
bool IsPointerOverUIObject(engine::World& world);
// A screen position scaled into a reference resolution: by width at aspectRat 0, by height at 1, blended
// between.
glm::vec2 ScaledScreenPos(const engine::World& world, glm::vec3 screenPos, glm::vec2 refRes, float aspectRat);
// Every integer of [min, max) once, in random order (drawn by rejection: meant for short ranges).
std::vector<int> GetRandomIntegerList(int min, int max);
// A random point of the box around pos.
glm::vec3 RandomInsideCube(glm::vec3 pos, glm::vec3 halfExtents);

// Shuffles in place by Sattolo's algorithm: the result is one cycle through all elements, so with two or more
// no element keeps its place. (It is not the uniform shuffle, and is not meant to be.)
template <class T>
void Shuffle(std::vector<T>& list) {
  engine::Random& random = engine::Random::Global();
  for (int index = static_cast<int>(list.size()) - 1; index >= 0; --index) {
    int j = random.Range(0, index);
    std::swap(list[static_cast<size_t>(j)], list[static_cast<size_t>(index)]);
  }
}

}  // namespace game::ExtensionMethod
