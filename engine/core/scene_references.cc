/*
 * Turns nodes, components and assets into the JSON references a scene stores, and resolves such
 * references back to pointers. The write side builds a path by climbing from a node to the top of
 * its tree, then naming each step downwards; the read side looks that path up under the scene's
 * nodes or, after "@", the templates. Both sides must agree on the "@", ":" and "[k]" forms. A
 * failed read returns null and leaves in `expected` the wording for the error message.
 */
#include "engine/core/scene_references.h"

#include <charconv>

namespace engine {
namespace {

// "Type" or "Type[k]".
std::pair<std::string_view, size_t> SplitTypeIndex(std::string_view text) {
  if (text.size() >= 3 && text.back() == ']') {
    size_t open = text.rfind('[');
    size_t index = 0;
    // With no '[' in the text, open is npos and open + 1 wraps to 0, so this substr stays in
    // range; the npos test below then rejects the result.
    auto digits = text.substr(open + 1, text.size() - open - 2);
    auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), index);
    // The digits must fill the brackets: "Cutting[1]" gives {"Cutting", 1}, while "Cutting[]" or
    // "Cutting[1x]" is kept whole as a type name with index 0.
    if (open != std::string_view::npos && error == std::errc() && end == digits.data() + digits.size()) {
      return {text.substr(0, open), index};
    }
  }
  return {text, 0};
}

}  // namespace

// `node` must not be null, since chain.back() needs at least one entry.
std::string PathReferences::PathOf(const Node* node) const {
  std::string path;
  std::vector<const Node*> chain;
  for (const Node* at = node; at; at = at->Parent()) chain.push_back(at);
  const Node* first = chain.back();
  // Parent() stops below the holders; find which one holds the top of the chain.
  const Node* holder = nullptr;
  for (const Node* candidate : {&nodes_, &templates_}) {
    for (size_t i = 0; i < candidate->ChildCount(); ++i) {
      if (candidate->Child(i) == first) holder = candidate;
    }
  }
  // A node under neither holder has no path; the writers turn the empty string into a JSON null.
  if (!holder) return {};
  const Node* parent = holder;
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    const Node* at = *it;
    // Counts the siblings of the same name. The third of three Items ends with index 2 and sharing
    // 3, giving "Item[2]"; a name used once gets no suffix.
    size_t sharing = 0;
    size_t index = 0;
    for (size_t i = 0; i < parent->ChildCount(); ++i) {
      const Node* sibling = parent->Child(i);
      if (sibling->Name() != at->Name()) continue;
      if (sibling == at) index = sharing;
      ++sharing;
    }
    if (!path.empty()) path += '/';
    path += sharing > 1 ? at->Name() + "[" + std::to_string(index) + "]" : at->Name();
    parent = at;
  }
  return holder == &templates_ ? "@" + path : path;
}

Node* PathReferences::FindNode(std::string_view path) const {
  if (path.empty()) return nullptr;
  // A bare "@" names no template (Find("") would hand back the hidden holder of them all).
  if (path.starts_with('@')) return path.size() > 1 ? templates_.Find(path.substr(1)) : nullptr;
  return nodes_.Find(path);
}

Json PathReferences::WriteNode(const Node* node) {
  std::string path = node ? PathOf(node) : std::string();
  return path.empty() ? Json(nullptr) : Json(path);
}

Json PathReferences::WriteComponent(const Component* component) {
  if (!component) return nullptr;
  std::string path = PathOf(component->GetNode());
  if (path.empty()) return nullptr;
  // Counts only earlier components of the same type, so the first is written "Path:Type" and the
  // second "Path:Type[1]".
  size_t index = 0;
  for (const auto& other : component->GetNode()->Components()) {
    if (other.get() == component) break;
    if (other->TypeName() == component->TypeName()) ++index;
  }
  std::string type(component->TypeName());
  if (index > 0) {
    type += '[';
    type += std::to_string(index);
    type += ']';
  }
  return path + ":" + type;
}

Json PathReferences::WriteAsset(const std::shared_ptr<Asset>& asset) {
  return asset ? Json(asset->Name()) : Json(nullptr);
}

Node* PathReferences::ReadNode(const Json& value, std::string& expected) {
  expected = "a node path (\"Parent/Child\", \"@Template\") or null";
  if (!value.is_string()) return nullptr;
  Node* node = FindNode(value.get<std::string>());
  if (!node) expected = "the path of a node in this scene";
  return node;
}

Component* PathReferences::ReadComponent(const Json& value, const ReferenceKind& kind,
                                         std::string& expected) {
  expected = "a component reference \"Node/Path:" + std::string(kind.typeName) + "\" or null";
  if (!value.is_string()) return nullptr;
  // A view into the string held by `value`, so nothing is copied and `path` and `type` stay valid
  // throughout.
  std::string_view text = value.get_ref<const std::string&>();
  size_t colon = text.rfind(':');
  std::string_view path = colon == std::string_view::npos ? text : text.substr(0, colon);
  Node* node = FindNode(path);
  if (!node) {
    expected = "a component reference whose node path names a node in this scene";
    return nullptr;
  }
  auto [type, index] = colon == std::string_view::npos ? std::pair<std::string_view, size_t>{{}, 0}
                                                       : SplitTypeIndex(text.substr(colon + 1));
  size_t seen = 0;
  for (const auto& component : node->Components()) {
    bool named = type.empty() || component->TypeName() == type;
    // `seen` advances only on components of the named type. Without a type, each component is
    // tried until the kind accepts one.
    if (!named || (!type.empty() && seen++ != index)) continue;
    if (kind.accepts(static_cast<const Component*>(component.get()))) return component.get();
    // The component at the asked index was of the wrong kind, and no later one can have that
    // index.
    if (!type.empty()) break;
  }
  expected = "a " + std::string(kind.typeName) + " component on node \"" + std::string(path) + "\"";
  return nullptr;
}

std::shared_ptr<Asset> PathReferences::ReadAsset(const Json& value, const ReferenceKind& kind,
                                                 std::string& expected) {
  expected = "the name of a " + std::string(kind.typeName) + " asset of this scene, or null";
  if (!value.is_string()) return nullptr;
  for (const auto& asset : assets_) {
    if (asset->Name() == value.get_ref<const std::string&>() &&
        kind.accepts(static_cast<const Asset*>(asset.get()))) {
      return asset;
    }
  }
  return nullptr;
}

}  // namespace engine
