// The seam between the game's flow and its stations. Each station registers, from its own folder, what the
// flow needs of it; the game manager, the UI manager and the autoplay bot look a step kind up here and never
// name a station:
//
//   Stations::Register({
//       .name = "Peeling",
//       .kinds = {ThriftTypes::Peeling},
//       // The component each level that peels shows exactly one of (checked at load).
//       .component = Peeling::kTypeName,
//       // The station's entry: GameManager::LoadLevel hands it the step (step_context.h). Frame tasks
//       // started through the context run on the game manager.
//       .entry = [](const StepContext& step) {
//         if (Peeling* station = Peeling::Of(step.World())) step.Start(station->StartLevel());
//       },
//       // UIManager::NextStep, before the strip closes (empty: the button only closes the strip).
//       .nextStep = {},
//       // Every choice of the strip is refused while this says true (empty: never).
//       .choicesLocked = {},
//       .toolsLeftOut = {},
//       .heldTool = {},
//       .camera = {},
//       // The bot's moves for this station's steps, tried after the shared step UI's; what they draw at
//       // random they draw from the run's seed.
//       .autoplayMoves = [](uint64_t /*seed*/) {
//         return std::vector<NamedMove>{{"hold to peel", HoldWhilePlaying(...)}};
//       },
//   });
//
// A station's options go on the choice strip as a ChoiceOffer (choice_offer.h): data declared once in the
// station's folder, which the station asks for through its step (StepContext::AskChoice).
//
// Registration is explicit: each station folder has one Register...() function, and
// game/stations/register_stations.cc calls each of them, one line per station. A station registered again
// under its name replaces the earlier entry, so registering twice is harmless.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/node.h"
#include "game/flow/bot_action.h"
#include "game/flow/game_types.h"
#include "game/flow/step_context.h"

namespace game {

struct Station {
  std::string name;
  // The step kinds it plays; no two stations share one.
  std::vector<ThriftTypes> kinds;
  // The type name of the component that plays them ("Peeling"): a level that has a step of these kinds
  // must show exactly one of it, active, while it plays (checked at load; empty: not checked).
  std::string_view component;
  // Starts the station for the step `step` hands it, of one of `kinds` (required). The station plays the step
  // through the context and hands it back with step.Done() (or step.HandOver(kind)).
  std::function<void(const StepContext& step)> entry;
  // What the next-step button does during a step of this station, before the strip closes.
  // `ui` is the step UI's component, on which a task the button starts runs.
  std::function<void(engine::Component& ui)> nextStep;
  // True while the station refuses every choice of the strip.
  std::function<bool(const engine::World& world)> choicesLocked;
  // The tools the station leaves standing after its step (the knife on the cutting stand), which a later
  // step puts away when it needs the room (StepContext::PutAwayToolsLeftOut); empty: none.
  std::function<engine::Ref<engine::Node>(const engine::World& world)> toolsLeftOut;
  // The tool a finger holds on while the station's step plays (the knife along the cut), where the bot holds
  // and the browser page reports the hold (game::HoldPoint); empty, or null: the middle of the screen.
  std::function<const engine::Node*(const engine::World& world)> heldTool;
  // The station's own camera, which a later kind's station of the same step comes back to
  // (StepContext::ReturnToAlignmentCamera); nothing without the station in the scene; empty: none.
  std::function<std::optional<engine::Ref<engine::Node>>(const engine::World& world)> camera;
  // The autoplay bot's moves for this station's steps. `seed` is the run's (the program's --seed): a move that
  // draws at random draws from a generator of its own seeded from it, so one seed replays the same play.
  std::function<std::vector<NamedMove>(uint64_t seed)> autoplayMoves;
};

class Stations {
 public:
  // Adds `station`, or replaces the station of that name. Asserts that it has an entry and that none of its
  // kinds is another station's already.
  static void Register(Station station);
  // Removes the station of that name (tests that register a stand-in take it away again).
  static void Unregister(const std::string& name);
  // The station that plays `kind`, or null when none does (yet).
  static const Station* Find(ThriftTypes kind);
  // Every registered station, in registration order.
  static const std::vector<Station>& All();
  // True while any station refuses the strip's choices.
  static bool ChoicesLocked(const engine::World& world);

 private:
  static std::vector<Station>& List();
};

}  // namespace game
