// The world's kept collider shapes and their tree: the kept shape is the one the node gives now, after every
// kind of change, and queries and steps through the tree give exactly what testing every collider gives,
// over random scenes.
#include "engine/physics/collider_set.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "tests/engine/physics/physics_test_support.h"

namespace engine::physics_test {
namespace {

// Every float the same to the bit (NaN included).
bool SameBits(std::initializer_list<float> a, std::initializer_list<float> b) {
  // The four-iterator std::equal also compares lengths, so lists of different size are unequal.
  // Comparing bit patterns tells 0.0 from -0.0, which == would not, and lets a NaN match the same
  // NaN.
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](float x, float y) {
    return std::bit_cast<uint32_t>(x) == std::bit_cast<uint32_t>(y);
  });
}
bool SameBits(glm::vec3 a, glm::vec3 b) {
  return SameBits({a.x, a.y, a.z}, {b.x, b.y, b.z});
}
// Every field is compared whatever the kind, so two spheres with the same center and radius still
// differ if, say, their halfExtents do.
bool SameBits(const Shape& a, const Shape& b) {
  return a.kind == b.kind && SameBits(a.center, b.center) && SameBits(a.axes[0], b.axes[0]) &&
         SameBits(a.axes[1], b.axes[1]) && SameBits(a.axes[2], b.axes[2]) &&
         SameBits(a.halfExtents, b.halfExtents) && SameBits(a.a, b.a) && SameBits(a.b, b.b) &&
         SameBits({a.radius}, {b.radius});
}

// Refresh brings the kept shapes up to date, then each is held against WorldShape(), asked of the
// collider itself. EXPECT rather than ASSERT lets one stale shape be reported by node name without
// hiding the others.
void ExpectKeptShapesCurrent(World& world) {
  ColliderSet& set = *ColliderSet::Of(world);
  set.Refresh();
  for (const Collider* collider : set.Members()) {
    EXPECT_TRUE(SameBits(set.ShapeOf(*collider), collider->WorldShape())) << collider->GetNode()->Name();
  }
}

// The name becomes part of the test's name, so it has to be unique in the list and made of letters
// and digits only.
struct Change {
  const char* name;
  std::function<void(World&, Node& parent, Node& child, CapsuleCollider& capsule, BoxCollider& box)> apply;
};

class KeptShape : public ::testing::TestWithParam<Change> {};

// A capsule on a child node and a box on its parent, both looked at once, then changed one way.
TEST_P(KeptShape, FollowsEveryChangeOfNodeOrField) {
  World world;
  // Turned and scaled unevenly, so a change to the parent has to reach the capsule on the child as
  // well as the parent's own box.
  Node& parent = Place(world, "Parent", {{1, 2, 3}, {10, 20, 30}, {1, 2, 1}});
  BoxCollider& box = *parent.AddComponent<BoxCollider>();
  Node& child = *parent.CreateChild("Child");
  child.SetLocalPosition({0, 1, 0});
  CapsuleCollider& capsule = *child.AddComponent<CapsuleCollider>();
  // Only ChildMovedUnderAnother needs this node, and it finds it by name.
  Node& other = Place(world, "Other", {{-4, 0, 0}});
  // This first look matters: it gives the set shapes that can go stale. Without it the change
  // would come before anything was kept, and a set that never noticed changes would still pass.
  ExpectKeptShapesCurrent(world);
  GetParam().apply(world, parent, child, capsule, box);
  ExpectKeptShapesCurrent(world);
  (void)other;
}

INSTANTIATE_TEST_SUITE_P(Changes, KeptShape,
                         ::testing::Values(
                             Change{"ParentMoved",
                                    [](World&, Node& p, Node&, auto&, auto&) {
                                      p.SetLocalPosition({5, 0, 0});
                                    }},
                             Change{"ParentTurned", [](World&, Node& p, Node&, auto&,
                                                       auto&) { p.SetRotation(Euler(0, 90, 0)); }},
                             Change{"ParentScaled",
                                    [](World&, Node& p, Node&, auto&, auto&) {
                                      p.SetLocalScale({3, 1, 1});
                                    }},
                             Change{"ChildPlacedInWorld",
                                    [](World&, Node&, Node& c, auto&, auto&) {
                                      c.SetPosition({0, 9, 0});
                                    }},
                             Change{"ChildMovedUnderAnother",
                                    [](World& w, Node&, Node& c, auto&, auto&) {
                                      c.SetParent(w.Find("Other"), false);
                                    }},
                             Change{"ChildToTheTop",
                                    [](World&, Node&, Node& c, auto&, auto&) { c.SetParent(nullptr); }},
                             Change{"ParentMovedTwiceAfterOneLook",
                                    [](World& w, Node& p, Node&, auto&, auto&) {
                                      // The set looks after the first move, then two more moves
                                      // come with no look between them. The final check has to see
                                      // x = 7; a set that stopped noticing after its first refresh
                                      // would still hold 5.
                                      p.SetLocalPosition({5, 0, 0});
                                      ColliderSet::Of(w)->Refresh();
                                      p.SetLocalPosition({6, 0, 0});
                                      p.SetLocalPosition({7, 0, 0});
                                    }},
                             Change{
                                 "CapsuleFields",
                                 [](World&, Node&, Node&, CapsuleCollider& c, auto&) {
                                   // No node moves here, so the set has to notice changes to the
                                   // collider's own fields as well as to transforms.
                                   c.SetRadius(0.2f);
                                   c.SetHeight(3.0f);
                                   c.SetDirection(CapsuleAxis::Z);
                                   c.SetCenter({0, 0, 1});
                                 }},
                             Change{"BoxSize", [](World&, Node&, Node&, auto&,
                                                  BoxCollider& b) { b.SetSize({4, 0.1f, 2}); }},
                             Change{
                                 "InfiniteScale",
                                 [](World&, Node& p, Node&, auto&, auto&) {
                                   // Infinity times zero is NaN, and NaN is never equal to itself
                                   // under ==. The bitwise comparison is what lets such a shape
                                   // match its recomputed twin.
                                   p.SetLocalScale({std::numeric_limits<float>::infinity(), 1, 1});
                                 }}),
                         [](const auto& param) { return std::string(param.param.name); });

// A random scene: boxes, spheres and capsules, turned and scaled (a fifth square to the world), some on
// children of turned parents, some disabled or on other layers, a few huge, thin or of no size; then moved
// about.
struct RandomScene {
  // One generator builds the scene, stirs it and, in the query test, draws the queries. Adding or
  // removing a draw anywhere therefore changes everything that follows for that seed.
  std::mt19937 random;
  std::vector<Node*> nodes;

  explicit RandomScene(World& world, int seed, int count) : random(static_cast<unsigned>(seed)) {
    std::uniform_real_distribution<float> place(-10.0f, 10.0f);
    std::uniform_real_distribution<float> turn(0.0f, 360.0f);
    std::uniform_real_distribution<float> extent(0.0f, 2.0f);
    std::uniform_int_distribution<int> pick(0, 9);
    for (int i = 0; i < count; ++i) {
      // Braced initializers are evaluated left to right, so position, turn and scale take their
      // draws in a fixed order.
      Pose pose{{place(random), place(random), place(random)},
                {turn(random), turn(random), turn(random)},
                {0.3f + extent(random), 0.3f + extent(random), 0.3f + extent(random)}};
      // The shape's kind goes by i % 3 and this by i % 5, so all kinds get their turn: 0 is a box,
      // 5 a capsule, 10 a sphere. The angles are already drawn, so the later draws do not shift.
      if (i % 5 == 0) pose.euler = glm::vec3(0.0f);  // square to the world, where boxes meet face to face
      Node* node = nullptr;
      int kind = i % 3;
      // The draw comes before the empty check, so the first node uses one up too, though it can
      // never be a child.
      if (pick(random) < 3 && !nodes.empty()) {
        // A pick is at most 9, so parents come from the first ten nodes. Some of those may be
        // children themselves, which gives chains, and moving one of them can carry many colliders
        // along.
        node = nodes[static_cast<size_t>(pick(random)) % nodes.size()]->CreateChild("Child");
        // The position is now in the parent's space, so ±10 is shrunk to ±2 to keep the child
        // near. The drawn scale is not used for children.
        node->SetLocalPosition(pose.position * 0.2f);
        node->SetLocalRotation(Euler(pose.euler.x, pose.euler.y, pose.euler.z));
      } else {
        node = &Place(world, "Shape", pose, pick(random) == 0 ? 3 : 0);
      }
      Collider* collider = nullptr;
      // The second pick is drawn only if the first is not 0: one size in ten is 0, nine in a
      // hundred are 30, and the rest lie between 0 and 2.
      float size = pick(random) == 0 ? 0.0f : (pick(random) == 1 ? 30.0f : extent(random));
      if (kind == 0) {
        BoxCollider* box = node->AddComponent<BoxCollider>();
        box->SetSize({size, extent(random), pick(random) == 2 ? 0.01f : extent(random)});
        collider = box;
      } else if (kind == 1) {
        SphereCollider* sphere = node->AddComponent<SphereCollider>();
        sphere->SetRadius(size * 0.5f);
        collider = sphere;
      } else {
        CapsuleCollider* capsule = node->AddComponent<CapsuleCollider>();
        capsule->SetRadius(extent(random) * 0.3f);
        // The height is drawn apart from the radius, so it can be less than the two caps take up:
        // 0.5 with a radius of 0.6, or even 0.
        capsule->SetHeight(size);
        capsule->SetDirection(static_cast<CapsuleAxis>(pick(random) % 3));
        collider = capsule;
      }
      // An offset of up to 1 either way along the node's x axis, so turning the node also moves
      // its collider.
      collider->SetCenter({extent(random) - 1.0f, 0.0f, 0.0f});
      if (pick(random) == 0) collider->SetEnabled(false);
      nodes.push_back(node);
    }
  }

  // Moves, turns or rescales a few nodes.
  void Stir() {
    std::uniform_real_distribution<float> nudge(-3.0f, 3.0f);
    // The scene must have at least one node: with none, size() - 1 would wrap round to the largest
    // size_t.
    std::uniform_int_distribution<size_t> which(0, nodes.size() - 1);
    // Ten changes make four moves, three turns and three rescales. A node may be picked more than
    // once.
    for (int i = 0; i < 10; ++i) {
      Node& node = *nodes[which(random)];
      switch (i % 3) {
        case 0:
          node.SetLocalPosition(node.LocalPosition() +
                                glm::vec3(nudge(random), nudge(random), nudge(random)));
          break;
        case 1:
          node.SetLocalRotation(Euler(nudge(random) * 30.0f, nudge(random) * 30.0f, 0.0f));
          break;
        default:
          // The scale is set, not multiplied, and lies between 1 and 4, so shapes do not keep
          // growing round after round. Moves do add up.
          node.SetLocalScale(glm::vec3(1.0f + std::abs(nudge(random))));
          break;
      }
    }
  }
};

// The query runs twice and has to ask the same thing both times, so it must not draw random
// numbers or change the world. The broadphase is left on afterwards.
template <class Query>
void ExpectTreeAsEveryCollider(World& world, Query query) {
  ColliderSet& set = *ColliderSet::Of(world);
  set.SetBroadphase(true);
  auto withTree = query();
  set.SetBroadphase(false);
  auto withoutTree = query();
  set.SetBroadphase(true);
  EXPECT_EQ(withTree, withoutTree);
}

// The parts of a RaycastHit to compare. A miss becomes the default Hit with a null collider, so
// two misses are equal and a miss never equals a hit. The floats must match exactly, with no
// tolerance.
struct Hit {
  const Collider* collider = nullptr;
  float distance = 0.0f;
  glm::vec3 normal{0.0f};
  bool operator==(const Hit&) const = default;
};

TEST(ColliderSet, QueriesThroughTheTreeFindWhatTestingEveryColliderFinds) {
  for (int seed = 1; seed <= 6; ++seed) {
    SCOPED_TRACE(seed);
    World world;
    RandomScene scene(world, seed, 150);
    // Wider than the ±10 in which top-level nodes are placed, so some queries start outside the
    // crowd and look in.
    std::uniform_real_distribution<float> place(-14.0f, 14.0f);
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    std::uniform_real_distribution<float> radius(0.0f, 4.0f);
    for (int round = 0; round < 8; ++round) {
      for (int query = 0; query < 40; ++query) {
        glm::vec3 origin(place(scene.random), place(scene.random), place(scene.random));
        glm::vec3 direction(unit(scene.random), unit(scene.random), unit(scene.random));
        // Some rays along an axis, where the tree's slabs meet zeros.
        if (query % 5 == 0) direction = glm::vec3(0.0f, query % 2 ? 1.0f : -1.0f, 0.0f);
        // The different moduli mix the cases: query 20 is a vertical ray of infinite reach on all
        // layers, query 35 a vertical one of reach 12 on layer 3 alone.
        float reach = query % 4 == 0 ? std::numeric_limits<float>::infinity() : 12.0f;
        LayerMask mask = query % 7 == 0 ? LayerMask::Of(3) : LayerMask::All();
        ExpectTreeAsEveryCollider(world, [&] {
          std::optional<RaycastHit> hit = PhysicsWorld::Raycast(world, origin, direction, reach, mask);
          return hit ? Hit{hit->collider, hit->distance, hit->normal} : Hit{};
        });
        // Multiples of 6 are even, so these zero radii survive; odd queries replace r below.
        float r = query % 6 == 0 ? 0.0f : radius(scene.random);
        // Every other query aims at a collider's nearest point: the ray at it, the sphere just touching it
        // or just short of it, within the touching tolerance that a sphere query counts as a touch.
        if (query % 2 == 1) {
          // The index wraps at the number of nodes, each of which got one collider, so Members()
          // has to hold at least that many, disabled ones included.
          const Collider& target =
              *ColliderSet::Of(world)->Members()[static_cast<size_t>(query * 7 + round) % scene.nodes.size()];
          // From straight off the shape along a world axis: square boxes are then met face on.
          Shape shape = target.WorldShape();
          glm::vec3 axis(0.0f);
          // Takes +x, -y and +z in turn.
          axis[query % 3] = query % 3 == 1 ? -1.0f : 1.0f;
          // Project(axis).y less the center's own projection is how far the shape reaches along
          // the axis. For -y, with the center at y = 2 and the far end at y = 1, that is -1 - (-2)
          // = 1; with 0.5 drawn, the origin lands at y = 0.5, half a unit below the shape.
          origin = shape.center +
                   axis * (shape.Project(axis).y - glm::dot(shape.center, axis) + radius(scene.random));
          glm::vec3 nearest = shape.ClosestPoint(origin);
          direction = nearest - origin;
          // The distance to the nearest point is the radius that just touches. When query % 4 is 1
          // it falls short by 9e-6, and the max keeps it from going below zero if the origin is on
          // or in the shape.
          r = std::max(glm::length(direction) - (query % 4 == 1 ? 9e-6f : 0.0f), 0.0f);
        }
        ExpectTreeAsEveryCollider(world, [&] { return PhysicsWorld::OverlapSphere(world, origin, r, mask); });
      }
      // The next round's queries then meet a tree that had to follow these changes, not one built
      // afresh for a still scene.
      scene.Stir();
      ExpectKeptShapesCurrent(world);
    }
  }
}

// The same scene twice, one world testing every collider: bodies of every shape dropped into it, some onto
// each other, land in exactly the same places, frame by frame.
TEST(ColliderSet, StepsThroughTheTreeMoveBodiesAsTestingEveryColliderDoes) {
  for (int seed = 1; seed <= 3; ++seed) {
    SCOPED_TRACE(seed);
    World worlds[2];
    std::vector<RigidBody*> bodies[2];
    for (int w = 0; w < 2; ++w) {
      World& world = worlds[w];
      // The same seed gives both worlds the same scene. The RandomScene itself may go at the end
      // of the loop body, since the nodes belong to the world.
      RandomScene scene(world, seed, 80);
      AddGround(world, -10.0f);
      // Seeded afresh for each world, so body b starts in the same pose in both and the two lists
      // can be compared index by index.
      std::mt19937 random(static_cast<unsigned>(seed));
      std::uniform_real_distribution<float> across(-6.0f, 6.0f);
      std::uniform_real_distribution<float> turn(0.0f, 360.0f);
      for (int i = 0; i < 12; ++i) {
        // Each body starts one unit above the last, from 12 up to 23, so they come down one after
        // another and can land on each other.
        Pose pose{{across(random), 12.0f + static_cast<float>(i), across(random)},
                  {turn(random), turn(random), turn(random)}};
        Collider* shape = nullptr;
        if (i % 3 == 0) shape = &AddBox(world, "Dropped", pose, {0.8f, 0.3f, 0.6f});
        if (i % 3 == 1) shape = &AddSphere(world, "Dropped", pose, 0.4f);
        if (i % 3 == 2) shape = &AddCapsule(world, "Dropped", pose, 0.2f, 1.0f);
        bodies[w].push_back(&AddBody(*shape));
      }
      world.Frame(1.0f / 60.0f);
      // World 0 goes through the tree from here on, world 1 tests every collider. The frame before
      // ran the same way in both.
      ColliderSet::Of(world)->SetBroadphase(w == 0);
    }
    // Four seconds of game time. Both worlds advance one frame before any body is compared, so a
    // failure names the first frame where they part.
    for (int frame = 0; frame < 240; ++frame) {
      for (World& world : worlds) world.Frame(1.0f / 60.0f);
      for (size_t b = 0; b < bodies[0].size(); ++b) {
        glm::vec3 tree = bodies[0][b]->GetNode()->Position();
        glm::vec3 every = bodies[1][b]->GetNode()->Position();
        // ASSERT stops at the first difference, since one body out of place would soon push others
        // off too. Positions are compared by bits, velocities by ==, which takes 0.0 and -0.0 as
        // equal and fails on NaN.
        ASSERT_TRUE(SameBits(tree, every)) << "frame " << frame << ", body " << b;
        ASSERT_EQ(bodies[0][b]->velocity, bodies[1][b]->velocity) << "frame " << frame << ", body " << b;
      }
    }
  }
}

}  // namespace
}  // namespace engine::physics_test
