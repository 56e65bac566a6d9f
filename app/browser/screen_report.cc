/*
 * Gathers the state of the running game into one JSON string. ScreenReport first sets defaults,
 * then fills in what the game manager and the UI manager can tell, so a scene without either still
 * gets a report, with nulls and an empty choices list. Whether something shows and where a finger
 * goes is asked of BotView.
 */
#include "app/browser/screen_report.h"

#include <optional>

#include <nlohmann/json.hpp>

#include "engine/audio/audio.h"
#include "engine/storage/key_value_store.h"
#include "engine/ui/image.h"
#include "engine/ui/panel_group.h"
#include "game/autoplay/bot_view.h"
#include "game/flow/game_manager.h"
#include "game/flow/highlight_colors.h"
#include "game/stations/cutting/cutting.h"
#include "game/stations/cutting/peeling.h"
#include "game/ui/ui_manager.h"

namespace app {
namespace {

using Json = nlohmann::json;

Json PointJson(std::optional<glm::vec2> point) {
  if (!point) return nullptr;
  return Json::array({point->x, point->y});
}

// Null for the other steps, and for these two while their station has no instance; HoldPointOn
// then gets that null along with the middle of the screen.
const engine::Node* ToolOf(game::ThriftTypes kind) {
  if (kind == game::ThriftTypes::Cutting && game::Cutting::instance)
    return game::Cutting::instance->knife.Get();
  if (kind == game::ThriftTypes::Peeling && game::Peeling::instance)
    return game::Peeling::instance->knife.Get();
  return nullptr;
}

// Falls back to the number as text, so a value without an entry in EnumNames still gives a string.
template <class E>
std::string NameOf(E value) {
  for (const engine::EnumEntry& entry : engine::EnumNames<E>::entries) {
    if (entry.value == static_cast<int32_t>(value)) return std::string(entry.name);
  }
  return std::to_string(static_cast<int32_t>(value));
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
  // The sound: its device, whether it can be heard yet (a page's sound waits for the first gesture), and how
  // many cues have played.
  engine::Audio& audio = engine::AudioOf(world);
  report["sound"] = {{"device", std::string(audio.Device().Name())},
                     {"audible", audio.Device().Audible()},
                     {"cues", audio.History().size()}};

  const game::GameManager* manager = game::GameManager::instance.Get();
  // Without a manager the keys playing, state and step are left out altogether, while hold stays
  // null.
  if (manager) {
    report["playing"] = manager->CurLvlInd();
    report["state"] = NameOf(manager->gameState);
    report["step"] = NameOf(manager->curThriftType);
    if (manager->gameState == game::GameState::Playing) {
      glm::vec2 middle = glm::vec2(world.ScreenSize()) * 0.5f;
      report["hold"] = PointJson(game::BotView::HoldPointOn(world, ToolOf(manager->curThriftType), middle));
    }
  }
  game::UIManager* ui = game::UIManager::instance.Get();
  if (!ui) return report.dump();
  if (ui->buttonContainer && game::BotView::Shown(ui->buttonContainer->GetNode())) {
    if (engine::Node* content = ui->buttonContainerContent.Get()) {
      for (engine::Node* button : content->Children()) {
        std::optional<glm::vec2> at = game::BotView::TapPointOf(world, *button);
        // A button without a tap point is skipped, so an index in choices need not match the
        // button's index among the children.
        if (!at) continue;
        const auto* image = button->GetComponent<engine::Image>();
        // Selection is read from the image's colour, which must equal kHighlightSelected exactly;
        // a button without an Image counts as not selected.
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
