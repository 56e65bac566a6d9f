// A framebuffer a camera keeps its picture in from one frame to the next, so that what has not changed is not
// drawn again (gl_backend.h, "kept pictures"). Its colour is RGBA8 and its depth of the format asked for, with the
// samples of the framebuffer it is copied into: the copy is exact. A single-sampled one is copied by a blit; a
// multisampled one sample for sample by an image copy (glCopyImageSubData), since GLES 3 blits into no
// multisampled framebuffer.
#pragma once

#include <glm/glm.hpp>

#include "engine/render/gl/gl_api.h"

namespace engine::gl {

class KeptFramebuffer {
 public:
  KeptFramebuffer() = default;
  ~KeptFramebuffer();
  KeptFramebuffer(const KeptFramebuffer&) = delete;
  KeptFramebuffer& operator=(const KeptFramebuffer&) = delete;

  // Makes the storage for this size, depth format (0: no depth buffer) and samples (0: none), or keeps what it
  // has when they are the same (`remade` says which); false when the device refuses them.
  bool Fit(glm::ivec2 size, GLenum depthFormat, int samples, bool& remade);
  GLuint Framebuffer() const { return framebuffer_; }
  // Copies the colour and the depth into `destination`, single-sampled, of the size and formats fitted.
  void CopyTo(GLuint destination) const;
  // Copies every sample of the colour and the depth into these renderbuffers, of the size, formats and samples
  // fitted, with `copy` (FindCopyImage); `destination` is their framebuffer, bound afterwards.
  void CopySamplesTo(CopyImageFunction copy, GLuint destination, GLuint color, GLuint depth) const;

 private:
  void Free();

  GLuint framebuffer_ = 0;
  GLuint color_ = 0;
  GLuint depth_ = 0;
  glm::ivec2 size_{0, 0};
  GLenum depthFormat_ = 0;
  int samples_ = 0;
};

}  // namespace engine::gl
