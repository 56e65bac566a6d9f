// The game's random numbers. One small generator (PCG32) gives the same sequence on every platform and
// standard library, so a run started with a fixed seed replays exactly; the range mappings are our own for
// the same reason (the std distributions differ between libraries).
//
// Global() is the one generator the whole game draws from: the command line seeds it with --seed for
// reproducible runs, otherwise it starts from RandomSeed().
#pragma once

#include <cstdint>

namespace engine {

class Random {
 public:
  explicit Random(uint64_t seed) { Seed(seed); }

  // Restarts the sequence; the same seed always gives the same draws.
  void Seed(uint64_t seed);

  // A uniform 32-bit draw; every other draw is built from these.
  uint32_t NextU32();

  // A uniform integer in [a, b): b is never returned, and a is returned (with no draw) when a >= b.
  int Range(int a, int b);
  // A uniform float between a and b with both ends reachable; a when a == b. Works for a > b too.
  float Range(float a, float b);
  // A float in [0, 1], both ends included.
  float Value() { return Range(0.0f, 1.0f); }

  // The process-wide generator. Starts from RandomSeed() until someone calls Global().Seed().
  static Random& Global();
  // A fresh nondeterministic seed, for runs without --seed.
  static uint64_t RandomSeed();

 private:
  uint64_t state_ = 0;
};

}  // namespace engine
