// The GPU copies of textures and render targets, keyed by GpuId (gpu_resource_id.h).
//
// A texture is uploaded when first drawn and again whenever its Version() has moved on (Texture::Apply). A
// render target gets a framebuffer with a depth buffer of its DepthBits(); what cameras and blits draw into
// it stays on the GPU (its CPU array is not kept up to date: read it back to see it). Its CPU pixels are
// uploaded when it is first used and whenever it is applied, like any texture's. Copies whose texture or
// target has been freed are dropped at the next Collect().
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/gl/gl_api.h"
#include "engine/render/render_target.h"
#include "engine/render/texture.h"

namespace engine::gl {

// The depth renderbuffer format for a render target's depth bits (above 0).
GLenum DepthFormat(int bits);

class GpuTextures {
 public:
  GpuTextures();
  ~GpuTextures();
  GpuTextures(const GpuTextures&) = delete;
  GpuTextures& operator=(const GpuTextures&) = delete;

  // The GL texture that shows `texture` (a render target's colour buffer for a target), up to date, with its
  // filter and wrap modes applied. A texture without pixels shows as the white texture.
  GLuint Sampled(const Texture& texture);
  // One white texel: what a material without a texture samples.
  GLuint White() const { return white_; }
  // The framebuffer that draws into `target`, made or remade at its size; 0 for a target without pixels.
  GLuint Framebuffer(const RenderTarget& target);

  // Forgets the copy of the texture with this GpuId (its texture is gone); freed at the next Collect.
  void Forget(uint64_t gpuId) { forgotten_.push_back(gpuId); }
  void Collect();

  size_t Count() const { return entries_.size(); }
  uint64_t Uploads() const { return uploads_; }

 private:
  struct Entry {
    GLuint texture = 0;
    glm::ivec2 size{0};
    uint64_t version = 0;
    bool mipmapped = false;
    FilterMode filter = FilterMode::Bilinear;
    WrapMode wrap = WrapMode::Repeat;
    bool samplerSet = false;
    GLuint framebuffer = 0;
    GLuint depth = 0;
  };

  // The entry for `texture`, its storage made at the right size and its pixels uploaded if they changed.
  Entry& Refresh(const Texture& texture, bool isTarget);
  void ApplySampler(Entry& entry, const Texture& texture);
  static void Free(Entry& entry);

  std::unordered_map<uint64_t, Entry> entries_;
  std::vector<uint64_t> forgotten_;
  GLuint white_ = 0;
  uint64_t uploads_ = 0;
};

}  // namespace engine::gl
