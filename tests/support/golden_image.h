// Golden images: pictures the program drew, compared with committed PNGs.
//
// An image matches when no more than kMaxShare of its pixels differ from the golden by more than
// kPixelThreshold in some channel (drivers round differently at edges). A failed match writes NAME.actual.png
// and NAME.diff.png in the test's working directory. With SNIP_REMAKE_GOLDENS=1 (scripts/remake_goldens) the
// goldens are written afresh instead.
#pragma once

#include <filesystem>

#include <glm/glm.hpp>
#include <gtest/gtest.h>

#include "engine/render/texture.h"

namespace engine::testing {

inline constexpr int kPixelThreshold = 24;  // of 255
inline constexpr double kMaxShare = 0.005;

// Whether this run remakes the goldens (SNIP_REMAKE_GOLDENS=1).
bool RemakingGoldens();
// Something was drawn: at least 1% of the pixels differ from the corner's colour.
::testing::AssertionResult NotBlank(const Texture& image);
// `image` against the golden PNG at `golden` (or written there when remaking).
::testing::AssertionResult MatchesGoldenFile(const Texture& image, const std::filesystem::path& golden);
// The colour of the pixel at (x, y) as bytes.
glm::ivec4 PixelAt(const Texture& image, int x, int y);

}  // namespace engine::testing
