// The step UI: the choice strip at the bottom of the screen, the next-step button that closes a choice and
// moves the step on, and the success panel at the end of a level whose button starts the next level. It is
// its world's StepUi (game/flow/step_ui.h): a station's choice (a ChoiceOffer, game/flow/choice_offer.h)
// reaches the strip through the station's step, and the game manager opens the success panel through it.
//
// The strip's one mechanism: Offer fills the strip, Pick is what a button's click reaches, PickCo highlights
// the button at the end of the frame and hands the pick to the station through the offer's `apply`.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/component.h"
#include "engine/core/node.h"
#include "engine/core/world.h"
#include "engine/tasks/task.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/panel_group.h"
#include "engine/ui/ui_rect.h"
#include "game/audio/sound_cues.h"
#include "game/flow/choice_offer.h"
#include "game/flow/game_service.h"
#include "game/flow/step_ui.h"

namespace game {

class UIManager final : public engine::Component, public GameService<UIManager>, public StepUi {
 public:
  static constexpr std::string_view kTypeName = "UIManager";
  // The world's UI manager (StepUi::Of gives the same object as the flow sees it).
  using GameService<UIManager>::Of;

  void Reflect(engine::Visitor& v) override;
  void CheckLoaded(engine::LoadCheck& check) const override;

  // The success panel, hidden until the level is done; holds the button bound to Next.
  engine::Ref<engine::PanelGroup> successGroup;
  // The next-step button (bound to NextStep in the scene).
  engine::Ref<engine::Node> nextStep;
  // The choice strip: a horizontal scroll view, shown and hidden as a whole.
  engine::Ref<engine::UiRect> buttonContainer;
  // The strip's scroll content; the choice buttons are its children, in list order.
  engine::Ref<engine::Node> buttonContainerContent;
  engine::Ref<engine::Label> buttonContainerHeader;
  // One choice button: its root has the button and the highlight image; the first child of its first child
  // carries the icon image.
  engine::Ref<engine::Node> buttonShapePrefab;

  // --- step button and success panel -----------------------------------------------------------------------
  void NextStep();
  void ShowNextStep(bool show);
  engine::Task ShowCompleted(bool success, float delay) override;
  void Next();

  // --- the strip -------------------------------------------------------------------------------------------
  void ClearButtons();
  void DisplayBottomUI(bool showIt);
  engine::Task ResetButtonHorizontal();

  // --- the choice mechanism --------------------------------------------------------------------------------
  // Fills the strip with `offer`'s header and, with two options or more, one button per option; applies the
  // first option at once when the offer says so.
  void Offer(ChoiceOffer offer) override;
  // A click on the option `id` of the strip's offer (or the first option's application): starts PickCo
  // unless the offer's lock or its filter says no.
  void Pick(int32_t id, bool isChange, bool showMove);

  int32_t SelButtonInd() const { return selButtonInd; }

 private:
  void OnCreate() override;

  // At the end of the frame: the highlight moves to `ind`, then the offer's `apply` gets the pick.
  engine::Task PickCo(std::shared_ptr<const ChoiceOffer> offer, int32_t ind, bool showMove);
  // A new button under the strip's content, named `name`.
  engine::Node& MakeChoiceButton(std::string name);
  // The icon image of a choice button: on the first child of its first child (null when it has none).
  static engine::Image* IconOf(const engine::Node& button);
  // Root image of the highlighted button to white, then the one at `ind` to yellow; nothing without buttons.
  void HighlightButton(int32_t ind);

  // The offer the strip shows (shared with the picks still being handed over).
  std::shared_ptr<const ChoiceOffer> offer_;
  int32_t selButtonInd = 0;
  // Taps can come faster than the hand-offs end, so choices overlap. What the strip shows, and what a tap
  // on the same button again is ignored for, is the latest choice (highlightedInd); a hand-off that ends
  // after a later choice began leaves selButtonInd to that later one (choiceSerial counts the choices).
  int32_t highlightedInd = 0;
  int32_t choiceSerial = 0;
};

}  // namespace game
