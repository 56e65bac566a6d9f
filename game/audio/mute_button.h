// The mute button in a corner of the game and the shop: its action "Toggle" mutes or unmutes the game's sound
// and saves it (SoundCues, key "SoundMuted"), so the choice holds across reloads and runs. Its `icon` shows a
// speaker with sound waves, or the same speaker struck through while muted (`soundOn`, `muted`): the state
// reads from the shape, not from a colour.
#pragma once

#include <memory>
#include <string_view>

#include "engine/core/component.h"
#include "engine/render/sprite.h"
#include "engine/ui/image.h"

namespace game {

class MuteButton final : public engine::Component {
 public:
  static constexpr std::string_view kTypeName = "MuteButton";

  void Reflect(engine::Visitor& v) override;
  void CheckLoaded(engine::LoadCheck& check) const override;

  engine::Ref<engine::Image> icon;
  std::shared_ptr<engine::Sprite> soundOn;
  std::shared_ptr<engine::Sprite> muted;

  void Toggle();

 private:
  void OnStart() override;
  void ShowState();
};

}  // namespace game
