// Coroutine frames from free lists (engine/tasks/task.h keeps the fast path inline): a frame is one of a few
// sizes (a task function's locals), allocated when the task function is called and freed when the task ends,
// hundreds of times a frame in a busy scene. The lists keep every freed frame of a size for the next task of
// that size, so the game stops allocating once it has run its busiest moment; the memory stays with the lists.
//
// Under AddressSanitizer every frame comes from the general allocator and goes back to it, so the sanitizer
// sees each frame's end as it is and catches a scheduler that resumed or destroyed an ended task.
#include <cstddef>
#include <new>

#include "engine/tasks/task.h"

namespace engine::task_frames {

void* AllocateSlow(size_t size) {
#ifndef SNIP_TASK_FRAMES_ASAN
  const size_t sizeClass = (size + kGranule - 1) / kGranule - 1;
  if (sizeClass < kClasses) return ::operator new((sizeClass + 1) * kGranule);
#endif
  return ::operator new(size);
}

void FreeSlow(void* frame, size_t /*size*/) {
  // A frame above the largest class (or any frame under the sanitizer).
  ::operator delete(frame);
}

}  // namespace engine::task_frames
