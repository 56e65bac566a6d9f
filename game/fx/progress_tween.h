// The shape most tweens share: a progress that grows by dt × speed, ticked once at once (in the frame in
// which the tween starts) and then at the end of every frame, until it has reached 1. The tick after which
// the progress is 1 or more is still applied; the caller's end actions follow when this task returns, on the
// next resumption.
#pragma once

#include <utility>

#include "engine/core/world.h"
#include "engine/math/rotation.h"
#include "engine/tasks/task.h"

namespace game::ExtensionMethod {

enum class Progress { Clamped, Unclamped };

// `tick(lerp, dt)` applies one tick and returns false to stop the tween early (its node is gone, say).
template <class Tick>
engine::Task RunProgress(engine::World* world, float speed, Progress progress, Tick tick) {
  float lerp = 0.0f;
  do {
    float dt = world->DeltaTime();
    lerp += dt * speed;
    if (progress == Progress::Clamped) lerp = engine::Saturate(lerp);
    if (!tick(lerp, dt)) co_return;
    co_await engine::EndOfFrame();
  } while (lerp < 1.0f);
}

// mix(a, b, t) = a + (b - a) t, written out: the tweens' end points depend on this exact form.
template <class T>
T Mix(T a, T b, float t) {
  return a + (b - a) * t;
}

}  // namespace game::ExtensionMethod
