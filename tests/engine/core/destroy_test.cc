// Destroying nodes and components: gone from the hierarchy and from every checked handle at once, no hook
// runs for them afterwards, and their memory stays readable until the end of the frame (code that destroys
// itself in a hook finishes that hook safely; AddressSanitizer watches the rest).
#include <gtest/gtest.h>

#include "tests/engine/core/frame_journal.h"

namespace engine::testing {
namespace {

using enum FramePhase;

using DestroyTest = JournalTest;

TEST_F(DestroyTest, DestroyingANodeDetachesItAndItsSubtreeAtOnce) {
  Node* shelf = world.CreateNode("Shelf");
  Node* jar = world.CreateNode("Jar", shelf);
  Node* box = world.CreateNode("Box", shelf);
  Node* lid = world.CreateNode("Lid", box);
  Recorder* lidRecorder = lid->AddComponent<Recorder>();
  Ref<Node> boxRef = box;
  Ref<Node> lidRef = lid;
  Ref<Recorder> recorderRef = lidRecorder;
  Ref<Component> asComponent = recorderRef;
  RunFrames(1);
  size_t liveBefore = world.LiveComponentCount();

  world.Destroy(box);

  EXPECT_EQ(shelf->Children(), (std::vector<Node*>{jar}));
  EXPECT_EQ(world.Find("Shelf/Box"), nullptr);
  EXPECT_EQ(world.Find("Shelf/Box/Lid"), nullptr);
  EXPECT_EQ(box->Parent(), nullptr);
  for (const Object* gone :
       {static_cast<Object*>(box), static_cast<Object*>(lid), static_cast<Object*>(lidRecorder)}) {
    EXPECT_TRUE(gone->IsDestroyed());
    EXPECT_EQ(Object::Find(gone->Id()), nullptr);
  }
  EXPECT_FALSE(boxRef);
  EXPECT_FALSE(lidRef);
  EXPECT_FALSE(recorderRef);
  EXPECT_FALSE(asComponent);
  EXPECT_TRUE(boxRef.IsSet()) << "the handle still knows it was set";
  EXPECT_FALSE(lid->ActiveInHierarchy());
  EXPECT_EQ(Ref<Node>(jar).Get(), jar);

  RunFrames(1);
  EXPECT_EQ(world.LiveComponentCount(), liveBefore - 1);
  EXPECT_EQ(Only(journal, "Lid tick"), (Journal{{0, Ticks, "Lid tick"}}));

  // The slots are reused by new objects; the old handles must still read as gone.
  std::vector<Node*> fresh;
  for (int i = 0; i < 64; ++i) fresh.push_back(world.CreateNode("Fresh"));
  EXPECT_FALSE(boxRef);
  EXPECT_FALSE(lidRef);
  EXPECT_FALSE(recorderRef);
  EXPECT_EQ(boxRef.Get(), nullptr);
}

TEST_F(DestroyTest, ANodeDestroyedInATickMissesTheRestOfThatFrame) {
  Recorder* cutter = AddRecorder<EarlyRecorder>("Cutter");  // ticks before the patch's own components
  Node* patch = world.CreateNode("Patch");
  patch->AddComponent<Recorder>();
  world.CreateNode("Corner", patch)->AddComponent<Recorder>();
  cutter->onTick = [&](Recorder&) {
    if (world.Clock().frame == 1) world.Destroy(patch);
  };
  RunFrames(3);
  EXPECT_EQ(Only(journal, "Patch tick"), (Journal{{0, Ticks, "Patch tick"}}));
  EXPECT_EQ(Only(journal, "Corner tick"), (Journal{{0, Ticks, "Corner tick"}}));
}

TEST_F(DestroyTest, ANodeDestroyedBeforeItStartsNeverStarts) {
  Recorder* cutter = AddRecorder<EarlyRecorder>("Cutter");
  Node* thread = world.CreateNode("Thread");
  thread->AddComponent<Recorder>();
  cutter->onStart = [&](Recorder&) { world.Destroy(thread); };
  RunFrames(2);
  EXPECT_EQ(Only(journal, "Thread"), (Journal{{-1, Idle, "Thread create"}}));
}

TEST_F(DestroyTest, AComponentThatDestroysItsOwnNodeFinishesItsTick) {
  Recorder* button = AddRecorder("Button");
  button->onTick = [&](Recorder& self) {
    world.Destroy(self.GetNode());
    // Still in this frame: the memory is held until the end of the frame.
    self.Note("after destroy " + self.GetNode()->Name());
  };
  RunFrames(3);
  EXPECT_EQ(Only(journal, "Button"), (Journal{{-1, Idle, "Button create"},
                                              {0, Start, "Button start"},
                                              {0, Ticks, "Button tick"},
                                              {0, Ticks, "Button after destroy Button"}}));
  EXPECT_EQ(world.Find("Button"), nullptr);
  EXPECT_EQ(world.LiveComponentCount(), 0u);
}

TEST_F(DestroyTest, DestroyingAComponentLeavesItsNodeAndSiblingComponents) {
  Node* machine = world.CreateNode("Machine");
  Recorder* first = machine->AddComponent<Recorder>();
  Recorder* second = machine->AddComponent<Recorder>();
  Ref<Recorder> firstRef = first;
  first->onTick = [&](Recorder& self) {
    if (world.Clock().frame == 1) world.Destroy(&self);
  };
  RunFrames(1);
  ASSERT_EQ(machine->GetComponent<Recorder>(), first);

  RunFrames(1);  // frame 1: the first destroys itself in its tick
  EXPECT_FALSE(firstRef);
  EXPECT_EQ(machine->GetComponent<Recorder>(), second);
  EXPECT_EQ(machine->GetComponents<Recorder>(), (std::vector<Recorder*>{second}));
  EXPECT_EQ(machine->Components().size(), 1u);
  EXPECT_EQ(world.LiveComponentCount(), 1u);
  EXPECT_FALSE(machine->IsDestroyed());

  RunFrames(1);
  // Both ticked in frames 0 and 1 (the first destroyed itself inside its tick); only the second in frame 2.
  Journal expectedTicks{{0, Ticks, "Machine tick"},
                        {0, Ticks, "Machine tick"},
                        {1, Ticks, "Machine tick"},
                        {1, Ticks, "Machine tick"},
                        {2, Ticks, "Machine tick"}};
  EXPECT_EQ(Only(journal, "Machine tick"), expectedTicks);
}

TEST_F(DestroyTest, DestroyingTwiceOrNothingOrInsideADestroyedSubtreeDoesNothingMore) {
  Node* bag = world.CreateNode("Bag");
  Node* bead = world.CreateNode("Bead", bag);
  Recorder* beadRecorder = bead->AddComponent<Recorder>();
  world.Destroy(static_cast<Node*>(nullptr));
  world.Destroy(static_cast<Component*>(nullptr));
  world.Destroy(bag);
  world.Destroy(bag);
  world.Destroy(bead);
  world.Destroy(beadRecorder);
  RunFrames(2);
  EXPECT_EQ(world.SceneRoot().ChildCount(), 0u);
  EXPECT_EQ(world.LiveComponentCount(), 0u);
  EXPECT_EQ(Only(journal, "Bead"), (Journal{{-1, Idle, "Bead create"}}));
}

}  // namespace
}  // namespace engine::testing
