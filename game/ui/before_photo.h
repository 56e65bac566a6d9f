// BeforePhoto: the "before" of the success panel's before and after. When the level's first step is ready
// for the player's hand (the dress chosen, nothing yet cut, peeled, hung, sewn or tufted), its camera takes
// one picture of her, framed as the final pose will be, into its render target; the success panel shows
// that picture in a small card beside her finished look.
//
// The camera is a disabled Camera that draws into a target; it is switched on for the one frame it draws, and
// its culling mask leaves out the tools. The frame after, the picture is read back once into a texture of its
// own for the card's image: the UI may be drawn where the target's pixels are not (the browser draws it on a
// canvas of its own). Until the picture is taken (a level that has not reached play yet) the card stays
// hidden.
#pragma once

#include <string_view>

#include "engine/core/component.h"
#include "engine/core/node.h"
#include "engine/render/camera.h"
#include "engine/ui/image.h"

namespace game {

class BeforePhoto final : public engine::Component {
 public:
  static constexpr std::string_view kTypeName = "BeforePhoto";

  void Reflect(engine::Visitor& v) override;
  void CheckLoaded(engine::LoadCheck& check) const override;

  // The camera that takes the picture: disabled, drawing into a render target.
  engine::Ref<engine::Camera> photoCam;
  // The success panel's card that shows the picture: shown once there is one.
  engine::Ref<engine::Node> card;
  // The card's image of the picture.
  engine::Ref<engine::Image> shot;

 private:
  enum class Phase { Waiting, Drawing, Taken };
  void OnStart() override;
  void OnTick(float dt) override;
  // The target's picture, read back into a texture the card's image shows.
  void ShowPicture();

  Phase phase_ = Phase::Waiting;
};

}  // namespace game
