// Overlays: what draws over the main camera's image each frame, after every camera (the UI canvas).
#pragma once

namespace engine {

class RenderBackend;
class World;

class RenderOverlay {
 public:
  virtual ~RenderOverlay() = default;
  virtual void DrawOverlay(World& world, RenderBackend& backend) = 0;
};

}  // namespace engine
