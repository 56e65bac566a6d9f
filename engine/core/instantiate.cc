#include "engine/core/instantiate.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/field_io.h"
#include "engine/math/value_curve.h"

namespace engine {
namespace {

// One value as the original's Reflect gave it. Plain values are kept in place; strings, curves and assets
// in lists of their own (moved out again by the reader); references as the object they point at.
struct TapeValue {
  enum class Kind : uint8_t {
    Field,
    Bool,
    Int,
    Float,
    Vec2,
    Vec3,
    Vec4,
    Quat,
    Color,
    Mask,
    Enum,
    Count,
    String,
    Curve,
    Asset,
    Object,
    Tag
  };
  Kind kind;
  uint32_t size = 0;    // a field's name or a tag: its length in the name arena; a list: its count
  uint32_t offset = 0;  // a field's name or a tag: where it starts in the arena
  float f[4] = {};
  int32_t i = 0;
  uint32_t bits = 0;
  const Object* object = nullptr;
};

// The values of the component being copied, in the order its Reflect visits them, kept from one copy to the
// next so that copying allocates nothing of its own once warm.
struct Tape {
  std::vector<TapeValue> values;
  std::vector<char> names;
  std::vector<std::string> strings;
  std::vector<ValueCurve> curves;
  std::vector<std::shared_ptr<Asset>> assets;
  // The copy of each original node and component, sorted by original, for references into the subtree.
  std::vector<std::pair<const Object*, Object*>> copies;

  void Clear() {
    values.clear();
    names.clear();
    strings.clear();
    curves.clear();
    assets.clear();
  }
  Object* CopyOf(const Object* original) const {
    auto it = std::lower_bound(copies.begin(), copies.end(), original,
                               [](const auto& entry, const Object* o) { return entry.first < o; });
    return it != copies.end() && it->first == original ? it->second : const_cast<Object*>(original);
  }
};

Tape& TheTape() {
  static thread_local Tape tape;
  return tape;
}

// Writes a component's fields onto the tape.
class TapeWriter final : public Visitor {
 public:
  explicit TapeWriter(Tape& tape) : tape_(tape) {}

  bool Reading() const override { return false; }
  bool BeginField(std::string_view name) override {
    TapeValue& value = Push(TapeValue::Kind::Field);
    Name(value, name);
    return true;
  }
  void EndField() override {}
  void Value(bool& v) override { Push(TapeValue::Kind::Bool).i = v; }
  void Value(int32_t& v) override { Push(TapeValue::Kind::Int).i = v; }
  void Value(float& v) override { Push(TapeValue::Kind::Float).f[0] = v; }
  void Value(std::string& v) override {
    Push(TapeValue::Kind::String);
    tape_.strings.push_back(v);
  }
  void Value(glm::vec2& v) override { Floats(TapeValue::Kind::Vec2, &v.x, 2); }
  void Value(glm::vec3& v) override { Floats(TapeValue::Kind::Vec3, &v.x, 3); }
  void Value(glm::vec4& v) override { Floats(TapeValue::Kind::Vec4, &v.x, 4); }
  void Value(glm::quat& v) override {
    float q[4] = {v.x, v.y, v.z, v.w};
    Floats(TapeValue::Kind::Quat, q, 4);
  }
  void Value(Color& v) override {
    float c[4] = {v.r, v.g, v.b, v.a};
    Floats(TapeValue::Kind::Color, c, 4);
  }
  void Value(ValueCurve& v) override {
    Push(TapeValue::Kind::Curve);
    tape_.curves.push_back(v);
  }
  void Value(LayerMask& v) override { Push(TapeValue::Kind::Mask).bits = v.bits; }
  void Enum(int32_t& v, std::span<const EnumEntry>) override { Push(TapeValue::Kind::Enum).i = v; }
  void NodeReference(Ref<Node>& v) override { Reference(v.Get()); }
  void ComponentReference(Ref<Component>& v, const ReferenceKind&) override { Reference(v.Get()); }
  void AssetReference(std::shared_ptr<Asset>& v, const ReferenceKind&) override {
    Push(TapeValue::Kind::Asset);
    tape_.assets.push_back(v);
  }
  size_t BeginList(size_t currentSize, bool) override {
    Push(TapeValue::Kind::Count).size = static_cast<uint32_t>(currentSize);
    return currentSize;
  }
  void BeginElement(size_t) override {}
  void EndElement() override {}
  void EndList() override {}
  void BeginRecord() override {}
  void EndRecord() override {}
  std::string RecordTag(std::string_view current, const RecordKind&) override {
    Name(Push(TapeValue::Kind::Tag), current);
    return std::string(current);
  }
  [[noreturn]] void Fail(std::string expected) override {
    throw FieldError("(copying)", std::move(expected));
  }

 private:
  TapeValue& Push(TapeValue::Kind kind) {
    TapeValue& value = tape_.values.emplace_back();
    value.kind = kind;
    return value;
  }
  void Name(TapeValue& value, std::string_view name) {
    value.offset = static_cast<uint32_t>(tape_.names.size());
    value.size = static_cast<uint32_t>(name.size());
    tape_.names.insert(tape_.names.end(), name.begin(), name.end());
  }
  void Floats(TapeValue::Kind kind, const float* values, int count) {
    std::memcpy(Push(kind).f, values, sizeof(float) * static_cast<size_t>(count));
  }
  void Reference(const Object* target) {
    // A destroyed object is no one to point at: the copy's reference is empty, as the file's would be.
    Push(TapeValue::Kind::Object).object = target && !target->IsDestroyed() ? target : nullptr;
  }

  Tape& tape_;
};

// Reads the tape into the copy's fields: references to the original subtree point at the copy. A field the
// original's Reflect did not write (one it writes only in some states) keeps the copy's default.
class TapeReader final : public Visitor {
 public:
  explicit TapeReader(Tape& tape) : tape_(tape) {}

  bool Reading() const override { return true; }
  bool BeginField(std::string_view name) override {
    if (next_ >= tape_.values.size()) return false;
    const TapeValue& value = tape_.values[next_];
    if (value.kind != TapeValue::Kind::Field || NameOf(value) != name) return false;
    ++next_;
    return true;
  }
  void EndField() override {}
  void Value(bool& v) override { v = Take(TapeValue::Kind::Bool).i != 0; }
  void Value(int32_t& v) override { v = Take(TapeValue::Kind::Int).i; }
  void Value(float& v) override { v = Take(TapeValue::Kind::Float).f[0]; }
  void Value(std::string& v) override {
    Take(TapeValue::Kind::String);
    v = std::move(tape_.strings[strings_++]);
  }
  void Value(glm::vec2& v) override { std::memcpy(&v.x, Take(TapeValue::Kind::Vec2).f, sizeof(float) * 2); }
  void Value(glm::vec3& v) override { std::memcpy(&v.x, Take(TapeValue::Kind::Vec3).f, sizeof(float) * 3); }
  void Value(glm::vec4& v) override { std::memcpy(&v.x, Take(TapeValue::Kind::Vec4).f, sizeof(float) * 4); }
  void Value(glm::quat& v) override {
    const float* q = Take(TapeValue::Kind::Quat).f;
    v = glm::quat(q[3], q[0], q[1], q[2]);
  }
  void Value(Color& v) override {
    const float* c = Take(TapeValue::Kind::Color).f;
    v = Color{c[0], c[1], c[2], c[3]};
  }
  void Value(ValueCurve& v) override {
    Take(TapeValue::Kind::Curve);
    v = std::move(tape_.curves[curves_++]);
  }
  void Value(LayerMask& v) override { v.bits = Take(TapeValue::Kind::Mask).bits; }
  void Enum(int32_t& v, std::span<const EnumEntry>) override { v = Take(TapeValue::Kind::Enum).i; }
  void NodeReference(Ref<Node>& v) override {
    v = Ref<Node>(dynamic_cast<Node*>(CopyOf(Take(TapeValue::Kind::Object).object)));
  }
  void ComponentReference(Ref<Component>& v, const ReferenceKind&) override {
    v = Ref<Component>(dynamic_cast<Component*>(CopyOf(Take(TapeValue::Kind::Object).object)));
  }
  void AssetReference(std::shared_ptr<Asset>& v, const ReferenceKind&) override {
    Take(TapeValue::Kind::Asset);
    v = std::move(tape_.assets[assets_++]);
  }
  size_t BeginList(size_t, bool) override { return Take(TapeValue::Kind::Count).size; }
  void BeginElement(size_t) override {}
  void EndElement() override {}
  void EndList() override {}
  void BeginRecord() override {}
  void EndRecord() override {}
  std::string RecordTag(std::string_view, const RecordKind&) override {
    return std::string(NameOf(Take(TapeValue::Kind::Tag)));
  }
  [[noreturn]] void Fail(std::string expected) override {
    throw FieldError("(copying)", std::move(expected));
  }

 private:
  std::string_view NameOf(const TapeValue& value) const {
    return {tape_.names.data() + value.offset, value.size};
  }
  const TapeValue& Take(TapeValue::Kind kind) {
    // The copy's Reflect visits what the original's did, value for value: it is the same type's.
    if (next_ >= tape_.values.size() || tape_.values[next_].kind != kind) {
      Fail("the values the original's fields gave, in the same order");
    }
    return tape_.values[next_++];
  }
  Object* CopyOf(const Object* original) const { return original ? tape_.CopyOf(original) : nullptr; }

  Tape& tape_;
  size_t next_ = 0;
  size_t strings_ = 0;
  size_t curves_ = 0;
  size_t assets_ = 0;
};

struct ComponentPair {
  Component* original;
  Component* copy;
};

void CopyStructure(const Node& original, Node& copy, Tape& tape, std::vector<ComponentPair>& pairs) {
  tape.copies.emplace_back(&original, &copy);
  copy.SetActive(original.ActiveSelf());
  copy.SetLayer(original.Layer());
  copy.SetLocalPosition(original.LocalPosition());
  copy.SetLocalRotation(original.LocalRotation());
  copy.SetLocalScale(original.LocalScale());
  copy.Reserve(original.ChildCount(), original.Components().size());
  for (const auto& component : original.Components()) {
    if (component->IsDestroyed()) continue;
    Component* made = copy.AddComponent(component->Type());
    made->SetEnabled(component->Enabled());
    tape.copies.emplace_back(component.get(), made);
    pairs.push_back({component.get(), made});
  }
  for (size_t i = 0; i < original.ChildCount(); ++i) {
    const Node& child = *original.Child(i);
    if (!child.IsDestroyed()) CopyStructure(child, *copy.CreateChild(child.Name()), tape, pairs);
  }
}

}  // namespace

std::unique_ptr<Node> CopySubtree(const Node& original, Node*& copy) {
  std::unique_ptr<Node> holder = Node::CreateHolder();
  copy = holder->CreateChild(original.Name());
  Tape& tape = TheTape();
  tape.copies.clear();
  static thread_local std::vector<ComponentPair> pairs;
  pairs.clear();
  CopyStructure(original, *copy, tape, pairs);
  std::sort(tape.copies.begin(), tape.copies.end());
  for (const ComponentPair& pair : pairs) {
    tape.Clear();
    TapeWriter writer(tape);
    pair.original->Reflect(writer);
    TapeReader reader(tape);
    pair.copy->Reflect(reader);
  }
  return holder;
}

}  // namespace engine
