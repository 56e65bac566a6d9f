#include "game/stations/quilt/quilt_station.h"

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/random.h"
#include "engine/core/type_registry.h"
#include "engine/core/world.h"
#include "engine/physics/rigid_body.h"
#include "engine/ui/screen_point.h"
#include "game/autoplay/autoplay_moves.h"
#include "game/autoplay/bot_view.h"
#include "game/flow/station.h"
#include "game/flow/step_context.h"
#include "game/stations/quilt/quilt_align.h"
#include "game/stations/quilt/quilt_checks.h"
#include "game/stations/quilt/quilt_piece.h"
#include "game/stations/quilt/quilting.h"

namespace game {
namespace {

// A patch at rest is picked up after this many frames (60 a second): a person looks, then reaches.
constexpr int kNoticePatch = 14;
// How far the finger travels in a frame at 60 a second (a longer frame, further): a calm drag of about 900
// pixels a second.
constexpr float kDragPixelsPerFrame = 15.0f;
// The finger lets go once the patch is this near its target under the finger (world units)...
constexpr float kCaughtUp = 0.02f;
// ...or after this many frames (at 60 a second) at the place, whichever comes first.
constexpr int kMaxWaitFrames = 30;
// A patch that has flown back is picked up again only once it has come to rest.
constexpr float kRestSpeed = 0.05f;
// The share of patches first dropped on a wrong place.
constexpr float kWrongDropChance = 0.4f;
// Which patches go wrong is drawn from a generator of its own, seeded this far past the run's seed: its draws
// are not a copy of the global generator's, and seed 1, which the README's pictures and the measurements are
// made with, gives the drops they show.
constexpr uint64_t kWrongDropSeedOffset = 10;

// What the drag move remembers from frame to frame.
struct DragMemory {
  explicit DragMemory(uint64_t seed) : random(seed) {}
  engine::Random random;
  // Per patch (by id): whether its first drop is to go to a wrong place; drawn once, at its first pick-up.
  std::map<int32_t, bool> wrongFirst;
  // The place the finger is on its way to in this drag.
  engine::Ref<engine::Node> target;
  float framesAtTarget = 0.0f;  // at 60 a second
};

void CollectPlaces(engine::Node& node, std::vector<QuiltPiece*>& places) {
  auto* piece = node.GetComponent<QuiltPiece>();
  if (piece && piece->isRefPiece && node.ActiveInHierarchy()) places.push_back(piece);
  for (engine::Node* child : node.Children()) CollectPlaces(*child, places);
}

engine::Node* TopOf(engine::Node* node) {
  while (node && node->Parent()) node = node->Parent();
  return node;
}

// Every place on the board shown now: under the top node of the station or of any of its patches.
std::vector<QuiltPiece*> PlacesOf(const QuiltAlign& station) {
  std::vector<engine::Node*> tops{TopOf(station.GetNode())};
  for (const auto& patch : station.stitchingPieces) {
    engine::Node* top = patch ? TopOf(patch->GetNode()) : nullptr;
    if (top && std::find(tops.begin(), tops.end(), top) == tops.end()) tops.push_back(top);
  }
  std::vector<QuiltPiece*> places;
  for (engine::Node* top : tops) CollectPlaces(*top, places);
  return places;
}

bool AtRest(const QuiltPiece& piece) {
  const auto* body = piece.GetComponent<engine::RigidBody>();
  return !body || body->isKinematic || glm::length(body->velocity) < kRestSpeed;
}

// The place this drag goes to: the patch's own, or first (when drawn so) another patch's.
engine::Node* ChooseTarget(DragMemory& memory, const QuiltAlign& station, const QuiltPiece& patch) {
  std::vector<QuiltPiece*> places = PlacesOf(station);
  QuiltPiece* own = nullptr;
  std::vector<QuiltPiece*> others;
  for (QuiltPiece* place : places) {
    if (place->id == patch.id) {
      own = place;
    } else {
      others.push_back(place);
    }
  }
  auto drawn = memory.wrongFirst.find(patch.id);
  if (drawn == memory.wrongFirst.end()) {
    drawn = memory.wrongFirst.emplace(patch.id, memory.random.Value() < kWrongDropChance).first;
  } else {
    drawn->second = false;  // the second try goes home
  }
  if (drawn->second && !others.empty()) {
    return others[static_cast<size_t>(memory.random.Range(0, static_cast<int>(others.size())))]->GetNode();
  }
  return own ? own->GetNode() : nullptr;
}

}  // namespace

AutoplayMove DragPatchToPlace(uint64_t seed) {
  auto memory = std::make_shared<DragMemory>(seed + kWrongDropSeedOffset);
  return [memory](const engine::World& world) -> std::optional<BotAction> {
    const QuiltAlign* station = QuiltAlign::Of(world);
    if (!station || !StepContext::Of(world).PlayingAs(ThriftTypes::QuiltingAlign)) return std::nullopt;
    const engine::Pointer& pointer = world.Input().Pointer();
    if (!pointer.Held()) {
      // Down on the first patch still loose and at rest, where the screen shows it.
      for (const auto& patch : station->stitchingPieces) {
        if (!patch || patch->connected || !AtRest(*patch) || !BotView::Shown(patch->GetNode())) continue;
        std::optional<glm::vec2> at = engine::ScreenPointOf(*patch->GetNode());
        if (!at || !BotView::OnScreen(world, *at)) continue;
        engine::Ref<QuiltPiece> picked = patch.Get();
        return BotAction{BotAction::Kind::Hold, *at, kNoticePatch, [memory, picked, in = &world] {
                           const QuiltAlign* now = QuiltAlign::Of(*in);
                           memory->target = picked && now ? ChooseTarget(*memory, *now, *picked) : nullptr;
                           memory->framesAtTarget = 0.0f;
                         }};
      }
      return std::nullopt;
    }
    // Held without a patch (the press missed) or without a place to go: let go.
    const QuiltPiece* held = station->SelQuiltPiece();
    if (!held || !memory->target) return std::nullopt;
    std::optional<glm::vec2> target = engine::ScreenPointOf(*memory->target);
    if (!target) return std::nullopt;
    glm::vec2 from = pointer.Position();
    glm::vec2 toGo = *target - from;
    float distance = glm::length(toGo);
    if (distance <= 0.5f) {
      // At the place: wait for the patch to catch up under the finger, then let go.
      bool caughtUp = glm::distance(held->GetNode()->Position(), station->TarPos()) < kCaughtUp;
      memory->framesAtTarget += BotView::FramesAt60(world);
      if (caughtUp || memory->framesAtTarget > static_cast<float>(kMaxWaitFrames) + 1e-3f)
        return std::nullopt;
      return BotAction{BotAction::Kind::Hold, *target, kNoticePatch, {}};
    }
    const float reach = kDragPixelsPerFrame * BotView::FramesAt60(world);
    glm::vec2 at = distance <= reach ? *target : from + toGo / distance * reach;
    return BotAction{BotAction::Kind::Hold, at, kNoticePatch, {}};
  };
}

void RegisterQuiltStations() {
  engine::TypeRegistry& types = engine::TypeRegistry::Global();
  types.AddComponent<QuiltPiece>();
  types.AddComponent<QuiltAlign>();
  types.AddComponent<Quilting>();
  RegisterQuiltChecks();

  Stations::Register({
      .name = "QuiltAlign",
      .kinds = {ThriftTypes::QuiltingAlign},
      .component = QuiltAlign::kTypeName,
      .entry =
          [](const StepContext& step) {
            if (QuiltAlign* station = QuiltAlign::Of(step.World())) step.Start(station->StartLevel());
          },
      // No next-step button: the step ends with its last patch in place.
      .nextStep = {},
      .choicesLocked = {},
      .toolsLeftOut = {},
      .heldTool = {},
      // The sewing (and a tufting on the quilt) ends on the alignment camera.
      .camera = [](const engine::World& world) -> std::optional<engine::Ref<engine::Node>> {
        const QuiltAlign* station = QuiltAlign::Of(world);
        if (!station) return std::nullopt;
        return station->qltAlgnCam;
      },
      .autoplayMoves =
          [](uint64_t seed) {
            return std::vector<NamedMove>{{"place patch", DragPatchToPlace(seed)}};
          },
  });

  Stations::Register({
      .name = "Quilting",
      .kinds = {ThriftTypes::Quilting},
      .component = Quilting::kTypeName,
      .entry =
          [](const StepContext& step) {
            if (Quilting* station = Quilting::Of(step.World())) step.Start(station->StartLevel());
          },
      .nextStep = {},
      .choicesLocked = {},
      .toolsLeftOut = {},
      .heldTool = {},
      .camera = {},
      .autoplayMoves =
          [](uint64_t /*seed*/) {
            return std::vector<NamedMove>{
                {"hold to sew", HoldWhilePlaying(ThriftTypes::Quilting, [](const engine::World& world) {
                   const Quilting* station = Quilting::Of(world);
                   return station ? station->sewGun.Get() : nullptr;
                 })}};
          },
  });
}

}  // namespace game
