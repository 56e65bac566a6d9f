// The eased camera switch, on its own: where the picture is drawn from during and after a switch, and when it
// cuts instead. No GPU needed.
#include "engine/render/gl/camera_blend.h"

#include <gtest/gtest.h>

#include "engine/core/node.h"
#include "engine/core/type_registry.h"
#include "engine/core/world.h"
#include "engine/engine_types.h"

namespace engine::gl {
namespace {

class CameraBlendTest : public ::testing::Test {
 protected:
  void SetUp() override { RegisterEngineTypes(); }

  Camera* AddCamera(const std::string& name, glm::vec3 position) {
    Node* node = world_.CreateNode(name);
    node->SetLocalPosition(position);
    return node->AddComponent<Camera>();
  }

  World world_;
  CameraBlend blend_;
};

TEST_F(CameraBlendTest, TheFirstCameraIsDrawnFromWhereItIs) {
  Camera* a = AddCamera("A", {1, 2, 3});
  EXPECT_EQ(blend_.Resolve(*a, 0.0).position, glm::vec3(1, 2, 3));
  EXPECT_FALSE(blend_.Blending());
}

TEST_F(CameraBlendTest, ASwitchGlidesFromTheOldPictureToTheNewCameraInHalfASecond) {
  Camera* a = AddCamera("A", {0, 0, 0});
  Camera* b = AddCamera("B", {10, 0, 0});
  b->fieldOfView = 30.0f;
  blend_.Resolve(*a, 1.0);

  ViewPose start = blend_.Resolve(*b, 2.0);
  EXPECT_EQ(start.position, glm::vec3(0, 0, 0));
  EXPECT_FLOAT_EQ(start.fieldOfView, 60.0f);
  // Eased in and out (3t² - 2t³): a quarter of the way in time is 5/32 of the way there, half is half.
  ViewPose quarter = blend_.Resolve(*b, 2.125);
  EXPECT_NEAR(quarter.position.x, 10.0f * 5.0f / 32.0f, 1e-4f);
  ViewPose middle = blend_.Resolve(*b, 2.25);
  EXPECT_NEAR(middle.position.x, 5.0f, 1e-4f);
  EXPECT_NEAR(middle.fieldOfView, 45.0f, 1e-4f);
  // The glide lands on where the camera is now, even if it moved meanwhile.
  b->GetNode()->SetLocalPosition({12, 0, 0});
  ViewPose end = blend_.Resolve(*b, 2.5);
  EXPECT_EQ(end.position, glm::vec3(12, 0, 0));
  EXPECT_FALSE(blend_.Blending());
}

TEST_F(CameraBlendTest, ASwitchDuringAGlideCarriesOnFromThePictureOfTheMoment) {
  Camera* a = AddCamera("A", {0, 0, 0});
  Camera* b = AddCamera("B", {10, 0, 0});
  Camera* c = AddCamera("C", {10, 10, 0});
  blend_.Resolve(*a, 0.0);
  blend_.Resolve(*b, 1.0);
  ViewPose middle = blend_.Resolve(*b, 1.25);
  ViewPose restart = blend_.Resolve(*c, 1.25);
  EXPECT_EQ(restart.position, middle.position);
  EXPECT_NEAR(blend_.Resolve(*c, 1.5).position.y, 5.0f, 1e-4f);
}

TEST_F(CameraBlendTest, ItCutsWhenTheOldCameraIsGoneOrProjectsDifferently) {
  Camera* a = AddCamera("A", {0, 0, 0});
  Camera* b = AddCamera("B", {10, 0, 0});
  blend_.Resolve(*a, 0.0);
  world_.Destroy(a->GetNode());
  EXPECT_EQ(blend_.Resolve(*b, 1.0).position, glm::vec3(10, 0, 0)) << "a scene load cuts";

  Camera* flat = AddCamera("Flat", {0, 5, 0});
  flat->projection = Projection::Orthographic;
  EXPECT_EQ(blend_.Resolve(*flat, 2.0).position, glm::vec3(0, 5, 0));
}

// Cameras of one set glide; a switch to a camera of another set cuts, and a switch back to the first set too.
TEST_F(CameraBlendTest, ItCutsToAnotherSetAndGlidesWithinOne) {
  Camera* studio = AddCamera("Studio", {0, 1, -3});
  Camera* close = AddCamera("Close", {0, 1, -2});
  Camera* high = AddCamera("High", {0, 20, -2});
  Camera* higher = AddCamera("Higher", {1, 21, -2});
  high->set = "tufting";
  higher->set = "tufting";
  blend_.Resolve(*studio, 0.0);
  EXPECT_EQ(blend_.Resolve(*high, 1.0).position, glm::vec3(0, 20, -2)) << "to another set";
  EXPECT_FALSE(blend_.Blending());
  EXPECT_EQ(blend_.Resolve(*higher, 2.0).position, glm::vec3(0, 20, -2)) << "within the set";
  EXPECT_TRUE(blend_.Blending());
  blend_.Resolve(*higher, 3.0);
  EXPECT_EQ(blend_.Resolve(*close, 4.0).position, glm::vec3(0, 1, -2)) << "back to the studio";
  EXPECT_FALSE(blend_.Blending());
  EXPECT_EQ(blend_.Resolve(*studio, 5.0).position, glm::vec3(0, 1, -2));
  EXPECT_TRUE(blend_.Blending());
}

}  // namespace
}  // namespace engine::gl
