#include "game/fx/corner_resample.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <span>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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
// Its byte is the integer mean (a + b + c + d + 2) / 4 except where the sum is 2 past a multiple of 4, a
// tie, where the float steps round one way or the other. A pair's mix takes few distinct values (about 800 of
// the 65,536 pairs), so for a tie the pair's byte values give the index of its mix and the two indices one bit:
// whether the float steps round down. The tables are built from those float steps and checked against the
// integer mean for every pair of mixes; if that ever failed (another compiler's float steps), `Exact()` is false
// and the halvings take the general path.
class HalfwayTables {
 public:
  static const HalfwayTables& Get() {
    static const HalfwayTables tables;
    return tables;
  }
  bool Exact() const { return exact_; }
  // The byte of a tie: `sum` (a + b + c + d) is 4k + 2, the byte k or k + 1.
  uint8_t TieByte(uint8_t a, uint8_t b, uint8_t c, uint8_t d) const {
    const unsigned sum = unsigned{a} + b + c + d;
    return static_cast<uint8_t>(((sum + 2) >> 2) -
                                (RoundsDown(pair_[Pair(a, b)], pair_[Pair(c, d)]) ? 1 : 0));
  }
  uint8_t Byte(uint8_t a, uint8_t b, uint8_t c, uint8_t d) const {
    const unsigned sum = unsigned{a} + b + c + d;
    return (sum & 3) == 2 ? TieByte(a, b, c, d) : static_cast<uint8_t>((sum + 2) >> 2);
  }

 private:
  static size_t Pair(uint8_t a, uint8_t b) { return (size_t{a} << 8) | b; }
  bool RoundsDown(size_t lower, size_t upper) const {
    const size_t bit = lower * count_ + upper;
    return ((roundsDown_[bit >> 6] >> (bit & 63)) & 1) != 0;
  }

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
    // Each mix's pair sum a + b; a mix that two sums share would make the integer mean ambiguous.
    constexpr unsigned kNoSum = ~0u;
    std::vector<unsigned> sums(count_, kNoSum);
    for (size_t i = 0; i < mixes.size(); ++i) {
      const size_t index = static_cast<size_t>(std::lower_bound(distinct.begin(), distinct.end(), mixes[i]) -
                                               distinct.begin());
      pair_[i] = static_cast<uint16_t>(index);
      const unsigned sum = static_cast<unsigned>((i >> 8) + (i & 255));
      if (sums[index] != kNoSum && sums[index] != sum) exact_ = false;
      sums[index] = sum;
    }
    roundsDown_.assign((count_ * count_ + 63) / 64, 0);
    for (size_t lower = 0; lower < count_; ++lower) {
      for (size_t upper = 0; upper < count_; ++upper) {
        const unsigned sum = sums[lower] + sums[upper];
        const unsigned byte = ToByte(MixChannel(distinct[lower], distinct[upper], 0.5f));
        const unsigned mean = (sum + 2) >> 2;
        if (byte == mean) continue;
        if ((sum & 3) == 2 && byte + 1 == mean) {
          const size_t bit = lower * count_ + upper;
          roundsDown_[bit >> 6] |= uint64_t{1} << (bit & 63);
        } else {
          exact_ = false;
        }
      }
    }
  }

  std::vector<uint16_t> pair_;
  std::vector<uint64_t> roundsDown_;  // a bit per pair of mixes: a tie of the two rounds down
  size_t count_ = 0;
  bool exact_ = true;
};

// One destination pixel of a halving from its four texels.
void HalfwayPixel(const HalfwayTables& tables, const uint8_t* a, const uint8_t* b, const uint8_t* c,
                  const uint8_t* d, uint8_t* out) {
  for (int channel = 0; channel < 4; ++channel)
    out[channel] = tables.Byte(a[channel], b[channel], c[channel], d[channel]);
}

// The first column from which every destination column averages two neighbouring source pixels, each column
// two pixels on from the one before: there the texels of a run of columns are one run of bytes.
size_t ContiguousColumnsFrom(const std::vector<Tap>& columns) {
  size_t from = columns.size();
  while (from > 0) {
    const Tap& tap = columns[from - 1];
    if (tap.second != tap.first + 4) break;
    if (from < columns.size() && columns[from].first != tap.first + 8) break;
    --from;
  }
  return from;
}

#if defined(__SSE2__)
// Four destination pixels of a contiguous run: the integer means of 16 channels at once, the ties among them
// then settled one by one.
void HalfwayFourPixels(const HalfwayTables& tables, const uint8_t* row0, const uint8_t* row1, uint8_t* out) {
  const __m128i zero = _mm_setzero_si128();
  const auto pairSums = [zero](__m128i pixels) {  // four pixels A B C D: the channel sums A + B, C + D
    const __m128i ab = _mm_unpacklo_epi8(pixels, zero);
    const __m128i cd = _mm_unpackhi_epi8(pixels, zero);
    return _mm_add_epi16(_mm_unpacklo_epi64(ab, cd), _mm_unpackhi_epi64(ab, cd));
  };
  const auto load = [](const uint8_t* at) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(at)); };
  const __m128i sums01 = _mm_add_epi16(pairSums(load(row0)), pairSums(load(row1)));
  const __m128i sums23 = _mm_add_epi16(pairSums(load(row0 + 16)), pairSums(load(row1 + 16)));
  const __m128i two = _mm_set1_epi16(2);
  const __m128i three = _mm_set1_epi16(3);
  const __m128i means = _mm_packus_epi16(_mm_srli_epi16(_mm_add_epi16(sums01, two), 2),
                                         _mm_srli_epi16(_mm_add_epi16(sums23, two), 2));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(out), means);
  const __m128i ties = _mm_packs_epi16(_mm_cmpeq_epi16(_mm_and_si128(sums01, three), two),
                                       _mm_cmpeq_epi16(_mm_and_si128(sums23, three), two));
  for (unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(ties)); mask != 0; mask &= mask - 1) {
    const int k = __builtin_ctz(mask);
    const int at = (k / 4) * 8 + k % 4;  // channel k % 4 of the pair (2 (k / 4), 2 (k / 4) + 1)
    out[k] = tables.TieByte(row0[at], row0[at + 4], row1[at], row1[at + 4]);
  }
}
#endif

void ResampleHalfway(std::span<const uint8_t> from, const std::vector<Tap>& columns,
                     const std::vector<Tap>& rows, std::span<uint8_t> to) {
  const HalfwayTables& tables = HalfwayTables::Get();
  const size_t contiguousFrom = ContiguousColumnsFrom(columns);
  uint8_t* out = to.data();
  for (const Tap& row : rows) {
    const uint8_t* row0 = from.data() + row.first;
    const uint8_t* row1 = from.data() + row.second;
    size_t x = 0;
    for (; x < contiguousFrom; ++x, out += 4) {
      const Tap& column = columns[x];
      HalfwayPixel(tables, row0 + column.first, row0 + column.second, row1 + column.first,
                   row1 + column.second, out);
    }
#if defined(__SSE2__)
    for (; x + 4 <= columns.size(); x += 4, out += 16) {
      HalfwayFourPixels(tables, row0 + columns[x].first, row1 + columns[x].first, out);
    }
#endif
    for (; x < columns.size(); ++x, out += 4) {
      const Tap& column = columns[x];
      HalfwayPixel(tables, row0 + column.first, row0 + column.second, row1 + column.first,
                   row1 + column.second, out);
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
  if (halfwayPath && AllHalfway(columns) && AllHalfway(rows) && HalfwayTables::Get().Exact()) {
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
