// What a GL frame cost, for tests, benchmarks and the page's statistics.
#pragma once

#include <cstdint>

namespace engine::gl {

// What the last frame cost, for tests and benchmarks.
struct GlFrameStats {
  int cameras = 0;
  int drawCalls = 0;      // scene draws, UI and copies included
  int copies = 0;         // of them, stretched copies onto render targets (RenderTarget::Blit)
  int instances = 0;      // copies of meshes, sprites and particles drawn
  int64_t triangles = 0;  // drawn, every copy counted, UI included
  int culled = 0;         // renderers left out for lying outside a camera's view
  int keptCameras = 0;    // cameras that drew only what changed into a kept picture, or nothing
};

}  // namespace engine::gl
