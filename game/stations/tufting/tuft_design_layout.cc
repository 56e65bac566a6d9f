#include "game/stations/tufting/tuft_design_layout.h"

#include <string>
#include <vector>

#include "engine/core/field_io.h"
#include "game/art/tuft_design.h"
#include "game/stations/tufting/tuft_shape.h"

namespace game {
namespace {

// "A3", "Region1": a prefix and an index.
std::string Numbered(std::string_view prefix, size_t index) {
  std::string name(prefix);
  name += std::to_string(index);
  return name;
}

glm::vec3 OnPlane(glm::vec2 p, float lift) {
  return {p.x, lift, p.y};
}

QuiltPoints LayLine(engine::Node& parent, const std::string& name, const TuftCurve& curve, float lift) {
  engine::Node* line = parent.CreateChild(name);
  QuiltPoints points;
  for (size_t k = 0; k < curve.size(); ++k) {
    engine::Node* anchor = line->CreateChild(Numbered("A", k));
    anchor->SetLocalPosition(OnPlane(curve[k].at, lift));
    anchor->CreateChild("In")->SetLocalPosition(OnPlane(curve[k].in, 0.0f));
    anchor->CreateChild("Out")->SetLocalPosition(OnPlane(curve[k].out, 0.0f));
    points.quiltPts.emplace_back(anchor);
  }
  return points;
}

}  // namespace

void TuftDesignLayout::Reflect(engine::Visitor& v) {
  v("design", design);
  v("size", size);
  v("spacing", spacing);
  v("regionLift", regionLift);
  if (!v.Reading()) return;
  if (!(size > 0.0f && size <= 10.0f)) v.Fail("a size above 0 and at most 10");
  // Below a fiftieth of the size a spiral would need hundreds of turns.
  if (!(spacing >= size / 50.0f && spacing <= size))
    v.Fail("a spacing from a fiftieth of the size up to the size");
}

void TuftDesignLayout::Lay(engine::Node& node) const {
  std::optional<TuftDesign> made = TuftDesign::Named(design, size);
  if (!made) {
    throw engine::FieldError("/design", "one of the designs " + TuftDesign::NameList());
  }
  std::vector<QuiltPoints> outline;
  engine::Node* outlineNode = node.CreateChild("Outline");
  for (size_t i = 0; i < made->outlined.size(); ++i) {
    outline.push_back(LayLine(*outlineNode, Numbered("O", i), made->outlined[i].Outline(), 0.0f));
  }
  std::vector<TuftRegion> regions;
  for (size_t r = 0; r < made->regions.size(); ++r) {
    engine::Node* regionNode = node.CreateChild(Numbered("Region", r));
    TuftRegion region;
    float lift = regionLift * static_cast<float>(r);
    const auto& parts = made->regions[r].parts;
    for (size_t l = 0; l < parts.size(); ++l) {
      region.tuftLines.push_back(LayLine(*regionNode, Numbered("L", l), parts[l].Fill(spacing), lift));
    }
    regions.push_back(std::move(region));
  }
  if (auto* shape = node.GetComponent<TuftShape>()) {
    shape->shapeOutline = std::move(outline);
    shape->tuftRegion = std::move(regions);
  }
}

}  // namespace game
