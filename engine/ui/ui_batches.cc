/*
 * Places each draw, in order, in the earliest batch of its key that does not come before a batch
 * holding something it overlaps, and opens a new batch when there is none.
 */
#include "engine/ui/ui_batches.h"

namespace engine {
namespace {

bool Overlap(const UiBatchItem& a, const UiBatchItem& b) {
  return a.min.x <= b.max.x && b.min.x <= a.max.x && a.min.y <= b.max.y && b.min.y <= a.max.y;
}

}  // namespace

std::vector<UiBatch> GroupUiBatches(const std::vector<UiBatchItem>& items) {
  std::vector<UiBatch> batches;
  std::vector<size_t> batchOf(items.size(), 0);
  for (size_t i = 0; i < items.size(); ++i) {
    // The item must be drawn in or after the last batch holding something under it.
    size_t earliest = 0;
    for (size_t j = 0; j < i; ++j) {
      if (batchOf[j] > earliest && Overlap(items[i], items[j])) earliest = batchOf[j];
    }
    size_t chosen = batches.size();
    // Take keys A, B, A. If the third item overlaps only the first, earliest is 0 and it joins
    // batch 0; if it overlaps the second, earliest is 1, no A follows, and it opens batch 2.
    for (size_t b = earliest; b < batches.size(); ++b) {
      if (batches[b].key == items[i].key) {
        chosen = b;
        break;
      }
    }
    if (chosen == batches.size()) batches.push_back({items[i].key, {}});
    batches[chosen].items.push_back(i);
    batchOf[i] = chosen;
  }
  return batches;
}

}  // namespace engine
