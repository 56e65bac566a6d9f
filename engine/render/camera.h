// Cameras: a view of the world, drawn to the screen or into a render target.
//
// A camera looks along its node's forward (+z) with its node's up; the view is the inverse of the node's
// world position and rotation (scale plays no part), and the projection is left-handed. Screen positions are
// pixels from the lower-left corner of what the camera draws into: its render target, or else the screen.
// Depth is the distance along the camera's forward, so ScreenToWorld(WorldToScreen(p)) == p and every point
// of ScreenPointToRay(x, y) projects back onto (x, y).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/core/world.h"
#include "engine/math/ray.h"
#include "engine/render/render_target.h"

namespace engine {

enum class Projection { Perspective, Orthographic };

class Camera final : public Component {
 public:
  static constexpr std::string_view kTypeName = "Camera";

  ~Camera() override;
  void Reflect(Visitor& v) override;

  Projection projection = Projection::Perspective;
  float fieldOfView = 60.0f;      // vertical, degrees (perspective)
  float orthographicSize = 5.0f;  // half the view's height in world units (orthographic)
  // 0, or the narrowest width-to-height ratio the view is framed for (9 / 16 for a phone held upright): on a
  // narrower screen the view grows taller instead of losing its sides, so it keeps the width it has at that
  // ratio and the extra height shows above and below.
  float minAspect = 0.0f;
  float nearClip = 0.3f;
  float farClip = 1000.0f;
  bool isMain = false;       // a candidate for the main camera
  int32_t depth = 0;         // draw order among cameras with the same destination, lower first
  int32_t cullingMask = -1;  // the layers it draws, one bit per layer
  Color backgroundColor{0.93f, 0.9f, 0.95f, 1.0f};
  std::shared_ptr<RenderTarget> targetTexture;  // null: the screen
  // The set this camera looks at (empty: the scene's main set). A switch between two main cameras of one set
  // glides; a switch to another set, which lies elsewhere in the scene, cuts, so the picture never flies
  // through the empty space between the sets or under one of them.
  std::string set;

  // The main camera: the first active, enabled camera marked main, in creation order; null when there is
  // none.
  static Camera* Main(const World& world);
  // Every camera that has been created and not destroyed, in creation order (active or not).
  static const std::vector<Camera*>& All(const World& world);

  // Pixel size of what the camera draws into.
  glm::ivec2 PixelSize() const;
  float Aspect() const;
  // The vertical field of view and orthographic half-height drawn at the current aspect (minAspect applied).
  float DrawnFieldOfView() const;
  float DrawnOrthographicSize() const;
  glm::mat4 ViewMatrix() const;
  glm::mat4 ProjectionMatrix() const;  // left-handed, clip depth -1..1 from near to far

  // (x, y) pixels and z = depth along the forward -> world.
  glm::vec3 ScreenToWorld(glm::vec3 screen) const;
  glm::vec3 ScreenToWorld(float x, float y, float distance) const {
    return ScreenToWorld(glm::vec3(x, y, distance));
  }
  // World -> (x, y) pixels and z = depth along the forward (negative behind the camera).
  glm::vec3 WorldToScreen(glm::vec3 world) const;
  // The ray from the near plane through a screen point, away from the camera.
  Ray ScreenPointToRay(glm::vec2 screen) const;
  // Where a world point lies in the view drawn on a screen of `aspect` (width to height), whatever the
  // world's: x and y from -1 to 1 across the view, z the depth along the forward (negative behind it).
  glm::vec3 WorldToView(glm::vec3 world, float aspect) const;
  // Whether the point is drawn on such a screen: inside the view, between the near and far clip planes.
  bool Sees(glm::vec3 world, float aspect) const;

 private:
  void OnCreate() override;
  // Half the view's width and height at depth 1 (perspective) or at any depth (orthographic).
  glm::vec2 HalfExtents() const { return HalfExtentsAt(Aspect()); }
  glm::vec2 HalfExtentsAt(float aspect) const;
  float DrawnFieldOfViewAt(float aspect) const;
};

}  // namespace engine

SNIP_ENUM_NAMES(engine::Projection, {"perspective", 0}, {"orthographic", 1});
