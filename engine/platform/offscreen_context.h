// An OpenGL ES 3 context with no window and no display, through EGL: for screenshots, recordings,
// golden-image tests and benchmarks. It tries, in order, Mesa's surfaceless platform
// (EGL_MESA_platform_surfaceless, which also covers the software renderer on machines without a GPU), then
// each EGL device (EGL_EXT_platform_device), then the default display. The context is current on the calling
// thread from Create until the object goes; it draws only into framebuffers of its own (the GL backend's
// screen buffer).
#pragma once

#include <memory>
#include <string>

namespace engine::platform {

class OffscreenContext {
 public:
  // The context, current; nullptr with `error` set to one line saying why none could be made.
  static std::unique_ptr<OffscreenContext> Create(std::string& error);
  ~OffscreenContext();
  OffscreenContext(const OffscreenContext&) = delete;
  OffscreenContext& operator=(const OffscreenContext&) = delete;

  // Which EGL platform served, and the driver's GL_RENDERER ("llvmpipe (LLVM 15...)").
  const std::string& Platform() const { return platform_; }
  const std::string& Renderer() const { return renderer_; }

 private:
  OffscreenContext() = default;

  void* display_ = nullptr;
  void* context_ = nullptr;
  std::string platform_;
  std::string renderer_;
};

}  // namespace engine::platform
