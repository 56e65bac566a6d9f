#include "app/browser/screen_report.h"

#include <optional>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/audio/audio.h"
#include "engine/storage/key_value_store.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/panel_group.h"
#include "engine/ui/ui_rect.h"
#include "game/autoplay/bot_view.h"
#include "game/flow/game_manager.h"
#include "game/flow/highlight_colors.h"
#include "game/game_moves.h"
#include "game/shop/shop_item_controller.h"
#include "game/shop/shop_manager.h"
#include "game/shop/shop_moves.h"
#include "game/ui/ui_manager.h"

namespace app {
namespace {

using Json = nlohmann::json;

Json PointJson(std::optional<glm::vec2> point) {
  if (!point) return nullptr;
  return Json::array({point->x, point->y});
}

// Falls back to the number as text, so a value without an entry in EnumNames still gives a string.
template <class E>
std::string NameOf(E value) {
  for (const engine::EnumEntry& entry : engine::EnumNames<E>::entries) {
    if (entry.value == static_cast<int32_t>(value)) return std::string(entry.name);
  }
  return std::to_string(static_cast<int32_t>(value));
}

// Where to tap the shown button of that name on a canvas of the scene, or null.
Json ButtonNamed(engine::World& world, std::string_view name) {
  for (engine::Canvas* canvas : engine::Canvas::All(world)) {
    if (engine::Node* button = canvas->GetNode()->Find(name); button && game::BotView::Shown(button)) {
      return PointJson(game::BotView::TapPointOf(world, *button));
    }
  }
  return nullptr;
}

// The rectangles (screen pixels: x, y, width, height) of every shown button on the screen's canvases and of
// the choice strip, by name: what must stay clear of the screen's safe-area insets.
void AddHud(const engine::Node& node, Json& hud) {
  if (!node.ActiveInHierarchy()) return;
  const auto* rect = node.GetComponent<engine::UiRect>();
  if (rect && (node.GetComponent<engine::Button>() || node.Name() == "Strip")) {
    glm::vec4 r = rect->ScreenRect();
    hud.push_back({{"name", node.Name()}, {"rect", {r.x, r.y, r.z, r.w}}});
  }
  for (const engine::Node* child : node.Children()) AddHud(*child, hud);
}

// The shop: the coins, BACK, the items and where a thumb on the stick goes next to walk her onto the nearest
// coin she can pay for (null once she stands on it, or when nothing is left to buy).
Json ShopReport(engine::World& world, const game::ShopManager& shop) {
  Json report = {{"coins", shop.totalTokens},
                 {"back", ButtonNamed(world, "BackButton")},
                 {"thumb", nullptr},
                 {"items", Json::array()}};
  for (const engine::Ref<game::ShopItemController>& item : shop.Items()) {
    if (item) report["items"].push_back({{"price", item->tokenVal}, {"bought", item->Purchased()}});
  }
  // The bot's own eyes for the walk (no trips: it never taps BACK by itself).
  for (const game::NamedMove& move : game::ShopMoves(game::ShopTrips::Never)) {
    if (std::optional<game::BotAction> action = move.move(world)) {
      report["thumb"] = PointJson(action->at);
      break;
    }
  }
  return report;
}

}  // namespace

std::string ScreenReport(engine::World& world, int64_t frame) {
  Json report = Json::object();
  report["frame"] = frame;
  report["level"] = world.Prefs().GetInt(game::GameManager::kLevelKey, 0);
  report["choices"] = Json::array();
  report["nextStep"] = nullptr;
  report["success"] = nullptr;
  report["hold"] = nullptr;
  report["scene"] = world.SceneName();
  report["shop"] = nullptr;
  report["shopButton"] = ButtonNamed(world, "ShopButton");
  report["hud"] = Json::array();
  for (const engine::Canvas* canvas : engine::Canvas::All(world)) {
    if (canvas->IsScreenSpace() && canvas->IsRoot()) AddHud(*canvas->GetNode(), report["hud"]);
  }
  // The sound: its device, whether it can be heard yet (a page's sound waits for the first gesture), and how
  // many cues have played.
  engine::Audio& audio = engine::AudioOf(world);
  report["sound"] = {{"device", std::string(audio.Device().Name())},
                     {"audible", audio.Device().Audible()},
                     {"cues", audio.History().size()}};

  const game::GameManager* manager = game::GameManager::Of(world);
  if (manager) {
    report["playing"] = manager->CurLvlInd();
    report["state"] = NameOf(manager->gameState);
    report["step"] = NameOf(manager->curThriftType);
    report["hold"] = PointJson(game::HoldPoint(world));
  }
  if (const game::ShopManager* shop = game::ShopManager::Of(world)) report["shop"] = ShopReport(world, *shop);
  game::UIManager* ui = game::UIManager::Of(world);
  if (!ui) return report.dump();
  if (ui->buttonContainer && game::BotView::Shown(ui->buttonContainer->GetNode())) {
    if (engine::Node* content = ui->buttonContainerContent.Get()) {
      for (engine::Node* button : content->Children()) {
        std::optional<glm::vec2> at = game::BotView::TapPointOf(world, *button);
        if (!at) continue;
        const auto* image = button->GetComponent<engine::Image>();
        report["choices"].push_back(
            {{"at", PointJson(at)}, {"selected", image && image->color == game::kHighlightSelected}});
      }
    }
  }
  if (ui->nextStep) report["nextStep"] = PointJson(game::BotView::TapPointOf(world, *ui->nextStep));
  if (ui->successGroup) {
    engine::Node& panel = *ui->successGroup->GetNode();
    engine::Node* button = game::BotView::Shown(&panel) ? game::BotView::FirstButtonUnder(panel) : nullptr;
    if (button) report["success"] = PointJson(game::BotView::TapPointOf(world, *button));
  }
  return report.dump();
}

}  // namespace app
