// When components' hooks run: the order among components (type order, then creation order), the frame in
// which a component created or activated in each phase first starts and ticks, and how inactive parents and
// disabled components hold hooks back. The game leans on this order (the progress bar starts before the game
// manager).
#include <gtest/gtest.h>

#include "engine/tasks/task.h"
#include "tests/engine/core/frame_journal.h"

namespace engine::testing {
namespace {

using enum FramePhase;

using HookOrderTest = JournalTest;

TEST_F(HookOrderTest, HooksOfOneKindRunByTypeOrderThenCreationOrder) {
  // Created in this order under a hidden group, so that their creation hooks run as one batch when it
  // appears.
  Node* group = world.CreateNode("Group");
  group->SetActive(false);
  AddRecorder<LateRecorder>("L1", group);
  AddRecorder<Recorder>("D1", group);
  AddRecorder<EarlyRecorder>("E1", group);
  AddRecorder<Recorder>("D2", group);
  AddRecorder<EarlyRecorder>("E2", group);
  EXPECT_TRUE(journal.empty());

  group->SetActive(true);
  RunFrames(1);
  // Created between frames, after the others: its type still puts it first among the defaults and lates.
  AddRecorder<EarlyRecorder>("E3");
  RunFrames(1);

  Journal expected;
  auto all = [&](int64_t frame, FramePhase phase, const std::vector<std::string>& names,
                 const std::string& hook) {
    for (const std::string& name : names) expected.push_back({frame, phase, name + " " + hook});
  };
  all(-1, Idle, {"E1", "E2", "D1", "D2", "L1"}, "create");
  all(0, Start, {"E1", "E2", "D1", "D2", "L1"}, "start");
  all(0, Ticks, {"E1", "E2", "D1", "D2", "L1"}, "tick");
  all(0, Idle, {"E3"}, "create");
  all(1, Start, {"E3"}, "start");
  all(1, Ticks, {"E1", "E2", "E3", "D1", "D2", "L1"}, "tick");
  EXPECT_EQ(journal, expected);
}

TEST_F(HookOrderTest, ComponentsAddedOneByOneAreCreatedInTheCall) {
  AddRecorder<LateRecorder>("L");
  EXPECT_EQ(journal, (Journal{{-1, Idle, "L create"}}));
  AddRecorder<EarlyRecorder>("E");
  RunFrames(1);
  EXPECT_EQ(journal, (Journal{{-1, Idle, "L create"},
                              {-1, Idle, "E create"},
                              {0, Start, "E start"},
                              {0, Start, "L start"},
                              {0, Ticks, "E tick"},
                              {0, Ticks, "L tick"}}));
}

// --- the frame in which a new component first starts and ticks ---------------------------------------------

enum class Arrival { Created, Activated };

struct ArrivalCase {
  FramePhase phase;  // Idle: before the first frame; otherwise that phase of frame 0
  Arrival how;
  int64_t firstFrame;  // the frame of its first start and first tick
};

void PrintTo(const ArrivalCase& c, std::ostream* out) {
  *out << (c.how == Arrival::Created ? "created in " : "activated in ") << PhaseName(c.phase);
}

std::string ArrivalName(const ::testing::TestParamInfo<ArrivalCase>& info) {
  return std::string(PhaseName(info.param.phase)) +
         (info.param.how == Arrival::Created ? "Created" : "Activated");
}

class ArrivalTest : public JournalTest, public ::testing::WithParamInterface<ArrivalCase> {};

Task ArriveAfter(FramePhase phase, std::function<void()> arrive) {
  if (phase == Tasks) co_await NextFrame();  // begun before frame 0: resumes in frame 0's task phase
  if (phase == EndOfFrame) co_await engine::EndOfFrame();
  arrive();
}

TEST_P(ArrivalTest, StartsInTheFirstFrameWhoseStartPhaseIsStillAhead) {
  const ArrivalCase& c = GetParam();
  Node* late = nullptr;
  if (c.how == Arrival::Activated) {
    late = world.CreateNode("New");
    late->SetActive(false);
    late->AddComponent<Recorder>();
  }
  auto arrive = [&] {
    if (c.how == Arrival::Created) {
      AddRecorder("New");
    } else {
      late->SetActive(true);
    }
  };

  Recorder* host = AddRecorder("Host");
  bool arrived = false;
  auto once = [&](Recorder&) {
    if (!std::exchange(arrived, true)) arrive();
  };
  switch (c.phase) {
    case Start:
      host->onStart = once;
      break;
    case Ticks:
      host->onTick = once;
      break;
    case Tasks:
    case EndOfFrame:
      host->StartTask(ArriveAfter(c.phase, arrive));
      break;
    default:
      arrive();
      break;
  }
  RunFrames(2);

  Journal expected{{c.phase == Idle ? -1 : 0, c.phase, "New create"}};
  expected.push_back({c.firstFrame, Start, "New start"});
  for (int64_t frame = c.firstFrame; frame < 2; ++frame) expected.push_back({frame, Ticks, "New tick"});
  EXPECT_EQ(Only(journal, "New"), expected);
}

INSTANTIATE_TEST_SUITE_P(
    EachPhase, ArrivalTest,
    ::testing::Values(ArrivalCase{Idle, Arrival::Created, 0},
                      ArrivalCase{Start, Arrival::Created, 0},  // the start phase repeats
                      ArrivalCase{Ticks, Arrival::Created, 1}, ArrivalCase{Tasks, Arrival::Created, 1},
                      ArrivalCase{EndOfFrame, Arrival::Created, 1}, ArrivalCase{Idle, Arrival::Activated, 0},
                      ArrivalCase{Start, Arrival::Activated, 0}, ArrivalCase{Ticks, Arrival::Activated, 1},
                      ArrivalCase{Tasks, Arrival::Activated, 1},
                      ArrivalCase{EndOfFrame, Arrival::Activated, 1}),
    ArrivalName);

// --- hooks held back ---------------------------------------------------------------------------------------

TEST_F(HookOrderTest, InactiveParentHoldsBackCreationAndTicksUntilActivated) {
  Node* box = world.CreateNode("Box");
  box->SetActive(false);
  AddRecorder("Lid", box);
  RunFrames(3);
  EXPECT_TRUE(journal.empty()) << "nothing runs under an inactive parent";

  box->SetActive(true);  // between frames 2 and 3: created in the call, started in frame 3
  RunFrames(1);
  box->SetActive(false);
  RunFrames(1);
  box->SetActive(true);  // back again: ticks resume, with no second creation or start
  RunFrames(1);

  EXPECT_EQ(
      journal,
      (Journal{
          {2, Idle, "Lid create"}, {3, Start, "Lid start"}, {3, Ticks, "Lid tick"}, {5, Ticks, "Lid tick"}}));
}

TEST_F(HookOrderTest, MovingANodeOutOfAnInactiveParentCreatesItInTheCall) {
  Node* drawer = world.CreateNode("Drawer");
  drawer->SetActive(false);
  Recorder* spool = AddRecorder("Spool", drawer);
  RunFrames(1);
  EXPECT_TRUE(journal.empty());

  spool->GetNode()->SetParent(nullptr);
  EXPECT_EQ(journal, (Journal{{0, Idle, "Spool create"}}));
  spool->GetNode()->SetParent(drawer);  // hidden again: no ticks
  RunFrames(1);
  EXPECT_EQ(journal.size(), 1u);
}

TEST_F(HookOrderTest, DisabledComponentIsCreatedButNotStartedOrTickedUntilEnabled) {
  Node* shelf = world.CreateNode("Shelf");
  shelf->SetActive(false);
  Recorder* jar = shelf->AddComponent<Recorder>();
  jar->SetEnabled(false);
  shelf->SetActive(true);
  RunFrames(2);
  EXPECT_EQ(journal, (Journal{{-1, Idle, "Shelf create"}}));
  EXPECT_FALSE(jar->IsActiveAndEnabled());

  jar->SetEnabled(true);
  RunFrames(1);
  jar->SetEnabled(false);
  RunFrames(1);
  jar->SetEnabled(true);
  RunFrames(1);
  EXPECT_EQ(journal, (Journal{{-1, Idle, "Shelf create"},
                              {2, Start, "Shelf start"},
                              {2, Ticks, "Shelf tick"},
                              {4, Ticks, "Shelf tick"}}));
}

TEST_F(HookOrderTest, DeactivatingAParentInATickStopsLaterTicksOfItsSubtreeAtOnce) {
  Node* rack = world.CreateNode("Rack");
  Recorder* keeper = AddRecorder<EarlyRecorder>("Keeper");
  AddRecorder("Hook", rack);
  keeper->onTick = [&](Recorder&) {
    if (world.Clock().frame == 1) rack->SetActive(false);
  };
  RunFrames(3);
  EXPECT_EQ(Only(journal, "Hook"),
            (Journal{{-1, Idle, "Hook create"}, {0, Start, "Hook start"}, {0, Ticks, "Hook tick"}}));
}

// A type that never ticks; the tick phase leaves it out after its first frame, and its neighbours' order holds.
class Shelf final : public Component {
 public:
  static constexpr std::string_view kTypeName = "Shelf";
};

// The tick phase reads whether each component ticks from its own list, kept current as a tick changes things:
// what an earlier tick of the frame disables, destroys or enables applies to the later ticks at once.
TEST_F(HookOrderTest, WhatATickChangesAppliesToLaterTicksOfTheSameFrame) {
  Recorder* keeper = AddRecorder<EarlyRecorder>("Keeper");
  world.CreateNode("Shelf")->AddComponent<Shelf>();
  AddRecorder("A");
  Recorder* b = AddRecorder("B");
  world.CreateNode("Shelf2")->AddComponent<Shelf>();
  Recorder* c = AddRecorder("C");
  keeper->onTick = [&](Recorder&) {
    switch (world.Clock().frame) {
      case 1:
        b->SetEnabled(false);
        world.Destroy(c->GetNode());
        break;
      case 2:
        b->SetEnabled(true);
        AddRecorder("E");  // starts, and first ticks, in the next frame
        break;
      default:
        break;
    }
  };
  RunFrames(4);
  Journal ticks;
  for (const JournalEntry& entry : journal) {
    if (entry.label.ends_with(" tick") && entry.label != "Keeper tick") ticks.push_back(entry);
  }
  EXPECT_EQ(ticks, (Journal{{0, Ticks, "A tick"},
                            {0, Ticks, "B tick"},
                            {0, Ticks, "C tick"},
                            {1, Ticks, "A tick"},
                            {2, Ticks, "A tick"},
                            {2, Ticks, "B tick"},
                            {3, Ticks, "A tick"},
                            {3, Ticks, "B tick"},
                            {3, Ticks, "E tick"}}));
}

}  // namespace
}  // namespace engine::testing
