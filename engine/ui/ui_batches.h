#pragma once

// Groups the UI's draws into as few draw calls as the picture allows. The UI draws back to front, blended, so
// an element drawn later covers the ones under it; but two elements whose screen rectangles do not meet touch no
// pixel in common, and either may be drawn first. An element may therefore join an earlier draw of its own kind
// (same texture, same clip) as long as no element drawn after that draw's start overlaps it.
//
//   std::vector<UiBatchItem> items = ...;          // in drawing order
//   for (const UiBatch& batch : GroupUiBatches(items)) ...  // batch.items: indices into items, in order
#include <cstdint>
#include <vector>

#include <glm/vec2.hpp>

namespace engine {

struct UiBatchItem {
  // What must match for two items to share a draw (the texture, the clip).
  uint64_t key = 0;
  // The item's rectangle on screen, as its lowest and highest corners.
  glm::vec2 min{0.0f};
  glm::vec2 max{0.0f};
};

struct UiBatch {
  uint64_t key = 0;
  std::vector<size_t> items;
};

// Batches in drawing order; each item is in exactly one, every pair of overlapping items (touching edges count)
// keeps its order, and every item joins the earliest batch of its key that keeps those orders.
std::vector<UiBatch> GroupUiBatches(const std::vector<UiBatchItem>& items);

}  // namespace engine
