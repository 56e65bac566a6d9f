#include "game/ui/before_photo.h"

#include "engine/core/load_check.h"
#include "engine/core/world.h"
#include "game/flow/step_context.h"

namespace game {

void BeforePhoto::Reflect(engine::Visitor& v) {
  v("photoCam", photoCam);
  v("card", card);
}

void BeforePhoto::CheckLoaded(engine::LoadCheck& check) const {
  check.Require(photoCam.Get() != nullptr && photoCam->targetTexture != nullptr, "photoCam",
                "a Camera that draws into a render target (its targetTexture)");
  check.Require(photoCam.Get() == nullptr || !photoCam->isMain, "photoCam",
                "a camera that is not a main camera, so it never takes the screen");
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
      photoCam->SetEnabled(true);
      phase_ = Phase::Drawing;
      return;
    }
    case Phase::Drawing:
      // The frame before drew it: the target keeps the picture with the camera off.
      if (photoCam) photoCam->SetEnabled(false);
      if (card) card->SetActive(true);
      phase_ = Phase::Taken;
      SetEnabled(false);
      return;
    case Phase::Taken:
      return;
  }
}

}  // namespace game
