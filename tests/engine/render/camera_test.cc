// Cameras: screen and world positions convert back and forth, rays through the screen agree with them, and
// the conversions follow the camera's pose, projection and what it draws into (the screen or a render
// target).
#include "engine/render/camera.h"

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/math/rotation.h"
#include "tests/engine/render/render_test_support.h"

namespace engine {
namespace {

::testing::AssertionResult Near(glm::vec3 expected, glm::vec3 actual, float tolerance) {
  // The tolerance is inclusive and applies to each component by itself, not to the distance
  // between the points. A NaN component compares false and so fails.
  if (glm::all(glm::lessThanEqual(glm::abs(expected - actual), glm::vec3(tolerance)))) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure()
         << "expected (" << expected.x << ", " << expected.y << ", " << expected.z << "), got (" << actual.x
         << ", " << actual.y << ", " << actual.z << ")";
}

// Gtest builds a new fixture for each test, so no camera carries over from one test to the next.
// Within a test they stay in the world until their node is destroyed.
class CameraTest : public render_test::RenderStateTest {
 protected:
  // Gives each camera a node of its own. The angles are in degrees: 90 about x looks straight
  // down, 90 about y looks along +x. The returned pointer is good only while that node lives.
  Camera* MakeCamera(Projection projection, glm::vec3 position, glm::vec3 euler) {
    Node* node = world.CreateNode("Camera");
    node->SetLocalPosition(position);
    node->SetLocalRotation(Euler(euler));
    auto* camera = node->AddComponent<Camera>();
    camera->projection = projection;
    return camera;
  }

  World world;
};

// One way to set up a camera, together with the size of what it draws into.
struct CameraPose {
  const char* what;
  Projection projection;
  glm::vec3 position;
  glm::vec3 euler;
  glm::ivec2 screen;
  glm::ivec2 target;  // 0 × 0: draws into the screen
  // Width over height. Rows that leave it out give the camera 0.
  float minAspect = 0.0f;
};

// The last two rows need the minimum aspect to act: 1080 / 2340 is about 0.46, below 9 / 16 =
// 0.5625, so the view is widened and the conversions must use the widened one.
const CameraPose kSetups[] = {
    {"perspective, unrotated, portrait", Projection::Perspective, {0, 0, 0}, {0, 0, 0}, {1080, 1920}, {0, 0}},
    {"perspective, turned and tilted, landscape",
     Projection::Perspective,
     {3, 4, -5},
     {30, 120, 10},
     {800, 600},
     {0, 0}},
    {"perspective, looking down, into a target",
     Projection::Perspective,
     {0, 6, 0},
     {90, 0, 0},
     {1080, 1920},
     {512, 256}},
    {"orthographic, rotated, portrait",
     Projection::Orthographic,
     {-2, 1, 7},
     {-20, 200, 45},
     {1080, 1920},
     {0, 0}},
    {"orthographic, rotated, landscape",
     Projection::Orthographic,
     {1, 1, 1},
     {10, -60, 0},
     {800, 600},
     {0, 0}},
    {"orthographic, into a target", Projection::Orthographic, {0, 10, 0}, {90, 0, 0}, {800, 600}, {300, 300}},
    {"perspective framed for 9:16 on a 9:19.5 screen",
     Projection::Perspective,
     {0, 1, -3},
     {8, 0, 0},
     {1080, 2340},
     {0, 0},
     9.0f / 16.0f},
    {"orthographic framed for 9:16 on a 9:19.5 screen",
     Projection::Orthographic,
     {0, 1, -3},
     {0, 30, 0},
     {1080, 2340},
     {0, 0},
     9.0f / 16.0f},
};

// Checks each setup four ways: screen to world and back, world to screen and back, points along
// rays, and the matrices used for drawing. A mistake in one path shows up as a disagreement with
// another.
TEST_F(CameraTest, ScreenAndWorldPositionsConvertBothWaysAndRaysAgree) {
  for (const CameraPose& s : kSetups) {
    SCOPED_TRACE(s.what);
    world.SetScreenSize(s.screen);
    Camera* camera = MakeCamera(s.projection, s.position, s.euler);
    camera->minAspect = s.minAspect;
    if (s.target.x > 0) camera->targetTexture = std::make_shared<RenderTarget>(s.target.x, s.target.y);
    // A target takes the place of the screen entirely: with a 512 x 256 target on a 1080 x 1920
    // screen, pixel positions run to 512 and 256.
    glm::vec2 size = s.target.x > 0 ? glm::vec2(s.target) : glm::vec2(s.screen);
    EXPECT_EQ(glm::vec2(camera->PixelSize()), size);
    const glm::vec3 forward = camera->GetNode()->Forward();

    // In a screen position x and y are pixels and z is the depth in world units. The points are
    // two opposite corners, one off-centre and the centre.
    for (glm::vec3 screen : {glm::vec3(0, 0, 1), glm::vec3(size.x, size.y, 10),
                             glm::vec3(size.x * 0.25f, size.y * 0.9f, 3.5f), glm::vec3(size * 0.5f, 0.5f)}) {
      glm::vec3 place = camera->ScreenToWorld(screen);
      // The tolerance grows with the longer side, about 1.9 pixels at 1920 and 0.3 at 300. That is
      // loose for z, so the next check holds the depth to 1e-4.
      EXPECT_TRUE(Near(screen, camera->WorldToScreen(place), 1e-3f * std::max(size.x, size.y)));
      // Depth is the part of the offset that lies along the forward, not the straight distance to
      // the camera; the two differ away from the centre.
      EXPECT_NEAR(glm::dot(place - s.position, forward), screen.z, 1e-4f) << "depth runs along the forward";

      // Every point of the ray through a screen point shows at that point.
      Ray ray = camera->ScreenPointToRay(glm::vec2(screen));
      EXPECT_NEAR(glm::length(ray.direction), 1.0f, 1e-5f);
      EXPECT_GT(glm::dot(ray.direction, forward), 0.0f) << "rays run away from the camera";
      for (float distance : {0.0f, 2.0f, 25.0f}) {
        glm::vec3 back = camera->WorldToScreen(ray.At(distance));
        // The measured depth is put into the expected point, so only x and y are really compared.
        // Distance 0 tests the ray's origin itself.
        EXPECT_TRUE(Near(glm::vec3(screen.x, screen.y, back.z), back, 1e-3f * std::max(size.x, size.y)));
      }
    }

    // Offsets are in the camera's own axes, with positive z ahead, and are rotated into the world.
    // Both points therefore lie in front of the camera in each setup.
    for (glm::vec3 offset : {glm::vec3(0.3f, -0.2f, 4.0f), glm::vec3(-1, 1, 2)}) {
      glm::vec3 point = s.position + camera->GetNode()->Rotation() * offset;
      EXPECT_TRUE(Near(point, camera->ScreenToWorld(camera->WorldToScreen(point)), 1e-4f));
    }

    // What a GPU draws (projection × view) lands where WorldToScreen says, with clip depth -1 at the near
    // plane and 1 at the far one.
    glm::mat4 viewProjection = camera->ProjectionMatrix() * camera->ViewMatrix();
    for (glm::vec3 screen :
         {glm::vec3(size.x * 0.1f, size.y * 0.7f, camera->nearClip),
          glm::vec3(size.x * 0.8f, size.y * 0.3f, 40.0f), glm::vec3(size * 0.5f, camera->farClip)}) {
      glm::vec4 clip = viewProjection * glm::vec4(camera->ScreenToWorld(screen), 1.0f);
      // Dividing by w gives the perspective shrink with distance. In an orthographic view w is 1
      // and nothing changes.
      glm::vec3 ndc = glm::vec3(clip) / clip.w;
      // Maps -1..1 onto 0..size, so 0 becomes the middle pixel. There is no flip: y = 0 is the
      // bottom edge.
      glm::vec2 pixels = (glm::vec2(ndc) + 1.0f) * 0.5f * size;
      EXPECT_TRUE(
          Near(glm::vec3(screen.x, screen.y, 0), glm::vec3(pixels, 0), 1e-3f * std::max(size.x, size.y)));
      // Comparing floats with == is fine here, as z was copied from nearClip and not computed.
      if (screen.z == camera->nearClip) {
        EXPECT_NEAR(ndc.z, -1.0f, 1e-4f);
      }
      if (screen.z == camera->farClip) {
        EXPECT_NEAR(ndc.z, 1.0f, 1e-3f);
      }
      EXPECT_TRUE(ndc.z >= -1.0001f && ndc.z <= 1.0001f);
    }

    // The centre pixel is the one place where the ray must match the forward exactly, whatever the
    // projection or aspect.
    Ray centre = camera->ScreenPointToRay(size * 0.5f);
    EXPECT_TRUE(Near(forward, centre.direction, 1e-5f)) << "the ray through the centre is the forward";
    EXPECT_TRUE(Near(s.position + forward * camera->nearClip, centre.origin, 1e-4f)) << "from the near plane";
    // Removes this setup's camera before the next one is made.
    world.Destroy(camera->GetNode());
  }
}

TEST_F(CameraTest, ThePerspectiveViewSpansTheFieldOfViewAtEachDepth) {
  // An aspect of 2 keeps width and height apart, so mixing them up can't pass.
  world.SetScreenSize({200, 100});
  Camera* camera = MakeCamera(Projection::Perspective, {0, 0, 0}, {0, 0, 0});
  camera->fieldOfView = 90.0f;  // half height = depth
  // At depth 4 the view is 8 high and (aspect 2) 16 wide; +x shows on the right, +y at the top.
  EXPECT_TRUE(Near({200, 100, 4}, camera->WorldToScreen({8, 4, 4}), 1e-3f));
  // At depth 4 the half width is 8, so x = 4 is halfway from the centre to the right edge: 100 +
  // 50 = 150.
  EXPECT_TRUE(Near({150, 50, 4}, camera->WorldToScreen({4, 0, 4}), 1e-3f));
  // Pixel (0, 0) is the bottom left. At depth 2 the half height is 2 and the half width 4, which
  // gives (-4, -2).
  EXPECT_TRUE(Near({-4, -2, 2}, camera->ScreenToWorld(0, 0, 2), 1e-4f));
  EXPECT_LT(camera->WorldToScreen({0, 0, -3}).z, 0.0f) << "behind the camera";
}

TEST_F(CameraTest, TheOrthographicViewIsTwiceItsSizeHighAtEveryDepth) {
  world.SetScreenSize({1080, 1920});
  // Turned to look along +x: its right is -z.
  Camera* camera = MakeCamera(Projection::Orthographic, {0, 0, 0}, {0, 90, 0});
  // Half the view's height, so y = 8 lands on the top row. The half width is 8 * 1080 / 1920 =
  // 4.5, which puts z = -4.5 on the right edge.
  camera->orthographicSize = 8.0f;
  EXPECT_TRUE(Near({540, 960, 5}, camera->WorldToScreen({5, 0, 0}), 1e-3f));
  EXPECT_TRUE(Near({540, 1920, 50}, camera->WorldToScreen({50, 8, 0}), 1e-3f));
  EXPECT_TRUE(Near({1080, 960, 1}, camera->WorldToScreen({1, 0, -4.5f}), 1e-3f));
  // Rays start on the near plane; taking its distance off along +x must leave the camera's own
  // position, the origin.
  EXPECT_TRUE(Near({0, 0, 0}, camera->ScreenPointToRay({540, 960}).origin - glm::vec3(camera->nearClip, 0, 0),
                   1e-5f));
}

// A view framed for 9:16 keeps its width on a taller screen and grows taller instead; on the screen it was
// framed for, and on wider ones, it is drawn as set.
TEST_F(CameraTest, AMinimumAspectKeepsTheWidthOnTallerScreens) {
  Camera* camera = MakeCamera(Projection::Perspective, {0, 0, 0}, {0, 0, 0});
  camera->fieldOfView = 40.0f;
  camera->minAspect = 9.0f / 16.0f;
  world.SetScreenSize({1080, 1920});
  EXPECT_FLOAT_EQ(camera->DrawnFieldOfView(), 40.0f);
  // The world x of the right edge at mid-height, 5 units ahead. The camera looks along +z from the
  // origin, so this is half the view's width there.
  float width = camera->ScreenToWorld(1080, 960, 5).x;
  world.SetScreenSize({1080, 2340});
  // The set angle stays 40; only the drawn one grows to make room for the width.
  EXPECT_GT(camera->DrawnFieldOfView(), 40.0f);
  EXPECT_NEAR(camera->ScreenToWorld(1080, 1170, 5).x, width, 1e-4f) << "the same width";
  world.SetScreenSize({1920, 1080});
  EXPECT_FLOAT_EQ(camera->DrawnFieldOfView(), 40.0f) << "a wider screen is drawn as set";

  camera->projection = Projection::Orthographic;
  camera->orthographicSize = 2.0f;
  world.SetScreenSize({1080, 2340});
  // The size grows by the ratio of the two aspects, 0.5625 / 0.4615, so 2 becomes about 2.44.
  EXPECT_NEAR(camera->DrawnOrthographicSize(), 2.0f * (9.0f / 16.0f) / (1080.0f / 2340.0f), 1e-4f);
}

// Takes the candidates away one by one and looks at who comes next. The cameras are made in the
// order in which they should be found.
TEST_F(CameraTest, TheMainCameraIsTheFirstActiveEnabledOneMarkedMain) {
  Camera* notMain = MakeCamera(Projection::Perspective, {0, 0, 0}, {0, 0, 0});
  Camera* disabled = MakeCamera(Projection::Perspective, {0, 0, 0}, {0, 0, 0});
  Camera* main = MakeCamera(Projection::Perspective, {0, 0, 0}, {0, 0, 0});
  Camera* later = MakeCamera(Projection::Perspective, {0, 0, 0}, {0, 0, 0});
  disabled->isMain = main->isMain = later->isMain = true;
  // A disabled component and an inactive node, used further down, are separate ways to be passed
  // over.
  disabled->SetEnabled(false);
  EXPECT_EQ(Camera::Main(world), main);
  main->GetNode()->SetActive(false);
  EXPECT_EQ(Camera::Main(world), later);
  world.Destroy(later->GetNode());
  // Destroying the node counts at once, with no frame run in between. The cameras left are
  // unmarked, disabled or on an inactive node, so the answer is null and not some fallback.
  EXPECT_EQ(Camera::Main(world), nullptr);
  // All also lists cameras that aren't marked main, in the order they were made.
  EXPECT_EQ(Camera::All(world).front(), notMain);
}

}  // namespace
}  // namespace engine
