// PCG32 (O'Neill's XSH-RR output on a 64-bit LCG) with a fixed stream, plus portable range mappings.
#include "engine/core/random.h"

#include <algorithm>
#include <chrono>
#include <random>

namespace engine {
namespace {

constexpr uint64_t kMultiplier = 6364136223846793005ULL;
// The stream is fixed so a seed alone names a sequence. 54 is the reference generator's demo stream, which
// lets the published outputs for seed 42 double as our known answers.
constexpr uint64_t kIncrement = (54ULL << 1) | 1ULL;

}  // namespace

void Random::Seed(uint64_t seed) {
  // The reference seeding: step once from zero, add the seed, step again, so nearby seeds diverge at once.
  state_ = 0;
  NextU32();
  state_ += seed;
  NextU32();
}

uint32_t Random::NextU32() {
  const uint64_t old = state_;
  state_ = old * kMultiplier + kIncrement;
  const auto xorShifted = static_cast<uint32_t>(((old >> 18) ^ old) >> 27);
  const auto rotation = static_cast<uint32_t>(old >> 59);
  return (xorShifted >> rotation) | (xorShifted << ((32u - rotation) & 31u));
}

int Random::Range(int a, int b) {
  if (a >= b) return a;
  // The span fits 32 bits even for [INT_MIN, INT_MAX); computed in 64 bits so it cannot overflow.
  const auto span = static_cast<uint32_t>(static_cast<int64_t>(b) - static_cast<int64_t>(a));
  // Lemire's multiply-and-shift: the high word is the draw, and rejecting the few low words below
  // 2^32 mod span removes the bias a plain modulo would leave.
  uint64_t product = static_cast<uint64_t>(NextU32()) * span;
  auto low = static_cast<uint32_t>(product);
  if (low < span) {
    const uint32_t threshold = (0u - span) % span;
    while (low < threshold) {
      product = static_cast<uint64_t>(NextU32()) * span;
      low = static_cast<uint32_t>(product);
    }
  }
  return static_cast<int>(static_cast<int64_t>(a) + static_cast<int64_t>(product >> 32));
}

float Random::Range(float a, float b) {
  // Dividing by 2^32 - 1 (not 2^32) makes both 0 and 1 reachable, so both ends of the range are.
  const double t = static_cast<double>(NextU32()) / 4294967295.0;
  const double value = static_cast<double>(a) + (static_cast<double>(b) - static_cast<double>(a)) * t;
  // Rounding to float can step just past an end; clamp so the result stays inside.
  return std::clamp(static_cast<float>(value), std::min(a, b), std::max(a, b));
}

Random& Random::Global() {
  static Random global(RandomSeed());
  return global;
}

uint64_t Random::RandomSeed() {
  try {
    std::random_device device;
    const uint64_t high = device();
    return (high << 32) ^ device();
  } catch (const std::exception&) {
    // Some platforms have no entropy source; the clock still differs from run to run.
    return static_cast<uint64_t>(std::chrono::high_resolution_clock::now().time_since_epoch().count());
  }
}

}  // namespace engine
