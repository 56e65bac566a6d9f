// The pointer and random helpers, and the archive stubs. The random helpers draw from the game's one global
// generator; each test seeds it, and the shuffles run over many seeds because their promises hold for every
// draw, not just one.
#include "game/fx/input_random_helpers.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <numeric>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/ui_rect.h"
#include "game/fx/zip_util.h"

namespace game::ExtensionMethod {
namespace {

constexpr int kSeeds = 300;

void SeedGlobal(uint64_t seed) {
  engine::Random::Global().Seed(seed);
}

// --- GetRandomIntegerList ----------------------------------------------------------------------------------

TEST(GetRandomIntegerList, EmptyAndSingleRanges) {
  struct Case {
    int min, max;
    std::vector<int> expected;
  };
  for (const Case& c : {Case{3, 3, {}}, Case{5, 2, {}}, Case{0, 1, {0}}, Case{-4, -3, {-4}}}) {
    SeedGlobal(7);
    EXPECT_EQ(GetRandomIntegerList(c.min, c.max), c.expected) << "[" << c.min << ", " << c.max << ")";
  }
}

TEST(GetRandomIntegerList, EveryIntegerOfTheRangeOnceInRandomOrder) {
  std::vector<int> sorted(10);
  std::iota(sorted.begin(), sorted.end(), -3);  // [-3, 7)
  std::set<std::vector<int>> orders;
  for (uint64_t seed = 0; seed < 50; ++seed) {
    SeedGlobal(seed);
    std::vector<int> list = GetRandomIntegerList(-3, 7);
    ASSERT_EQ(list.size(), sorted.size()) << "seed " << seed;
    orders.insert(list);
    std::sort(list.begin(), list.end());
    EXPECT_EQ(list, sorted) << "seed " << seed;
  }
  // A permutation that never changes (the range in order, say) is not a random one.
  EXPECT_GT(orders.size(), 40u);
}

// --- Shuffle -----------------------------------------------------------------------------------------------

TEST(Shuffle, ShortListsAcrossSeeds) {
  for (uint64_t seed = 0; seed < kSeeds; ++seed) {
    SeedGlobal(seed);
    std::vector<int> none;
    Shuffle(none);
    EXPECT_TRUE(none.empty());
    std::vector<int> one{5};
    Shuffle(one);
    EXPECT_EQ(one, std::vector<int>{5});
    std::vector<std::string> two{"a", "b"};
    Shuffle(two);
    EXPECT_EQ(two, (std::vector<std::string>{"b", "a"})) << "seed " << seed;
  }
}

TEST(Shuffle, ThreeElementsBecomeOneOfTheirTwoRotations) {
  const std::vector<int> left{2, 3, 1};
  const std::vector<int> right{3, 1, 2};
  int lefts = 0, rights = 0;
  for (uint64_t seed = 0; seed < kSeeds; ++seed) {
    SeedGlobal(seed);
    std::vector<int> list{1, 2, 3};
    Shuffle(list);
    if (list == left) {
      ++lefts;
    } else if (list == right) {
      ++rights;
    } else {
      ADD_FAILURE() << "seed " << seed << " gave " << list[0] << list[1] << list[2];
    }
  }
  // Both rotations come up, about equally.
  EXPECT_GT(lefts, kSeeds / 4);
  EXPECT_GT(rights, kSeeds / 4);
}

// Sattolo's algorithm gives one cycle through every element: following "the element now at i came from
// position p" visits all positions before it returns, so in particular nothing keeps its place.
TEST(Shuffle, LongerListsFormOneCycleWithNoFixedPoint) {
  for (size_t size : {4u, 7u, 16u}) {
    for (uint64_t seed = 0; seed < kSeeds; ++seed) {
      SeedGlobal(seed);
      std::vector<size_t> list(size);
      std::iota(list.begin(), list.end(), size_t{0});
      Shuffle(list);
      for (size_t i = 0; i < size; ++i) ASSERT_NE(list[i], i) << "size " << size << " seed " << seed;
      size_t at = 0, steps = 0;
      do {
        at = list[at];
        ++steps;
      } while (at != 0 && steps <= size);
      EXPECT_EQ(steps, size) << "size " << size << " seed " << seed;
    }
  }
}

// --- RandomInsideCube --------------------------------------------------------------------------------------

TEST(RandomInsideCube, ZeroExtentsGiveThePosition) {
  SeedGlobal(3);
  glm::vec3 pos(1.5f, -2.25f, 40.0f);
  for (int i = 0; i < 20; ++i) EXPECT_EQ(RandomInsideCube(pos, glm::vec3(0)), pos);
}

TEST(RandomInsideCube, DrawsXThenYThenZInsideTheBox) {
  glm::vec3 pos(10, 20, 30);
  glm::vec3 halfExtents(1, 10, 100);
  for (uint64_t seed = 0; seed < 50; ++seed) {
    SeedGlobal(seed);
    engine::Random twin(seed);
    float x = twin.Range(-1.0f, 1.0f);
    float y = twin.Range(-10.0f, 10.0f);
    float z = twin.Range(-100.0f, 100.0f);
    glm::vec3 p = RandomInsideCube(pos, halfExtents);
    EXPECT_EQ(p, pos + glm::vec3(x, y, z)) << "seed " << seed;
    EXPECT_TRUE(glm::all(glm::lessThanEqual(glm::abs(p - pos), halfExtents))) << "seed " << seed;
  }
}

// --- ScaledScreenPos ---------------------------------------------------------------------------------------

TEST(ScaledScreenPos, ScalesByWidthHeightOrABlend) {
  struct Case {
    glm::ivec2 screen;
    glm::vec2 refRes;
    float aspectRat;
    glm::vec2 expected;  // of the screen position (100, 40, 7)
  };
  const Case cases[] = {
      // At the screen's own resolution nothing changes, whatever the blend.
      {{1080, 1920}, {1080, 1920}, 0.0f, {100, 40}},
      {{1080, 1920}, {1080, 1920}, 0.5f, {100, 40}},
      {{1080, 1920}, {1080, 1920}, 1.0f, {100, 40}},
      {{1080, 1920}, {1080, 1920}, -3.0f, {100, 40}},
      {{720, 1280}, {720, 1280}, 0.25f, {100, 40}},
      // Width factor 2, height factor 0.5: 0 takes the width, 1 the height, between blends linearly, and the
      // blend is clamped to [0, 1].
      {{1000, 1000}, {2000, 500}, 0.0f, {200, 80}},
      {{1000, 1000}, {2000, 500}, 1.0f, {50, 20}},
      {{1000, 1000}, {2000, 500}, 0.5f, {125, 50}},
      {{1000, 1000}, {2000, 500}, 4.0f, {50, 20}},
      {{1000, 1000}, {2000, 500}, -1.0f, {200, 80}},
  };
  engine::World world;
  for (const Case& c : cases) {
    world.SetScreenSize(c.screen);
    glm::vec2 scaled = ScaledScreenPos(world, glm::vec3(100, 40, 7), c.refRes, c.aspectRat);
    EXPECT_FLOAT_EQ(scaled.x, c.expected.x) << c.refRes.x << " " << c.aspectRat;
    EXPECT_FLOAT_EQ(scaled.y, c.expected.y) << c.refRes.x << " " << c.aspectRat;
  }
}

// --- IsPointerOverUIObject ---------------------------------------------------------------------------------

// A scene with a camera looking at plain scene objects, where the test adds UI on top.
class PointerOverUi : public ::testing::Test {
 protected:
  PointerOverUi() {
    engine::Node* cameraNode = world.CreateNode("Camera");
    cameraNode->SetPosition({0, 0, -10});
    cameraNode->AddComponent<engine::Camera>()->isMain = true;
    world.CreateNode("Dress")->AddComponent<engine::MeshRenderer>();
    world.CreateNode("Sticker")->AddComponent<engine::SpriteRenderer>();
  }

  void MovePointer(glm::vec2 at) {
    world.Input().QueuePointerMove(at);
    world.Frame(1.0f / 60.0f);
  }

  // A screen canvas at the world's own 1080 × 1920, so canvas units are pixels.
  engine::Node& AddCanvas() {
    engine::Node& node = *world.CreateNode("Canvas");
    node.AddComponent<engine::UiRect>();
    node.AddComponent<engine::Canvas>();
    return node;
  }
  // A rectangle whose lower-left corner sits at `lowerLeft`, in canvas units.
  template <class Graphic>
  Graphic& AddGraphic(engine::Node& parent, const char* name, glm::vec2 lowerLeft, glm::vec2 size) {
    engine::Node& node = *parent.CreateChild(name);
    engine::UiRect& rect = *node.AddComponent<engine::UiRect>();
    rect.anchorMin = rect.anchorMax = rect.pivot = glm::vec2(0);
    rect.anchoredPosition = lowerLeft;
    rect.sizeDelta = size;
    return *node.AddComponent<Graphic>();
  }

  engine::World world;
};

TEST_F(PointerOverUi, FalseOverSceneObjectsAlone) {
  MovePointer({540, 960});
  EXPECT_FALSE(IsPointerOverUIObject(world));
}

TEST_F(PointerOverUi, TrueOnlyOverHitTestableElements) {
  engine::Node& canvas = AddCanvas();
  engine::Image& button = AddGraphic<engine::Image>(canvas, "Button", {400, 800}, {200, 200});
  AddGraphic<engine::Label>(canvas, "Caption", {0, 0}, {1080, 300});  // labels let taps through
  engine::Image& decal = AddGraphic<engine::Image>(canvas, "Decal", {800, 1600}, {200, 200});
  decal.raycastTarget = false;

  MovePointer({500, 900});
  EXPECT_TRUE(IsPointerOverUIObject(world));
  MovePointer({100, 100});  // over the caption only
  EXPECT_FALSE(IsPointerOverUIObject(world));
  MovePointer({900, 1700});  // over the untargeted decal only
  EXPECT_FALSE(IsPointerOverUIObject(world));

  // Any kind of element counts once it takes part in hit testing; a hidden one does not.
  canvas.Find("Caption")->GetComponent<engine::Label>()->raycastTarget = true;
  MovePointer({100, 100});
  EXPECT_TRUE(IsPointerOverUIObject(world));
  button.GetNode()->SetActive(false);
  MovePointer({500, 900});
  EXPECT_FALSE(IsPointerOverUIObject(world));
}

// --- ZipUtil -----------------------------------------------------------------------------------------------

TEST(ZipUtil, TouchesNoFileAndListsNothing) {
  namespace fs = std::filesystem;
  fs::path dir = fs::temp_directory_path() /
                 ("snip_zip_util_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
  fs::remove_all(dir);
  fs::create_directories(dir / "pack");
  std::ofstream(dir / "pack" / "pattern.txt") << "stitch";
  auto listing = [&] {
    std::set<fs::path> paths;
    for (const auto& entry : fs::recursive_directory_iterator(dir)) paths.insert(entry.path());
    return paths;
  };
  const std::set<fs::path> before = listing();

  [[maybe_unused]] ZipUtil util;
  ZipUtil::Zip((dir / "pack.zip").string(), {(dir / "pack" / "pattern.txt").string()});
  ZipUtil::Unzip((dir / "pack.zip").string(), (dir / "out").string());
  EXPECT_FALSE(
      ZipUtil::ZipDirectoryContents((dir / "pack.zip").string(), (dir / "pack").string()).has_value());

  EXPECT_EQ(listing(), before);
  std::ifstream in(dir / "pack" / "pattern.txt");
  std::string text;
  in >> text;
  EXPECT_EQ(text, "stitch");
  fs::remove_all(dir);
}

}  // namespace
}  // namespace game::ExtensionMethod
