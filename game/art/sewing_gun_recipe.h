// The quilting station's sewing gun, as a mesh recipe, in three parts that the scene puts on separate nodes:
// "body" (a rounded body lying along +z, the way the gun travels, with a grip standing up from its back and a
// foot at its nose, the needle's point at the origin), "needle" (a thin needle standing on the origin, so
// that lifting its node lifts it) and "stitch" (one short thread lying along x, as the gun leaves it).
//
//   {"$type": "SewingGun", "part": "body", "bodyColor": "#bfe3ff", "gripColor": "#ffc2d4"}
#pragma once

#include <string_view>

#include "engine/core/color.h"
#include "engine/core/reflect.h"
#include "engine/render/mesh_recipe.h"

namespace game {

enum class SewingGunPart { Body, Needle, Stitch };

class SewingGunRecipe final : public engine::MeshRecipe {
 public:
  static constexpr std::string_view kRecordType = "SewingGun";
  std::string_view RecordType() const override { return kRecordType; }
  void Reflect(engine::Visitor& v) override;
  void Build(engine::Mesh& mesh) const override;

  SewingGunPart part = SewingGunPart::Body;
  // The body's length along z; the other parts are in proportion.
  float length = 0.22f;
  engine::Color bodyColor{0.75f, 0.89f, 1.0f, 1.0f};
  engine::Color gripColor{1.0f, 0.76f, 0.83f, 1.0f};
  engine::Color metalColor{0.85f, 0.87f, 0.9f, 1.0f};
  engine::Color threadColor{0.42f, 0.29f, 0.66f, 1.0f};
};

}  // namespace game

SNIP_ENUM_NAMES(game::SewingGunPart, {"body", 0}, {"needle", 1}, {"stitch", 2});
