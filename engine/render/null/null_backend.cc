/*
 * Stands in for drawing with plain pixel copies: RenderCamera turns a camera into a background
 * fill of its target texture or of screen_, and reads nothing of the world but its screen size.
 * ReadPixels hands its rectangle to CopyRect, which clips without scaling, while Blit goes to
 * StretchCopy, which resamples a whole image. The backend's own state is screen_, sized by the
 * camera that draws into it, so reading the screen before that finds a 0 × 0 image.
 */
#include "engine/render/null/null_backend.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "engine/core/world.h"
#include "engine/log/log.h"
#include "engine/render/camera.h"

namespace engine {
namespace {

std::string SizeText(const Texture& texture) {
  return std::to_string(texture.Width()) + " × " + std::to_string(texture.Height());
}

// Copies the part of `rect` that lies inside both images; false when some of it did not.
bool CopyRect(const Texture& source, glm::ivec4 rect, Texture& destination, int destX, int destY) {
  bool whole = true;
  std::span<const uint8_t> from = source.Bytes();
  std::span<uint8_t> to = destination.MutableBytes();
  // Rows are clipped one at a time, so a row outside either image is skipped and the rest still
  // copied. Pixels are addressed as four bytes each, in rows without padding.
  for (int row = 0; row < rect.w; ++row) {
    int sy = rect.y + row;
    int dy = destY + row;
    if (sy < 0 || sy >= source.Height() || dy < 0 || dy >= destination.Height()) {
      whole = false;
      continue;
    }
    // The columns that lie inside both images on this row.
    int first = std::max({0, -rect.x, -destX});
    // `first` and `last` count columns within the rectangle. With rect.x = -2, width 5, a source
    // 10 wide and a destination 4 wide at destX 0, they are 2 and 4: source columns 0 and 1 land
    // in destination columns 2 and 3.
    int last = std::min({rect.z, source.Width() - rect.x, destination.Width() - destX});
    if (first != 0 || last != rect.z) whole = false;
    // Without this, a negative difference cast to size_t would become a huge memcpy length.
    if (last <= first) continue;
    size_t fromAt = (static_cast<size_t>(sy) * static_cast<size_t>(source.Width()) +
                     static_cast<size_t>(rect.x + first)) *
                    4;
    size_t toAt = (static_cast<size_t>(dy) * static_cast<size_t>(destination.Width()) +
                   static_cast<size_t>(destX + first)) *
                  4;
    std::memcpy(&to[toAt], &from[fromAt], static_cast<size_t>(last - first) * 4);
  }
  return whole;
}

void StretchCopy(const Texture& source, RenderTarget& target) {
  const int width = target.Width();
  const int height = target.Height();
  const int sourceWidth = source.Width();
  const int sourceHeight = source.Height();
  if (width == 0 || height == 0) return;
  // An empty source has no texel to sample, and the index clamp below would give -1.
  if (sourceWidth == 0 || sourceHeight == 0) {
    target.Fill(Color::Clear());
    return;
  }
  // A target stretched onto itself reads the pixels as they were before the copy.
  std::optional<Texture> before;
  if (&source == &target) before.emplace(source);
  const Texture& from = before ? *before : source;
  std::span<const uint8_t> fromBytes = from.Bytes();
  std::span<uint8_t> toBytes = target.MutableBytes();
  const bool point = target.filterMode == FilterMode::Point;
  for (int y = 0; y < height; ++y) {
    float v = (static_cast<float>(y) + 0.5f) / static_cast<float>(height);
    // Sampling at pixel centres maps 2 source rows onto 4 target rows as 0, 0, 1, 1; the clamp
    // guards against rounding up to sourceHeight.
    int sy = std::min(static_cast<int>(v * static_cast<float>(sourceHeight)), sourceHeight - 1);
    for (int x = 0; x < width; ++x) {
      float u = (static_cast<float>(x) + 0.5f) / static_cast<float>(width);
      if (point) {
        int sx = std::min(static_cast<int>(u * static_cast<float>(sourceWidth)), sourceWidth - 1);
        size_t fromAt =
            (static_cast<size_t>(sy) * static_cast<size_t>(sourceWidth) + static_cast<size_t>(sx)) * 4;
        size_t toAt = (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
        std::memcpy(&toBytes[toAt], &fromBytes[fromAt], 4);
      } else {
        target.SetPixel(x, y, from.GetPixelBilinear(u, v));
      }
    }
  }
}

}  // namespace

NullBackend& NullBackend::BuiltIn() {
  static NullBackend backend;
  return backend;
}

void NullBackend::RenderCamera(World& world, const Camera& camera) {
  if (camera.targetTexture) {
    camera.targetTexture->Fill(camera.backgroundColor);
    return;
  }
  glm::ivec2 size = glm::max(world.ScreenSize(), glm::ivec2(0));
  // The image is replaced only when the size changes; the member itself stays put, so a reference
  // from Screen() then shows the new image.
  if (screen_.Width() != size.x || screen_.Height() != size.y) screen_ = RenderTarget(size.x, size.y, 0);
  screen_.Fill(camera.backgroundColor);
}

const Texture& NullBackend::Screen() const {
  return screen_;
}

const Texture* NullBackend::CpuPixels(const RenderTarget& target) const {
  return &target;
}

void NullBackend::ReadPixels(const RenderTarget* source, glm::ivec4 rect, Texture& destination, int destX,
                             int destY) {
  const Texture& from = source ? *source : Screen();
  // The copy happens inside the condition, so the warning comes after it, once per call however
  // many rows were clipped.
  if (!CopyRect(from, rect, destination, destX, destY)) {
    Log::Warning("ReadPixels: the rectangle (" + std::to_string(rect.x) + ", " + std::to_string(rect.y) +
                 ", " + std::to_string(rect.z) + ", " + std::to_string(rect.w) + ") of the " +
                 SizeText(from) + " " +
                 (source ? "render target \"" + source->Name() + "\"" : std::string("screen")) +
                 ", copied to (" + std::to_string(destX) + ", " + std::to_string(destY) + ") of the " +
                 SizeText(destination) + " texture \"" + destination.Name() +
                 "\", reaches outside one of them; only the part inside both was copied");
  }
}

void NullBackend::Blit(const Texture& source, RenderTarget& target) {
  StretchCopy(source, target);
}

}  // namespace engine
