// Coroutine frames from free lists (engine/tasks/task.h keeps the fast path inline): a frame is one of a few
// sizes (a task function's locals), allocated when the task function is called and freed when the task ends,
// hundreds of times a frame in a busy scene. The lists keep every freed frame of a size for the next task of
// that size, so the game stops allocating once it has run its busiest moment; the memory stays with the lists.
//
// Under AddressSanitizer a frame on a free list is poisoned whole (the link is read and written only while
// the frame is unpoisoned), so a scheduler that resumed or destroyed an ended task would still be caught.
#include <cstddef>
#include <new>

#include "engine/tasks/task.h"

#ifdef SNIP_TASK_FRAMES_ASAN
#include <sanitizer/asan_interface.h>
#define SNIP_POISON(at, size) ASAN_POISON_MEMORY_REGION(at, size)
#define SNIP_UNPOISON(at, size) ASAN_UNPOISON_MEMORY_REGION(at, size)
#else
#define SNIP_POISON(at, size) static_cast<void>(0)
#define SNIP_UNPOISON(at, size) static_cast<void>(0)
#endif

namespace engine::task_frames {

void* AllocateSlow(size_t size) {
  const size_t sizeClass = (size + kGranule - 1) / kGranule - 1;
  if (sizeClass >= kClasses) return ::operator new(size);
  const size_t classSize = (sizeClass + 1) * kGranule;
  void* frame = freeFrames[sizeClass];
  if (!frame) return ::operator new(classSize);
  SNIP_UNPOISON(frame, classSize);
  freeFrames[sizeClass] = *static_cast<void**>(frame);
  return frame;
}

void FreeSlow(void* frame, size_t size) {
  const size_t sizeClass = (size + kGranule - 1) / kGranule - 1;
  if (sizeClass >= kClasses) {
    ::operator delete(frame, size);
    return;
  }
  *static_cast<void**>(frame) = freeFrames[sizeClass];
  freeFrames[sizeClass] = frame;
  SNIP_POISON(frame, (sizeClass + 1) * kGranule);
}

}  // namespace engine::task_frames
