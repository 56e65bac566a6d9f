#include "game/autoplay/autoplay_moves.h"

#include <algorithm>
#include <string>
#include <utility>

#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/ui/image.h"
#include "engine/ui/panel_group.h"
#include "game/autoplay/bot_view.h"
#include "game/flow/highlight_colors.h"
#include "game/flow/step_context.h"
#include "game/flow/wardrobe.h"
#include "game/ui/ui_manager.h"

namespace game {
namespace {

// Reaction times, in frames at 60 a second.
constexpr int kNoticeTap = 18;    // a new button appears: see it, reach for it
constexpr int kReadPanel = 30;    // the success panel: take in the result first
constexpr int kWatchChoice = 45;  // the picked dress turns into view (half a second) before moving on
constexpr int kNoticePlay = 8;    // the knife is in place: put the finger down

bool Highlighted(const engine::Node& button) {
  const auto* image = button.GetComponent<engine::Image>();
  return image && image->color == kHighlightSelected;
}

// The strip's buttons when it is shown with a real choice (two or more); empty otherwise.
std::vector<engine::Node*> StripButtons(const engine::World& world) {
  UIManager* ui = UIManager::Of(world);
  if (!ui || !ui->buttonContainer || !BotView::Shown(ui->buttonContainer->GetNode())) return {};
  engine::Node* content = ui->buttonContainerContent.Get();
  if (!content || content->ChildCount() < 2) return {};
  return content->Children();
}

// A choice button that shows the wardrobe's mark of a dress the player owns.
bool Owned(const engine::Node& button) {
  const Wardrobe* wardrobe = button.GetWorld() ? Wardrobe::Of(*button.GetWorld()) : nullptr;
  if (!wardrobe || !wardrobe->ownedMark) return false;
  for (const engine::Node* child : button.Children()) {
    if (child->Name() == wardrobe->ownedMark->Name() && BotView::Shown(child)) return true;
  }
  return false;
}

bool Holds(const std::vector<engine::Node*>& buttons, const engine::Node* node) {
  return node && std::find(buttons.begin(), buttons.end(), node) != buttons.end();
}

}  // namespace

AutoplayMove TapSuccessButton() {
  return [](const engine::World& world) -> std::optional<BotAction> {
    UIManager* ui = UIManager::Of(world);
    if (!ui || !ui->successGroup) return std::nullopt;
    engine::Node& panel = *ui->successGroup->GetNode();
    engine::Node* button = BotView::Shown(&panel) ? BotView::FirstButtonUnder(panel) : nullptr;
    std::optional<glm::vec2> at = button ? BotView::TapPointOf(world, *button) : std::nullopt;
    if (!at) return std::nullopt;
    return BotAction{BotAction::Kind::Tap, *at, kReadPanel, {}};
  };
}

AutoplayMove PickAChoice(const std::shared_ptr<ChoiceMemory>& memory, uint64_t seed, bool preferOwned) {
  auto random = std::make_shared<engine::Random>(seed);
  auto target = std::make_shared<engine::Ref<engine::Node>>();
  return [memory, random, target, preferOwned](const engine::World& world) -> std::optional<BotAction> {
    std::vector<engine::Node*> buttons = StripButtons(world);
    if (buttons.empty() || Holds(buttons, memory->picked.Get())) return std::nullopt;
    // A button that is not the highlighted one and that the player can see; the same one until it is tapped.
    if (!Holds(buttons, target->Get()) || !BotView::TapPointOf(world, **target)) {
      std::vector<engine::Node*> candidates;
      for (engine::Node* button : buttons) {
        if (!Highlighted(*button) && BotView::TapPointOf(world, *button)) candidates.push_back(button);
      }
      if (preferOwned) {
        std::vector<engine::Node*> owned;
        for (engine::Node* button : candidates) {
          if (Owned(*button)) owned.push_back(button);
        }
        if (!owned.empty()) candidates = owned;
      }
      if (candidates.empty()) return std::nullopt;
      *target = candidates[static_cast<size_t>(random->Range(0, static_cast<int>(candidates.size())))];
    }
    std::optional<glm::vec2> at = BotView::TapPointOf(world, **target);
    engine::Ref<engine::Node> chosen = *target;
    return BotAction{BotAction::Kind::Tap, *at, kNoticeTap, [memory, chosen] { memory->picked = chosen; }};
  };
}

AutoplayMove TapNextStep(const std::shared_ptr<ChoiceMemory>& memory) {
  return [memory](const engine::World& world) -> std::optional<BotAction> {
    UIManager* ui = UIManager::Of(world);
    if (!ui || !ui->nextStep) return std::nullopt;
    std::optional<glm::vec2> at = BotView::TapPointOf(world, *ui->nextStep);
    if (!at) return std::nullopt;
    // With a real choice on the strip, only once the picked option is applied and shown.
    std::vector<engine::Node*> buttons = StripButtons(world);
    if (!buttons.empty() && !(Holds(buttons, memory->picked.Get()) && Highlighted(*memory->picked))) {
      return std::nullopt;
    }
    return BotAction{BotAction::Kind::Tap, *at, buttons.empty() ? kNoticeTap : kWatchChoice, {}};
  };
}

AutoplayMove HoldWhilePlaying(ThriftTypes kind,
                              std::function<const engine::Node*(const engine::World&)> tool) {
  return [kind, tool = std::move(tool)](const engine::World& world) -> std::optional<BotAction> {
    if (!StepContext::Of(world).PlayingAs(kind)) return std::nullopt;
    glm::vec2 middle = glm::vec2(world.ScreenSize()) * 0.5f;
    std::optional<glm::vec2> at = BotView::HoldPointOn(world, tool(world), middle);
    if (!at) return std::nullopt;
    return BotAction{BotAction::Kind::Hold, *at, kNoticePlay, {}};
  };
}

}  // namespace game
