// The screen as the GL backend draws it: a framebuffer of the world's screen size, multisampled where the
// device offers it, resolved into a plain texture when someone looks (a read-back, a screenshot, the window).
// Drawing offscreen and in a window is the same; a window only gets the resolved image copied into its own
// framebuffer.
#pragma once

#include <glm/glm.hpp>

#include "engine/render/gl/gl_api.h"

namespace engine::gl {

class ScreenBuffer {
 public:
  // `samples` is what is wanted (0 or 1: none); the device's maximum caps it.
  explicit ScreenBuffer(int samples);
  ~ScreenBuffer();
  ScreenBuffer(const ScreenBuffer&) = delete;
  ScreenBuffer& operator=(const ScreenBuffer&) = delete;

  // Asks for another sample count; the buffers are made again at the next Resize.
  void SetWantedSamples(int samples) {
    wantedSamples_ = samples;
    Free();
  }
  // Remakes the buffers when the size changed; a size with a zero side leaves the screen empty. False when the
  // device could not make them (too large for it, or out of memory): the screen then draws nothing.
  bool Resize(glm::ivec2 size);
  // The largest screen the device can make: the least of its largest texture, renderbuffer and viewport.
  static glm::ivec2 MaxSize();
  // The same, when it is another count (a screen that asks every frame keeps its buffers).
  void KeepWantedSamples(int samples) {
    if (samples != wantedSamples_) SetWantedSamples(samples);
  }
  glm::ivec2 Size() const { return size_; }
  int Samples() const { return samples_; }
  // Whether the buffers of the current size were made whole.
  bool Complete() const { return complete_; }

  // Binds the framebuffer to draw into, with the viewport over the whole screen; false for an empty screen.
  bool BindForDrawing();
  // The framebuffer BindForDrawing binds.
  GLuint DrawFramebuffer() const { return drawFramebuffer_ ? drawFramebuffer_ : resolvedFramebuffer_; }
  // The multisampled colour and depth renderbuffers of that framebuffer (0 when the screen has no samples).
  GLuint DrawColor() const { return drawColor_; }
  GLuint DrawDepth() const { return drawDepth_; }
  // The single-sampled framebuffer holding what has been drawn, resolved now if it was drawn since.
  GLuint Resolved();
  // Copies the resolved image into `framebuffer` (a window's, of `size`), stretched if the sizes differ.
  void Present(GLuint framebuffer, glm::ivec2 size);
  // The texture holding what has been drawn, resolved now if it was drawn since (filtered bilinearly).
  GLuint ResolvedTexture();

 private:
  void Free();

  int wantedSamples_ = 0;
  int samples_ = 0;
  bool complete_ = true;
  glm::ivec2 size_{0};
  GLuint drawFramebuffer_ = 0;  // multisampled; 0 when drawing straight into the resolved one
  GLuint drawColor_ = 0;
  GLuint drawDepth_ = 0;
  GLuint resolvedFramebuffer_ = 0;
  GLuint resolvedColor_ = 0;
  GLuint resolvedDepth_ = 0;  // only when drawing straight into it
  bool dirty_ = false;
};

}  // namespace engine::gl
