// Nodes as a hierarchy and as transforms: re-parenting that keeps the world pose, world and local
// conversions, paths with "[k]" for siblings that share a name, and the active-in-hierarchy flag through a
// subtree; finding a node's components by their class.
#include <array>
#include <map>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/math/rotation.h"
#include "tests/support/expect_near.h"

namespace engine {
namespace {

using testing::ExpectNear;
using testing::ExpectSameRotation;

// Builds a fresh World for each test run, changes its nodes through the Node setters and compares
// what they report with values worked out by hand or read before the change. The transform tests
// describe a node's local placement as a Pose and apply it with Place; both ReparentTest bodies
// run over one table of such poses. The path tests share a fixed tree whose nodes are kept under
// unique keys, because their names repeat on purpose. The activation tests compare a node's own
// flag with the one that also depends on its ancestors.
struct Pose {
  glm::vec3 position{0.0f};
  glm::vec3 euler{0.0f};
  glm::vec3 scale{1.0f};
};

void Place(Node* node, const Pose& pose) {
  node->SetLocalPosition(pose.position);
  node->SetLocalRotation(Euler(pose.euler));
  node->SetLocalScale(pose.scale);
}

// --- transforms --------------------------------------------------------------------------------------------

TEST(NodeTransformTest, WorldValuesFollowTheParentChainAsWorkedOutByHand) {
  World world;
  Node* table = world.CreateNode("Table");
  Place(table, {{1, 2, 3}, {0, 90, 0}, {2, 2, 2}});  // turned so that its forward (+z) points along world +x
  Node* needle = world.CreateNode("Needle", table);
  needle->SetLocalPosition({0, 0, 1});

  // A quarter turn about y takes +z to +x and +x to -z, which fixes the signs of both axes.
  ExpectNear(table->Forward(), {1, 0, 0});
  ExpectNear(table->Right(), {0, 0, -1});
  ExpectNear(needle->Position(), {3, 2, 3});  // one local unit forward, doubled by the scale
  // The needle's (0, 0, 1) is (0, 0, 2) in the table's space; scaled by 2 it is (0, 0, 4), turned
  // it is (4, 0, 0), and the table's position makes it (5, 2, 3).
  ExpectNear(needle->TransformPoint({0, 0, 1}), {5, 2, 3});
  // A vector takes scale and rotation but no position, so its length doubles; the direction on the
  // next line takes rotation alone and keeps length 1.
  ExpectNear(needle->TransformVector({0, 1, 0}), {0, 2, 0});
  ExpectNear(needle->TransformDirection({0, 0, 1}), {1, 0, 0});
  ExpectNear(needle->LossyScale(), {2, 2, 2});
  ExpectNear(table->InverseTransformPoint({3, 2, 3}), {0, 0, 1});
}

TEST(NodeTransformTest, WorldAndLocalConversionsRoundTripUnderRotatedScaledParents) {
  World world;
  Node* room = world.CreateNode("Room");
  Place(room, {{-3, 1, 7}, {10, 200, -35}, {1.5f, 1.5f, 1.5f}});
  Node* bench = world.CreateNode("Bench", room);
  // The uneven scale sits above a rotated hoop, so the hoop's world matrix is sheared. The round
  // trips below have to hold even so; LossyScale is not checked here.
  Place(bench, {{0.5f, -2, 4}, {-60, 15, 80}, {1, 2, 0.5f}});
  Node* hoop = world.CreateNode("Hoop", bench);
  Place(hoop, {{2, 0, -1}, {5, 5, 5}, {1, 1, 1}});

  // The zero point tests the translation alone; the other two bring in rotation and scale as well.
  for (glm::vec3 p : {glm::vec3(0), glm::vec3(1, 2, 3), glm::vec3(-4, 0.25f, 9)}) {
    ExpectNear(hoop->InverseTransformPoint(hoop->TransformPoint(p)), p);
    ExpectNear(hoop->InverseTransformDirection(hoop->TransformDirection(p)), p);
    ExpectNear(glm::vec3(hoop->WorldToLocal() * (hoop->LocalToWorld() * glm::vec4(p, 1))), p);
  }
  ExpectNear(hoop->TransformPoint(glm::vec3(0)), hoop->Position());

  // World setters put the node where asked, whatever its parents are.
  hoop->SetPosition({4, -5, 6});
  ExpectNear(hoop->Position(), {4, -5, 6});
  glm::quat wanted = Euler(30, -70, 12);
  hoop->SetRotation(wanted);
  ExpectSameRotation(hoop->Rotation(), wanted);
  // Turning the hoop must not shift it: the position set before the rotation still has to hold.
  ExpectNear(hoop->Position(), {4, -5, 6});
  hoop->SetPositionAndRotation({0, 0, 0}, Euler(0, 45, 0));
  ExpectNear(hoop->Position(), {0, 0, 0});
  ExpectSameRotation(hoop->Rotation(), Euler(0, 45, 0));
  ExpectNear(hoop->Forward(), Euler(0, 45, 0) * glm::vec3(0, 0, 1));
}

struct ReparentCase {
  const char* name;
  std::array<Pose, 2> from;  // grandparent, parent of the node before the move
  std::array<Pose, 2> to;    // grandparent, parent after it
  // When true, `to` is not read and the node is given a null parent.
  bool toTop;                // moved to the top of the scene instead
  // The moved node's pose under its first parent.
  Pose local;
};

// GoogleTest finds this by argument-dependent lookup and prints the row's name in failures;
// without it the struct would be shown as raw bytes.
void PrintTo(const ReparentCase& c, std::ostream* out) {
  *out << c.name;
}

class ReparentTest : public ::testing::TestWithParam<ReparentCase> {};

TEST_P(ReparentTest, KeepingTheWorldPoseKeepsPositionRotationAndScale) {
  const ReparentCase& c = GetParam();
  World world;
  // Makes a posed grandparent and parent and returns the lower one, so a move has to account for
  // two levels of transforms on each side.
  auto chain = [&](const std::string& name, const std::array<Pose, 2>& poses) {
    Node* grand = world.CreateNode(name + "Grand");
    Place(grand, poses[0]);
    Node* parent = world.CreateNode(name, grand);
    Place(parent, poses[1]);
    return parent;
  };
  Node* from = chain("From", c.from);
  Node* to = c.toTop ? nullptr : chain("To", c.to);
  Node* patch = world.CreateNode("Patch", from);
  Place(patch, c.local);
  // Read after Place and before SetParent: these are the values that the move must preserve.
  glm::vec3 position = patch->Position();
  glm::quat rotation = patch->Rotation();
  glm::vec3 scale = patch->LossyScale();

  // Keeping the world pose means new local values. In the first row the patch stands at (1, 2, 3)
  // and its new parent at (5, 0, 0), so its local position becomes (-4, 2, 3).
  patch->SetParent(to, true);

  EXPECT_EQ(patch->Parent(), to);
  ExpectNear(patch->Position(), position, 1e-3f);
  ExpectSameRotation(patch->Rotation(), rotation);
  ExpectNear(patch->LossyScale(), scale, 1e-4f);
}

TEST_P(ReparentTest, NotKeepingTheWorldPoseKeepsTheLocalValues) {
  const ReparentCase& c = GetParam();
  World world;
  Node* from = world.CreateNode("From");
  // One level is enough here, so only the parent poses, index 1, are used and the grandparents are
  // left out.
  Place(from, c.from[1]);
  Node* to = c.toTop ? nullptr : world.CreateNode("To");
  if (to) Place(to, c.to[1]);
  Node* patch = world.CreateNode("Patch", from);
  Place(patch, c.local);

  patch->SetParent(to, false);

  ExpectNear(patch->LocalPosition(), c.local.position);
  ExpectSameRotation(patch->LocalRotation(), Euler(c.local.euler));
  ExpectNear(patch->LocalScale(), c.local.scale);
  // Without a parent, local and world are the same space. In the first row the unchanged local (1,
  // 2, 3) under a parent at (5, 0, 0) now lies at (6, 2, 3).
  glm::vec3 expectedWorld = to ? to->TransformPoint(c.local.position) : c.local.position;
  ExpectNear(patch->Position(), expectedWorld, 1e-3f);
}

// Rows with rotation use even scales only: an uneven scale over a rotated child shears, and no
// position, rotation and scale can reproduce that under another parent. The uneven row has no
// rotation: its world scale (2, 1, 3) * (0.5, 2, 1) = (1, 2, 3) under a new parent scale of (1, 8,
// 0.5) needs a local scale of (1, 0.25, 6). An empty `{}` gives two default poses, with scale 1.
// The row names become test names, so they may hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Poses, ReparentTest,
    ::testing::Values(
        ReparentCase{"IdentityToTranslated", {}, {Pose{}, Pose{{5, 0, 0}}}, false, {{1, 2, 3}}},
        ReparentCase{
            "RotatedScaledToRotatedScaled",
            {Pose{{0, 1, 0}, {0, 30, 0}, {1, 1, 1}}, Pose{{1, 2, 3}, {0, 90, 0}, {2, 2, 2}}},
            {Pose{{-2, 0, 5}, {45, 0, 10}, {3, 3, 3}}, Pose{{-4, 1, 0}, {30, -45, 10}, {0.5f, 0.5f, 0.5f}}},
            false,
            {{0.5f, -1, 2}, {15, 25, 35}, {1, 1, 1}}},
        ReparentCase{"NonUniformScalesWithoutRotation",
                     {Pose{}, Pose{{1, 1, 1}, {0, 0, 0}, {2, 1, 3}}},
                     {Pose{{0, 0, 0}, {0, 0, 0}, {1, 2, 1}}, Pose{{0, -3, 0}, {0, 0, 0}, {1, 4, 0.5f}}},
                     false,
                     {{1, 2, 3}, {0, 0, 0}, {0.5f, 2, 1}}},
        ReparentCase{
            "RotatedScaledToTheTop",
            {Pose{{9, 9, 9}, {0, 0, 90}, {2, 2, 2}}, Pose{{1, 0, 0}, {-20, 60, 0}, {1.5f, 1.5f, 1.5f}}},
            {},
            true,
            {{3, 0, -2}, {0, 0, 45}, {2, 2, 2}}}),
    [](const auto& test) { return std::string(test.param.name); });

// --- hierarchy and paths -----------------------------------------------------------------------------------

class Fitting : public Component {
 public:
  // Hem declares its own constant, which hides this one; without it Hem::kTypeName would read
  // "Fitting".
  static constexpr std::string_view kTypeName = "Fitting";
};
class Hem final : public Fitting {
 public:
  static constexpr std::string_view kTypeName = "Hem";
};
class Seam final : public Component {
 public:
  static constexpr std::string_view kTypeName = "Seam";
};

// A final class is found by the component's type, a base class by the class hierarchy; both give the same.
TEST(NodeComponentsTest, AComponentIsFoundByItsOwnClassAndItsBases) {
  World world;
  Node* dress = world.CreateNode("Dress");
  // Added first, so that looking up a Hem or a Fitting has to pass over a component of another
  // class.
  Seam* seam = dress->AddComponent<Seam>();
  Hem* first = dress->AddComponent<Hem>();
  Hem* second = dress->AddComponent<Hem>();
  EXPECT_EQ(dress->GetComponent<Hem>(), first);
  EXPECT_EQ(dress->GetComponent<const Hem>(), first);
  EXPECT_EQ(dress->GetComponent<Fitting>(), first);
  EXPECT_EQ(dress->GetComponent<Seam>(), seam);
  EXPECT_EQ(dress->GetComponents<Hem>(), (std::vector<Hem*>{first, second}));
  EXPECT_EQ(dress->GetComponents<Component>().size(), 3u);
  EXPECT_EQ(world.CreateNode("Bare")->GetComponent<Hem>(), nullptr);
}

TEST(NodeHierarchyTest, SetParentMovesTheNodeToTheEndOfItsNewParentsChildren) {
  World world;
  Node* a = world.CreateNode("A");
  Node* b = world.CreateNode("B");
  Node* x = world.CreateNode("X", a);
  Node* y = world.CreateNode("Y", a);
  Node* z = world.CreateNode("Z", b);

  // X lands after Z, which was already there, so its index counted from zero is 1.
  x->SetParent(b);
  EXPECT_EQ(a->Children(), (std::vector<Node*>{y}));
  EXPECT_EQ(b->Children(), (std::vector<Node*>{z, x}));
  EXPECT_EQ(x->SiblingIndex(), 1u);
  EXPECT_TRUE(x->IsDescendantOf(b));
  EXPECT_FALSE(x->IsDescendantOf(a));

  // B takes its subtree along: X stays B's child and so becomes a descendant of A again.
  b->SetParent(a);
  EXPECT_TRUE(x->IsDescendantOf(a));
  EXPECT_EQ(a->Children(), (std::vector<Node*>{y, b}));
  EXPECT_EQ(world.Find("A/B/X"), x);

  b->SetParent(nullptr);
  EXPECT_EQ(b->Parent(), nullptr);
  EXPECT_EQ(world.Find("B/X"), x);
  EXPECT_EQ(world.Find("A/B"), nullptr);
}

// Canvas
//   Row         Item(a) Item(b) Spacer Item(c)
//   Row         Item(d)
//   Lamp[2]     (a designer's name that happens to end in brackets)
class NodePathTest : public ::testing::Test {
 protected:
  NodePathTest() {
    Node* canvas = Add("canvas", "Canvas", nullptr);
    Node* row0 = Add("row0", "Row", canvas);
    Add("a", "Item", row0);
    Add("b", "Item", row0);
    Add("spacer", "Spacer", row0);
    Add("c", "Item", row0);
    Node* row1 = Add("row1", "Row", canvas);
    Add("d", "Item", row1);
    Add("lamp", "Lamp[2]", canvas);
  }
  // Files the node under a key of its own, since "Item" alone names four nodes, and returns it to
  // serve as a parent.
  Node* Add(const std::string& key, const std::string& name, Node* parent) {
    return nodes[key] = world.CreateNode(name, parent);
  }

  World world;
  std::map<std::string, Node*> nodes;
};

TEST_F(NodePathTest, FindFollowsNamesAndPicksTheKthSiblingOfAName) {
  struct Case {
    const char* path;
    const char* expected;  // key of the node found, or nullptr
  };
  // A bare name means the first sibling of that name, and "[k]" counts from zero among siblings of
  // the same name only. The search starts at the top, so "Row" alone finds nothing; an empty step,
  // an index that is not a number or one past the last match gives null.
  for (const Case& c :
       {Case{"Canvas", "canvas"}, Case{"Canvas/Row/Item", "a"}, Case{"Canvas/Row/Item[0]", "a"},
        Case{"Canvas/Row/Item[1]", "b"},
        Case{"Canvas/Row/Item[2]", "c"},  // the spacer between does not count
        Case{"Canvas/Row/Item[3]", nullptr}, Case{"Canvas/Row[1]/Item", "d"},
        Case{"Canvas/Row[1]/Item[1]", nullptr}, Case{"Canvas/Row[1]/Spacer", nullptr},
        Case{"Canvas/Row/Item[x]", nullptr}, Case{"Canvas/Lamp[2]", "lamp"},  // the exact name wins
        Case{"Canvas/Missing", nullptr}, Case{"Canvas//Row", nullptr}, Case{"Row", nullptr},
        Case{"Item", nullptr}}) {
    SCOPED_TRACE(c.path);
    // at() throws on a mistyped key, where operator[] would add a null entry that could match a
    // failed search.
    EXPECT_EQ(world.Find(c.path), c.expected ? nodes.at(c.expected) : nullptr);
  }
  // On a node the path is relative: its first step names a child, not the node itself.
  EXPECT_EQ(nodes["canvas"]->Find("Row[1]/Item"), nodes["d"]);
  EXPECT_EQ(nodes["row0"]->Find("Item[1]"), nodes["b"]);
}

TEST_F(NodePathTest, EveryNodesPathFindsItBack) {
  for (const auto& [key, node] : nodes) {
    std::string path = world.PathOf(node);
    SCOPED_TRACE(key + " at " + path);
    EXPECT_EQ(world.Find(path), node);
  }
  // PathOf adds "[k]" where siblings share the name, even for the first: there are two Rows, so
  // the first is "Row[0]", and the third Item is "Item[2]". Canvas and Spacer have no namesakes
  // and stay bare.
  EXPECT_EQ(world.PathOf(nodes["c"]), "Canvas/Row[0]/Item[2]");
  EXPECT_EQ(world.PathOf(nodes["spacer"]), "Canvas/Row[0]/Spacer");
}

// --- activation --------------------------------------------------------------------------------------------

TEST(NodeActivationTest, ActiveInHierarchyNeedsTheNodeAndAllItsAncestorsActive) {
  struct Case {
    std::array<bool, 3> self;         // Top, Middle, Leaf
    std::array<bool, 3> inHierarchy;  // what each then reports
  };
  // All eight settings of three flags. Each expected value is the AND of the flags from the top
  // down to that node: true, false, true gives true, false, false.
  const Case cases[] = {
      {{true, true, true}, {true, true, true}},      {{false, true, true}, {false, false, false}},
      {{true, false, true}, {true, false, false}},   {{true, true, false}, {true, true, false}},
      {{false, false, true}, {false, false, false}}, {{false, true, false}, {false, false, false}},
      {{true, false, false}, {true, false, false}},  {{false, false, false}, {false, false, false}},
  };
  for (const Case& c : cases) {
    // The flags are set from the top down and from the bottom up: the answer must not depend on the order.
    for (bool topDown : {true, false}) {
      // A new world for each order, so that no flag from the previous pass carries over.
      World world;
      std::array<Node*, 3> chain{};
      chain[0] = world.CreateNode("Top");
      chain[1] = world.CreateNode("Middle", chain[0]);
      chain[2] = world.CreateNode("Leaf", chain[1]);
      for (int step = 0; step < 3; ++step) {
        // Bottom-up visits 2, 1, 0, so a leaf is set before its ancestors have their final flags.
        int i = topDown ? step : 2 - step;
        chain[static_cast<size_t>(i)]->SetActive(c.self[static_cast<size_t>(i)]);
      }
      for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(::testing::Message() << "self " << c.self[0] << c.self[1] << c.self[2] << " node " << i
                                          << (topDown ? " top-down" : " bottom-up"));
        EXPECT_EQ(chain[i]->ActiveSelf(), c.self[i]);
        EXPECT_EQ(chain[i]->ActiveInHierarchy(), c.inHierarchy[i]);
      }
    }
  }
}

TEST(NodeActivationTest, ReparentingCarriesTheNewParentsActivation) {
  World world;
  Node* hidden = world.CreateNode("Hidden");
  hidden->SetActive(false);
  Node* shown = world.CreateNode("Shown");
  Node* card = world.CreateNode("Card", shown);
  // One level below the node that moves, to show that the change reaches the whole subtree.
  Node* corner = world.CreateNode("Corner", card);

  card->SetParent(hidden);
  // The move leaves the card's own flag alone; only the combined flag follows the new parent.
  EXPECT_TRUE(card->ActiveSelf());
  EXPECT_FALSE(card->ActiveInHierarchy());
  EXPECT_FALSE(corner->ActiveInHierarchy());

  card->SetParent(shown);
  EXPECT_TRUE(corner->ActiveInHierarchy());

  // Corner goes off by itself before its ancestor is switched off and on; the switch back on must
  // revive Card but stop at Corner.
  corner->SetActive(false);
  shown->SetActive(false);
  shown->SetActive(true);
  EXPECT_TRUE(card->ActiveInHierarchy());
  EXPECT_FALSE(corner->ActiveInHierarchy()) << "its own flag still holds it back";
}

}  // namespace
}  // namespace engine
