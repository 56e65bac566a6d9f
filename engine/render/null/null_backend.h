// The null backend: rendering with no GPU, for headless runs and tests. Textures and render targets are the
// CPU pixel arrays they already hold; a camera is drawn as a clear of its target (or of the screen) with its
// background colour; read-backs and blits are CPU copies. It keeps a screen image of the world's screen size.
// Clearing whole images every frame would be most of a headless frame's cost though nothing may look, so the
// clears are noted and carried out when the pixels are read (Texture::Fill).
#pragma once

#include "engine/render/render_backend.h"
#include "engine/render/render_target.h"

namespace engine {

class NullBackend : public RenderBackend {
 public:
  // The process's default backend (RenderBackend::Current() when nothing else is installed).
  static NullBackend& BuiltIn();

  void RenderCamera(World& world, const Camera& camera) override;
  void ReadPixels(const RenderTarget* source, glm::ivec4 rect, Texture& destination, int destX,
                  int destY) override;
  void Blit(const Texture& source, RenderTarget& target) override;
  const Texture* CpuPixels(const RenderTarget& target) const override;

  // The screen as drawn so far: as large as the world's screen was at the last camera that drew into it, 0 ×
  // 0 before the first.
  const Texture& Screen() const;

 private:
  RenderTarget screen_{0, 0, 0};
};

}  // namespace engine
