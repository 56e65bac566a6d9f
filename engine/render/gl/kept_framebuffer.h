// A framebuffer a camera keeps its picture in from one frame to the next, so that what has not changed is not
// drawn again (gl_backend.h, "kept pictures"). Its colour is RGBA8 and its depth of the format asked for, with
// the sample count of the framebuffer it is copied into: the copy is then exact, sample for sample.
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

  // Makes the storage for this size, sample count (0: none) and depth format (0: no depth buffer), or keeps
  // what it has when they are the same (`remade` says which); false when the device refuses them.
  bool Fit(glm::ivec2 size, int samples, GLenum depthFormat, bool& remade);
  GLuint Framebuffer() const { return framebuffer_; }
  // Copies the colour and the depth into `destination`, which has the size, samples and formats fitted.
  void CopyTo(GLuint destination) const;

 private:
  void Free();

  GLuint framebuffer_ = 0;
  GLuint color_ = 0;
  GLuint depth_ = 0;
  glm::ivec2 size_{0, 0};
  int samples_ = 0;
  GLenum depthFormat_ = 0;
};

}  // namespace engine::gl
