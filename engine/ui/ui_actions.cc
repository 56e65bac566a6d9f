/*
 * Keeps one table, shared by the whole program, from a pair of type name and method name to a
 * callable; Add fills it, and Find and MethodsOf read it.
 */
#include "engine/ui/ui_actions.h"

#include <map>
#include <utility>

namespace engine {
namespace {

using ActionTable = std::map<std::pair<std::string, std::string>, UiActions::Action, std::less<>>;

// Built on first use, so a registration made during static initialisation elsewhere still finds a
// constructed table.
ActionTable& Table() {
  static ActionTable table;
  return table;
}

}  // namespace

void UiActions::Add(std::string_view typeName, std::string_view method, Action action) {
  // Adding the same pair again replaces the earlier action.
  Table()[{std::string(typeName), std::string(method)}] = std::move(action);
}

const UiActions::Action* UiActions::Find(std::string_view typeName, std::string_view method) {
  auto it = Table().find(std::pair{std::string(typeName), std::string(method)});
  return it == Table().end() ? nullptr : &it->second;
}

std::vector<std::string> UiActions::MethodsOf(std::string_view typeName) {
  std::vector<std::string> methods;
  for (const auto& [key, action] : Table()) {
    // Keys sort by type and then by method, so the matches come out already sorted.
    if (key.first == typeName) methods.push_back(key.second);
  }
  return methods;
}

}  // namespace engine
