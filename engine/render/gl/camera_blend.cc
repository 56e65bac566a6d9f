/*
 * Chooses the pose the main camera's picture is drawn from and builds its matrices. Resolve
 * compares the camera with that of the previous call and stores each pose it returns, since that
 * pose is where the next glide would start. It therefore has to be called for each picture drawn,
 * with the same running clock.
 */
#include "engine/render/gl/camera_blend.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/node.h"

namespace engine::gl {
namespace {

// Eases in and out: a glide that starts and lands softly.
float Ease(float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  // Slope is zero at both ends; a quarter of the way in, the result is 0.15625.
  return t * t * (3.0f - 2.0f * t);
}

}  // namespace

ViewPose ViewPose::Of(const Camera& camera) {
  const Node* node = camera.GetNode();
  return {node->Position(), node->Rotation(), camera.projection, camera.DrawnFieldOfView(),
          camera.DrawnOrthographicSize()};
}

glm::mat4 ViewPose::ViewMatrix() const {
  return glm::inverse(glm::translate(glm::mat4(1.0f), position) * glm::mat4_cast(rotation));
}

// The lens values from Of already include minAspect, so it must not be applied again here.
glm::mat4 ViewPose::ProjectionMatrix(const Camera& camera, float aspect) const {
  if (projection == Projection::Perspective) {
    return glm::perspectiveLH_NO(glm::radians(fieldOfView), aspect, camera.nearClip, camera.farClip);
  }
  float halfHeight = orthographicSize;
  float halfWidth = halfHeight * aspect;
  return glm::orthoLH_NO(-halfWidth, halfWidth, -halfHeight, halfHeight, camera.nearClip, camera.farClip);
}

ViewPose CameraBlend::Resolve(const Camera& camera, double time) {
  ViewPose target = ViewPose::Of(camera);
  if (current_.Get() != &camera) {
    const Camera* previous = current_.Get();
    blending_ =
        previous && lastDrawn_ && lastDrawn_->projection == target.projection && previous->set == camera.set;
    if (blending_) {
      // Copied before lastDrawn_ is overwritten below. At elapsed 0 the result equals this pose,
      // so the switch itself causes no jump.
      from_ = *lastDrawn_;
      startTime_ = time;
    }
    current_ = &camera;
  }
  ViewPose drawn = target;
  if (blending_) {
    double elapsed = time - startTime_;
    // A clock that has gone back also ends the glide, and the target is drawn as it is.
    if (elapsed >= kSeconds || elapsed < 0.0) {
      blending_ = false;
    } else {
      float t = Ease(static_cast<float>(elapsed / kSeconds));
      drawn.position = glm::mix(from_.position, target.position, t);
      drawn.rotation = glm::slerp(from_.rotation, target.rotation, t);
      drawn.fieldOfView = glm::mix(from_.fieldOfView, target.fieldOfView, t);
      drawn.orthographicSize = glm::mix(from_.orthographicSize, target.orthographicSize, t);
    }
  }
  lastDrawn_ = drawn;
  return drawn;
}

}  // namespace engine::gl
