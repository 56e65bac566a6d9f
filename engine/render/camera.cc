/*
 * Works out a camera's matrices and converts points between world, view and screen. The
 * conversions share HalfExtentsAt, the half size of the view, which widens the frame by the same
 * rule as the projection matrix, so picking matches the picture. Nothing is cached: size, aspect
 * and pose are read anew on each call. Cameras join a per-world list in OnCreate, and Main
 * searches that list.
 */
#include "engine/render/camera.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/component_list.h"
#include "engine/core/node.h"
#include "engine/render/render_system.h"

namespace engine {

void Camera::Reflect(Visitor& v) {
  v("projection", projection);
  v("fieldOfView", fieldOfView);
  v("orthographicSize", orthographicSize);
  v("minAspect", minAspect);
  v("set", set);
  v("nearClip", nearClip);
  v("farClip", farClip);
  v("isMain", isMain);
  v("depth", depth);
  v("cullingMask", cullingMask);
  v("backgroundColor", backgroundColor);
  v("targetTexture", targetTexture);
}

void Camera::OnCreate() {
  ComponentList<Camera>::Join(*this);
  // A world with a camera draws every frame (on the null backend a camera's drawing is a clear of its
  // target).
  RenderSystem::Of(GetWorld());
}

// Pairs with the Join in OnCreate: the list holds plain pointers, so a camera must leave it before
// its memory goes.
Camera::~Camera() {
  ComponentList<Camera>::Leave(*this);
}

const std::vector<Camera*>& Camera::All(const World& world) {
  return ComponentList<Camera>::Of(world);
}

// When several cameras are marked main, the earliest in the list wins. A later one takes over only
// once those before it are unmarked, disabled, inactive or destroyed.
Camera* Camera::Main(const World& world) {
  for (Camera* camera : All(world)) {
    if (camera->isMain && !camera->IsDestroyed() && camera->IsActiveAndEnabled()) return camera;
  }
  return nullptr;
}

glm::ivec2 Camera::PixelSize() const {
  if (targetTexture) return {targetTexture->Width(), targetTexture->Height()};
  return GetWorld().ScreenSize();
}

float Camera::Aspect() const {
  glm::ivec2 size = PixelSize();
  // A target of zero height counts as square, which avoids a division by zero.
  return size.y > 0 ? static_cast<float>(size.x) / static_cast<float>(size.y) : 1.0f;
}

namespace {

// How much taller the view is drawn than framed: above 1 only on a screen narrower than minAspect.
float Heightening(float minAspect, float aspect) {
  // With minAspect 0.5625 and a screen of aspect 0.45 the factor is 0.5625 / 0.45 = 1.25. A
  // minAspect of 0 turns the rule off, and the aspect > 0 test keeps a zero-width screen from
  // dividing by zero.
  return minAspect > 0.0f && aspect > 0.0f && aspect < minAspect ? minAspect / aspect : 1.0f;
}

}  // namespace

float Camera::DrawnFieldOfView() const {
  return DrawnFieldOfViewAt(Aspect());
}

float Camera::DrawnFieldOfViewAt(float aspect) const {
  // The factor scales the tangent, not the angle, because the view's height at a given depth grows
  // with the tangent. 60 degrees at a factor of 1.25 becomes about 71.6, not 75.
  float half = std::tan(glm::radians(fieldOfView) * 0.5f) * Heightening(minAspect, aspect);
  return glm::degrees(2.0f * std::atan(half));
}

float Camera::DrawnOrthographicSize() const {
  return orthographicSize * Heightening(minAspect, Aspect());
}

glm::vec2 Camera::HalfExtentsAt(float aspect) const {
  float halfHeight = projection == Projection::Perspective
                         ? std::tan(glm::radians(DrawnFieldOfViewAt(aspect)) * 0.5f)
                         : orthographicSize * Heightening(minAspect, aspect);
  // Width follows from the heightened half-height. An orthographicSize of 5 at aspect 0.45 with
  // minAspect 0.5625 gives 6.25 high and 2.8125 wide, the same width as 5 * 0.5625.
  return {halfHeight * aspect, halfHeight};
}

glm::mat4 Camera::ViewMatrix() const {
  const Node* node = GetNode();
  glm::mat4 pose = glm::translate(glm::mat4(1.0f), node->Position()) * glm::mat4_cast(node->Rotation());
  return glm::inverse(pose);
}

glm::mat4 Camera::ProjectionMatrix() const {
  if (projection == Projection::Perspective) {
    return glm::perspectiveLH_NO(glm::radians(DrawnFieldOfView()), Aspect(), nearClip, farClip);
  }
  glm::vec2 half = HalfExtents();
  return glm::orthoLH_NO(-half.x, half.x, -half.y, half.y, nearClip, farClip);
}

glm::vec3 Camera::ScreenToWorld(glm::vec3 screen) const {
  glm::vec2 size = glm::vec2(PixelSize());
  glm::vec2 ndc = glm::vec2(screen) / size * 2.0f - 1.0f;
  glm::vec2 half = HalfExtents();
  // A perspective view widens in proportion to depth, an orthographic one does not. On an 800 by
  // 600 screen at 60 degrees, pixel x 600 is 0.5 across; at depth 10 that is 0.5 * 0.770 * 10,
  // about 3.85 units to the right.
  float depthScale = projection == Projection::Perspective ? screen.z : 1.0f;
  glm::vec3 view(ndc * half * depthScale, screen.z);
  const Node* node = GetNode();
  return node->Position() + node->Rotation() * view;
}

glm::vec3 Camera::WorldToScreen(glm::vec3 world) const {
  const Node* node = GetNode();
  glm::vec3 view = glm::inverse(node->Rotation()) * (world - node->Position());
  glm::vec2 half = HalfExtents();
  // Undoes the scaling in ScreenToWorld. In perspective, x and y are meaningful only for positive
  // z: a point behind the camera comes out mirrored, so check z before using them.
  float depthScale = projection == Projection::Perspective ? view.z : 1.0f;
  glm::vec2 ndc = glm::vec2(view) / (half * depthScale);
  glm::vec2 size = glm::vec2(PixelSize());
  return {(ndc + 1.0f) * 0.5f * size, view.z};
}

glm::vec3 Camera::WorldToView(glm::vec3 world, float aspect) const {
  const Node* node = GetNode();
  glm::vec3 view = glm::inverse(node->Rotation()) * (world - node->Position());
  glm::vec2 half = HalfExtentsAt(aspect);
  float depthScale = projection == Projection::Perspective ? view.z : 1.0f;
  return {glm::vec2(view) / (half * depthScale), view.z};
}

bool Camera::Sees(glm::vec3 world, float aspect) const {
  glm::vec3 view = WorldToView(world, aspect);
  // The depth test matters as much as the other two: a point behind a perspective camera can have
  // mirrored x and y within -1 to 1. Points exactly on an edge count as seen.
  return view.z >= nearClip && view.z <= farClip && std::abs(view.x) <= 1.0f && std::abs(view.y) <= 1.0f;
}

Ray Camera::ScreenPointToRay(glm::vec2 screen) const {
  // Two points under the same pixel, one unit apart in depth, give the direction. This serves both
  // projections: perspective rays fan out, orthographic ones all run along the forward.
  glm::vec3 nearPoint = ScreenToWorld(screen.x, screen.y, nearClip);
  glm::vec3 farPoint = ScreenToWorld(screen.x, screen.y, nearClip + 1.0f);
  return {nearPoint, glm::normalize(farPoint - nearPoint)};
}

}  // namespace engine
