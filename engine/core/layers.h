// Layers and layer masks. Every node stands on one layer, 0 to 31; physics queries take a mask of the layers
// they look at. A scene names its layers in a small table (`"layers": {"Quilt": 8, "Ground": 9}`); layer 0
// is "Default" unless the table names it otherwise. Scene files give a node's layer by name or number and a
// mask as a list of layer names (numbers also do, for layers the table leaves unnamed).
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

struct LayerMask {
  uint32_t bits = 0;

  static LayerMask All() { return {0xffffffffu}; }
  static LayerMask Of(int layer) { return {layer >= 0 && layer < 32 ? 1u << layer : 0u}; }
  bool Contains(int layer) const { return layer >= 0 && layer < 32 && (bits & (1u << layer)) != 0; }
  LayerMask operator|(LayerMask other) const { return {bits | other.bits}; }
  bool operator==(const LayerMask&) const = default;
};

class LayerTable {
 public:
  static constexpr int kCount = 32;

  LayerTable() { names_[0] = "Default"; }

  // The layer's name, empty when the table leaves it unnamed.
  const std::string& Name(int layer) const;
  // The layer a name stands for, if the table has it.
  std::optional<int> Find(std::string_view name) const;
  // Names `layer` (0 to 31); a name held by another layer moves to this one.
  void SetName(int layer, std::string name);
  // A mask of named layers; a name the table does not hold is a programmer's mistake and asserts.
  LayerMask Mask(std::initializer_list<std::string_view> names) const;

 private:
  std::array<std::string, kCount> names_;
};

}  // namespace engine
