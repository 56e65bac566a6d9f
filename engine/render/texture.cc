#include "engine/render/texture.h"

#include <algorithm>
#include <bit>
#include <cassert>
#include <cmath>
#include <cstring>

#include "engine/render/render_backend.h"
#include "engine/render/render_target.h"

namespace engine {
namespace {

uint8_t ToByte(float channel) {
  return static_cast<uint8_t>(std::lround(std::clamp(channel, 0.0f, 1.0f) * 255.0f));
}

float FromByte(uint8_t channel) {
  return static_cast<float>(channel) / 255.0f;
}

// x wrapped into [0, size) (repeat) or clamped to it.
int WrapCoordinate(int x, int size, WrapMode mode) {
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
  bytes_.assign(static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4, 0);
}

int Texture::MipCount() const {
  if (!mipChain_) return 1;
  unsigned largest = static_cast<unsigned>(std::max({width_, height_, 1}));
  return std::bit_width(largest);
}

void Texture::Fill(Color color) {
  const uint8_t pixel[4] = {ToByte(color.r), ToByte(color.g), ToByte(color.b), ToByte(color.a)};
  for (size_t i = 0; i < bytes_.size(); i += 4) std::memcpy(&bytes_[i], pixel, 4);
}

std::vector<Color> Texture::GetPixels() const {
  std::vector<Color> pixels(bytes_.size() / 4);
  for (size_t i = 0; i < pixels.size(); ++i) {
    const uint8_t* at = &bytes_[i * 4];
    pixels[i] = {FromByte(at[0]), FromByte(at[1]), FromByte(at[2]), FromByte(at[3])};
  }
  return pixels;
}

void Texture::SetPixels(std::span<const Color> pixels) {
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
  if (width_ == 0 || height_ == 0) return Color::Clear();
  x = WrapCoordinate(x, width_, wrapMode);
  y = WrapCoordinate(y, height_, wrapMode);
  const uint8_t* at =
      &bytes_[(static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)) * 4];
  return {FromByte(at[0]), FromByte(at[1]), FromByte(at[2]), FromByte(at[3])};
}

void Texture::SetPixel(int x, int y, Color color) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  uint8_t* at = &bytes_[(static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)) * 4];
  at[0] = ToByte(color.r);
  at[1] = ToByte(color.g);
  at[2] = ToByte(color.b);
  at[3] = ToByte(color.a);
}

Color Texture::GetPixelBilinear(float u, float v) const {
  // Texel i covers [i, i + 1) / size with its centre at (i + 0.5) / size, so a sample blends the two texels
  // whose centres lie either side of it; beyond the outer centres the wrap mode picks the neighbour. Bring
  // the coordinates near [0, 1] first: the same sample, and far offsets (a scrolled texture) stay exact.
  auto nearUnit = [this](float t) {
    if (!std::isfinite(t)) return 0.0f;
    return wrapMode == WrapMode::Repeat ? t - std::floor(t) : std::clamp(t, 0.0f, 1.0f);
  };
  u = nearUnit(u);
  v = nearUnit(v);
  float x = u * static_cast<float>(width_) - 0.5f;
  float y = v * static_cast<float>(height_) - 0.5f;
  float left = std::floor(x);
  float bottom = std::floor(y);
  float tx = x - left;
  float ty = y - bottom;
  int x0 = static_cast<int>(left);
  int y0 = static_cast<int>(bottom);
  Color lower = Mix(GetPixel(x0, y0), GetPixel(x0 + 1, y0), tx);
  Color upper = Mix(GetPixel(x0, y0 + 1), GetPixel(x0 + 1, y0 + 1), tx);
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
