// World::Instantiate: a copy of a node subtree with its components and their field values. References that
// point inside the copied subtree must point at the copy (a stitch's needle is its own needle, not the
// template's), all others are kept; and the copy stands where it was asked to before its creation hooks run,
// inside the call.
#include <gtest/gtest.h>

#include "engine/math/rotation.h"
#include "tests/engine/scene/scene_test_support.h"
#include "tests/engine/scene/zoo_types.h"
#include "tests/support/expect_near.h"

namespace engine::scene_test {
namespace {

// One frame of play, a single step of the world's loop.
constexpr float kDt = 1.0f / 60.0f;

using engine::testing::ExpectNear;

// Each test gets a freshly loaded world, so a test may change the template or the scene without
// affecting the next one. The hook log is reached through a static call and outlives the world, so
// SetUp has to empty it.
class InstantiateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterZooTypes();
    HookProbe::Events().clear();
    ASSERT_TRUE(LoadScenes(world_, {FixturePath("scene_instantiate.json")})) << world_.LoadError();
    flower_ = world_.Find("@Flower");
    pot_ = world_.Find("Pot");
    ASSERT_NE(flower_, nullptr);
    // Emptied a second time so that anything recorded while loading cannot be mistaken for the
    // effect of an Instantiate call.
    HookProbe::Events().clear();
  }

  // Returns the first creation event with this label, or null if there is none, so callers assert
  // on it before reading. The pointer leads into the log itself and must not be used after the log
  // is cleared.
  const HookEvent* Created(const std::string& label) {
    for (const HookEvent& event : HookProbe::Events()) {
      if (event.hook == "create" && event.label == label) return &event;
    }
    return nullptr;
  }

  World world_;
  Node* flower_ = nullptr;
  Node* pot_ = nullptr;
  // The three coordinates differ and none is zero, so a swapped axis or a pose left at the origin
  // would fail the comparisons.
  const glm::vec3 where_{3.0f, 4.0f, 5.0f};
  const glm::quat turn_ = Euler(0.0f, 30.0f, 10.0f);
};

// A frame is run as well as the load, because start and tick hooks would only show up there.
TEST_F(InstantiateTest, TemplatesThemselvesNeverRunHooks) {
  World fresh;
  HookProbe::Events().clear();
  ASSERT_TRUE(LoadScenes(fresh, {FixturePath("scene_instantiate.json")}));
  fresh.Frame(kDt);
  EXPECT_TRUE(HookProbe::Events().empty());
  EXPECT_FALSE(fresh.Find("@Flower")->ActiveInHierarchy());
}

// The expected numbers and labels mirror the values in scene_instantiate.json, so the two must be
// changed together.
TEST_F(InstantiateTest, CopiesTheSubtreeWithItsComponentsAndFieldValues) {
  Node* copy = world_.Instantiate(*flower_, where_, turn_, pot_);
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(copy, flower_);
  EXPECT_EQ(copy->Name(), "Flower");
  EXPECT_EQ(copy->Parent(), pot_);
  EXPECT_EQ(world_.PathOf(copy), "Pot/Flower");
  ASSERT_NE(world_.Find("Pot/Flower/Stem/Bud"), nullptr);
  ASSERT_NE(world_.Find("Pot/Flower/Leaf"), nullptr);
  EXPECT_FALSE(world_.Find("Pot/Flower/Hidden")->ActiveSelf());
  // Only position and rotation are passed to Instantiate; the scale comes from the template as a
  // local value, whatever the scale of the new parent.
  EXPECT_EQ(copy->LocalScale(), glm::vec3(0.5f)) << "the template's scale is kept";
  ExpectNear(world_.Find("Pot/Flower/Stem")->LocalPosition(), {0.0f, 1.0f, 0.0f});

  auto* zoo = copy->GetComponent<FieldZoo>();
  const auto* original = flower_->GetComponent<FieldZoo>();
  ASSERT_NE(zoo, nullptr);
  EXPECT_NE(zoo, original);
  EXPECT_EQ(zoo->count, 12);
  EXPECT_EQ(zoo->mask, LayerMask::Of(12) | LayerMask::Of(30)) << "masks are copied, named layers or not";
  EXPECT_EQ(zoo->tilt, original->tilt) << "rotations are copied exactly, not through Euler degrees";
  EXPECT_EQ(zoo->ease, *ValueCurve::Preset("pop"));
  EXPECT_EQ(zoo->swatch, world_.FindAsset("rose")) << "assets are shared, not copied";
  EXPECT_EQ(zoo->stitch.count, 2);
  ASSERT_EQ(zoo->patterns.size(), 1u);
  // The list holds its records through a base type, so the cast checks that the copy kept the
  // concrete type and was not reduced to the base.
  ASSERT_NE(dynamic_cast<TuftPattern*>(zoo->patterns[0].get()), nullptr);
  EXPECT_NE(zoo->patterns[0].get(), original->patterns[0].get()) << "records are copied, not shared";
  EXPECT_EQ(zoo->patterns[0]->label, "petal");
  EXPECT_EQ(world_.Find("Pot/Flower/Leaf")->GetComponent<ZooPeer>()->tag, 4);
}

TEST_F(InstantiateTest, ReferencesIntoTheSubtreePointAtTheCopyAndOthersAreKept) {
  Node* copy = world_.Instantiate(*flower_, where_, turn_, pot_);
  Node* stem = world_.Find("Pot/Flower/Stem");
  Node* bud = world_.Find("Pot/Flower/Stem/Bud");
  Node* leaf = world_.Find("Pot/Flower/Leaf");
  auto* zoo = copy->GetComponent<FieldZoo>();

  EXPECT_EQ(zoo->anchor.Get(), stem);
  EXPECT_EQ(zoo->peer.Get(), leaf->GetComponent<ZooPeer>());
  EXPECT_EQ(zoo->anyComponent.Get(), copy->GetComponent<HookProbe>());
  ASSERT_EQ(zoo->anchors.size(), 5u);
  EXPECT_EQ(zoo->anchors[0].Get(), copy) << "a reference to the copied root itself";
  // The pot is also the parent of the new copy, but it lies above the copied root and so counts as
  // outside.
  EXPECT_EQ(zoo->anchors[1].Get(), pot_) << "a scene node outside the template is kept";
  EXPECT_EQ(zoo->anchors[2].Get(), bud);
  EXPECT_EQ(zoo->anchors[3].Get(), world_.Find("@Vase")) << "another template is outside the copy too";
  EXPECT_FALSE(zoo->anchors[4].IsSet());
  ASSERT_EQ(zoo->peers.size(), 2u);
  EXPECT_EQ(zoo->peers[0].Get(), world_.Find("Shelf")->GetComponent<ZooPeer>());
  EXPECT_EQ(zoo->peers[1].Get(), leaf->GetComponent<ZooPeer>());
  EXPECT_EQ(zoo->stitch.pin.Get(), leaf) << "references inside plain records are remapped";
  EXPECT_EQ(zoo->stitches[0].pin.Get(), world_.Find("Shelf"));
  EXPECT_EQ(dynamic_cast<TuftPattern*>(zoo->patterns[0].get())->anchor.Get(), stem)
      << "references inside polymorphic records are remapped";

  auto* flowerProbe = copy->GetComponent<HookProbe>();
  auto* stemProbe = stem->GetComponent<HookProbe>();
  // The two probes refer to each other. Whichever is copied first, its partner's copy does not
  // exist yet, so references can only be settled once both copies are there.
  EXPECT_EQ(flowerProbe->partner.Get(), stemProbe);
  EXPECT_EQ(stemProbe->partner.Get(), flowerProbe);
  EXPECT_EQ(stemProbe->target.Get(), pot_);

  // The template still points into itself.
  const auto* original = flower_->GetComponent<FieldZoo>();
  // Guards against remapping that writes into the source instead of the copy.
  EXPECT_EQ(original->anchor.Get(), world_.Find("@Flower/Stem"));
  EXPECT_EQ(original->anchors[0].Get(), flower_);
}

// The source here is itself a copy, living in the scene under the pot. Its references were already
// remapped once and must be remapped again, from the first copy to the second.
TEST_F(InstantiateTest, EachCopyPointsIntoItselfNotIntoAnEarlierCopy) {
  Node* first = world_.Instantiate(*flower_, where_, turn_, pot_);
  Node* second = world_.Instantiate(*first, glm::vec3(0.0f), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
  EXPECT_EQ(second->Parent(), nullptr) << "without a parent the copy stands at the top of the scene";
  auto* zoo = second->GetComponent<FieldZoo>();
  // Looked up relative to the second copy, since the path "Pot/Flower/Stem" leads to the first
  // one.
  EXPECT_EQ(zoo->anchor.Get(), second->Find("Stem"));
  EXPECT_EQ(zoo->anchors[0].Get(), second);
  EXPECT_EQ(zoo->anchors[2].Get(), second->Find("Stem/Bud"));
  EXPECT_EQ(zoo->anchors[1].Get(), pot_);
  EXPECT_EQ(first->GetComponent<FieldZoo>()->anchor.Get(), first->Find("Stem"));
}

// The probe records name, parent, position and references at the moment a hook runs. Checks on the
// events therefore test the state the hook saw, while checks on the copy test the state after the
// call.
TEST_F(InstantiateTest, CopyStandsInPlaceBeforeItsCreationHooksRunInsideTheCall) {
  Node* copy = world_.Instantiate(*flower_, where_, turn_, pot_);

  // Hooks ran inside the call, before any frame: creation hooks only, in creation order, and none for the
  // inactive child.
  EXPECT_EQ(HookProbe::Labels("create"), (std::vector<std::string>{"flower", "stem"}));
  EXPECT_TRUE(HookProbe::Labels("start").empty());
  const HookEvent* flower = Created("flower");
  ASSERT_NE(flower, nullptr);
  EXPECT_EQ(flower->frame, -1);
  EXPECT_EQ(flower->parentName, "Pot") << "parented before its creation hook";
  ExpectNear(flower->position, where_);
  EXPECT_TRUE(flower->targetInOwnTree) << "its references already point into the copy";
  EXPECT_EQ(flower->targetName, "Bud");
  EXPECT_EQ(flower->partnerLabel, "stem");
  const HookEvent* stem = Created("stem");
  ASSERT_NE(stem, nullptr);
  EXPECT_EQ(stem->parentName, "Flower");
  // The stem sits one unit up in the flower's space. The flower's scale of 0.5 makes that half a
  // unit in the pot's space, before the pot's own transform applies, so the expected point is
  // computed rather than written out.
  ExpectNear(stem->position, copy->TransformPoint({0.0f, 1.0f, 0.0f}));
  EXPECT_EQ(stem->targetName, "Pot");
  EXPECT_FALSE(stem->targetInOwnTree);

  // The pose asked for is the world pose, under a parent that is moved, turned and scaled.
  ExpectNear(copy->Position(), where_);
  // Compared by angle because a quaternion and its negation describe the same turn.
  EXPECT_LT(Angle(copy->Rotation(), turn_), 1e-3f);

  // First-frame hooks wait for the next frame, as for anything created between frames.
  world_.Frame(kDt);
  // The log has not been cleared since the call, so these lists also show that each hook ran just
  // once, with start and tick both falling in the first frame.
  EXPECT_EQ(HookProbe::Labels("start"), (std::vector<std::string>{"flower", "stem"}));
  EXPECT_EQ(HookProbe::Labels("tick"), (std::vector<std::string>{"flower", "stem"}));

  // The inactive child is created when it is first shown.
  HookProbe::Events().clear();
  copy->Find("Hidden")->SetActive(true);
  // No frame is run after SetActive, so the creation hook must have run inside it.
  EXPECT_EQ(HookProbe::Labels("create"), (std::vector<std::string>{"hidden"}));
}

TEST_F(InstantiateTest, InstantiatingALiveNodeCarriesItsRunTimeStateAndKeepsLocalPose) {
  Node* live = world_.Instantiate(*flower_, where_, turn_);
  for (int i = 0; i < 4; ++i) world_.Frame(kDt);
  ASSERT_EQ(live->GetComponent<FieldZoo>()->ticks, 4);
  HookProbe::Events().clear();

  // This overload takes only a parent and keeps the local pose. The live node has no parent, so
  // its local position is about (3, 4, 5); the copy reads the same numbers in the pot's space and
  // ends up elsewhere in the world.
  Node* copy = world_.Instantiate(*live, pot_);
  EXPECT_EQ(copy->Parent(), pot_);
  ExpectNear(copy->LocalPosition(), live->LocalPosition());
  EXPECT_LT(Angle(copy->LocalRotation(), live->LocalRotation()), 1e-4f);
  // The copy has not been through a frame yet, so the 4 can only have come from the source, which
  // counted one tick in each of its four frames.
  EXPECT_EQ(copy->GetComponent<FieldZoo>()->ticks, 4) << "reflected run-time state is copied too";
  EXPECT_EQ(copy->GetComponent<FieldZoo>()->anchor.Get(), copy->Find("Stem"));
  EXPECT_EQ(HookProbe::Labels("create"), (std::vector<std::string>{"flower", "stem"}))
      << "a copy of a created node is created afresh";
  EXPECT_TRUE(Created("flower")->targetInOwnTree);
}

TEST_F(InstantiateTest, DisabledComponentsAndInactiveNodesStayThatWayInTheCopy) {
  // The template itself is changed before copying, so the copy must take its state at the time of
  // the call, not as it was loaded.
  flower_->GetComponent<FieldZoo>()->SetEnabled(false);
  world_.Find("@Flower/Stem")->SetLayer(6);
  Node* copy = world_.Instantiate(*flower_, where_, turn_);
  EXPECT_FALSE(copy->GetComponent<FieldZoo>()->Enabled());
  EXPECT_EQ(copy->Find("Stem")->Layer(), 6);
  world_.Frame(kDt);
  // An enabled component would have counted 1 after this frame.
  EXPECT_EQ(copy->GetComponent<FieldZoo>()->ticks, 0);
  EXPECT_FALSE(copy->Find("Hidden")->ActiveInHierarchy());
}

}  // namespace
}  // namespace engine::scene_test
