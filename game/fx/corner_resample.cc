#include "game/fx/corner_resample.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <span>
#include <vector>

#include "engine/core/color.h"

namespace game {
namespace {

using engine::Color;
using engine::Texture;
using engine::WrapMode;

// The same steps as Texture's own sampling and writing: a byte's channel value, the nearest byte.
constexpr std::array<float, 256> kByteChannels = [] {
  std::array<float, 256> values{};
  for (size_t i = 0; i < values.size(); ++i) values[i] = static_cast<float>(i) / 255.0f;
  return values;
}();

uint8_t ToByte(float channel) {
  // NOLINTNEXTLINE(bugprone-incorrect-roundings): the value is never negative, where the two would differ.
  return static_cast<uint8_t>(std::clamp(channel, 0.0f, 1.0f) * 255.0f + 0.5f);
}

float MixChannel(float from, float to, float t) {
  return engine::Mix(Color(from, from, from, from), Color(to, to, to, to), t).r;
}

int WrapCoordinate(int x, int size, WrapMode mode) {
  if (x >= 0 && x < size) return x;
  if (mode == WrapMode::Clamp) return std::clamp(x, 0, size - 1);
  int wrapped = x % size;
  return wrapped < 0 ? wrapped + size : wrapped;
}

// Where one destination column (or row) samples: the byte offsets of its two source columns (rows) and the
// weight of the second, worked out as Texture::GetPixelBilinear does for a coordinate in [0, 1).
struct Tap {
  size_t first = 0;
  size_t second = 0;
  float weight = 0.0f;
};

std::vector<Tap> Taps(int destinationSize, int sourceSize, size_t stride, WrapMode mode) {
  std::vector<Tap> taps(static_cast<size_t>(destinationSize));
  const float increment = 1.0f / static_cast<float>(destinationSize);
  for (int i = 0; i < destinationSize; ++i) {
    const float at = increment * static_cast<float>(i) * static_cast<float>(sourceSize) - 0.5f;
    const int below = static_cast<int>(at) - (at < 0.0f ? 1 : 0);
    taps[static_cast<size_t>(i)] = {static_cast<size_t>(WrapCoordinate(below, sourceSize, mode)) * stride,
                                    static_cast<size_t>(WrapCoordinate(below + 1, sourceSize, mode)) * stride,
                                    at - static_cast<float>(below)};
  }
  return taps;
}

bool AllHalfway(const std::vector<Tap>& taps) {
  return std::all_of(taps.begin(), taps.end(), [](const Tap& tap) { return tap.weight == 0.5f; });
}

// A sample halfway between texels a, b (one row) and c, d (the next) is Mix(Mix(a, b), Mix(c, d)) in floats.
// A pair's mix takes few distinct values (about 800 of the 65,536 pairs), so the pair's byte values give the
// index of its mix, and the two indices the finished byte: no float work per pixel, the same bytes.
class HalfwayTables {
 public:
  static const HalfwayTables& Get() {
    static const HalfwayTables tables;
    return tables;
  }
  uint8_t Byte(uint8_t a, uint8_t b, uint8_t c, uint8_t d) const {
    return result_[size_t{pair_[Pair(a, b)]} * count_ + pair_[Pair(c, d)]];
  }

 private:
  static size_t Pair(uint8_t a, uint8_t b) { return (size_t{a} << 8) | b; }

  HalfwayTables() : pair_(65536) {
    std::vector<float> mixes(65536);
    for (size_t a = 0; a < 256; ++a) {
      for (size_t b = 0; b < 256; ++b)
        mixes[(a << 8) | b] = MixChannel(kByteChannels[a], kByteChannels[b], 0.5f);
    }
    std::vector<float> distinct = mixes;
    std::sort(distinct.begin(), distinct.end());
    distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
    count_ = distinct.size();
    for (size_t i = 0; i < mixes.size(); ++i) {
      pair_[i] = static_cast<uint16_t>(std::lower_bound(distinct.begin(), distinct.end(), mixes[i]) -
                                       distinct.begin());
    }
    result_.resize(count_ * count_);
    for (size_t lower = 0; lower < count_; ++lower) {
      for (size_t upper = 0; upper < count_; ++upper) {
        result_[lower * count_ + upper] = ToByte(MixChannel(distinct[lower], distinct[upper], 0.5f));
      }
    }
  }

  std::vector<uint16_t> pair_;
  std::vector<uint8_t> result_;
  size_t count_ = 0;
};

void ResampleHalfway(std::span<const uint8_t> from, const std::vector<Tap>& columns,
                     const std::vector<Tap>& rows, std::span<uint8_t> to) {
  const HalfwayTables& tables = HalfwayTables::Get();
  uint8_t* out = to.data();
  for (const Tap& row : rows) {
    const uint8_t* row0 = from.data() + row.first;
    const uint8_t* row1 = from.data() + row.second;
    for (const Tap& column : columns) {
      const uint8_t* a = row0 + column.first;
      const uint8_t* b = row0 + column.second;
      const uint8_t* c = row1 + column.first;
      const uint8_t* d = row1 + column.second;
      for (int channel = 0; channel < 4; ++channel) {
        *out++ = tables.Byte(a[channel], b[channel], c[channel], d[channel]);
      }
    }
  }
}

void ResampleBilinear(std::span<const uint8_t> from, const std::vector<Tap>& columns,
                      const std::vector<Tap>& rows, std::span<uint8_t> to) {
  uint8_t* out = to.data();
  for (const Tap& row : rows) {
    const uint8_t* row0 = from.data() + row.first;
    const uint8_t* row1 = from.data() + row.second;
    for (const Tap& column : columns) {
      for (size_t channel = 0; channel < 4; ++channel) {
        const float lower = MixChannel(kByteChannels[row0[column.first + channel]],
                                       kByteChannels[row0[column.second + channel]], column.weight);
        const float upper = MixChannel(kByteChannels[row1[column.first + channel]],
                                       kByteChannels[row1[column.second + channel]], column.weight);
        *out++ = ToByte(MixChannel(lower, upper, row.weight));
      }
    }
  }
}

void Resample(const Texture& source, WrapMode wrap, Texture& destination, bool halfwayPath) {
  std::span<uint8_t> to = destination.MutableBytes();
  if (to.empty()) return;
  if (source.Width() == 0 || source.Height() == 0) {
    std::fill(to.begin(), to.end(), uint8_t{0});  // a sample of an empty texture is transparent black
    return;
  }
  const size_t stride = static_cast<size_t>(source.Width()) * 4;
  std::vector<Tap> columns = Taps(destination.Width(), source.Width(), 4, wrap);
  std::vector<Tap> rows = Taps(destination.Height(), source.Height(), stride, wrap);
  if (halfwayPath && AllHalfway(columns) && AllHalfway(rows)) {
    ResampleHalfway(source.Bytes(), columns, rows, to);
  } else {
    ResampleBilinear(source.Bytes(), columns, rows, to);
  }
}

}  // namespace

void ResampleAtCorners(const Texture& source, WrapMode wrap, Texture& destination) {
  Resample(source, wrap, destination, /*halfwayPath=*/true);
}

void ResampleAtCornersBilinear(const Texture& source, WrapMode wrap, Texture& destination) {
  Resample(source, wrap, destination, /*halfwayPath=*/false);
}

}  // namespace game
