#include "game/audio/mute_button.h"

#include "engine/core/load_check.h"
#include "engine/core/world.h"
#include "game/audio/sound_cues.h"

namespace game {

void MuteButton::Reflect(engine::Visitor& v) {
  v("icon", icon);
  v("soundOn", soundOn);
  v("muted", muted);
}

void MuteButton::CheckLoaded(engine::LoadCheck& check) const {
  check.Require(icon.Get() != nullptr, "icon", "the Image that shows whether the sound is on");
  check.Require(soundOn != nullptr, "soundOn", "the sprite shown while the sound is on");
  check.Require(muted != nullptr, "muted", "the sprite shown while the sound is muted");
}

void MuteButton::OnStart() {
  // The scene's UI is there by now: the world's sounds, the saved mute and the buttons' taps.
  SoundCues::Prepare(GetWorld());
  ShowState();
}

void MuteButton::Toggle() {
  SoundCues::SetMuted(GetWorld(), !SoundCues::Muted(GetWorld()));
  ShowState();
}

void MuteButton::ShowState() {
  if (icon) icon->sprite = SoundCues::Muted(GetWorld()) ? muted : soundOn;
}

}  // namespace game
