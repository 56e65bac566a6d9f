// The step UI: the choice strip at the bottom of the screen, the next-step button that closes a choice and
// moves the step on, and the success panel at the end of a level whose button starts the next level.
//
// The strip's kinds of choice share one mechanism (choice_family.h): ShowChoices fills the strip, SetChoice
// is what a button's click reaches, ChoiceCo highlights the button at the end of the frame and hands the
// option to its station. Each kind's named operations (ShowAvailableDress, SetDress, SetDressCo) are thin
// bindings of it.
//
// Sections: the class; the choice mechanism (member templates, after the class).
#pragma once

#include <cstdint>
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
#include "game/flow/singleton.h"
#include "game/ui/choice_family.h"

namespace game {

struct AccessoriesData;
struct CuttingPreviewData;
struct TuftColor;
class TuftShape;

class UIManager final : public engine::Component, public Singleton<UIManager> {
 public:
  static constexpr std::string_view kTypeName = "UIManager";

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
  engine::Task ShowCompleted(bool success, float delay);
  void Next();

  // --- the strip -------------------------------------------------------------------------------------------
  void ClearButtons();
  void DisplayBottomUI(bool showIt);
  engine::Task ResetButtonHorizontal();

  // The kinds of choice the game's design names on the UI manager, each a binding of the mechanism below
  // defined in its station's folder (the dress choice in game/stations/cutting/dress_choice.cc).
  void ShowAvailableDress(std::string header);
  void SetDress(int32_t dressID, bool isChange, bool showMove);
  engine::Task SetDressCo(CuttingPreviewData cutPreviewData, int32_t cutInd, bool showMove);
  // The jewel choice (game/stations/jewellery/jewel_choice.cc).
  void ShowAvailableAccessories(std::string header);
  void SetAccessory(int32_t accessoryID);
  engine::Task SetAccessoryCo(AccessoriesData accessoryData, int32_t accessoryInd);
  // The tuft design and tuft colour choices (game/stations/tufting/tuft_choices.cc).
  void ShowAvailableTufts(std::string header);
  void SetTuftShape(int32_t tuftID, bool isChange, bool showMove);
  engine::Task SetTuftShapeCo(engine::Ref<TuftShape> tuftData, int32_t tuftInd, bool showMove);
  void ShowAvailableTuftColors(std::string header);
  void SetTuftColor(int32_t tuftID);
  engine::Task SetTuftColorCo(TuftColor tuftData, int32_t tuftInd);

  // --- the choice mechanism (choice_family.h) --------------------------------------------------------------
  // Fills the strip with one button per option of family F and applies the first when F says so.
  template <ChoiceFamily F>
  void ShowChoices(std::string header);
  // A click (or the first entry's application): starts ChoiceCo unless the filter or the touch lock says no.
  template <ChoiceFamily F>
  void SetChoice(int32_t id, bool isChange, bool showMove);
  // At the end of the frame: the highlight moves to `ind`, then the station gets the option.
  template <ChoiceFamily F>
  engine::Task ChoiceCo(typename F::Entry entry, int32_t ind, bool showMove);

  int32_t SelButtonInd() const { return selButtonInd; }

 private:
  void OnCreate() override;

  // A new button under the strip's content, named `name`.
  engine::Node& MakeChoiceButton(std::string name);
  // The icon image of a choice button: on the first child of its first child (null when it has none).
  static engine::Image* IconOf(const engine::Node& button);
  // Root image of the highlighted button to white, then the one at `ind` to yellow; nothing without buttons.
  void HighlightButton(int32_t ind);
  static std::string ChoiceButtonName(ChoiceNaming naming, std::string_view prefix,
                                      const std::string& objectName, size_t position, int32_t id);

  int32_t selButtonInd = 0;
  // Taps can come faster than the hand-offs end, so choices overlap. What the strip shows, and what a tap
  // on the same button again is ignored for, is the latest choice (highlightedInd); a hand-off that ends
  // after a later choice began leaves selButtonInd to that later one (choiceSerial counts the choices).
  int32_t highlightedInd = 0;
  int32_t choiceSerial = 0;
};

// --- the choice mechanism ----------------------------------------------------------------------------------

template <ChoiceFamily F>
void UIManager::ShowChoices(std::string header) {
  ClearButtons();
  if (F::kShowsNextStep) nextStep->SetActive(true);
  if (buttonContainerHeader) buttonContainerHeader->text = std::move(header);
  const std::vector<typename F::Entry>* list = F::List();
  if (list && list->size() > 1) {
    DisplayBottomUI(true);
    for (size_t i = 0; i < list->size(); ++i) {
      const typename F::Entry& entry = (*list)[i];
      int32_t id = F::Id(entry);
      std::string objectName;
      if constexpr (F::kNaming == ChoiceNaming::ObjectNameAndPosition) objectName = F::ObjectName(entry);
      engine::Node& made = MakeChoiceButton(ChoiceButtonName(F::kNaming, F::kNamePrefix, objectName, i, id));
      if (auto* button = made.GetComponent<engine::Button>()) {
        button->AddClickHandler([ui = engine::Ref<UIManager>(this), id] {
          if (ui) F::Set(*ui, id, true, true);
        });
      }
      if (engine::Image* icon = IconOf(made)) F::SetIcon(*icon, entry, *list);
    }
  }
  // The first option is applied at once, without its move, even when it made no button.
  if (F::kAppliesFirst && list && !list->empty()) F::Set(*this, F::Id(list->front()), false, false);
  StartTask(ResetButtonHorizontal());
}

template <ChoiceFamily F>
void UIManager::SetChoice(int32_t id, bool isChange, bool showMove) {
  const std::vector<typename F::Entry>* list = F::List();
  if (!list) return;
  for (size_t i = 0; i < list->size(); ++i) {
    if (F::Id((*list)[i]) != id) continue;
    int32_t ind = static_cast<int32_t>(i);
    bool wanted = F::kFilter == ChoiceFilter::Every || ind != highlightedInd || !isChange;
    if (!F::TouchDisabled() && wanted) StartTask(ChoiceCo<F>((*list)[i], ind, showMove));
    return;
  }
}

template <ChoiceFamily F>
engine::Task UIManager::ChoiceCo(typename F::Entry entry, int32_t ind, bool showMove) {
  co_await engine::EndOfFrame();
  const int32_t serial = ++choiceSerial;
  HighlightButton(ind);
  if (showMove) SoundCues::Play(GetWorld(), Cue::SelectionPop);
  if (F::kSelect == ChoiceSelect::BeforeHandOff) selButtonInd = ind;
  if (F::kHidesStripOnPick) DisplayBottomUI(false);
  co_await F::HandOff(*this, entry, showMove);
  if (F::kSelect == ChoiceSelect::AfterHandOff && serial == choiceSerial) selButtonInd = ind;
}

}  // namespace game
