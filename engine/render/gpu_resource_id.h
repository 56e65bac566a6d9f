// GPU resource ids: what a GPU backend keys its copies of textures and meshes by. Each texture and mesh holds
// one; no two ever share a value in a process (a copy takes a fresh one), so a new texture allocated where a
// freed one stood is never mistaken for it. When an id goes (its texture or mesh is freed or overwritten),
// the release listeners hear of it and can free their GPU copies.
#pragma once

#include <algorithm>
#include <array>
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

  // Listeners for the process: the GPU backend while it lives, and a second context's copies (a page's UI
  // layer, engine/render/gl/overlay_layer.h). At most kMaxListeners at once; adding one more is refused.
  using ReleaseListener = void (*)(uint64_t id);
  static constexpr size_t kMaxListeners = 4;
  static bool AddReleaseListener(ReleaseListener listener) {
    auto& all = Listeners();
    auto free = std::find(all.begin(), all.end(), nullptr);
    if (listener == nullptr || free == all.end()) return false;
    *free = listener;
    return true;
  }
  static void RemoveReleaseListener(ReleaseListener listener) {
    for (ReleaseListener& each : Listeners()) {
      if (each == listener) each = nullptr;
    }
  }

 private:
  static uint64_t Next() {
    static uint64_t next = 0;
    return ++next;
  }
  static std::array<ReleaseListener, kMaxListeners>& Listeners() {
    static std::array<ReleaseListener, kMaxListeners> listeners{};
    return listeners;
  }
  static void Release(uint64_t id) {
    for (ReleaseListener listener : Listeners()) {
      if (listener) listener(id);
    }
  }

  uint64_t value_;
};

}  // namespace engine
