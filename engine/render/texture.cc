#include "engine/render/texture.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cassert>
#include <cmath>
#include <cstring>

#include "engine/render/render_backend.h"
#include "engine/render/render_target.h"

namespace engine {
namespace {

// Nearest byte; for values in [0, 255] adding a half and truncating rounds as lround does, without its call.
uint8_t ToByte(float channel) {
  // NOLINTNEXTLINE(bugprone-incorrect-roundings): the value is never negative, where the two would differ.
  return static_cast<uint8_t>(std::clamp(channel, 0.0f, 1.0f) * 255.0f + 0.5f);
}

// Every byte's channel value, worked out at compile time: samplers read millions of them.
constexpr std::array<float, 256> kByteChannels = [] {
  std::array<float, 256> values{};
  for (size_t i = 0; i < values.size(); ++i) values[i] = static_cast<float>(i) / 255.0f;
  return values;
}();

Color ColorAt(const uint8_t* at) {
  return {kByteChannels[at[0]], kByteChannels[at[1]], kByteChannels[at[2]], kByteChannels[at[3]]};
}

// x wrapped into [0, size) (repeat) or clamped to it.
int WrapCoordinate(int x, int size, WrapMode mode) {
  if (x >= 0 && x < size) return x;  // nearly every read: no division
  if (mode == WrapMode::Clamp) return std::clamp(x, 0, size - 1);
  int wrapped = x % size;
  return wrapped < 0 ? wrapped + size : wrapped;
}

}  // namespace

Texture::Texture(int width, int height, TextureFormat format, bool mipChain)
    : format_(format), mipChain_(mipChain) {
  assert(width >= 0 && height >= 0 && "a texture's size cannot be negative");
  Resize(width, height);
}

Texture::Texture(int width, int height, TextureFormat format, bool mipChain, Uncleared)
    : width_(std::max(width, 0)), height_(std::max(height, 0)), format_(format), mipChain_(mipChain) {
  assert(width >= 0 && height >= 0 && "a texture's size cannot be negative");
  bytes_.resize(static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4);
}

void Texture::ReflectSize(Visitor& v) {
  for (auto [name, size] : {std::pair{"width", &width_}, std::pair{"height", &height_}}) {
    if (!v.BeginField(name)) continue;
    VisitValue(v, *size);
    if (v.Reading() && (*size < 1 || *size > kMaxSize)) {
      v.Fail("a size from 1 to " + std::to_string(kMaxSize) + " pixels");
    }
    v.EndField();
  }
}

void Texture::Reflect(Visitor& v) {
  ReflectSize(v);
  v("format", format_);
  v("mipChain", mipChain_);
  v("color", fill_);
  v("filterMode", filterMode);
  v("wrapMode", wrapMode);
}

void Texture::OnLoaded() {
  Resize(width_, height_);
  Fill(fill_);
  Apply();
}

void Texture::Resize(int width, int height) {
  width_ = std::max(width, 0);
  height_ = std::max(height, 0);
  // The storage is made when the pixels are first read or written: a target cleared every frame and never
  // looked at (every target of a headless run) never has any.
  decltype(bytes_)().swap(bytes_);
  pendingFill_ = std::array<uint8_t, 4>{0, 0, 0, 0};
  pendingPaint_ = false;
}

void Texture::MakeStorage() const {
  const size_t size = static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4;
  if (bytes_.size() != size) bytes_.resize(size);  // every byte is written next
}

int Texture::MipCount() const {
  if (!mipChain_) return 1;
  unsigned largest = static_cast<unsigned>(std::max({width_, height_, 1}));
  return std::bit_width(largest);
}

void Texture::Fill(Color color) {
  pendingPaint_ = false;
  pendingFill_ = std::array<uint8_t, 4>{ToByte(color.r), ToByte(color.g), ToByte(color.b), ToByte(color.a)};
}

void Texture::CarryOutFill() const {
  const std::array<uint8_t, 4> pixel = *pendingFill_;
  pendingFill_.reset();
  MakeStorage();
  if (pixel == std::array<uint8_t, 4>{0, 0, 0, 0}) {
    std::memset(bytes_.data(), 0, bytes_.size());
    return;
  }
  for (size_t i = 0; i < bytes_.size(); i += 4) std::memcpy(&bytes_[i], pixel.data(), 4);
}

void Texture::PaintWhenRead() {
  pendingFill_.reset();
  pendingPaint_ = true;
  Apply();
}

void Texture::CarryOutPaint() const {
  pendingPaint_ = false;
  MakeStorage();
  // The pixels are the texture's state, as a noted fill's are: painting them is reading what is there.
  // NOLINTNEXTLINE(cppcoreguidelines-pro-type-const-cast): assets are never made const.
  const_cast<Texture*>(this)->PaintPixels();
}

std::vector<Color> Texture::GetPixels() const {
  SettleFill();
  std::vector<Color> pixels(bytes_.size() / 4);
  for (size_t i = 0; i < pixels.size(); ++i) {
    pixels[i] = ColorAt(&bytes_[i * 4]);
  }
  return pixels;
}

void Texture::SetPixels(std::span<const Color> pixels) {
  SettleFill();
  assert(pixels.size() == bytes_.size() / 4 && "SetPixels takes exactly width × height colours");
  size_t count = std::min(pixels.size(), bytes_.size() / 4);
  for (size_t i = 0; i < count; ++i) {
    uint8_t* at = &bytes_[i * 4];
    at[0] = ToByte(pixels[i].r);
    at[1] = ToByte(pixels[i].g);
    at[2] = ToByte(pixels[i].b);
    at[3] = ToByte(pixels[i].a);
  }
}

Color Texture::GetPixel(int x, int y) const {
  SettleFill();
  if (width_ == 0 || height_ == 0) return Color::Clear();
  x = WrapCoordinate(x, width_, wrapMode);
  y = WrapCoordinate(y, height_, wrapMode);
  return ColorAt(
      &bytes_[(static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)) * 4]);
}

void Texture::SetPixel(int x, int y, Color color) {
  SettleFill();
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  uint8_t* at = &bytes_[(static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)) * 4];
  at[0] = ToByte(color.r);
  at[1] = ToByte(color.g);
  at[2] = ToByte(color.b);
  at[3] = ToByte(color.a);
}

void Texture::SetPixelAt(size_t index, Color color) {
  SettleFill();
  assert(index < bytes_.size() / 4 && "SetPixelAt takes an index below width × height");
  uint8_t* at = &bytes_[index * 4];
  at[0] = ToByte(color.r);
  at[1] = ToByte(color.g);
  at[2] = ToByte(color.b);
  at[3] = ToByte(color.a);
}

Color Texture::GetPixelBilinear(float u, float v) const {
  SettleFill();
  // Texel i covers [i, i + 1) / size with its centre at (i + 0.5) / size, so a sample blends the two texels
  // whose centres lie either side of it; beyond the outer centres the wrap mode picks the neighbour. Bring
  // the coordinates near [0, 1] first: the same sample, and far offsets (a scrolled texture) stay exact.
  auto nearUnit = [this](float t) {
    if (t >= 0.0f && t <= 1.0f) return t;
    if (!std::isfinite(t)) return 0.0f;
    return wrapMode == WrapMode::Repeat ? t - std::floor(t) : std::clamp(t, 0.0f, 1.0f);
  };
  u = nearUnit(u);
  v = nearUnit(v);
  float x = u * static_cast<float>(width_) - 0.5f;
  float y = v * static_cast<float>(height_) - 0.5f;
  if (width_ == 0 || height_ == 0) return Color::Clear();
  // x and y lie within half a texel of the texture here, so a truncation fixed up for negatives is the floor
  // (and spares a library call per axis on every sample).
  int x0 = static_cast<int>(x) - (x < 0.0f ? 1 : 0);
  int y0 = static_cast<int>(y) - (y < 0.0f ? 1 : 0);
  float tx = x - static_cast<float>(x0);
  float ty = y - static_cast<float>(y0);
  // Wrap the two columns and the two rows once, then read the four texels straight from the bytes.
  size_t column0 = static_cast<size_t>(WrapCoordinate(x0, width_, wrapMode)) * 4;
  size_t column1 = static_cast<size_t>(WrapCoordinate(x0 + 1, width_, wrapMode)) * 4;
  size_t stride = static_cast<size_t>(width_) * 4;
  const uint8_t* row0 = bytes_.data() + static_cast<size_t>(WrapCoordinate(y0, height_, wrapMode)) * stride;
  const uint8_t* row1 =
      bytes_.data() + static_cast<size_t>(WrapCoordinate(y0 + 1, height_, wrapMode)) * stride;
  Color lower = Mix(ColorAt(row0 + column0), ColorAt(row0 + column1), tx);
  Color upper = Mix(ColorAt(row1 + column0), ColorAt(row1 + column1), tx);
  return Mix(lower, upper, ty);
}

void Texture::ReadPixels(glm::ivec4 rect, int destX, int destY) {
  std::shared_ptr<RenderTarget> source = RenderTarget::Active();
  RenderBackend::Current().ReadPixels(source.get(), rect, *this, destX, destY);
}

void Texture::Apply() {
  ++version_;
}

}  // namespace engine
