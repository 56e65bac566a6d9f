/*
 * Holds one process-wide backend pointer: Install replaces it, and Current looks it up on each
 * call, falling back to the null backend.
 */
#include "engine/render/render_backend.h"

#include "engine/render/null/null_backend.h"

namespace engine {
namespace {

RenderBackend*& Installed() {
  static RenderBackend* installed = nullptr;
  return installed;
}

}  // namespace

RenderBackend& RenderBackend::Current() {
  if (RenderBackend* installed = Installed()) return *installed;
  return NullBackend::BuiltIn();
}

void RenderBackend::Install(RenderBackend* backend) {
  Installed() = backend;
}

}  // namespace engine
