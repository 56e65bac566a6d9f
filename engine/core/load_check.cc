/*
 * Turns demands on loaded scene data into messages that carry a JSON path. SceneCheck walks the
 * nodes under its holder, and At or AtNode pairs a component's or node's place in the file with a
 * readable name in a LoadCheck. That LoadCheck then throws a FieldError for a failed requirement
 * or appends a line to the warnings for a failed recommendation. The warnings list and the map of
 * places are held by reference, so both must outlive the checks.
 */
#include "engine/core/load_check.h"

#include "engine/core/field_io.h"
#include "engine/core/node.h"

namespace engine {

std::string LoadCheck::Place(std::string_view field) const {
  return field.empty() ? fieldsPath_ : fieldsPath_ + "/" + std::string(field);
}

void LoadCheck::Require(bool ok, std::string_view field, std::string_view expected) const {
  if (!ok) throw FieldError(Place(field), who_ + ": expected " + std::string(expected));
}

void LoadCheck::Recommend(bool ok, std::string_view field, std::string_view expected) const {
  if (!ok) warnings_.push_back(Place(field) + ": " + who_ + ": expected " + std::string(expected));
}

LoadCheck SceneCheck::At(const Component& component) const {
  const Node& node = *component.GetNode();
  std::string place = FieldsPlaceOf(&component);
  // A component a node layout made has no place of its own in the file: its node's (or its maker's) stands.
  if (place.empty()) place = NodePlaceOf(&node);
  return LoadCheck(place, std::string(component.TypeName()) + " on \"" + PathOf(node) + "\"", warnings_);
}

LoadCheck SceneCheck::AtNode(const Node& node) const {
  return LoadCheck(NodePlaceOf(&node), "node \"" + PathOf(node) + "\"", warnings_);
}

bool SceneCheck::ActiveInFile(const Node& node) {
  return InactiveInFile(node) == nullptr;
}

const Node* SceneCheck::InactiveInFile(const Node& node) {
  // Parent gives null below a holder, so the walk ends at the top-level node and the holder's own
  // inactive flag does not count.
  for (const Node* at = &node; at; at = at->Parent()) {
    if (!at->ActiveSelf()) return at;
  }
  return nullptr;
}

void SceneCheck::ForEachComponent(const std::function<void(const Component&)>& visit) const {
  std::vector<const Node*> stack;
  // Children go on the stack last to first, so they come off in file order: with A and B, A's
  // whole subtree is visited before B.
  for (size_t i = nodes_.ChildCount(); i-- > 0;) stack.push_back(nodes_.Child(i));
  while (!stack.empty()) {
    const Node* node = stack.back();
    stack.pop_back();
    for (const auto& component : node->Components()) visit(*component);
    for (size_t i = node->ChildCount(); i-- > 0;) stack.push_back(node->Child(i));
  }
}

std::string SceneCheck::FieldsPlaceOf(const Component* component) const {
  auto it = places_.find(component);
  return it == places_.end() ? std::string() : it->second;
}

std::string SceneCheck::NodePlaceOf(const Node* node) const {
  for (const Node* at = node; at; at = at->Parent()) {
    if (auto it = places_.find(at); it != places_.end()) return it->second;
  }
  return "/nodes";
}

}  // namespace engine
