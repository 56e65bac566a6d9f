/*
 * Builds the whole copied tree first and fills in its fields afterwards. CopyStructure records in
 * one CopyReferences which new object stands for which old one; CopySubtree then passes each
 * component's fields through a temporary JSON object, written by the original and read by its
 * copy. No field may be read before the walk ends, because it can refer to a node or component
 * copied later.
 */
#include "engine/core/instantiate.h"

#include <unordered_map>

#include "engine/core/field_io.h"
#include "engine/core/world.h"

namespace engine {
namespace {

// References by object id, remapped from the original subtree onto its copy.
class CopyReferences final : public ReferenceCodec {
 public:
  void Map(const Object& original, Object& copy) { remap_[original.Id().Packed()] = &copy; }

  Json WriteNode(const Node* node) override { return WriteObject(node); }
  Json WriteComponent(const Component* component) override { return WriteObject(component); }
  // The JSON holds only a position in assets_, so the copy gets the same shared asset: the first
  // one written is 0, the next 1, counted across all the components.
  Json WriteAsset(const std::shared_ptr<Asset>& asset) override {
    if (!asset) return nullptr;
    assets_.push_back(asset);
    return assets_.size() - 1;
  }

  Node* ReadNode(const Json& value, std::string&) override { return dynamic_cast<Node*>(ReadObject(value)); }
  Component* ReadComponent(const Json& value, const ReferenceKind&, std::string&) override {
    return dynamic_cast<Component*>(ReadObject(value));
  }
  std::shared_ptr<Asset> ReadAsset(const Json& value, const ReferenceKind&, std::string&) override {
    return value.is_number_unsigned() ? assets_.at(value.get<size_t>()) : nullptr;
  }

 private:
  static Json WriteObject(const Object* object) {
    return object && !object->IsDestroyed() ? Json(object->Id().Packed()) : Json(nullptr);
  }
  // An id in remap_ gives the copy; any other id is looked up among existing objects, so a
  // reference out of the subtree keeps its target. A destroyed object was written as null, which
  // fails the number test and reads as null.
  Object* ReadObject(const Json& value) {
    if (!value.is_number_unsigned()) return nullptr;
    uint64_t id = value.get<uint64_t>();
    auto it = remap_.find(id);
    return it != remap_.end() ? it->second : Object::Find(ObjectId::FromPacked(id));
  }

  std::unordered_map<uint64_t, Object*> remap_;
  std::vector<std::shared_ptr<Asset>> assets_;
};

struct ComponentPair {
  Component* original;
  Component* copy;
};

// The copy hangs under an inactive holder, so AddComponent and SetActive start no creation hooks
// while fields are still unset.
void CopyStructure(const Node& original, Node& copy, CopyReferences& references,
                   std::vector<ComponentPair>& pairs) {
  references.Map(original, copy);
  copy.SetActive(original.ActiveSelf());
  copy.SetLayer(original.Layer());
  copy.SetLocalPosition(original.LocalPosition());
  copy.SetLocalRotation(original.LocalRotation());
  copy.SetLocalScale(original.LocalScale());
  for (const auto& component : original.Components()) {
    if (component->IsDestroyed()) continue;
    Component* made = copy.AddComponent(component->Type());
    made->SetEnabled(component->Enabled());
    references.Map(*component, *made);
    pairs.push_back({component.get(), made});
  }
  for (size_t i = 0; i < original.ChildCount(); ++i) {
    const Node& child = *original.Child(i);
    if (!child.IsDestroyed()) CopyStructure(child, *copy.CreateChild(child.Name()), references, pairs);
  }
}

}  // namespace

std::unique_ptr<Node> CopySubtree(const Node& original, Node*& copy) {
  std::unique_ptr<Node> holder = Node::CreateHolder();
  copy = holder->CreateChild(original.Name());
  CopyReferences references;
  std::vector<ComponentPair> pairs;
  CopyStructure(original, *copy, references, pairs);
  for (const ComponentPair& pair : pairs) {
    Json fields = Json::object();
    JsonWriter writer(fields, references, JsonWriter::Purpose::Copy);
    pair.original->Reflect(writer);
    JsonReader reader(fields, "", references);
    pair.copy->Reflect(reader);
  }
  return holder;
}

}  // namespace engine
