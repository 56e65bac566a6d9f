/*
 * Builds button names by ending each in a plain decimal number, with no separator or padding.
 */
#include "game/flow/choice_offer.h"

namespace game::ChoiceButtonName {

std::string Position(size_t position) {
  return std::to_string(position);
}

std::string NameAndPosition(std::string_view name, size_t position) {
  return std::string(name) + std::to_string(position);
}

// A negative id keeps its sign: "Col" and -1 give "Col-1".
std::string PrefixAndId(std::string_view prefix, int32_t id) {
  return std::string(prefix) + std::to_string(id);
}

}  // namespace game::ChoiceButtonName
