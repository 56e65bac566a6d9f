// The eased camera switch: when the main camera changes, the picture glides from the view last drawn to the
// new camera over half a second of game time (the stations wait that long after a switch) instead of
// cutting. Only the picture eases: game logic, ray casts and screen/world conversions all use the active
// camera itself, so a tap during the glide lands where the new camera says.
//
// The glide starts from wherever the previous picture was (a switch during a glide carries on from there),
// ends on the new camera's current pose (so a camera that moves meanwhile is followed), and is skipped when
// the previous camera no longer exists (a scene load cuts), when the two cameras project differently, or when
// they look at different sets (Camera::set: a glide between them would show the empty space between the sets
// and their undersides).
#pragma once

#include <optional>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/object.h"
#include "engine/render/camera.h"

namespace engine::gl {

// What a picture is drawn from: a camera's pose and lens.
struct ViewPose {
  glm::vec3 position{0.0f};
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  Projection projection = Projection::Perspective;
  float fieldOfView = 60.0f;
  float orthographicSize = 5.0f;

  static ViewPose Of(const Camera& camera);
  glm::mat4 ViewMatrix() const;
  // With the camera's clip planes, for a picture of `aspect` width over height.
  glm::mat4 ProjectionMatrix(const Camera& camera, float aspect) const;
};

class CameraBlend {
 public:
  static constexpr double kSeconds = 0.5;

  // The pose to draw the main camera with at game time `time`.
  ViewPose Resolve(const Camera& camera, double time);
  bool Blending() const { return blending_; }

 private:
  Ref<const Camera> current_;
  std::optional<ViewPose> lastDrawn_;
  ViewPose from_;
  double startTime_ = 0.0;
  bool blending_ = false;
};

}  // namespace engine::gl
