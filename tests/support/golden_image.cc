/*
 * Judges pictures pixel by pixel and returns the verdict as a gtest result whose message explains
 * a failure. Both checks read pixels through the same function, which takes four bytes a pixel.
 * The golden comparison first settles whether it is writing or comparing, then checks the sizes,
 * then the pixels, building the difference picture in the same pass.
 */
#include "tests/support/golden_image.h"

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <string>

#include "engine/platform/png_file.h"

namespace engine::testing {

bool RemakingGoldens() {
  // Only the exact value "1" turns remaking on; the null of an unset variable is tested first,
  // since a std::string can't be built from it.
  const char* remake = std::getenv("SNIP_REMAKE_GOLDENS");
  return remake && std::string(remake) == "1";
}

glm::ivec4 PixelAt(const Texture& image, int x, int y) {
  // Rows are stored one after another: at width 10, pixel (3, 2) starts at byte (2 * 10 + 3) * 4 =
  // 92. x and y must lie inside the image.
  const uint8_t* at =
      &image.Bytes()[(static_cast<size_t>(y) * static_cast<size_t>(image.Width()) + static_cast<size_t>(x)) *
                     4];
  return {at[0], at[1], at[2], at[3]};
}

::testing::AssertionResult NotBlank(const Texture& image) {
  // An empty image has no corner pixel to compare with, so it is turned away first.
  if (image.Width() == 0 || image.Height() == 0) return ::testing::AssertionFailure() << "the image is empty";
  glm::ivec4 corner = PixelAt(image, 0, 0);
  size_t differing = 0;
  for (int y = 0; y < image.Height(); ++y) {
    for (int x = 0; x < image.Width(); ++x) {
      glm::ivec4 d = glm::abs(PixelAt(image, x, y) - corner);
      if (std::max({d.r, d.g, d.b}) > 8) ++differing;
    }
  }
  size_t total = static_cast<size_t>(image.Width()) * static_cast<size_t>(image.Height());
  // Whole numbers avoid rounding at the 1% limit: of 20000 pixels, 200 are enough.
  if (differing * 100 >= total) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "the image is blank: only " << differing << " of " << total
                                       << " pixels differ from the corner's colour";
}

::testing::AssertionResult MatchesGoldenFile(const Texture& image, const std::filesystem::path& golden) {
  const std::string name = golden.stem().string();
  std::string error;
  if (RemakingGoldens()) {
    std::filesystem::create_directories(golden.parent_path());
    if (!platform::WritePng(golden, image, error)) return ::testing::AssertionFailure() << error;
    std::cout << "[ remade   ] " << golden.string() << "\n";
    return ::testing::AssertionSuccess();
  }
  std::optional<Texture> expected = platform::ReadPng(golden, error);
  if (!expected) {
    return ::testing::AssertionFailure() << error << " (make the goldens with scripts/remake_goldens)";
  }
  // One pair of coordinates indexes both pictures below, so their sizes must agree first.
  if (expected->Width() != image.Width() || expected->Height() != image.Height()) {
    return ::testing::AssertionFailure()
           << "the image is " << image.Width() << " × " << image.Height() << ", the golden "
           << golden.string() << " " << expected->Width() << " × " << expected->Height();
  }
  Texture diff(image.Width(), image.Height(), TextureFormat::RGBA32, false);
  size_t differing = 0;
  int worst = 0;
  for (int y = 0; y < image.Height(); ++y) {
    for (int x = 0; x < image.Width(); ++x) {
      glm::ivec4 d = glm::abs(PixelAt(image, x, y) - PixelAt(*expected, x, y));
      // Alpha counts here, though not in NotBlank.
      int largest = std::max({d.r, d.g, d.b, d.a});
      worst = std::max(worst, largest);
      bool differs = largest > kPixelThreshold;
      if (differs) ++differing;
      diff.SetPixel(x, y, differs ? Color(1, 0, 0.4f, 1) : Color(0, 0, 0, 1));
    }
  }
  size_t total = static_cast<size_t>(image.Width()) * static_cast<size_t>(image.Height());
  // Of 20000 pixels, 100 may differ; 101 fail.
  if (static_cast<double>(differing) <= kMaxShare * static_cast<double>(total))
    return ::testing::AssertionSuccess();
  // The match has failed by now, so an error in writing these pictures doesn't change the result.
  std::string ignored;
  platform::WritePng(name + ".actual.png", image, ignored);
  platform::WritePng(name + ".diff.png", diff, ignored);
  return ::testing::AssertionFailure()
         << differing << " of " << total << " pixels differ from " << golden.string() << " by more than "
         << kPixelThreshold << " (worst " << worst << "); see "
         << std::filesystem::absolute(name + ".actual.png").string() << " and " << name << ".diff.png";
}

}  // namespace engine::testing
