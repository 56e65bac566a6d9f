// Textures: CPU-readable RGBA images. Level 0's pixels run row after row from the bottom row up, each row
// left to right, so index i is the pixel (i mod width, i / width). Backends upload a texture when its version
// changes.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/asset.h"
#include "engine/core/color.h"
#include "engine/core/reflect.h"
#include "engine/render/gpu_resource_id.h"

namespace engine {

enum class FilterMode { Point, Bilinear, Trilinear };
enum class WrapMode { Repeat, Clamp };
// The channel order of the texture's storage on the GPU; on the CPU every format reads and writes as Color.
enum class TextureFormat { RGBA32, ARGB32 };
// A texture whose every pixel the caller is about to write: its bytes start undefined, not cleared.
struct Uncleared {};

class Texture : public Asset {
 public:
  static constexpr std::string_view kAssetType = "Texture";

  Texture() = default;
  // A new texture starts transparent black.
  Texture(int width, int height, TextureFormat format = TextureFormat::RGBA32, bool mipChain = true);
  Texture(int width, int height, TextureFormat format, bool mipChain, Uncleared);

  std::string_view AssetType() const override { return kAssetType; }
  // Scene files give "width", "height", "format", "mipChain", "color" (every pixel starts so), "filterMode"
  // and "wrapMode".
  void Reflect(Visitor& v) override;
  void OnLoaded() override;

  int Width() const { return width_; }
  int Height() const { return height_; }
  TextureFormat Format() const { return format_; }
  bool HasMipChain() const { return mipChain_; }
  int MipCount() const;  // 1 without a mip chain, else down to 1 × 1
  FilterMode filterMode = FilterMode::Bilinear;
  WrapMode wrapMode = WrapMode::Repeat;

  // Every pixel of level 0 set to one colour. The fill is noted and carried out when the pixels are next
  // read or written, so a target cleared every frame and never looked at costs nothing.
  void Fill(Color color);
  // True while the pixels wait for PaintPixels (see PaintWhenRead).
  bool PaintPending() const { return pendingPaint_; }
  // Level 0 as colours, bottom row first.
  std::vector<Color> GetPixels() const;
  void SetPixels(std::span<const Color> pixels);
  // The pixel at (x, y); coordinates outside the texture wrap or clamp by the wrap mode.
  Color GetPixel(int x, int y) const;
  // Writes the pixel at (x, y); a pixel outside the texture is ignored.
  void SetPixel(int x, int y, Color color);
  // The pixel at `index` of level 0 (index i is (i mod width, i / width)); for loops over every pixel.
  void SetPixelAt(size_t index, Color color);
  // Bilinear sample at normalised coordinates (0, 0 = lower-left corner of the lower-left pixel), through the
  // wrap mode, with texel centres at (i + 0.5) / width.
  Color GetPixelBilinear(float u, float v) const;
  // Copies the rectangle (x, y, width, height) of the active render target (the screen when none is active)
  // into this texture at (destX, destY). The part of the rectangle that falls outside either image is
  // skipped, with a warning. Like every pixel write, the copy reaches the GPU at the next Apply.
  void ReadPixels(glm::ivec4 rect, int destX, int destY);
  // Hands the pixels to the GPU (and rebuilds the mip chain).
  void Apply();
  // Changes with every Apply; backends re-upload when it differs from what they hold.
  uint64_t Version() const { return version_; }
  // What a GPU backend keys its copy by (see gpu_resource_id.h).
  uint64_t GpuId() const { return gpuId_.Value(); }
  // Level 0 as 8-bit RGBA bytes in pixel order.
  std::span<const uint8_t> Bytes() const {
    SettleFill();
    return bytes_;
  }
  std::span<uint8_t> MutableBytes() {
    SettleFill();
    return bytes_;
  }

 protected:
  // Notes that PaintPixels is to set every pixel of level 0 and counts as an Apply. The painting is carried
  // out when the pixels are first read or written (a GPU upload, a sample, a picture), so a texture that a
  // run never shows (every texture of a headless run) is never painted. A Fill or a Resize before then
  // drops it.
  void PaintWhenRead();
  // Sets every pixel of level 0 from the texture's own fields; called at most once per PaintWhenRead.
  virtual void PaintPixels() {}

  // Reallocates level 0 at the new size, every pixel transparent black (made when first read or written).
  void Resize(int width, int height);
  // "width" and "height" for scene files, each refused below 1 or above kMaxSize pixels.
  void ReflectSize(Visitor& v);

  static constexpr int kMaxSize = 8192;

 private:
  // A byte vector that leaves new bytes undefined (for Uncleared textures); every other path clears them.
  template <class T>
  struct UnclearedAllocator : std::allocator<T> {
    template <class U>
    struct rebind {
      using other = UnclearedAllocator<U>;
    };
    UnclearedAllocator() = default;
    template <class U>
    explicit UnclearedAllocator(const UnclearedAllocator<U>& /*other*/) noexcept {}
    template <class U>
    void construct(U* at) noexcept {
      ::new (static_cast<void*>(at)) U;
    }
    template <class U, class... Args>
    void construct(U* at, Args&&... args) {
      ::new (static_cast<void*>(at)) U(std::forward<Args>(args)...);
    }
  };
  // Carries out a noted Fill or paint.
  void SettleFill() const {
    if (pendingFill_) CarryOutFill();
    if (pendingPaint_) CarryOutPaint();
  }
  void CarryOutFill() const;
  void CarryOutPaint() const;
  // Sizes the storage for the texture's size, leaving what it adds undefined.
  void MakeStorage() const;

  int width_ = 0;
  int height_ = 0;
  TextureFormat format_ = TextureFormat::RGBA32;
  bool mipChain_ = true;
  mutable std::vector<uint8_t, UnclearedAllocator<uint8_t>> bytes_;
  mutable std::optional<std::array<uint8_t, 4>> pendingFill_;
  mutable bool pendingPaint_ = false;
  uint64_t version_ = 0;
  Color fill_ = Color::White();  // scene files fill the texture with one colour
  GpuResourceId gpuId_;
};

}  // namespace engine

SNIP_ENUM_NAMES(engine::FilterMode, {"point", 0}, {"bilinear", 1}, {"trilinear", 2});
SNIP_ENUM_NAMES(engine::WrapMode, {"repeat", 0}, {"clamp", 1});
SNIP_ENUM_NAMES(engine::TextureFormat, {"RGBA32", 0}, {"ARGB32", 1});
