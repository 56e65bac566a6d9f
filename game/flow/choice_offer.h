// One choice a station puts to the player on the choice strip, as data: a header, a list of options and how a
// pick is applied. A station declares each of its choices once, in its own folder (the dress choice in
// game/stations/cutting/dress_choice.h), and asks for it through its step (StepContext::AskChoice); the step
// UI shows it (game/ui/ui_manager.h) and hands every pick back through `apply`:
//
//   ChoiceOffer offer;
//   offer.header = "CHOOSE DRESS";
//   for (size_t i = 0; i < station.cuttingPreviewDatas.size(); ++i) {
//     const CuttingPreviewData& dress = station.cuttingPreviewDatas[i];
//     offer.options.push_back({dress.id, ChoiceButtonName::Position(i), dress.dressIcon, {}});
//   }
//   offer.rules = ChoiceRules::Preview();
//   offer.apply = [station = engine::Ref<Cutting>(&station)](size_t index, bool showMove) {
//     return TurnToDress(station, index, showMove);
//   };
//   step.AskChoice(std::move(offer));
//
// The strip's rules, the same for every choice: it opens with the header; with two options or more it shows a
// button per option, in list order; a click hands the pick over at the end of its frame (the highlight moves
// to its button first, with the selection pop when the move is shown); while the lock says so every click is
// refused. What sets the choices apart is in the offer: whether the next-step button comes with the strip,
// whether the first option is applied at once (without its move), whether a click on the highlighted button
// is applied again, when the strip's selected position moves, and whether a pick hides the strip.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/color.h"
#include "engine/render/sprite.h"
#include "engine/tasks/task.h"

namespace game {

// Which clicks reach the station: all but a click on the highlighted button (a dress or a design is not
// applied twice), or every one (a colour or a jewel may be applied again).
enum class ChoiceFilter { IgnoreHighlighted, Every };

// When the strip's selected position moves to the picked button: after the station's hand-off has ended (a
// later pick begun meanwhile keeps its own), or before the option is handed over.
enum class ChoiceSelect { AfterHandOff, BeforeHandOff };

struct ChoiceOption {
  // What a click on the option's button picks it by.
  int32_t id = 0;
  // The name of its button node (ChoiceButtonName).
  std::string buttonName;
  // The sprite its button's icon shows (null: a plain block); none: the button template's stays.
  std::optional<std::shared_ptr<engine::Sprite>> icon;
  // The colour of its button's icon; none: the template's stays.
  std::optional<engine::Color> tint;
};

// How the strip treats a choice's picks.
struct ChoiceRules {
  // The next-step button comes with the strip.
  bool showsNextStep = false;
  // The first option is applied at once, without its move, even when it makes no button.
  bool appliesFirst = false;
  ChoiceFilter filter = ChoiceFilter::Every;
  ChoiceSelect select = ChoiceSelect::BeforeHandOff;
  // A pick hides the strip before the station hears of it.
  bool hidesStripOnPick = false;

  // A look the station previews (a dress, a tuft design): the next-step button fixes it, the first option is
  // on at once, the one on is not applied again, and the selection moves once the station's move is over.
  static constexpr ChoiceRules Preview() {
    return {.showsNextStep = true,
            .appliesFirst = true,
            .filter = ChoiceFilter::IgnoreHighlighted,
            .select = ChoiceSelect::AfterHandOff,
            .hidesStripOnPick = false};
  }
  // Something applied at every pick (a jewel, a tuft colour), the one picked last again too; the selection
  // moves before the station hears of it.
  static constexpr ChoiceRules EveryPick() { return {}; }
};

struct ChoiceOffer {
  std::string header;
  std::vector<ChoiceOption> options;
  ChoiceRules rules;
  // How a pick is applied: called as the pick is handed over (at the end of the frame of its click) with the
  // option's place in `options` and whether the station shows its move; the task runs to its end as part of
  // the hand-off.
  std::function<engine::Task(size_t index, bool showMove)> apply;
  // True while every click is refused; empty: while any station refuses the strip's choices
  // (Stations::ChoicesLocked).
  std::function<bool()> locked;
};

// How choice buttons are named: by position ("0", "1", ...); a scene object's name and the position
// ("Star2"); or a prefix and the option's id ("Col3").
namespace ChoiceButtonName {
std::string Position(size_t position);
std::string NameAndPosition(std::string_view name, size_t position);
std::string PrefixAndId(std::string_view prefix, int32_t id);
}  // namespace ChoiceButtonName

}  // namespace game
