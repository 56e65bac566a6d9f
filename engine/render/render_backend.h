// Render backends: what turns the rendering data (cameras, meshes, materials, textures) into pixels.
//
// The frame's render phase (RenderSystem) calls a backend once per camera; texture read-backs and blits go
// through it too, because on the GPU only the backend can reach the pixels. There is one backend per process,
// as there is one GPU context: the null backend (CPU pixel arrays, cameras drawn as a clear) unless another
// one is installed. The GL backend installs itself when it has made its context, and uninstalls itself before
// it goes.
#pragma once

#include <glm/glm.hpp>

namespace engine {

class Camera;
class RenderTarget;
class Texture;
class World;

class RenderBackend {
 public:
  virtual ~RenderBackend() = default;

  // One frame: BeginFrame, then RenderCamera for each camera in drawing order, then the overlays (the UI),
  // then EndFrame.
  virtual void BeginFrame(World& /*world*/) {}
  // Draws what `camera` sees into its target texture, or into the screen when it has none.
  virtual void RenderCamera(World& world, const Camera& camera) = 0;
  virtual void EndFrame(World& /*world*/) {}

  // Copies the rectangle (x, y, width, height) of `source` (nullptr: the screen) into `destination` at
  // (destX, destY). The part that falls outside either image is skipped, with a warning.
  virtual void ReadPixels(const RenderTarget* source, glm::ivec4 rect, Texture& destination, int destX,
                          int destY) = 0;
  // Copies `source` onto `target`, stretched over the whole target (see RenderTarget::Blit).
  virtual void Blit(const Texture& source, RenderTarget& target) = 0;
  // Resamples `source` onto `target`: target pixel (x, y) is the bilinear sample of the source at (x / width,
  // y / height), its lower-left corner, wrapping round at the edges (ScaleTexture's sampling). True where the
  // backend does it itself (on the GPU, so that only the small picture need be read back); false where it
  // leaves the resampling to the caller.
  virtual bool BlitAtCorners(const Texture& /*source*/, RenderTarget& /*target*/) { return false; }
  // `target`'s pixels where this backend keeps them on the CPU (then they are what was drawn into it and can
  // be read in place); nullptr where they live on the GPU and must be read back.
  virtual const Texture* CpuPixels(const RenderTarget& /*target*/) const { return nullptr; }

  // The draw calls of the last frame drawn, copies included; -1 for a backend that draws nothing (the null
  // backend), so that headless figures are never mistaken for a count.
  virtual int LastFrameDrawCalls() const { return -1; }

  // The process's backend: the installed one, else the built-in null backend.
  static RenderBackend& Current();
  // Installs `backend` (not owned; nullptr goes back to the null backend).
  static void Install(RenderBackend* backend);
};

}  // namespace engine
