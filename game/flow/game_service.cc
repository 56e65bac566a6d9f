/*
 * Logs a missing service as an error once per call site, remembered in the caller's `said` flag.
 */
#include "game/flow/game_service.h"

#include <string>

#include "engine/log/log.h"

namespace game::service_detail {

bool Missing(std::string_view what, std::string_view fix, std::string_view file, int line, bool& said) {
  if (said) return false;
  said = true;
  // Cut at the first "game/", so "/src/game/flow/a.cc" logs as "game/flow/a.cc"; a path without it
  // stays whole.
  const std::string_view name =
      file.substr(file.find("game/") == std::string_view::npos ? 0 : file.find("game/"));
  engine::Log::Error(std::string(name) + ":" + std::to_string(line) + ": `" + std::string(what) +
                     "` is missing; the game needs " + std::string(fix) + " here");
  return false;
}

}  // namespace game::service_detail
