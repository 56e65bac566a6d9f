/*
 * Runs as a small state machine driven by the tick: wait for play, let the camera draw one frame,
 * then copy the result into the card's image and stop ticking. The camera and the card are
 * switched off at the start and come on only through these phases. The order matters, because the
 * picture exists only after a frame has been drawn with the camera on.
 */
#include "game/ui/before_photo.h"

#include "engine/core/load_check.h"
#include "engine/core/world.h"
#include "engine/render/render_target.h"
#include "engine/render/sprite.h"
#include "game/flow/step_context.h"

namespace game {

void BeforePhoto::Reflect(engine::Visitor& v) {
  v("photoCam", photoCam);
  v("card", card);
  v("shot", shot);
}

void BeforePhoto::CheckLoaded(engine::LoadCheck& check) const {
  check.Require(photoCam.Get() != nullptr && photoCam->targetTexture != nullptr, "photoCam",
                "a Camera that draws into a render target (its targetTexture)");
  // Passes when the camera is null, so a missing one is reported once, by the check above.
  check.Require(photoCam.Get() == nullptr || !photoCam->isMain, "photoCam",
                "a camera that is not a main camera, so it never takes the screen");
  check.Require(shot.Get() != nullptr, "shot", "the card's Image that shows the picture");
}

void BeforePhoto::OnStart() {
  if (photoCam) photoCam->SetEnabled(false);
  if (card) card->SetActive(false);
}

void BeforePhoto::OnTick(float /*dt*/) {
  switch (phase_) {
    case Phase::Waiting: {
      // The picture is drawn after a frame's last step, so it is taken in that step.
      if (!StepContext::Of(GetWorld()).Playing() || !GetWorld().Clock().LastStep()) return;
      if (!photoCam) return;
      // Switched on in an earlier step, the camera would not have drawn yet when the frame's next
      // step reached Drawing and read the target.
      photoCam->SetEnabled(true);
      phase_ = Phase::Drawing;
      return;
    }
    case Phase::Drawing:
      // The frame before drew it.
      if (photoCam) {
        photoCam->SetEnabled(false);
        ShowPicture();
      }
      if (card) card->SetActive(true);
      phase_ = Phase::Taken;
      SetEnabled(false);
      return;
    case Phase::Taken:
      return;
  }
}

void BeforePhoto::ShowPicture() {
  const std::shared_ptr<engine::RenderTarget>& target = photoCam->targetTexture;
  if (!target || !shot) return;
  auto picture =
      std::make_shared<engine::Texture>(target->Width(), target->Height(), engine::TextureFormat::RGBA32,
                                        /*mipChain=*/false);
  // The pixels are read from the active target, so the photo's target is made active for the read
  // and the former one is put back afterwards.
  const std::shared_ptr<engine::RenderTarget> previous = engine::RenderTarget::Active();
  engine::RenderTarget::SetActive(target);
  picture->ReadPixels(glm::ivec4(0, 0, target->Width(), target->Height()), 0, 0);
  engine::RenderTarget::SetActive(previous);
  picture->Apply();
  auto sprite = std::make_shared<engine::Sprite>();
  sprite->texture = std::move(picture);
  shot->sprite = std::move(sprite);
}

}  // namespace game
