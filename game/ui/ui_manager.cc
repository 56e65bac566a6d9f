#include "game/ui/ui_manager.h"

#include <algorithm>
#include <utility>

#include "engine/core/load_check.h"
#include "engine/ui/button.h"
#include "engine/ui/scroll_view.h"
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

void UIManager::CheckLoaded(engine::LoadCheck& check) const {
  check.Require(successGroup.Get() != nullptr, "successGroup", "the success panel's PanelGroup");
  check.Require(nextStep.Get() != nullptr, "nextStep", "the next-step button's node");
  // Without its binding the button shows and does nothing: the step waits for ever.
  const engine::Button* button = nextStep->GetComponent<engine::Button>();
  const bool bound =
      button && std::any_of(button->onClick.begin(), button->onClick.end(),
                            [this](const engine::ClickBinding& binding) {
                              return binding.target.Get() == this && binding.method == "NextStep";
                            });
  check.Require(bound, "nextStep",
                "a node whose Button's onClick calls this UIManager's NextStep (the next-step button)");
  check.Require(buttonContainer.Get() != nullptr, "buttonContainer", "the choice strip's UiRect");
  check.Require(buttonContainerContent.Get() != nullptr, "buttonContainerContent",
                "the node the choice buttons go under");
  check.Require(buttonShapePrefab.Get() != nullptr, "buttonShapePrefab", "the choice button's template");
  check.Recommend(buttonContainerHeader.Get() != nullptr, "buttonContainerHeader",
                  "the choice strip's header Label (without one the strip shows no header)");
}

void UIManager::OnCreate() {
  RegisterInstance(this);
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
  // The fade runs on the UI manager, whoever waited for it; it goes on by itself.
  StartTask(ExtensionMethod::OpenCanvasGroup(successGroup, 2.0f, ExtensionMethod::Ends::Shown,
                                             GameManager::instance->popCurve));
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

std::string UIManager::ChoiceButtonName(ChoiceNaming naming, std::string_view prefix,
                                        const std::string& objectName, size_t position, int32_t id) {
  switch (naming) {
    case ChoiceNaming::Position:
      return std::to_string(position);
    case ChoiceNaming::ObjectNameAndPosition:
      return objectName + std::to_string(position);
    case ChoiceNaming::PrefixAndId:
      return std::string(prefix) + std::to_string(id);
  }
  return std::to_string(position);
}

}  // namespace game
