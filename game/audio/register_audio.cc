/*
 * Adds the mute button and its speaker texture to the global type registry, and binds the button's
 * action by name.
 */
#include "game/audio/register_audio.h"

#include "engine/core/type_registry.h"
#include "engine/ui/ui_actions.h"
#include "game/art/speaker_icon_texture.h"
#include "game/audio/mute_button.h"

namespace game {

void RegisterGameAudio() {
  engine::TypeRegistry& types = engine::TypeRegistry::Global();
  types.AddComponent<MuteButton>();
  // The action's name is a plain string, so renaming the method does not change it.
  engine::UiActions::Register<MuteButton>("Toggle", &MuteButton::Toggle);
  types.AddAsset<SpeakerIconTexture>();
}

}  // namespace game
