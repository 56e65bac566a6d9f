// The frame's render phase: every camera of the world, in drawing order, through the process's render
// backend.
//
//   engine::RenderSystem::Of(world);   // the world renders from its next frame on
//
// Order within a frame: the cameras that draw into a render target (active and enabled, by depth, then
// creation order), so that what they draw is ready for the materials that show it; then the main camera
// (Camera::Main) into the screen; then the overlays (the UI). A world without a render system draws nothing.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/world.h"
#include "engine/render/render_backend.h"
#include "engine/render/render_overlay.h"

namespace engine {

class Camera;

class RenderSystem final : public WorldService, public FrameSystem {
 public:
  // The world's render system, made (and joined to the frame) on first use.
  static RenderSystem& Of(World& world) { return world.Service<RenderSystem>(); }

  void RunPhase(World& world, FramePhase phase) override;
  // Draws one frame now, as the render phase does.
  void Render(World& world);

  // The cameras Render draws, in order.
  static std::vector<const Camera*> DrawingOrder(const World& world);

  // Not owned; an overlay removes itself before it goes.
  void AddOverlay(RenderOverlay* overlay) { overlays_.push_back(overlay); }
  void RemoveOverlay(RenderOverlay* overlay) { std::erase(overlays_, overlay); }

  RenderBackend& Backend() const { return RenderBackend::Current(); }
  int64_t FramesRendered() const { return framesRendered_; }

 private:
  std::vector<RenderOverlay*> overlays_;
  int64_t framesRendered_ = 0;
};

}  // namespace engine
