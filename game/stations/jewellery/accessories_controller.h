// The jewellery station: plays an Accessories step. The player hangs jewels on the step's hooks, in order. A
// jewel (a Rope) is placed at initPos; its first end follows the finger, and when the finger comes within
// 20 screen pixels of the current hook the end snaps onto it; then the jewel's other end follows the finger
// to the next hook. Once both ends hang, the jewel freezes a second later and a fresh one comes for the next
// pair of hooks; when every hook is used the step ends. Meanwhile the choice strip offers the jewel designs,
// and a pick replaces the jewel in play (the hooks already used stay used).
//
// What to touch is on screen from the first frame of play: each jewel hangs from its first end where it is
// placed (the first at initPos, a later one as far from its pair of hooks as the first was from hooks 0 and
// 1), and its end rests there until the finger presses, or moves without being down, after it came; from then
// on the end follows the pointer, pressed or not. The current hook pulses while the step takes input.
//
// States (game state in brackets): entry (Transition) → dragging (Playing) → snapping (Transition) →
// dragging ... → exit (Transition) after the last hook.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/core/node.h"
#include "engine/tasks/task.h"
#include "game/flow/game_service.h"
#include "game/stations/jewellery/accessories_data.h"
#include "game/stations/jewellery/rope.h"
#include "game/ui/hint_layer.h"

namespace game {

class AccessoriesController final : public engine::Component, public GameService<AccessoriesController> {
 public:
  static constexpr std::string_view kTypeName = "AccessoriesController";
  // How near (screen pixels, strictly less) the finger must come to the current hook for the end to snap.
  static constexpr float kLockPixels = 20.0f;

  void Reflect(engine::Visitor& v) override;
  // A step without hooks, a camera or a jewel that is a rope could never end: refused at load.
  void CheckLoaded(engine::LoadCheck& check) const override;

  // --- designer data ---------------------------------------------------------------------------------------
  // The template of the next jewel; its scene value is used until the player picks a design.
  engine::Ref<engine::Node> jewel;
  engine::Ref<engine::Node> accessoriesCam;
  // Where each new jewel is placed (world).
  glm::vec3 initPos{0.0f};
  // In the order they are used: hooks 2k and 2k + 1 take the k-th jewel's ends. Each has a sprite renderer.
  std::vector<engine::Ref<engine::Node>> hooks;
  std::vector<AccessoriesData> accessoriesDatas;
  // Shown once the first jewel hangs (the first time a jewellery step plays, and whenever one opens a
  // level): the hand drags from the jewel's end to the current hook. It stays until the first drag.
  Hint playHint;
  // The current hook's pulse: how much larger it swells (a share of its size) and one beat in seconds.
  float hookPulse = 0.25f;
  float hookPulsePeriod = 0.9f;

  // --- the step, in the order it plays ---------------------------------------------------------------------
  // From the entry to play: garment, progress, hooks, camera, then the jewel choice and the first jewel.
  engine::Task StartLevel();
  // The stud under the finger.
  void Move();
  // Starts FixHook when the finger is within kLockPixels of the current hook (over a long frame: when its way
  // since the frame before passed that near).
  void CheckLock();
  // Snaps the stud onto the current hook and moves on to the next hook, jewel or the end of the step.
  engine::Task FixHook();
  void SetHook();
  // A jewel from `jewel` at initPos, under the current hook's grandparent.
  void SpawnJewel();
  // The player picked a design: the jewel in play is hidden and one of the new design takes its place.
  void SetAccessory(const AccessoriesData& accessoryData);
  // Closes the strip and hands back to the game manager.
  engine::Task LevelCompleted();

  Rope* CurJewel() const { return curJewel.Get(); }
  RopePoint* CurStud() const { return curStud.Get(); }
  engine::Node* CurHook() const { return curHook.Get(); }
  int32_t CurHookInd() const { return curHookInd; }
  glm::vec3 StudPos() const { return studPos; }
  // Whether the jewel's end follows the pointer yet (see the top of this file).
  bool Following() const { return following_; }
  // Where the jewel for hook `hookInd`'s pair is placed (world).
  glm::vec3 SpawnPointFor(int32_t hookInd) const;

 private:
  void OnCreate() override;
  void OnTick(float dt) override;

  engine::Ref<Rope> curJewel;
  // The end of curJewel following the finger; empty between ends.
  engine::Ref<RopePoint> curStud;
  glm::vec3 studPos{0.0f};
  int32_t curHookInd = 0;
  engine::Ref<engine::Node> curHook;

  // The pulse of the current hook about its rest scale.
  void PulseHook();
  void RestHook();
  // The drag hint, once the first jewel's end is taken.
  void OfferDragHint();
  bool hintDue_ = false;
  glm::vec3 hookRest_{1.0f};
  engine::Ref<engine::Node> pulsing_;
  bool following_ = false;
  glm::vec2 pointerAtSpawn_{0.0f};
  // The hint is showing until the first drag: a press in this step that then moves (a finger still down from
  // the step before has pressed nowhere here, so holding on does not take the hint away).
  bool hinting_ = false;
  std::optional<glm::vec2> pressedAt_;
  // The finger in this frame and in the one before (the lock's way over a long frame).
  glm::vec2 fingerSeen_{0.0f};
  glm::vec2 fingerBefore_{0.0f};
};

}  // namespace game
