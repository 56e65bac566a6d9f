// `snipstitch --check --play FILE...`: each scene file checked as --check does, then played to its end by the
// autoplay bot, headless at 60 frames a second and bounded in game time, so a scene that loads but that no
// player could finish is found before a player finds it:
// - a game scene (one with a GameManager): every level from its first step, each within kLevelSeconds, to
//   the level's completion and the next level's load;
// - a shop scene (one with a ShopManager): the bot buys until nothing it can afford is left, within
//   kShopSeconds.
// The first step that did not finish is printed, `file: level K, step S (Kind): ...`, with what the game was
// waiting for (the state the station left it in and the bot's last move). Other files (the scene list, a demo)
// are only checked.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace app {

inline constexpr double kLevelSeconds = 180.0;
inline constexpr double kShopSeconds = 120.0;

// Exit status: 0 when every file is clean and plays to its end, 2 otherwise.
int PlayCheckSceneFiles(const std::vector<std::string>& files, std::ostream& out);

}  // namespace app
