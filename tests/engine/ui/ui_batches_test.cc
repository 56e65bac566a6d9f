// Grouping the UI's draws: elements of one texture share a draw where their order cannot show, and every pair
// of overlapping elements keeps its order.
#include "engine/ui/ui_batches.h"

#include <vector>

#include <gtest/gtest.h>

namespace engine {
namespace {

UiBatchItem At(uint64_t key, float x, float y, float size = 10.0f) {
  return {key, {x, y}, {x + size, y + size}};
}

std::vector<std::vector<size_t>> Grouped(const std::vector<UiBatchItem>& items) {
  std::vector<std::vector<size_t>> grouped;
  for (const UiBatch& batch : GroupUiBatches(items)) grouped.push_back(batch.items);
  return grouped;
}

TEST(UiBatches, GroupsByKeyWhereOrderCannotShow) {
  struct Case {
    const char* what;
    std::vector<UiBatchItem> items;
    std::vector<std::vector<size_t>> batches;
  };
  const Case cases[] = {
      // Five buttons in a row, each a card (key 1) under an icon (key 2): two draws, not ten.
      {"a strip of cards with icons",
       {At(1, 0, 0), At(2, 0, 0), At(1, 20, 0), At(2, 20, 0), At(1, 40, 0), At(2, 40, 0)},
       {{0, 2, 4}, {1, 3, 5}}},
      // The second card lies under the first icon: it may not be moved ahead of it.
      {"an overlap keeps its order", {At(1, 0, 0), At(2, 0, 0), At(1, 5, 5)}, {{0}, {1}, {2}}},
      // Touching edges count as meeting.
      {"touching rectangles keep their order", {At(1, 0, 0), At(2, 0, 0), At(1, 10, 0)}, {{0}, {1}, {2}}},
      // An item joins the earliest draw of its key after everything under it, not merely the last one.
      {"joins an earlier draw past unrelated ones",
       {At(1, 0, 0), At(2, 0, 0), At(3, 40, 0), At(1, 80, 0)},
       {{0, 3}, {1}, {2}}},
      {"nothing", {}, {}},
  };
  for (const Case& c : cases) EXPECT_EQ(Grouped(c.items), c.batches) << c.what;
}

TEST(UiBatches, EveryOverlappingPairKeepsItsOrder) {
  // A jumble of rectangles of three keys: wherever two meet, the earlier one is drawn first.
  std::vector<UiBatchItem> items;
  for (int i = 0; i < 60; ++i) {
    items.push_back(At(static_cast<uint64_t>(i % 3), static_cast<float>((i * 37) % 100),
                       static_cast<float>((i * 53) % 100), 15.0f));
  }
  std::vector<UiBatch> batches = GroupUiBatches(items);
  std::vector<size_t> drawn;
  for (const UiBatch& batch : batches) {
    for (size_t index : batch.items) {
      EXPECT_EQ(items[index].key, batch.key);
      drawn.push_back(index);
    }
  }
  ASSERT_EQ(drawn.size(), items.size());
  std::vector<size_t> position(items.size());
  for (size_t p = 0; p < drawn.size(); ++p) position[drawn[p]] = p;
  auto meet = [](const UiBatchItem& a, const UiBatchItem& b) {
    return a.min.x <= b.max.x && b.min.x <= a.max.x && a.min.y <= b.max.y && b.min.y <= a.max.y;
  };
  for (size_t a = 0; a < items.size(); ++a) {
    for (size_t b = a + 1; b < items.size(); ++b) {
      if (meet(items[a], items[b])) {
        EXPECT_LT(position[a], position[b]) << a << " under " << b;
      }
    }
  }
  EXPECT_LT(batches.size(), items.size());
}

}  // namespace
}  // namespace engine
