// How much the robustness tests do: CI runs a small seeded sample, scripts/soak runs thousands. Each test
// reads its count and seed from the environment, with the CI sample as the default, and names both in its
// failure messages, so a failure found by a long run replays with the same two numbers.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <string>

namespace app::testing {

inline uint64_t EnvNumber(const char* name, uint64_t fallback) {
  const char* text = std::getenv(name);
  if (text == nullptr || *text == '\0') return fallback;
  char* end = nullptr;
  const unsigned long long value = std::strtoull(text, &end, 10);
  return end != text && *end == '\0' ? value : fallback;
}

}  // namespace app::testing
