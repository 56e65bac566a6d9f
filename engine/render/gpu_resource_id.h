// GPU resource ids: what a GPU backend keys its copies of textures and meshes by. Each texture and mesh holds
// one; no two ever share a value in a process (a copy takes a fresh one), so a new texture allocated where a
// freed one stood is never mistaken for it. When an id goes (its texture or mesh is freed or overwritten),
// the release listener hears of it and can free the GPU copy.
#pragma once

#include <cstdint>

namespace engine {

class GpuResourceId {
 public:
  GpuResourceId() : value_(Next()) {}
  GpuResourceId(const GpuResourceId&) : value_(Next()) {}
  GpuResourceId& operator=(const GpuResourceId&) {
    Release(value_);
    value_ = Next();
    return *this;
  }
  ~GpuResourceId() { Release(value_); }

  uint64_t Value() const { return value_; }

  // One listener for the process (the GPU backend while it lives); nullptr for none.
  using ReleaseListener = void (*)(uint64_t id);
  static void SetReleaseListener(ReleaseListener listener) { Listener() = listener; }

 private:
  static uint64_t Next() {
    static uint64_t next = 0;
    return ++next;
  }
  static ReleaseListener& Listener() {
    static ReleaseListener listener = nullptr;
    return listener;
  }
  static void Release(uint64_t id) {
    if (ReleaseListener listener = Listener()) listener(id);
  }

  uint64_t value_;
};

}  // namespace engine
