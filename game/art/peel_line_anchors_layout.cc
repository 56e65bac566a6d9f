/*
 * Creates three anchors in a level row in front of the garment, each with two handle children,
 * converting garment positions to the node's space.
 */
#include "game/art/peel_line_anchors_layout.h"

#include <string>
#include <utility>

#include "engine/core/field_io.h"
#include "game/art/garment_frame.h"
#include "game/art/on_garment_front_layout.h"

namespace game {

void PeelLineAnchorsLayout::Reflect(engine::Visitor& v) {
  v("garment", garment);
  v("wearer", wearer);
  v("centre", centre);
  v("halfLength", halfLength);
  v("standOff", standOff);
}

void PeelLineAnchorsLayout::Lay(engine::Node& node) const {
  // Checked before any child is created, so a refused layout leaves the node as it was.
  if (halfLength <= 0.0f) throw engine::FieldError("/halfLength", "a length above 0");
  GarmentFrame frame = GarmentFrame::Of(garment, wearer);
  // Measured once at the centre, so the three anchors share one depth and do not follow the
  // garment's curve.
  float front = OnGarmentFrontLayout::FrontDepthAt(*frame.recipe, centre) - standOff;
  for (int i = 0; i < 3; ++i) {
    float dx = halfLength * static_cast<float>(i - 1);
    glm::vec3 at = frame.ToWorld({centre.x + dx, centre.y, front});
    // A w of 0 leaves out the translation, as this is an offset: halfLength 0.06 gives 0.02.
    glm::vec3 handle = glm::vec3(frame.toWorld * glm::vec4(halfLength / 3.0f, 0.0f, 0.0f, 0.0f));
    std::string name = "P";
    name += std::to_string(i);
    engine::Node* anchor = node.CreateChild(std::move(name));
    anchor->SetLocalPosition(LocalPointUnder(node, at));
    anchor->CreateChild("In")->SetLocalPosition(LocalVectorUnder(node, -handle));
    anchor->CreateChild("Out")->SetLocalPosition(LocalVectorUnder(node, handle));
  }
}

}  // namespace game
