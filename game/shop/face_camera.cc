/*
 * Copies the main camera's rotation to the node, leaving it unchanged when there is no camera.
 */
#include "game/shop/face_camera.h"

#include "engine/core/node.h"
#include "engine/render/camera.h"

namespace game {

void FaceCamera::Face() {
  const engine::Camera* camera = engine::Camera::Main(GetWorld());
  if (camera) GetNode()->SetRotation(camera->GetNode()->Rotation());
}

}  // namespace game
