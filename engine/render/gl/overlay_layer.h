// Where overlays (the UI) draw with GL, and a layer of their own on a second context.
//
// OverlayTarget is what an overlay needs to draw: the UI program, the textures of the context it draws on,
// the frame's statistics and the screen to bind. The GL backend is one (its screen, over the world); an
// OverlayLayer is the other: the default framebuffer of a second GL context of its own (a page's second
// canvas laid over the world's), cleared to transparent before its first draw of a frame, so the browser
// lays it over the world as it is. The world's canvas can then be drawn smaller than the screen and
// stretched by the browser, while the UI keeps every device pixel, and a frame whose UI is as it was draws
// nothing here at all: the layer keeps its picture (KeepsPicture()).
//
//   OverlayLayer layer(error);          // with the second context current; check Ready()
//   ... each frame, that context current:
//   layer.BeginFrame(screenSize);
//   ui.DrawOn(world, layer);           // binds the layer (clearing it) only if the UI changed
//
// Its textures are its own (GL objects belong to one context): an image on it uploads its pixels there. A
// render target's picture lives on the world's context; shown on a layer, an image of one shows the
// target's CPU pixels (the game's UI shows none).
#pragma once

#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "engine/render/gl/gl_api.h"
#include "engine/render/gl/gl_frame_stats.h"
#include "engine/render/gl/gpu_textures.h"
#include "engine/render/gl/shader_program.h"

namespace engine::gl {

class OverlayTarget {
 public:
  virtual ~OverlayTarget() = default;
  virtual const ShaderProgram& UiProgram() const = 0;
  virtual GpuTextures& Textures() = 0;
  virtual GlFrameStats& Stats() = 0;
  // The screen's size in pixels.
  virtual glm::ivec2 ScreenSize() const = 0;
  // Binds the screen to draw over; false when there is none.
  virtual bool BindScreen() = 0;
  // Whether what was drawn last frame is still on it, so a frame that would draw the same may skip it.
  virtual bool KeepsPicture() const { return false; }
};

class OverlayLayer final : public OverlayTarget {
 public:
  // Builds the UI program and the textures on the current context; check Ready().
  explicit OverlayLayer(std::string& error);
  ~OverlayLayer() override;
  OverlayLayer(const OverlayLayer&) = delete;
  OverlayLayer& operator=(const OverlayLayer&) = delete;
  bool Ready() const { return program_ != nullptr; }

  // A new frame on a default framebuffer of `size`: the layer is cleared at the first BindScreen.
  void BeginFrame(glm::ivec2 size);
  // The picture is lost (the canvas was resized or its context made afresh): the next frame draws whole.
  void Forget() { kept_ = false; }

  const ShaderProgram& UiProgram() const override { return *program_; }
  GpuTextures& Textures() override { return *textures_; }
  GlFrameStats& Stats() override { return stats_; }
  glm::ivec2 ScreenSize() const override { return size_; }
  bool BindScreen() override;
  bool KeepsPicture() const override { return kept_; }
  // Whether this frame drew on the layer (it was cleared).
  bool DrewThisFrame() const { return cleared_; }

 private:
  static void OnResourceReleased(uint64_t gpuId);

  std::unique_ptr<ShaderProgram> program_;
  std::unique_ptr<GpuTextures> textures_;
  GlFrameStats stats_;  // this frame's, from BeginFrame on
  glm::ivec2 size_{0};
  bool cleared_ = false;
  bool kept_ = false;
};

}  // namespace engine::gl
