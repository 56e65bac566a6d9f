#include "game/stations/tufting/tuft_design_layout.h"

#include <map>
#include <optional>
#include <string>
#include <tuple>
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

// A design's lines as they are laid: its outlines, and each region's fill lines part by part.
struct DesignLines {
  std::vector<TuftCurve> outlines;
  std::vector<std::vector<TuftCurve>> regionFills;
};

// Working the lines out walks the design's boundary for every anchor, and every load of the scene lays the
// same few designs: each design, size and spacing is worked out once and kept. The few a game's scenes use
// fit many times over; past that (a designer trying sizes, the scene fuzzers) the kept ones are let go.
const DesignLines& LinesOf(const std::string& design, float size, float spacing) {
  constexpr size_t kKept = 16;
  static std::map<std::tuple<std::string, float, float>, DesignLines> kept;
  auto key = std::make_tuple(design, size, spacing);
  if (auto found = kept.find(key); found != kept.end()) return found->second;
  std::optional<TuftDesign> made = TuftDesign::Named(design, size);
  if (!made) {
    throw engine::FieldError("/design", "one of the designs " + TuftDesign::NameList());
  }
  DesignLines lines;
  for (const TuftPart& part : made->outlined) lines.outlines.push_back(part.Outline());
  for (const TuftDesignRegion& region : made->regions) {
    std::vector<TuftCurve>& fills = lines.regionFills.emplace_back();
    for (const TuftPart& part : region.parts) fills.push_back(part.Fill(spacing));
  }
  if (kept.size() >= kKept) kept.clear();
  return kept.emplace(std::move(key), std::move(lines)).first->second;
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
  const DesignLines& lines = LinesOf(design, size, spacing);
  std::vector<QuiltPoints> outline;
  engine::Node* outlineNode = node.CreateChild("Outline");
  for (size_t i = 0; i < lines.outlines.size(); ++i) {
    outline.push_back(LayLine(*outlineNode, Numbered("O", i), lines.outlines[i], 0.0f));
  }
  std::vector<TuftRegion> regions;
  for (size_t r = 0; r < lines.regionFills.size(); ++r) {
    engine::Node* regionNode = node.CreateChild(Numbered("Region", r));
    TuftRegion region;
    float lift = regionLift * static_cast<float>(r);
    const std::vector<TuftCurve>& fills = lines.regionFills[r];
    for (size_t l = 0; l < fills.size(); ++l) {
      region.tuftLines.push_back(LayLine(*regionNode, Numbered("L", l), fills[l], lift));
    }
    regions.push_back(std::move(region));
  }
  if (auto* shape = node.GetComponent<TuftShape>()) {
    shape->shapeOutline = std::move(outline);
    shape->tuftRegion = std::move(regions);
  }
}

}  // namespace game
