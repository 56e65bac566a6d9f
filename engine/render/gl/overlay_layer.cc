/*
 * Runs the life of a layer on its own context: the constructor builds the program and textures,
 * BeginFrame resets the frame's state, and the first BindScreen clears the canvas. A frame that
 * never calls BindScreen leaves the earlier picture alone.
 */
#include "engine/render/gl/overlay_layer.h"

#include <cassert>

#include "engine/render/gl/shader_sources.h"
#include "engine/render/gpu_resource_id.h"

namespace engine::gl {
namespace {

// The release listener is a plain function with no object passed to it, so it finds the layer
// here.
OverlayLayer* liveLayer = nullptr;

}  // namespace

OverlayLayer::OverlayLayer(std::string& error) {
  assert(!liveLayer && "one overlay layer at a time: destroy the old one first");
  ShaderSource source = SourceOf(ShaderKind::Ui);
  std::string why;
  program_ = ShaderProgram::Build(source.name, source.vertex, source.fragment, why);
  if (!program_) {
    error = "the " + std::string(source.name) + " shader does not build on the UI's context: " + why;
    return;
  }
  textures_ = std::make_unique<GpuTextures>();
  liveLayer = this;
  GpuResourceId::AddReleaseListener(&OverlayLayer::OnResourceReleased);
  SNIP_GL_CHECK("making the overlay layer");
}

OverlayLayer::~OverlayLayer() {
  // A layer whose program failed to build never registered, so it has nothing to undo.
  if (liveLayer == this) {
    GpuResourceId::RemoveReleaseListener(&OverlayLayer::OnResourceReleased);
    liveLayer = nullptr;
  }
}

void OverlayLayer::OnResourceReleased(uint64_t gpuId) {
  // Only queues the id; the GL objects are deleted in BeginFrame, when this layer's context is
  // current.
  if (liveLayer && liveLayer->textures_) liveLayer->textures_->Forget(gpuId);
}

void OverlayLayer::BeginFrame(glm::ivec2 size) {
  if (size != size_) kept_ = false;  // a canvas of another size starts blank
  size_ = size;
  cleared_ = false;
  stats_ = {};
  if (textures_) textures_->Collect();
}

bool OverlayLayer::BindScreen() {
  if (!program_ || size_.x <= 0 || size_.y <= 0) return false;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, size_.x, size_.y);
  if (!cleared_) {
    // glClear obeys the scissor box and colour mask, so state left by earlier draws would leave
    // parts uncleared.
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    cleared_ = true;
    kept_ = true;
  }
  return true;
}

}  // namespace engine::gl
