// The game's sound types: the mute button (and its "Toggle" action) and the speaker icon it shows.
#pragma once

namespace game {

void RegisterGameAudio();

}  // namespace game
