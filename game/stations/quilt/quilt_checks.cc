#include "game/stations/quilt/quilt_checks.h"

#include <string>
#include <vector>

#include "engine/core/load_check.h"
#include "engine/core/node.h"
#include "engine/core/type_registry.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/collider.h"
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

// Why the station's rays on `mask` could not hit the piece, or "".
std::string Unpickable(const QuiltPiece& piece, engine::LayerMask mask) {
  const engine::Node& node = *piece.GetNode();
  for (const engine::Node* at = &node; at && at->Parent(); at = at->Parent()) {
    if (!at->ActiveSelf()) return "is inactive where its quilt is shown";
  }
  if (!mask.Contains(node.Layer())) return "is not on the station's quiltLayer";
  std::vector<engine::Collider*> colliders = node.GetComponents<engine::Collider>();
  if (colliders.size() != 1) return "has " + std::to_string(colliders.size()) + " colliders, not one";
  if (!colliders.front()->Enabled()) return "has its collider disabled";
  if (const auto* box = dynamic_cast<const engine::BoxCollider*>(colliders.front())) {
    const glm::vec3 size = box->Size();
    if (!(size.x > 0.0f && size.y > 0.0f && size.z > 0.0f)) return "has a box collider of zero size";
  }
  return "";
}

void CheckPatchesPairWithPlaces(const engine::SceneCheck& scene) {
  std::vector<const QuiltPiece*> pieces = scene.All<QuiltPiece>();
  for (const QuiltAlign* align : scene.All<QuiltAlign>()) {
    for (size_t i = 0; i < align->stitchingPieces.size(); ++i) {
      const QuiltPiece* patch = align->stitchingPieces[i].Get();
      if (!patch) continue;  // the station's own check refuses it
      const std::string at = "stitchingPieces/" + std::to_string(i);
      const std::string patchPath = Quoted(scene.PathOf(*patch->GetNode()));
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
      if (std::string why = Unpickable(*places.front(), align->quiltLayer); !why.empty()) {
        scene.At(*align).Require(false, at,
                                 "a patch whose place the station's rays can drop it on, but " +
                                     Quoted(scene.PathOf(*places.front()->GetNode())) + " " + why);
      }
    }
  }
}

}  // namespace

void RegisterQuiltChecks() {
  engine::TypeRegistry::Global().AddSceneCheck("quilt: patches pair with places", CheckPatchesPairWithPlaces);
}

}  // namespace game
