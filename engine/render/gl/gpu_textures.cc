/*
 * Brings the GL copy of a texture up to date at the moment it is asked for. Sampled and
 * Framebuffer both go through Refresh, which finds or makes the entry under the texture's GpuId
 * and uploads the pixels if needed; Sampled then sets the sampler state, while Framebuffer adds
 * the attachments once. Both share one entry, so what is drawn through the framebuffer is what is
 * sampled later. Forgotten ids wait in a list until Collect deletes their GL objects, so Collect,
 * like the destructor, needs the owning context current.
 */
#include "engine/render/gl/gpu_textures.h"

#include <string>

#include "engine/log/log.h"

namespace engine::gl {
namespace {

// With mip levels, Bilinear reads the nearest level and Trilinear blends two; without them both
// come down to GL_LINEAR.
GLint MinFilter(FilterMode filter, bool mipmapped) {
  if (filter == FilterMode::Point) return mipmapped ? GL_NEAREST_MIPMAP_NEAREST : GL_NEAREST;
  if (!mipmapped) return GL_LINEAR;
  return filter == FilterMode::Trilinear ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR_MIPMAP_NEAREST;
}

}  // namespace

GLenum DepthFormat(int bits) {
  // GLES 3.0 has no 32-bit integer depth renderbuffer; 32 bits asks for the float one.
  switch (bits) {
    case 16:
      return GL_DEPTH_COMPONENT16;
    case 32:
      return GL_DEPTH_COMPONENT32F;
    // Any other count gets 24 bits: a target asking for 8 gets more than it asked for.
    default:
      return GL_DEPTH_COMPONENT24;
  }
}

GpuTextures::GpuTextures() {
  const uint8_t white[4] = {255, 255, 255, 255};
  glGenTextures(1, &white_);
  glBindTexture(GL_TEXTURE_2D, white_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  NameObject(kLabelTexture, white_, "white");
  SNIP_GL_CHECK("making the white texture");
}

GpuTextures::~GpuTextures() {
  for (auto& [id, entry] : entries_) Free(entry);
  glDeleteTextures(1, &white_);
}

void GpuTextures::Free(Entry& entry) {
  if (entry.framebuffer) glDeleteFramebuffers(1, &entry.framebuffer);
  if (entry.depth) glDeleteRenderbuffers(1, &entry.depth);
  if (entry.texture) glDeleteTextures(1, &entry.texture);
  // Resetting the whole entry also clears samplerSet, so a texture remade in it gets its filter
  // and wrap modes again.
  entry = {};
}

void GpuTextures::Collect() {
  for (uint64_t id : forgotten_) {
    auto it = entries_.find(id);
    // An id without an entry, such as one listed twice, is skipped.
    if (it == entries_.end()) continue;
    Free(it->second);
    entries_.erase(it);
  }
  forgotten_.clear();
}

GpuTextures::Entry& GpuTextures::Refresh(const Texture& texture, bool isTarget) {
  auto [it, made] = entries_.try_emplace(texture.GpuId());
  Entry& entry = it->second;
  glm::ivec2 size(texture.Width(), texture.Height());
  bool resized = entry.size != size;
  if (made || resized) {
    // Storage from glTexStorage2D cannot change size, so a new size needs a new texture object.
    // The framebuffer and depth buffer go with the old one, and Framebuffer makes them again when
    // next asked.
    Free(entry);
    entry.size = size;
    glGenTextures(1, &entry.texture);
    glBindTexture(GL_TEXTURE_2D, entry.texture);
    NameObject(kLabelTexture, entry.texture,
               texture.Name().empty() ? std::string("texture") : texture.Name());
    entry.mipmapped = !isTarget && texture.HasMipChain() && texture.MipCount() > 1;
    glTexStorage2D(GL_TEXTURE_2D, entry.mipmapped ? texture.MipCount() : 1, GL_RGBA8, size.x, size.y);
  }
  // Fresh storage holds undefined pixels, so it is filled even when the version matches.
  if (made || resized || entry.version != texture.Version()) {
    glBindTexture(GL_TEXTURE_2D, entry.texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE,
                    texture.Bytes().data());
    // Only level 0 comes from the CPU; the smaller levels are derived from it and would be stale
    // without this.
    if (entry.mipmapped) glGenerateMipmap(GL_TEXTURE_2D);
    entry.version = texture.Version();
    ++uploads_;
    SNIP_GL_CHECK("uploading the texture \"" + texture.Name() + "\"");
  }
  return entry;
}

void GpuTextures::ApplySampler(Entry& entry, const Texture& texture) {
  // Returns without binding anything, so callers of Sampled must bind the texture themselves.
  if (entry.samplerSet && entry.filter == texture.filterMode && entry.wrap == texture.wrapMode) return;
  entry.samplerSet = true;
  entry.filter = texture.filterMode;
  entry.wrap = texture.wrapMode;
  glBindTexture(GL_TEXTURE_2D, entry.texture);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, MinFilter(entry.filter, entry.mipmapped));
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER,
                  entry.filter == FilterMode::Point ? GL_NEAREST : GL_LINEAR);
  GLint wrap = entry.wrap == WrapMode::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
}

GLuint GpuTextures::Sampled(const Texture& texture) {
  if (texture.Width() <= 0 || texture.Height() <= 0) return white_;
  bool isTarget = dynamic_cast<const RenderTarget*>(&texture) != nullptr;
  Entry& entry = Refresh(texture, isTarget);
  ApplySampler(entry, texture);
  return entry.texture;
}

GLuint GpuTextures::Framebuffer(const RenderTarget& target) {
  if (target.Width() <= 0 || target.Height() <= 0) return 0;
  Entry& entry = Refresh(target, /*isTarget=*/true);
  // A framebuffer made earlier is returned unbound, while a new one is left bound below; callers
  // should bind the result either way.
  if (entry.framebuffer) return entry.framebuffer;
  glGenFramebuffers(1, &entry.framebuffer);
  glBindFramebuffer(GL_FRAMEBUFFER, entry.framebuffer);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, entry.texture, 0);
  if (target.DepthBits() > 0) {
    glGenRenderbuffers(1, &entry.depth);
    glBindRenderbuffer(GL_RENDERBUFFER, entry.depth);
    glRenderbufferStorage(GL_RENDERBUFFER, DepthFormat(target.DepthBits()), entry.size.x, entry.size.y);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, entry.depth);
  }
  std::string name = target.Name().empty() ? std::string("render target") : target.Name();
  NameObject(kLabelFramebuffer, entry.framebuffer, name);
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
    Log::Error("GL: the framebuffer of the render target \"" + name + "\" is incomplete");
  }
  SNIP_GL_CHECK("making the framebuffer of \"" + name + "\"");
  return entry.framebuffer;
}

}  // namespace engine::gl
