/*
 * Matches the ids the wallet has recorded as bought with the dresses set up in the scene, and
 * checks that the dress list keeps ids unique.
 */
#include "game/flow/wardrobe.h"

#include <set>
#include <string>

#include "engine/core/load_check.h"
#include "engine/core/world.h"
#include "game/flow/wallet.h"

namespace game {

void Wardrobe::Reflect(engine::Visitor& v) {
  v("dresses", dresses);
  v("ownedMark", ownedMark);
}

void Wardrobe::CheckLoaded(engine::LoadCheck& check) const {
  std::set<int32_t> ids;
  for (size_t i = 0; i < dresses.size(); ++i) {
    const std::string at = "dresses/" + std::to_string(i);
    check.Require(ids.insert(dresses[i].id).second, at + "/id", "an id no other dress of the wardrobe has");
    check.Require(dresses[i].look.id == dresses[i].id, at + "/look/id", "the dress's own id");
  }
}

void Wardrobe::OnCreate() {
  RegisterService(this);
}

std::vector<const WardrobeDress*> Wardrobe::Owned() const {
  // Bought ids drive the outer loop to keep purchase order: ids 7, 3 give dresses 7, 3 however
  // `dresses` is sorted. An id without a dress adds nothing.
  std::vector<const WardrobeDress*> owned;
  // The wallet's starting coins play no part in what it says was bought.
  for (int32_t id : Wallet(GetWorld().Prefs(), 0).Bought()) {
    for (const WardrobeDress& dress : dresses) {
      if (dress.id == id) owned.push_back(&dress);
    }
  }
  return owned;
}

}  // namespace game
