#include "game/stations/quilt/quilt_checks.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/load_check.h"
#include "engine/core/node.h"
#include "engine/core/type_registry.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/collider.h"
#include "engine/physics/shape.h"
#include "game/flow/flow_checks.h"
#include "game/stations/quilt/quilt_align.h"
#include "game/stations/quilt/quilt_piece.h"

namespace game {
namespace {

const engine::Node& TopOf(const engine::Node& node) {
  const engine::Node* top = &node;
  while (top->Parent()) top = top->Parent();
  return *top;
}

// "\"Quilt6/Patches/Patch0\"".
std::string Quoted(const std::string& text) {
  std::string quoted;
  quoted.reserve(text.size() + 2);
  quoted.push_back('"');
  quoted.append(text);
  quoted.push_back('"');
  return quoted;
}

// Why the station's rays on `mask` (its field `maskField`) could not hit the node, or "".
std::string Unhittable(const engine::Node& node, engine::LayerMask mask, std::string_view maskField) {
  for (const engine::Node* at = &node; at && at->Parent(); at = at->Parent()) {
    if (!at->ActiveSelf()) return "is inactive where its quilt is shown";
  }
  if (!mask.Contains(node.Layer())) return "is not on the station's " + std::string(maskField);
  std::vector<engine::Collider*> colliders = node.GetComponents<engine::Collider>();
  if (colliders.size() != 1) return "has " + std::to_string(colliders.size()) + " colliders, not one";
  if (!colliders.front()->Enabled()) return "has its collider disabled";
  if (const auto* box = dynamic_cast<const engine::BoxCollider*>(colliders.front())) {
    const glm::vec3 size = box->Size();
    if (!(size.x > 0.0f && size.y > 0.0f && size.z > 0.0f)) return "has a box collider of zero size";
  }
  return "";
}

std::string Unpickable(const QuiltPiece& piece, engine::LayerMask mask) {
  return Unhittable(*piece.GetNode(), mask, "quiltLayer");
}

// How much wider than its place a patch may be.
constexpr float kPatchToPlace = 1.25f;

// The ground the piece's box covers, seen from above: {min x, min z, max x, max z}; none without a box.
std::optional<glm::vec4> FootprintOf(const QuiltPiece& piece) {
  const auto* box = piece.GetNode()->GetComponent<engine::BoxCollider>();
  if (!box) return std::nullopt;
  glm::vec4 rect(std::numeric_limits<float>::infinity(), std::numeric_limits<float>::infinity(),
                 -std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity());
  for (int corner = 0; corner < 8; ++corner) {
    const glm::vec3 sign((corner & 1) ? 0.5f : -0.5f, (corner & 2) ? 0.5f : -0.5f,
                         (corner & 4) ? 0.5f : -0.5f);
    const glm::vec3 at = piece.GetNode()->TransformPoint(box->Center() + sign * box->Size());
    rect = glm::vec4(std::min(rect.x, at.x), std::min(rect.y, at.z), std::max(rect.z, at.x),
                     std::max(rect.w, at.z));
  }
  return rect;
}

// Another piece of the same kind (place or patch) and quilt whose box overlaps `place`'s from above (a drop
// there could land on either; a patch picked up could be the other), or null.
const QuiltPiece* OverlappingPiece(const QuiltPiece& place, const std::vector<const QuiltPiece*>& pieces) {
  const std::optional<glm::vec4> mine = FootprintOf(place);
  if (!mine) return nullptr;
  constexpr float kTouch = 1e-4f;  // places that only touch along an edge do not overlap
  for (const QuiltPiece* other : pieces) {
    if (other == &place || !other->isRefPiece || &TopOf(*other->GetNode()) != &TopOf(*place.GetNode()))
      continue;
    const std::optional<glm::vec4> theirs = FootprintOf(*other);
    if (!theirs) continue;
    const float wide = std::min(mine->z, theirs->z) - std::max(mine->x, theirs->x);
    const float deep = std::min(mine->w, theirs->w) - std::max(mine->y, theirs->y);
    if (wide > kTouch && deep > kTouch) return other;
  }
  return nullptr;
}

void CheckPatchesPairWithPlaces(const engine::SceneCheck& scene) {
  std::vector<const QuiltPiece*> pieces = scene.All<QuiltPiece>();
  for (const QuiltAlign* align : scene.All<QuiltAlign>()) {
    // A patch picked up from the tray is dragged over the ground the station's rays find under the finger,
    // and lies on the tray, not inside it (a box grown over the patches would hide them from the rays and push
    // them away).
    if (const engine::Node* tray = align->tray.Get()) {
      if (std::string why = Unhittable(*tray, align->groundLayer, "groundLayer"); !why.empty()) {
        scene.At(*align).Require(false, "tray",
                                 "a tray the station's rays find under a dragged patch, but " +
                                     Quoted(scene.PathOf(*tray)) + " " + why);
      }
      const engine::Shape body = tray->GetComponent<engine::Collider>()->WorldShape();
      for (const engine::Ref<QuiltPiece>& patch : align->stitchingPieces) {
        const auto* box = patch ? patch->GetNode()->GetComponent<engine::Collider>() : nullptr;
        if (!box) continue;  // the patch's own check below refuses it
        // The top of the patch, above its middle: a patch lying on the tray has it above the tray's box.
        const glm::vec3 middle = patch->GetNode()->Position();
        const glm::vec3 at(middle.x, box->WorldShape().Project({0.0f, 1.0f, 0.0f}).y, middle.z);
        scene.At(*align).Require(glm::distance(body.ClosestPoint(at), at) > 0.0f, "tray",
                                 "a tray the patches lie on, but " + Quoted(scene.PathOf(*patch->GetNode())) +
                                     " lies inside the collider of " + Quoted(scene.PathOf(*tray)));
      }
    }
    for (size_t i = 0; i < align->stitchingPieces.size(); ++i) {
      const QuiltPiece* patch = align->stitchingPieces[i].Get();
      if (!patch) continue;  // the station's own check refuses it
      const std::string at = "stitchingPieces/" + std::to_string(i);
      const std::string patchPath = Quoted(scene.PathOf(*patch->GetNode()));
      if (std::string why = OutOfView(align->qltAlgnCam.Get(), patch->GetNode()->Position()); !why.empty()) {
        scene.At(*align).Require(false, at,
                                 "a patch the station's camera shows, but " + patchPath + " " + why);
      }
      if (std::string why = Unpickable(*patch, align->quiltLayer); !why.empty()) {
        scene.At(*align).Require(false, at,
                                 "a patch the station's rays can pick up, but " + patchPath + " " + why);
      }
      std::vector<const QuiltPiece*> places;
      for (const QuiltPiece* place : pieces) {
        if (place->isRefPiece && place->id == patch->id &&
            &TopOf(*place->GetNode()) == &TopOf(*patch->GetNode()))
          places.push_back(place);
      }
      scene.At(*align).Require(places.size() == 1, at,
                               "a patch with one place of id " + std::to_string(patch->id) +
                                   " on its quilt (\"" + TopOf(*patch->GetNode()).Name() + "\"), found " +
                                   std::to_string(places.size()) + " for " + patchPath);
      if (const QuiltPiece* other = OverlappingPiece(*patch, pieces)) {
        scene.At(*align).Require(false, at,
                                 "a patch that lies apart from the others, but " + patchPath + " overlaps " +
                                     Quoted(scene.PathOf(*other->GetNode())));
      }
      if (const QuiltPiece* other = OverlappingPiece(*places.front(), pieces)) {
        scene.At(*align).Require(false, at,
                                 "a patch whose place lies apart from the others, but " +
                                     Quoted(scene.PathOf(*places.front()->GetNode())) + " overlaps " +
                                     Quoted(scene.PathOf(*other->GetNode())));
      }
      if (std::string why = OutOfView(align->qltAlgnCam.Get(), places.front()->GetNode()->Position());
          !why.empty()) {
        scene.At(*align).Require(false, at,
                                 "a patch whose place the station's camera shows, but " +
                                     Quoted(scene.PathOf(*places.front()->GetNode())) + " " + why);
      }
      if (std::string why = Unpickable(*places.front(), align->quiltLayer); !why.empty()) {
        scene.At(*align).Require(false, at,
                                 "a patch whose place the station's rays can drop it on, but " +
                                     Quoted(scene.PathOf(*places.front()->GetNode())) + " " + why);
      }
      // A patch is dropped by the point under the finger onto its place: one larger than its place covers
      // the place it is to find.
      const std::optional<glm::vec4> patchFoot = FootprintOf(*patch);
      const std::optional<glm::vec4> placeFoot = FootprintOf(*places.front());
      if (patchFoot && placeFoot) {
        const float patchSide = std::max(patchFoot->z - patchFoot->x, patchFoot->w - patchFoot->y);
        const float placeSide = std::max(placeFoot->z - placeFoot->x, placeFoot->w - placeFoot->y);
        scene.At(*align).Require(patchSide <= kPatchToPlace * placeSide, at,
                                 "a patch about the size of its place, but " + patchPath + " is " +
                                     std::to_string(patchSide) + " across and its place " +
                                     std::to_string(placeSide));
      }
    }
  }
}

}  // namespace

void RegisterQuiltChecks() {
  engine::TypeRegistry::Global().AddSceneCheck("quilt: patches pair with places", CheckPatchesPairWithPlaces);
}

}  // namespace game
