/*
 * Keeps one name per layer in a fixed array, where an empty string marks an unnamed layer, and
 * finds names by linear search.
 */
#include "engine/core/layers.h"

#include <cassert>

namespace engine {

const std::string& LayerTable::Name(int layer) const {
  static const std::string kNone;
  return layer >= 0 && layer < kCount ? names_[static_cast<size_t>(layer)] : kNone;
}

std::optional<int> LayerTable::Find(std::string_view name) const {
  // Unnamed slots hold empty strings, so an empty name would otherwise match the first of them.
  if (name.empty()) return std::nullopt;
  for (int i = 0; i < kCount; ++i) {
    if (names_[static_cast<size_t>(i)] == name) return i;
  }
  return std::nullopt;
}

void LayerTable::SetName(int layer, std::string name) {
  assert(layer >= 0 && layer < kCount && "layers run from 0 to 31");
  for (std::string& other : names_) {
    if (!name.empty() && other == name) other.clear();
  }
  names_[static_cast<size_t>(layer)] = std::move(name);
}

LayerMask LayerTable::Mask(std::initializer_list<std::string_view> names) const {
  LayerMask mask;
  for (std::string_view name : names) {
    std::optional<int> layer = Find(name);
    assert(layer && "the mask names a layer the scene's layer table does not have: add it to \"layers\"");
    // Layers 8 and 9 give 0x100 | 0x200 = 0x300. Without asserts, an unknown name adds no bit.
    if (layer) mask.bits |= 1u << *layer;
  }
  return mask;
}

}  // namespace engine
