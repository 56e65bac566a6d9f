#include "game/ui/ui_manager.h"

#include <algorithm>
#include <cmath>
#include <string_view>
#include <utility>

#include "engine/core/load_check.h"
#include "engine/core/node.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/horizontal_layout.h"
#include "engine/ui/image.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/ui_checks.h"
#include "engine/ui/ui_rect.h"
#include "game/flow/game_manager.h"
#include "game/flow/highlight_colors.h"
#include "game/flow/station.h"
#include "game/flow/step_context.h"
#include "game/fx/ui_effects.h"

namespace game {

void UIManager::Reflect(engine::Visitor& v) {
  v("successGroup", successGroup);
  v("nextStep", nextStep);
  v("buttonContainer", buttonContainer);
  v("buttonContainerContent", buttonContainerContent);
  v("buttonContainerHeader", buttonContainerHeader);
  v("buttonShapePrefab", buttonShapePrefab);
  if (v.Dumping()) {
    v("selButtonInd", selButtonInd);
    v("highlightedInd", highlightedInd);
  }
}

namespace {

// Whether `button` calls `method` of `target` when tapped.
bool Calls(const engine::Button* button, const UIManager* target, std::string_view method) {
  return button && std::any_of(button->onClick.begin(), button->onClick.end(),
                               [&](const engine::ClickBinding& binding) {
                                 return binding.target.Get() == target && binding.method == method;
                               });
}

// Whether a button under `panel` that shows with it (active up to the panel) calls `method` of `target`.
bool ShowsButtonCalling(const engine::Node& panel, const engine::Node& at, const UIManager* target,
                        std::string_view method) {
  if (&at != &panel && !at.ActiveSelf()) return false;
  for (const engine::Button* button : at.GetComponents<engine::Button>()) {
    if (button->Enabled() && Calls(button, target, method)) return true;
  }
  for (size_t i = 0; i < at.ChildCount(); ++i) {
    if (ShowsButtonCalling(panel, *at.Child(i), target, method)) return true;
  }
  return false;
}

}  // namespace

void UIManager::CheckLoaded(engine::LoadCheck& check) const {
  check.Require(successGroup.Get() != nullptr, "successGroup", "the success panel's PanelGroup");
  // The success panel waits for its NEXT: without one that calls Next the game ends at the first level.
  const engine::Node& panel = *successGroup->GetNode();
  check.Require(ShowsButtonCalling(panel, panel, this, "Next"), "successGroup",
                "a success panel with a shown, enabled Button whose onClick calls this UIManager's Next (the "
                "panel's NEXT)");
  check.Require(nextStep.Get() != nullptr, "nextStep", "the next-step button's node");
  // Without its binding the button shows and does nothing: the step waits for ever.
  check.Require(Calls(nextStep->GetComponent<engine::Button>(), this, "NextStep"), "nextStep",
                "a node whose Button's onClick calls this UIManager's NextStep (the next-step button)");
  check.Require(buttonContainer.Get() != nullptr, "buttonContainer", "the choice strip's UiRect");
  check.Require(buttonContainerContent.Get() != nullptr, "buttonContainerContent",
                "the node the choice buttons go under");
  check.Require(buttonShapePrefab.Get() != nullptr, "buttonShapePrefab", "the choice button's template");
  check.Recommend(buttonContainerHeader.Get() != nullptr, "buttonContainerHeader",
                  "the choice strip's header Label (without one the strip shows no header)");
  // The choice buttons go in a row along the middle of the strip's content: there they must lie inside the
  // strip (which shows only what is inside it) and on the screen, where a finger can tap them.
  const engine::UiRect* strip = buttonContainer.Get();
  const engine::UiRect* content = buttonContainerContent->GetComponent<engine::UiRect>();
  bool inStrip = false;
  for (const engine::Node* at = buttonContainerContent.Get(); at && !inStrip; at = at->Parent()) {
    inStrip = at == strip->GetNode();
  }
  check.Require(content && inStrip, "buttonContainerContent",
                "the node the choice buttons go under: a UiRect inside the choice strip (buttonContainer)");
  const engine::UiRect* button = buttonShapePrefab->GetComponent<engine::UiRect>();
  check.Require(button && buttonShapePrefab->GetComponent<engine::Image>() &&
                    buttonShapePrefab->GetComponent<engine::Button>(),
                "buttonShapePrefab", "the choice button's template, with a UiRect, an Image and a Button");
  const float height = button->sizeDelta.y * buttonShapePrefab->LocalScale().y;
  const float width = button->sizeDelta.x * buttonShapePrefab->LocalScale().x;
  const auto* layout = buttonContainerContent->GetComponent<engine::HorizontalLayout>();
  for (const glm::vec2 screen : engine::kCheckedScreens) {
    const engine::UiPlacement view = strip->PlacementOn(screen);
    const engine::UiPlacement row = content->PlacementOn(screen);
    if (view.canvas != nullptr && !view.canvas->IsScreenSpace()) return;
    const float middle = row.ToCanvas(row.Center()).y;
    const glm::vec2 low = view.ToCanvas(view.min), high = view.ToCanvas(view.Max());
    const float bottom = std::max(std::min(low.y, high.y), 0.0f);
    const float top =
        std::min(std::max(low.y, high.y),
                 row.canvas ? row.canvas->RootPlacementOn(screen).size.y : std::max(low.y, high.y));
    const bool fits = middle - height / 2.0f >= bottom - 1.0f && middle + height / 2.0f <= top + 1.0f;
    // The first two choices show side by side without a scroll, so there is a choice to see.
    if (layout) {
      const float across = view.ToCanvas(view.Max()).x - view.ToCanvas(view.min).x;
      const float two = layout->padding.left + 2.0f * width + layout->spacing;
      check.Require(layout->padding.left >= 0.0f && layout->padding.right >= 0.0f && layout->spacing >= 0.0f,
                    "buttonContainerContent",
                    "a row of choice buttons with a padding and a spacing of 0 or more (one laid over "
                    "another would take its taps)");
      check.Require(std::isfinite(two) && two <= across + 1.0f, "buttonContainerContent",
                    "a row whose first two choice buttons show side by side in the strip, but on a " +
                        std::to_string(static_cast<int>(screen.x)) + " x " +
                        std::to_string(static_cast<int>(screen.y)) + " screen the strip is " +
                        std::to_string(across) + " across and its padding, two buttons and their spacing " +
                        std::to_string(two));
    }
    check.Require(
        fits, "buttonContainer",
        "a choice strip the choice buttons fit in, on the screen, but on a " +
            std::to_string(static_cast<int>(screen.x)) + " x " + std::to_string(static_cast<int>(screen.y)) +
            " screen the strip shows " + std::to_string(bottom) + " to " + std::to_string(top) +
            " in canvas units and a button " + std::to_string(height) + " tall sits at " +
            std::to_string(middle - height / 2.0f) + " to " + std::to_string(middle + height / 2.0f));
  }
}

void UIManager::OnCreate() {
  RegisterService(this);
  RegisterStepUi(*this);
}

// --- step button and success panel -------------------------------------------------------------------------

void UIManager::NextStep() {
  // The station of the current step kind says what the button does (the cutting station closes its dress
  // choice and starts the cut); the strip and the button go away after it has returned.
  const StepContext step = StepContext::Of(GetWorld());
  const Station* station = step ? Stations::Find(step.Kind()) : nullptr;
  if (station && station->nextStep) station->nextStep(*this);
  ClearButtons();
  nextStep->SetActive(false);
  DisplayBottomUI(false);
}

void UIManager::ShowNextStep(bool show) {
  nextStep->SetActive(show);
}

engine::Task UIManager::ShowCompleted(bool /*success*/, float delay) {
  co_await engine::Seconds(delay);
  const GameManager* game = GameManager::Of(GetWorld());
  SNIP_NEEDS(game, "a GameManager in the game scene (its popCurve eases the success panel's fade)");
  // The fade runs on the UI manager, whoever waited for it; it goes on by itself.
  StartTask(ExtensionMethod::OpenCanvasGroup(successGroup, 2.0f, ExtensionMethod::Ends::Shown,
                                             game ? game->popCurve : engine::ValueCurve{}));
}

void UIManager::Next() {
  GetWorld().LoadScene(0);
}

// --- the strip ---------------------------------------------------------------------------------------------

void UIManager::ClearButtons() {
  DisplayBottomUI(true);
  engine::Node& content = *buttonContainerContent;
  // Destroying a node detaches it at once, so the content is empty when the loop ends.
  while (content.ChildCount() > 0) GetWorld().Destroy(content.Child(content.ChildCount() - 1));
  selButtonInd = 0;
  highlightedInd = 0;
}

void UIManager::DisplayBottomUI(bool showIt) {
  buttonContainer->GetNode()->SetActive(showIt);
}

engine::Task UIManager::ResetButtonHorizontal() {
  // By the end of the frame the new buttons have been laid out, so the start is where the first button is.
  co_await engine::EndOfFrame();
  if (!buttonContainer) co_return;
  if (auto* scroll = buttonContainer->GetComponent<engine::ScrollView>()) {
    scroll->SetHorizontalNormalizedPosition(0.0f);
  }
}

// --- the choice mechanism ----------------------------------------------------------------------------------

void UIManager::Offer(ChoiceOffer offer) {
  ClearButtons();
  offer_ = std::make_shared<const ChoiceOffer>(std::move(offer));
  const ChoiceOffer& shown = *offer_;
  if (shown.rules.showsNextStep) nextStep->SetActive(true);
  if (buttonContainerHeader) buttonContainerHeader->text = shown.header;
  if (shown.options.size() > 1) {
    DisplayBottomUI(true);
    for (const ChoiceOption& option : shown.options) {
      engine::Node& made = MakeChoiceButton(option.buttonName);
      if (auto* button = made.GetComponent<engine::Button>()) {
        button->AddClickHandler([ui = engine::Ref<UIManager>(this), id = option.id] {
          if (ui) ui->Pick(id, true, true);
        });
      }
      if (engine::Image* icon = IconOf(made)) {
        if (option.icon) icon->sprite = *option.icon;
        if (option.tint) icon->color = *option.tint;
      }
    }
  }
  // The first option is applied at once, without its move, even when it made no button.
  if (shown.rules.appliesFirst && !shown.options.empty()) Pick(shown.options.front().id, false, false);
  StartTask(ResetButtonHorizontal());
}

void UIManager::Pick(int32_t id, bool isChange, bool showMove) {
  if (!offer_) return;
  const std::vector<ChoiceOption>& options = offer_->options;
  for (size_t i = 0; i < options.size(); ++i) {
    if (options[i].id != id) continue;
    const auto ind = static_cast<int32_t>(i);
    const bool wanted = offer_->rules.filter == ChoiceFilter::Every || ind != highlightedInd || !isChange;
    const bool locked = offer_->locked ? offer_->locked() : Stations::ChoicesLocked(GetWorld());
    if (!locked && wanted) StartTask(PickCo(offer_, ind, showMove));
    return;
  }
}

engine::Task UIManager::PickCo(std::shared_ptr<const ChoiceOffer> offer, int32_t ind, bool showMove) {
  co_await engine::EndOfFrame();
  const int32_t serial = ++choiceSerial;
  HighlightButton(ind);
  if (showMove) SoundCues::Play(GetWorld(), Cue::SelectionPop);
  if (offer->rules.select == ChoiceSelect::BeforeHandOff) selButtonInd = ind;
  if (offer->rules.hidesStripOnPick) DisplayBottomUI(false);
  if (offer->apply) co_await offer->apply(static_cast<size_t>(ind), showMove);
  if (offer->rules.select == ChoiceSelect::AfterHandOff && serial == choiceSerial) selButtonInd = ind;
}

// --- the choice mechanism's helpers ------------------------------------------------------------------------

engine::Node& UIManager::MakeChoiceButton(std::string name) {
  engine::Node* button = GetWorld().Instantiate(*buttonShapePrefab, buttonContainerContent.Get());
  button->SetName(std::move(name));
  return *button;
}

engine::Image* UIManager::IconOf(const engine::Node& button) {
  if (button.ChildCount() == 0 || button.Child(0)->ChildCount() == 0) return nullptr;
  return button.Child(0)->Child(0)->GetComponent<engine::Image>();
}

void UIManager::HighlightButton(int32_t ind) {
  engine::Node& content = *buttonContainerContent;
  auto paint = [&](int32_t position, engine::Color color) {
    if (position < 0 || static_cast<size_t>(position) >= content.ChildCount()) return;
    if (auto* image = content.Child(static_cast<size_t>(position))->GetComponent<engine::Image>()) {
      image->color = color;
    }
  };
  if (content.ChildCount() > 0) {
    paint(highlightedInd, kHighlightNormal);
    paint(ind, kHighlightSelected);
  }
  highlightedInd = ind;
}

}  // namespace game
