#include "game/art/cut_line_anchors_layout.h"

#include <cmath>
#include <string>

#include "engine/core/field_io.h"
#include "game/art/garment_frame.h"

namespace game {

void CutLineAnchorsLayout::Reflect(engine::Visitor& v) {
  v("garment", garment);
  v("line", line);
  v("wearer", wearer);
  v("count", count);
  v("prefix", prefix);
  v("standOff", standOff);
}

void CutLineAnchorsLayout::Lay(engine::Node& node) const {
  if (count < 2) throw engine::FieldError("/count", "at least 2 anchors");
  GarmentFrame frame = GarmentFrame::Of(garment, wearer);
  const GarmentCutLine& cut = frame.Line(line);
  auto knifePoint = [&](float across) {
    across = std::fmax(-1.0f, std::fmin(1.0f, across));
    float height = cut.HeightAt(across);
    glm::vec3 normal = frame.recipe->SurfaceNormal(std::asin(across), height);
    return frame.ToWorld(frame.recipe->FrontPointOf(cut, across) + normal * standOff);
  };
  constexpr float kStep = 1e-3f;
  float step = 2.0f / static_cast<float>(count - 1);
  for (int32_t i = 0; i < count; ++i) {
    float across = -1.0f + static_cast<float>(i) * step;
    glm::vec3 at = knifePoint(across);
    bool first = i == 0;
    bool last = i == count - 1;
    glm::vec3 in = first ? glm::vec3(0.0f) : (at - knifePoint(across - kStep)) / kStep;
    glm::vec3 out = last ? glm::vec3(0.0f) : (knifePoint(across + kStep) - at) / kStep;
    if (first) in = out;
    if (last) out = in;
    float handle = step / 3.0f;
    // At the dress's sides the surface turns away (its depth changes without end as `across` reaches 1), so a
    // handle from the derivative alone would fling the knife off the dress: none reaches further than a third
    // of the way to its neighbour anchor.
    auto capped = [&](glm::vec3 handleVector, float neighbourAcross, bool hasNeighbour) {
      if (!hasNeighbour) return handleVector;
      float most = glm::length(knifePoint(neighbourAcross) - at) / 3.0f;
      float length = glm::length(handleVector);
      return length > most && length > 0.0f ? handleVector * (most / length) : handleVector;
    };
    glm::vec3 inHandle = capped(in * handle, across - step, !first);
    glm::vec3 outHandle = capped(out * handle, across + step, !last);
    engine::Node* anchor = node.CreateChild(prefix + std::to_string(i));
    anchor->SetLocalPosition(LocalPointUnder(node, at));
    anchor->CreateChild("In")->SetLocalPosition(LocalVectorUnder(node, -inHandle));
    anchor->CreateChild("Out")->SetLocalPosition(LocalVectorUnder(node, outHandle));
  }
}

}  // namespace game
