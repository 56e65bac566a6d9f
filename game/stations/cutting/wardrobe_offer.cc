// The wardrobe's part in the dress choice: the dresses the player owns, after the station's own.
#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/node.h"
#include "engine/core/world.h"
#include "engine/log/log.h"
#include "engine/math/rotation.h"
#include "game/flow/wardrobe.h"
#include "game/stations/cutting/cutting.h"
#include "game/ui/ui_manager.h"

namespace game {

void Cutting::OfferWardrobe() {
  if (ownDresses >= 0) return;  // a level may play its cutting step again: once is enough
  ownDresses = static_cast<int32_t>(cuttingPreviewDatas.size());
  const Wardrobe* wardrobe = Wardrobe::Of(GetWorld());
  engine::Node* selector = dressSelector.Get();
  if (!wardrobe || !selector) return;
  const std::vector<const WardrobeDress*> owned = wardrobe->Owned();
  if (owned.empty()) return;

  // The selector's dresses stand round a ring, each turned to face out; the owned ones join the ring at the
  // radius, height and size of the first.
  const engine::Node* first = selector->ChildCount() > 0 ? selector->Child(0) : nullptr;
  const glm::vec3 firstAt = first ? first->LocalPosition() : glm::vec3(0.0f, 0.0f, -0.42f);
  const glm::vec3 size = first ? first->LocalScale() : glm::vec3(1.0f);
  for (const WardrobeDress* dress : owned) {
    // A dress's look is found by its id: an owned dress with the id of one of the station's own would put the
    // wrong look on.
    const auto clash = std::find_if(cuttingPreviewDatas.begin(), cuttingPreviewDatas.end(),
                                    [&](const CuttingPreviewData& each) { return each.id == dress->id; });
    if (clash != cuttingPreviewDatas.end()) {
      engine::Log::Warning("Cutting: the wardrobe's dress " + std::to_string(dress->id) +
                           " has the id of one of the level's own dresses; it is not offered (give the "
                           "wardrobe ids no level uses)");
      continue;
    }
    CuttingPreviewData choice;
    choice.id = dress->id;
    choice.dressIcon = dress->dressIcon;
    cuttingPreviewDatas.push_back(choice);
    dressLooks.push_back(dress->look);
    if (dress->preview) {
      engine::Node* shown = GetWorld().Instantiate(*dress->preview, selector);
      shown->SetLocalScale(size);
    }
  }
  // Every dress at an equal share of the turn, in the order of the choices; a choice turns the selector to
  // its dress.
  const float radius = std::hypot(firstAt.x, firstAt.z);
  const size_t count = cuttingPreviewDatas.size();
  for (size_t i = 0; i < count; ++i) {
    const float angle = 360.0f * static_cast<float>(i) / static_cast<float>(count);
    cuttingPreviewDatas[i].rotVal = angle;
    if (i >= selector->ChildCount()) continue;
    engine::Node* shown = selector->Child(i);
    const float rad = glm::radians(angle);
    shown->SetLocalPosition({radius * std::sin(rad), firstAt.y, -radius * std::cos(rad)});
    shown->SetLocalRotation(engine::Euler(0.0f, -angle, 0.0f));
  }
}

void Cutting::MarkOwnedButtons() const {
  const Wardrobe* wardrobe = Wardrobe::Of(GetWorld());
  const UIManager* ui = UIManager::Of(GetWorld());
  if (!wardrobe || !wardrobe->ownedMark || !ui || ownDresses < 0) return;
  engine::Node& content = *ui->buttonContainerContent;
  for (size_t i = static_cast<size_t>(ownDresses); i < content.ChildCount(); ++i) {
    GetWorld().Instantiate(*wardrobe->ownedMark, content.Child(i));
  }
}

}  // namespace game
