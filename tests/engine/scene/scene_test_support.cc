/*
 * Loads scene files into a world under their stems and compares JSON documents recursively. An
 * empty string means agreement, and the first mismatch found is passed up unchanged as the result.
 */
#include "tests/engine/scene/scene_test_support.h"

#include <cmath>

#include <gtest/gtest.h>

namespace engine::scene_test {
namespace fs = std::filesystem;

fs::path FixturePath(const std::string& name) {
  return fs::path(SNIP_FIXTURES_DIR) / "scenes" / name;
}

bool LoadScenes(World& world, const std::vector<fs::path>& files, int index) {
  std::vector<SceneEntry> scenes;
  for (const fs::path& file : files) scenes.push_back({file.stem().string(), file});
  world.SetSceneList(std::move(scenes));
  return world.LoadSceneNow(index);
}

namespace {

std::string Difference(const Json& a, const Json& b, double tolerance, const std::string& path) {
  auto here = [&] { return (path.empty() ? "/" : path) + ": " + a.dump() + " vs " + b.dump(); };
  if (a.is_number() && b.is_number()) {
    double x = a.get<double>();
    double y = b.get<double>();
    // The tolerance is absolute up to a magnitude of 1 and relative to a beyond it: with 1e-4,
    // 5000 may be off by 0.5.
    return std::abs(x - y) <= tolerance * std::max(1.0, std::abs(x)) ? "" : here();
  }
  // Equal sizes are what let the loops below walk both documents in step. Integers and floats
  // never get here against each other, as the number branch has taken them.
  if (a.type() != b.type() || a.size() != b.size()) return here();
  if (a.is_array()) {
    bool rotation = path.ends_with("/rotation") && a.size() == 4;
    std::string direct;
    for (size_t i = 0; i < a.size() && direct.empty(); ++i) {
      direct = Difference(a[i], b[i], tolerance, path + "/" + std::to_string(i));
    }
    if (direct.empty() || !rotation) return direct;
    Json negated = Json::array();
    for (const Json& element : b) negated.push_back(-element.get<double>());
    // A quaternion and its negation are the same rotation. The changed path no longer ends in
    // "/rotation", so the second attempt cannot negate again and recurse forever.
    return Difference(a, negated, tolerance, path + "(negated)").empty() ? "" : direct;
  }
  if (a.is_object()) {
    auto ib = b.begin();
    for (auto ia = a.begin(); ia != a.end(); ++ia, ++ib) {
      if (ia.key() != ib.key()) return (path.empty() ? "/" : path) + ": key " + ia.key() + " vs " + ib.key();
      std::string inner = Difference(ia.value(), ib.value(), tolerance, path + "/" + ia.key());
      if (!inner.empty()) return inner;
    }
    return "";
  }
  return a == b ? "" : here();
}

}  // namespace

std::string JsonDifference(const Json& a, const Json& b, double tolerance) {
  return Difference(a, b, tolerance, "");
}

}  // namespace engine::scene_test
