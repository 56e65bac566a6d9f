#include "engine/render/render_system.h"

#include <algorithm>

#include "engine/render/camera.h"

namespace engine {

void RenderSystem::RunPhase(World& world, FramePhase phase) {
  // A long frame played in several steps is drawn once, after its last.
  if (phase == FramePhase::Render && world.Clock().LastStep()) Render(world);
}

std::vector<const Camera*> RenderSystem::DrawingOrder(const World& world) {
  std::vector<const Camera*> order;
  for (const Camera* camera : Camera::All(world)) {
    if (camera->targetTexture && !camera->IsDestroyed() && camera->IsActiveAndEnabled())
      order.push_back(camera);
  }
  std::stable_sort(order.begin(), order.end(),
                   [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
  // A main camera with a target of its own has drawn already.
  if (const Camera* main = Camera::Main(world); main && !main->targetTexture) order.push_back(main);
  return order;
}

void RenderSystem::Render(World& world) {
  RenderBackend& backend = Backend();
  backend.BeginFrame(world);
  for (const Camera* camera : DrawingOrder(world)) backend.RenderCamera(world, *camera);
  // Index loop: an overlay may add or remove overlays while drawing.
  for (size_t i = 0; i < overlays_.size(); ++i) overlays_[i]->DrawOverlay(world, backend);
  backend.EndFrame(world);
  ++framesRendered_;
}

}  // namespace engine
