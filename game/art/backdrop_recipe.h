// The studio backdrop, as a mesh recipe: a photographer's sweep, a floor from `front` back to the wall that
// curves up into it round `bend` and rises to `height`, `width` wide and centred on x = 0, the wall standing
// at z = `back`. The colours run from `floorColor` in front to `wallColor` at the top, with a soft lighter
// glow behind the model (`glowColor`, around x = 0 at `glowHeight`).
//
//   {"$type": "Backdrop", "width": 8, "height": 5, "front": -4, "back": 2, "bend": 1.2}
#pragma once

#include <cstdint>
#include <string_view>

#include "engine/core/color.h"
#include "engine/render/mesh_recipe.h"

namespace game {

class BackdropRecipe final : public engine::MeshRecipe {
 public:
  static constexpr std::string_view kRecordType = "Backdrop";
  std::string_view RecordType() const override { return kRecordType; }
  void Reflect(engine::Visitor& v) override;
  void Build(engine::Mesh& mesh) const override;

  float width = 8.0f;
  float height = 5.0f;
  float front = -4.0f;
  float back = 2.0f;
  float bend = 1.2f;
  float glowHeight = 1.2f;
  float glowRadius = 1.6f;
  int32_t columns = 24;
  engine::Color floorColor{0.95f, 0.89f, 0.96f, 1.0f};
  engine::Color wallColor{0.99f, 0.91f, 0.94f, 1.0f};
  engine::Color glowColor{1.0f, 0.98f, 0.96f, 1.0f};
};

}  // namespace game
