#include "game/stations/jewellery/jewel_chain_layout.h"

#include <string>
#include <utility>

#include "engine/core/field_io.h"
#include "engine/math/rotation.h"
#include "engine/render/mesh_renderer.h"
#include "game/stations/jewellery/rope.h"

namespace game {
namespace {

// The link mesh runs up its local y; turned so, it runs back along the point's -z, to the previous point
// (the rope turns each point to face away from its predecessor).
const glm::quat kLinkTurn = engine::Euler(-90.0f, 0.0f, 0.0f);

void AddPart(engine::Node& point, const char* name, const std::shared_ptr<engine::Mesh>& mesh,
             const std::shared_ptr<engine::Material>& material) {
  engine::Node& part = *point.CreateChild(name);
  part.SetLayer(point.Layer());
  auto* renderer = part.AddComponent<engine::MeshRenderer>();
  renderer->mesh = mesh;
  renderer->sharedMaterial = material;
}

}  // namespace

void JewelChainLayout::Reflect(engine::Visitor& v) {
  v("points", points);
  v("spacing", spacing);
  v("material", material);
  v("link", link);
  v("stud", stud);
  v("bead", bead);
  v("beadEvery", beadEvery);
  v("pendant", pendant);
  // The limits apply on reading only. Two points is the least that gives the chain two separate
  // ends.
  if (v.Reading() && !(points >= 2 && points <= 256)) v.Fail("from 2 to 256 points");
  if (v.Reading() && !(spacing > 0.0f)) v.Fail("a spacing above 0");
  if (v.Reading() && beadEvery < 0) v.Fail("a beadEvery of 0 (no beads) or more");
}

void JewelChainLayout::Lay(engine::Node& node) const {
  if (!link) throw engine::FieldError("/link", "the link mesh");
  const glm::quat along = engine::LookRotation({1.0f, 0.0f, 0.0f});
  const int32_t middle = points / 2;
  float first = -0.5f * spacing * static_cast<float>(points - 1);
  for (int32_t i = 0; i < points; ++i) {
    std::string name = std::to_string(i);
    name.insert(0, 1, 'P');
    engine::Node& point = *node.CreateChild(std::move(name));
    // The jewel's parts are on the jewel's own layer, so a camera that leaves it out leaves all of it out.
    point.SetLayer(node.Layer());
    point.SetLocalPosition({first + spacing * static_cast<float>(i), 0.0f, 0.0f});
    point.SetLocalRotation(along);
    point.AddComponent<RopePoint>();
    if (i > 0) {
      AddPart(point, "Link", link, material);
      engine::Node& made = *point.Child(point.ChildCount() - 1);
      made.SetLocalRotation(kLinkTurn);
      made.SetLocalScale({1.0f, spacing, 1.0f});
    }
    bool end = i == 0 || i == points - 1;
    if (end && stud) {
      AddPart(point, "Stud", stud, material);
    } else if (!end && i == middle && pendant) {
      AddPart(point, "Pendant", pendant, material);
    } else if (!end && bead && beadEvery > 0 && i % beadEvery == 0) {
      AddPart(point, "Bead", bead, material);
    }
  }
}

}  // namespace game
