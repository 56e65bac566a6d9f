/*
 * Draws the screen offscreen and hands it on as a single-sampled picture. Resize makes the
 * buffers, BindForDrawing marks the picture as changed, and Resolved copies the samples into the
 * plain texture only if that mark is set. Present and ResolvedTexture both go through Resolved, so
 * several readers after one draw cost a single resolve. Without multisampling, drawing goes
 * straight into the resolved framebuffer and no copy is needed.
 */
#include "engine/render/gl/screen_buffer.h"

#include <algorithm>
#include <string>

#include "engine/log/log.h"

namespace engine::gl {

ScreenBuffer::ScreenBuffer(int samples) : wantedSamples_(samples) {}

ScreenBuffer::~ScreenBuffer() {
  Free();
}

void ScreenBuffer::Free() {
  GLuint framebuffers[] = {drawFramebuffer_, resolvedFramebuffer_};
  GLuint renderbuffers[] = {drawColor_, drawDepth_, resolvedDepth_};
  glDeleteFramebuffers(2, framebuffers);
  glDeleteRenderbuffers(3, renderbuffers);
  glDeleteTextures(1, &resolvedColor_);
  drawFramebuffer_ = drawColor_ = drawDepth_ = resolvedFramebuffer_ = resolvedColor_ = resolvedDepth_ = 0;
  // With the size back at zero, the next Resize to a real size builds the buffers even if it is
  // the size they had before.
  size_ = {0, 0};
}

glm::ivec2 ScreenBuffer::MaxSize() {
  GLint texture = 0;
  GLint renderbuffer = 0;
  GLint viewport[2] = {0, 0};
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &texture);
  glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &renderbuffer);
  glGetIntegerv(GL_MAX_VIEWPORT_DIMS, viewport);
  // A 8192 texture limit, a 16384 renderbuffer limit and a 16384x4096 viewport give 8192x4096.
  const int side = std::min(texture, renderbuffer);
  return {std::min(side, static_cast<int>(viewport[0])), std::min(side, static_cast<int>(viewport[1]))};
}

bool ScreenBuffer::Resize(glm::ivec2 size) {
  size = glm::max(size, glm::ivec2(0));
  // Also the path after a failure: the failed size is remembered, so the same request returns
  // false without another attempt.
  if (size == size_) return complete_;
  Free();
  complete_ = true;
  if (size.x == 0 || size.y == 0) return true;
  size_ = size;
  // Errors left by earlier calls are drained first, or the check at the end would blame them on
  // these buffers.
  while (glGetError() != GL_NO_ERROR) {
  }

  GLint maxSamples = 0;
  glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
  // Wanting 8 samples on a device with 4 gives 4; wanting 1 gives 0, which selects the
  // single-sampled path below.
  samples_ = wantedSamples_ > 1 ? std::min(wantedSamples_, static_cast<int>(maxSamples)) : 0;
  if (samples_ < 2) samples_ = 0;

  glGenTextures(1, &resolvedColor_);
  glBindTexture(GL_TEXTURE_2D, resolvedColor_);
  glTexStorage2D(GL_TEXTURE_2D, 1, GL_RGBA8, size.x, size.y);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  // Stretched, the picture's edges must not pick up the opposite edge's pixels.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glGenFramebuffers(1, &resolvedFramebuffer_);
  glBindFramebuffer(GL_FRAMEBUFFER, resolvedFramebuffer_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, resolvedColor_, 0);
  NameObject(kLabelTexture, resolvedColor_, "screen");
  NameObject(kLabelFramebuffer, resolvedFramebuffer_, "screen");

  // Depth belongs to whichever framebuffer is drawn into. The resolved one gets none when
  // multisampled, since only colour is resolved.
  if (samples_ == 0) {
    glGenRenderbuffers(1, &resolvedDepth_);
    glBindRenderbuffer(GL_RENDERBUFFER, resolvedDepth_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, size.x, size.y);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, resolvedDepth_);
  } else {
    glGenRenderbuffers(1, &drawColor_);
    glBindRenderbuffer(GL_RENDERBUFFER, drawColor_);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples_, GL_RGBA8, size.x, size.y);
    glGenRenderbuffers(1, &drawDepth_);
    glBindRenderbuffer(GL_RENDERBUFFER, drawDepth_);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples_, GL_DEPTH_COMPONENT24, size.x, size.y);
    glGenFramebuffers(1, &drawFramebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, drawFramebuffer_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, drawColor_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, drawDepth_);
    NameObject(kLabelFramebuffer, drawFramebuffer_, "screen (multisampled)");
  }
  bool failed = false;
  while (glGetError() != GL_NO_ERROR) failed = true;  // GL_OUT_OF_MEMORY, an invalid size
  // Running out of memory shows up as a GL error, not necessarily in the status, so both are
  // tested. The status is that of the framebuffer bound last, the one drawn into.
  if (failed || glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
    Log::Error("GL: the screen framebuffer of " + std::to_string(size.x) + "x" + std::to_string(size.y) +
               " is incomplete");
    Free();
    complete_ = false;
    // Free has just zeroed the size, so it is set again here, after that call.
    size_ = size;  // not tried again every frame
  }
  return complete_;
}

GLuint ScreenBuffer::ResolvedTexture() {
  Resolved();
  return resolvedColor_;
}

bool ScreenBuffer::BindForDrawing() {
  if (size_.x == 0 || size_.y == 0 || !complete_) return false;
  glBindFramebuffer(GL_FRAMEBUFFER, drawFramebuffer_ ? drawFramebuffer_ : resolvedFramebuffer_);
  glViewport(0, 0, size_.x, size_.y);
  // Binding counts as drawing, so bind again before drawing more once the picture has been
  // resolved.
  dirty_ = true;
  return true;
}

GLuint ScreenBuffer::Resolved() {
  // The mark matters only with a multisampled framebuffer; otherwise the picture is already in the
  // resolved one. On an empty screen this copies nothing and returns 0.
  if (dirty_ && drawFramebuffer_) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, drawFramebuffer_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolvedFramebuffer_);
    glBlitFramebuffer(0, 0, size_.x, size_.y, 0, 0, size_.x, size_.y, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    SNIP_GL_CHECK("resolving the multisampled screen");
  }
  dirty_ = false;
  return resolvedFramebuffer_;
}

void ScreenBuffer::Present(GLuint framebuffer, glm::ivec2 size) {
  if (size_.x == 0 || size_.y == 0 || !complete_) return;
  // GLES does not stretch while resolving samples: the two rectangles must match. So the samples
  // are resolved at the screen's own size first, and the plain image is stretched afterwards.
  GLuint resolved = Resolved();
  glBindFramebuffer(GL_READ_FRAMEBUFFER, resolved);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, framebuffer);
  // Equal sizes copy pixel for pixel; a 960x540 screen shown in a 1920x1080 window is smoothed by
  // linear filtering.
  glBlitFramebuffer(0, 0, size_.x, size_.y, 0, 0, size.x, size.y, GL_COLOR_BUFFER_BIT,
                    size == size_ ? GL_NEAREST : GL_LINEAR);
  SNIP_GL_CHECK("presenting the screen");
}

}  // namespace engine::gl
