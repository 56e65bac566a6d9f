/*
 * Holds a colour renderbuffer and an optional depth one that outlast the frame, and copies them
 * out again. Fit comes first and decides whether the old storage still serves; drawing goes into
 * Framebuffer(), and one of the two copies then moves the picture on. Both copies use the fitted
 * size and leave the destination bound.
 */
#include "engine/render/gl/kept_framebuffer.h"

namespace engine::gl {

KeptFramebuffer::~KeptFramebuffer() {
  Free();
}

void KeptFramebuffer::Free() {
  GLuint renderbuffers[] = {color_, depth_};
  // GL ignores the name 0 when deleting, so this also works on a half-made or empty object.
  glDeleteRenderbuffers(2, renderbuffers);
  glDeleteFramebuffers(1, &framebuffer_);
  framebuffer_ = color_ = depth_ = 0;
  size_ = {0, 0};
  samples_ = 0;
}

bool KeptFramebuffer::Fit(glm::ivec2 size, GLenum depthFormat, int samples, bool& remade) {
  remade = false;
  // After a failure framebuffer_ is 0, so the same request is tried again at the next call.
  if (framebuffer_ && size == size_ && depthFormat == depthFormat_ && samples == samples_) return true;
  // New storage has no defined contents: the caller must draw the whole picture when this is set.
  remade = true;
  Free();
  if (size.x <= 0 || size.y <= 0) return false;
  size_ = size;
  depthFormat_ = depthFormat;
  samples_ = samples;
  glGenFramebuffers(1, &framebuffer_);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  glGenRenderbuffers(1, &color_);
  glBindRenderbuffer(GL_RENDERBUFFER, color_);
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, size.x, size.y);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color_);
  if (depthFormat != 0) {
    glGenRenderbuffers(1, &depth_);
    glBindRenderbuffer(GL_RENDERBUFFER, depth_);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, depthFormat, size.x, size.y);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
  }
  NameObject(kLabelFramebuffer, framebuffer_, "kept picture");
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
    Free();
    return false;
  }
  return true;
}

void KeptFramebuffer::CopyTo(GLuint destination) const {
  glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, destination);
  // Depth can only be blitted with GL_NEAREST and between equal formats.
  glBlitFramebuffer(0, 0, size_.x, size_.y, 0, 0, size_.x, size_.y,
                    GL_COLOR_BUFFER_BIT | (depth_ ? GL_DEPTH_BUFFER_BIT : 0u), GL_NEAREST);
  glBindFramebuffer(GL_FRAMEBUFFER, destination);
}

void KeptFramebuffer::CopySamplesTo(CopyImageFunction copy, GLuint destination, GLuint color,
                                    GLuint depth) const {
  // The image copy works on the renderbuffers by name, so no framebuffer has to be bound for it.
  copy(color_, GL_RENDERBUFFER, 0, 0, 0, 0, color, GL_RENDERBUFFER, 0, 0, 0, 0, size_.x, size_.y, 1);
  if (depth_ && depth) {
    copy(depth_, GL_RENDERBUFFER, 0, 0, 0, 0, depth, GL_RENDERBUFFER, 0, 0, 0, 0, size_.x, size_.y, 1);
  }
  glBindFramebuffer(GL_FRAMEBUFFER, destination);
}

}  // namespace engine::gl
