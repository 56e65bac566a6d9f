#include "game/shop/shop_moves.h"

#include <algorithm>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/node.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/panel_group.h"
#include "engine/ui/touch_stick.h"
#include "engine/ui/ui_rect.h"
#include "game/autoplay/bot_view.h"
#include "game/shop/character_movement.h"
#include "game/shop/shop_door.h"
#include "game/shop/shop_item_controller.h"
#include "game/shop/shop_manager.h"
#include "game/ui/ui_manager.h"

namespace game {
namespace {

constexpr int kNoticeWalk = 30;  // see the coin (and read the hint), put the thumb down
constexpr int kLookRound = 60;   // nothing left to buy: a last look at what she wears, then BACK
constexpr int kReadPanel = 30;   // the success panel: take in the coins first
constexpr int kLevelsPerTrip = 3;
// How far the thumb drags, as a share of the stick's radius: full strength, and the least near the coin.
constexpr float kFullDrag = 0.95f;
constexpr float kLeastDrag = 0.35f;
// She is on the coin when she stands this share of the detection radius from it.
constexpr float kOnSpot = 0.5f;

// How long she may walk at a coin without coming nearer before the bot gives it up for another, in seconds of
// game time, and what counts as nearer.
constexpr double kGiveUpSeconds = 3.0;
constexpr float kNearer = 0.05f;

// The bot's walk: the coin it is walking at, how near she has come and since when she has come no nearer,
// and the coins given up as out of her reach (a way the floor no longer has). A purchase changes what she
// may do next, so each one gives every coin another try.
struct Walk {
  engine::ObjectId item{};
  float nearest = 0.0f;
  double since = 0.0;
  std::vector<engine::ObjectId> givenUp;
  size_t purchases = 0;

  bool GivenUp(const ShopItemController& coin) const {
    return std::find(givenUp.begin(), givenUp.end(), coin.Id()) != givenUp.end();
  }
};

// The nearest item for sale that the coins cover and the bot has not given up, seen from above.
ShopItemController* NearestAffordable(const ShopManager& shop, glm::vec3 from, const Walk& walk) {
  ShopItemController* nearest = nullptr;
  float best = std::numeric_limits<float>::infinity();
  for (const engine::Ref<ShopItemController>& item : shop.Items()) {
    if (!item || item->Purchased() || item->tokenVal > shop.totalTokens || walk.GivenUp(*item)) continue;
    glm::vec3 d = item->WorldCheckPos() - from;
    float distance = glm::length(glm::vec2(d.x, d.z));
    if (distance < best) {
      best = distance;
      nearest = item.Get();
    }
  }
  return nearest;
}

// The touch stick on a shown canvas, or null.
engine::TouchStick* ShownStick(const engine::World& world) {
  for (engine::Canvas* canvas : engine::Canvas::All(world)) {
    if (!canvas->GetNode()->ActiveInHierarchy()) continue;
    if (auto* stick = canvas->GetNode()->GetComponentInChildren<engine::TouchStick>()) return stick;
  }
  return nullptr;
}

AutoplayMove WalkToNearestCoin(const std::shared_ptr<Walk>& walk) {
  return [walk](const engine::World& world) -> std::optional<BotAction> {
    const ShopManager* shop = ShopManager::Of(world);
    const CharacterMovement* walker = CharacterMovement::Of(world);
    const engine::Camera* camera = engine::Camera::Main(world);
    engine::TouchStick* stick = ShownStick(world);
    if (!shop || !walker || !camera || !stick) return std::nullopt;
    if (shop->PurchasedItems().size() != walk->purchases) {
      walk->purchases = shop->PurchasedItems().size();
      walk->givenUp.clear();
    }
    glm::vec3 at = walker->GetNode()->Position();
    ShopItemController* item = NearestAffordable(*shop, at, *walk);
    if (!item) return std::nullopt;
    glm::vec3 spot = item->WorldCheckPos();
    glm::vec2 apart(spot.x - at.x, spot.z - at.z);
    const float distance = glm::length(apart);
    if (walk->item != item->Id() || distance < walk->nearest - kNearer ||
        distance <= shop->coinCheckRad * kOnSpot) {
      walk->item = item->Id();
      walk->nearest = distance;
      walk->since = world.Time();
    } else if (world.Time() - walk->since > kGiveUpSeconds) {
      // Walking at it brings her no nearer: something stands in her way. The next affordable coin, if any.
      walk->givenUp.push_back(item->Id());
      walk->item = {};
      return std::nullopt;
    }
    if (distance <= shop->coinCheckRad * kOnSpot) return std::nullopt;  // stand still on the coin

    auto* area = stick->GetNode()->GetComponent<engine::UiRect>();
    std::optional<glm::vec2> rest = area ? area->ScreenCenter() : std::nullopt;
    if (!rest) return std::nullopt;
    if (!stick->Held()) return BotAction{BotAction::Kind::Hold, *rest, kNoticeWalk, {}};

    // The thumb is down where the ring shows; drag from there towards the coin as the screen shows it.
    glm::vec2 origin = *rest;
    if (stick->ring && stick->ring->GetNode()->ActiveInHierarchy()) {
      origin = stick->ring->ScreenCenter().value_or(origin);
    }
    glm::vec3 from = camera->WorldToScreen(at);
    glm::vec3 to = camera->WorldToScreen(spot);
    glm::vec2 way(to.x - from.x, to.y - from.y);
    if (glm::length(way) < 1e-3f) return std::nullopt;
    const engine::Canvas* canvas = engine::Canvas::Of(*stick->GetNode());
    float pixels = stick->radius * (canvas ? canvas->ScaleFactor() : 1.0f);
    float strength = std::clamp(glm::length(apart) / 1.5f, kLeastDrag, kFullDrag);
    return BotAction{
        BotAction::Kind::Hold, origin + glm::normalize(way) * pixels * strength, kNoticeWalk, {}};
  };
}

// Nothing left to buy that she can reach and no meter filling: tap BACK.
AutoplayMove BackToTheGame(const std::shared_ptr<const Walk>& walk) {
  return [walk](const engine::World& world) -> std::optional<BotAction> {
    const ShopManager* shop = ShopManager::Of(world);
    if (!shop || shop->Items().empty()) return std::nullopt;
    const CharacterMovement* walker = CharacterMovement::Of(world);
    if (walker && NearestAffordable(*shop, walker->GetNode()->Position(), *walk)) return std::nullopt;
    for (const engine::Ref<ShopItemController>& item : shop->Items()) {
      if (item && !item->Purchased() && item->PurchaseTimer() > 0.0f) return std::nullopt;
    }
    engine::Node* back = world.Find("Canvas/BackButton");
    std::optional<glm::vec2> at = back ? BotView::TapPointOf(world, *back) : std::nullopt;
    if (!at) return std::nullopt;
    return BotAction{BotAction::Kind::Tap, *at, kLookRound, {}};
  };
}

}  // namespace

std::vector<NamedMove> ShopMoves(ShopTrips trips) {
  auto walk = std::make_shared<Walk>();
  std::vector<NamedMove> moves = {{"walk to a coin", WalkToNearestCoin(walk)}};
  if (trips != ShopTrips::Never) moves.push_back({"back to the game", BackToTheGame(walk)});
  return moves;
}

AutoplayMove GoShopping() {
  // The levels whose success panel the bot has seen since its last trip; a panel counts once.
  struct Trip {
    int levels = 0;
    engine::ObjectId lastPanel{};
  };
  auto trip = std::make_shared<Trip>();
  return [trip](const engine::World& world) -> std::optional<BotAction> {
    const UIManager* ui = UIManager::Of(world);
    if (!ui || !ui->successGroup || !BotView::Shown(ui->successGroup->GetNode())) return std::nullopt;
    if (trip->lastPanel != ui->Id()) {
      trip->lastPanel = ui->Id();
      ++trip->levels;
    }
    if (trip->levels < kLevelsPerTrip) return std::nullopt;
    const ShopDoor* door = ui->GetNode()->GetComponent<ShopDoor>();
    const engine::UiRect* button = door ? door->button.Get() : nullptr;
    std::optional<glm::vec2> at = button ? BotView::TapPointOf(world, *button->GetNode()) : std::nullopt;
    if (!at) return std::nullopt;
    return BotAction{BotAction::Kind::Tap, *at, kReadPanel, [trip] { trip->levels = 0; }};
  };
}

}  // namespace game
