// A journal of what ran when, for the frame-order tests of nodes, components and tasks.
//
// Hooks and tasks note (frame, phase, label) as they run; a test compares the whole journal with a table of
// what it expects, so a fault in the frame's order shows as the first line that differs. The task tests use
// it too.
#pragma once

#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/tasks/task.h"

namespace engine::testing {

struct JournalEntry {
  int64_t frame;  // -1 before the first frame
  FramePhase phase;
  std::string label;
  friend bool operator==(const JournalEntry&, const JournalEntry&) = default;
};
using Journal = std::vector<JournalEntry>;

inline std::string_view PhaseName(FramePhase phase) {
  switch (phase) {
    case FramePhase::Idle:
      return "Idle";
    case FramePhase::Clock:
      return "Clock";
    case FramePhase::Input:
      return "Input";
    case FramePhase::Physics:
      return "Physics";
    case FramePhase::Start:
      return "Start";
    case FramePhase::UiEvents:
      return "UiEvents";
    case FramePhase::Ticks:
      return "Ticks";
    case FramePhase::Tasks:
      return "Tasks";
    case FramePhase::Animation:
      return "Animation";
    case FramePhase::Render:
      return "Render";
    case FramePhase::EndOfFrame:
      return "EndOfFrame";
  }
  return "?";
}

inline void PrintTo(const JournalEntry& entry, std::ostream* out) {
  *out << "{" << entry.frame << ", " << PhaseName(entry.phase) << ", \"" << entry.label << "\"}";
}

// The entries whose label starts with `prefix` (one node's story out of the whole journal).
inline Journal Only(const Journal& journal, std::string_view prefix) {
  Journal picked;
  for (const JournalEntry& entry : journal) {
    if (std::string_view(entry.label).starts_with(prefix)) picked.push_back(entry);
  }
  return picked;
}

// A component that notes its hooks as "<node name> create|start|tick". Tests hang extra behaviour on the
// first-frame hook and the tick through the callbacks (the creation hook runs inside AddComponent, before a
// test could set one).
class Recorder : public Component {
 public:
  static constexpr std::string_view kTypeName = "Recorder";
  static inline Journal* journal = nullptr;

  std::function<void(Recorder&)> onStart;
  std::function<void(Recorder&)> onTick;

  void Note(std::string what) {
    if (!journal) return;
    const World& world = GetWorld();
    journal->push_back({world.Clock().frame, world.Phase(), GetNode()->Name() + " " + std::move(what)});
  }

 protected:
  void OnCreate() override { Note("create"); }
  void OnStart() override {
    Note("start");
    if (onStart) onStart(*this);
  }
  void OnTick(float /*dt*/) override {
    Note("tick");
    if (onTick) onTick(*this);
  }
};

// Recorders whose type runs before or after the default order.
class EarlyRecorder : public Recorder {
 public:
  static constexpr std::string_view kTypeName = "EarlyRecorder";
  static constexpr int kOrder = -10;
};
class LateRecorder : public Recorder {
 public:
  static constexpr std::string_view kTypeName = "LateRecorder";
  static constexpr int kOrder = 10;
};

// One of the three waits, picked by data (for tables of cases). It waits exactly as the wait it names does:
// it hands the task to that wait's own await_suspend, with no nested task in between.
enum class WaitKind { NextFrame, EndOfFrame, Seconds };

struct WaitFor {
  WaitKind kind;
  float seconds = 0.0f;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Task::Handle waiting) const {
    switch (kind) {
      case WaitKind::NextFrame:
        NextFrame().await_suspend(waiting);
        break;
      case WaitKind::EndOfFrame:
        EndOfFrame().await_suspend(waiting);
        break;
      case WaitKind::Seconds:
        Seconds(seconds).await_suspend(waiting);
        break;
    }
  }
  void await_resume() const noexcept {}
};

// A world ticked by hand whose recorders write to `journal`.
class JournalTest : public ::testing::Test {
 protected:
  JournalTest() { Recorder::journal = &journal; }
  ~JournalTest() override { Recorder::journal = nullptr; }

  void RunFrames(int count, float dt = 1.0f / 60.0f) {
    for (int i = 0; i < count; ++i) world.Frame(dt);
  }
  template <class T = Recorder>
  T* AddRecorder(const std::string& name, Node* parent = nullptr) {
    return world.CreateNode(name, parent)->AddComponent<T>();
  }

  Journal journal;
  World world;
};

}  // namespace engine::testing
