// A framebuffer a camera keeps its picture in from one frame to the next, so that what has not changed is not
// drawn again (gl_backend.h, "kept pictures"). Its colour is RGBA8 and its depth of the format asked for, without
// samples, as the framebuffers it is copied into (a multisampled screen keeps no picture): the copy is exact.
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

  // Makes the storage for this size and depth format (0: no depth buffer), or keeps what it has when they are
  // the same (`remade` says which); false when the device refuses them.
  bool Fit(glm::ivec2 size, GLenum depthFormat, bool& remade);
  GLuint Framebuffer() const { return framebuffer_; }
  // Copies the colour and the depth into `destination`, which has the size, samples and formats fitted.
  void CopyTo(GLuint destination) const;

 private:
  void Free();

  GLuint framebuffer_ = 0;
  GLuint color_ = 0;
  GLuint depth_ = 0;
  glm::ivec2 size_{0, 0};
  GLenum depthFormat_ = 0;
};

}  // namespace engine::gl
