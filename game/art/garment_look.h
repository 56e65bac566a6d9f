// The look of one dress of the dress choice, for the garment the player then cuts: its cloth and trim
// colours, a print (a texture, tiled over the skirt), scallops along the hem and tiers of skirt. These are
// what may change without moving the surface the cut lines lie on; the garment's own size and flare stay, so
// the designer's cut lines fit whichever dress was picked.
//
//   {"id": 31, "color": "#c9e4ff", "trimColor": "#ffffff", "print": "Gingham", "printTiling": [16, 9],
//    "hemScallops": 0, "hemScallopDepth": 0, "tiers": 2}
//
// The cutting station keeps one per dress choice (Cutting.dressLooks, matched by the choice's id) and puts
// the chosen one on its garment when the cut begins; a choice with no look leaves the garment as it is.
#pragma once

#include <cstdint>
#include <memory>

#include <glm/glm.hpp>

#include "engine/core/color.h"
#include "engine/core/reflect.h"
#include "engine/render/texture.h"

namespace engine {
class Node;
class SkinnedMeshRenderer;
}  // namespace engine

namespace game {

struct GarmentLook {
  int32_t id = 0;  // the dress choice's id (CuttingPreviewData.id)
  engine::Color color = engine::Color::White();
  engine::Color trimColor = engine::Color::White();
  std::shared_ptr<engine::Texture> print;  // none: plain cloth
  glm::vec2 printTiling{12.0f, 8.0f};      // repeats around the garment and from hem to top
  int32_t hemScallops = 0;
  float hemScallopDepth = 0.0f;
  int32_t tiers = 0;

  void Reflect(engine::Visitor& v) {
    v("id", id);
    v("color", color);
    v("trimColor", trimColor);
    v("print", print);
    v("printTiling", printTiling);
    v("hemScallops", hemScallops);
    v("hemScallopDepth", hemScallopDepth);
    v("tiers", tiers);
    // The look is made into the garment's recipe, which holds these within its own limits.
    if (v.Reading() && (hemScallops < 0 || hemScallops > 32)) v.Fail("hemScallops from 0 to 32");
    if (v.Reading() && (tiers < 0 || tiers > 8)) v.Fail("tiers from 0 to 8");
  }

  // Whether the dressed garment keeps its cut shapes. A level that does not cut has no use for them: they
  // are most of the time a dress takes to make and 0.3 MB of it.
  enum class CutShapes { Keep, Leave };

  // Dresses `garment` (a skinned mesh made by the Garment recipe) in this look: its mesh is made again from
  // a copy of its recipe with these colours, scallops and tiers (same vertices, and with CutShapes::Keep the
  // same blend shapes, so its weights and its cut lines still hold), and its own material shows the print.
  // The shared mesh and material are left alone. False, changing nothing, for a mesh of another recipe.
  bool ApplyTo(engine::SkinnedMeshRenderer& garment, CutShapes cuts = CutShapes::Keep) const;
  // ApplyTo on every skinned mesh of `root` and of the objects under it.
  void ApplyUnder(engine::Node& root, CutShapes cuts = CutShapes::Keep) const;
};

}  // namespace game
