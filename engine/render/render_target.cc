/*
 * Describes an image that can be drawn into, and leaves pixel work to the backend: Blit,
 * BlitAtCorners and PixelsOnCpu ask RenderBackend::Current() on each call, so they follow
 * whichever backend is installed then. The active target is one process-wide slot, not a property
 * of a target.
 */
#include "engine/render/render_target.h"

#include <cassert>

#include "engine/render/render_backend.h"

namespace engine {
namespace {

// The one active target of the process, as on a GPU context; nullptr is the screen.
std::shared_ptr<RenderTarget>& ActiveSlot() {
  static std::shared_ptr<RenderTarget> active;
  return active;
}

bool IsDepthFormat(int bits) {
  return bits == 0 || bits == 16 || bits == 24 || bits == 32;
}

}  // namespace

RenderTarget::RenderTarget(int width, int height, int depthBits)
    : Texture(width, height, TextureFormat::RGBA32, /*mipChain=*/false), depthBits_(depthBits) {
  assert(IsDepthFormat(depthBits) && "a render target's depth buffer has 0, 16, 24 or 32 bits");
}

void RenderTarget::Reflect(Visitor& v) {
  ReflectSize(v);
  if (v.BeginField("depthBits")) {
    VisitValue(v, depthBits_);
    // Checked on reading only, after the value is stored: a file giving 20 is refused.
    if (v.Reading() && !IsDepthFormat(depthBits_)) v.Fail("0, 16, 24 or 32 depth bits");
    v.EndField();
  }
  v("filterMode", filterMode);
  v("wrapMode", wrapMode);
}

void RenderTarget::OnLoaded() {
  Resize(Width(), Height());
  Apply();
}

std::shared_ptr<RenderTarget> RenderTarget::Active() {
  return ActiveSlot();
}

// The slot shares ownership, so a target stays alive while active even after its other owners
// release it.
void RenderTarget::SetActive(std::shared_ptr<RenderTarget> target) {
  ActiveSlot() = std::move(target);
}

bool RenderTarget::BlitAtCorners(const Texture& source, RenderTarget& target) {
  return RenderBackend::Current().BlitAtCorners(source, target);
}

const Texture* RenderTarget::PixelsOnCpu() const {
  return RenderBackend::Current().CpuPixels(*this);
}

void RenderTarget::Blit(const Texture& source, RenderTarget& target) {
  RenderBackend::Current().Blit(source, target);
}

}  // namespace engine
