#include "engine/core/type_catalog.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/component.h"
#include "engine/core/scene_references.h"
#include "engine/core/type_registry.h"
#include "engine/core/world.h"
#include "engine/math/rotation.h"
#include "engine/math/value_curve.h"

namespace engine {
namespace {

// Notes every field it is shown, with its kind and its value (a new object's default). It is a writer
// (Reading() is false), so the types' own checks of what they read never run; it asks for one element of
// every empty list, to see the kind of its elements.
class DescribingVisitor final : public Visitor {
 public:
  DescribingVisitor(std::vector<CatalogField>& fields, bool dumping) : dumping_(dumping) {
    fieldLists_.push_back(&fields);
  }

  bool Reading() const override { return false; }
  bool Dumping() const override { return dumping_; }

  bool BeginField(std::string_view name) override {
    std::vector<CatalogField>& fields = *fieldLists_.back();
    auto it =
        std::find_if(fields.begin(), fields.end(), [&](const CatalogField& f) { return f.name == name; });
    if (it == fields.end()) {
      fields.push_back({std::string(name), {}, nullptr, false});
      it = fields.end() - 1;
    }
    kinds_.push_back({&it->kind, &it->defaultValue});
    return true;
  }
  void EndField() override { kinds_.pop_back(); }

  void Value(bool& value) override { Note(FieldKind::Base::Bool, value); }
  void Value(int32_t& value) override { Note(FieldKind::Base::Int, value); }
  void Value(float& value) override { Note(FieldKind::Base::Float, FloatJson(value)); }
  void Value(std::string& value) override { Note(FieldKind::Base::String, value); }
  void Value(glm::vec2& value) override {
    Note(FieldKind::Base::Vec2, Json{FloatJson(value.x), FloatJson(value.y)});
  }
  void Value(glm::vec3& value) override { Note(FieldKind::Base::Vec3, Vec3Json(value)); }
  void Value(glm::vec4& value) override {
    Note(FieldKind::Base::Vec4,
         Json{FloatJson(value.x), FloatJson(value.y), FloatJson(value.z), FloatJson(value.w)});
  }
  void Value(glm::quat& value) override { Note(FieldKind::Base::Rotation, Vec3Json(ToEuler(value))); }
  void Value(Color& value) override {
    Note(FieldKind::Base::Color,
         Json{FloatJson(value.r), FloatJson(value.g), FloatJson(value.b), FloatJson(value.a)});
  }
  void Value(ValueCurve& value) override { Note(FieldKind::Base::Curve, CurveToJson(value)); }
  void Value(LayerMask& value) override {
    Json layers = Json::array();
    for (int layer = 0; layer < LayerTable::kCount; ++layer) {
      if (value.Contains(layer)) layers.push_back(LayerJson(layer, nullptr));
    }
    Note(FieldKind::Base::LayerMask, std::move(layers));
  }
  void Enum(int32_t& value, std::span<const EnumEntry> entries) override {
    Json name = value;
    Top().kind->enumNames.clear();
    for (const EnumEntry& entry : entries) {
      Top().kind->enumNames.emplace_back(entry.name);
      if (entry.value == value) name = std::string(entry.name);
    }
    Note(FieldKind::Base::Enum, std::move(name));
  }
  void NodeReference(Ref<Node>&) override { Note(FieldKind::Base::NodeReference, nullptr); }
  void ComponentReference(Ref<Component>&, const ReferenceKind& kind) override {
    Top().kind->typeName = kind.typeName;
    Note(FieldKind::Base::ComponentReference, nullptr);
  }
  void AssetReference(std::shared_ptr<Asset>&, const ReferenceKind& kind) override {
    Top().kind->typeName = kind.typeName;
    Note(FieldKind::Base::AssetReference, nullptr);
  }

  size_t BeginList(size_t currentSize, bool fixedSize) override {
    FieldKind& kind = *Top().kind;
    kind.base = fixedSize ? FieldKind::Base::FixedList : FieldKind::Base::List;
    kind.fixedSize = fixedSize ? currentSize : 0;
    if (!kind.element) kind.element = std::make_shared<FieldKind>();
    if (Top().value) *Top().value = currentSize == 0 ? Json::array() : Json(nullptr);
    return std::max<size_t>(currentSize, 1);
  }
  void BeginElement(size_t index) override {
    // The first element says what the elements are; the rest are looked at and forgotten.
    if (index == 0) {
      kinds_.push_back({Top().kind->element.get(), nullptr});
    } else {
      scratch_.push_back(std::make_unique<FieldKind>());
      kinds_.push_back({scratch_.back().get(), nullptr});
    }
  }
  void EndElement() override { kinds_.pop_back(); }
  void EndList() override {}

  void BeginRecord() override {
    FieldKind& kind = *Top().kind;
    if (kind.base == FieldKind::Base::TaggedRecord) {
      // A tagged record a new object already holds: its type is described on its own.
      scratch_.push_back(std::make_unique<FieldKind>());
      fieldLists_.push_back(&scratch_.back()->fields);
      records_.push_back(nullptr);
      return;
    }
    kind.base = FieldKind::Base::Record;
    fieldLists_.push_back(&kind.fields);
    records_.push_back(Top().value);
  }
  void EndRecord() override {
    // A plain record's default is its fields' defaults.
    if (Json* value = records_.back()) {
      *value = Json::object();
      for (const CatalogField& field : *fieldLists_.back()) (*value)[field.name] = field.defaultValue;
    }
    records_.pop_back();
    fieldLists_.pop_back();
  }

  std::string RecordTag(std::string_view, const RecordKind& recordKind) override {
    FieldKind& kind = *Top().kind;
    kind.base = FieldKind::Base::TaggedRecord;
    kind.typeName = recordKind.baseType;
    kind.recordTypes = RecordTypesOf(recordKind);
    if (Top().value) *Top().value = nullptr;
    // No record: the record types are described on their own.
    return {};
  }
  [[noreturn]] void Fail(std::string expected) override {
    throw std::logic_error("describing a type's fields: " + expected);
  }

 private:
  struct Target {
    FieldKind* kind;
    Json* value;  // where the default goes; null inside list elements
  };
  Target& Top() { return kinds_.back(); }
  void Note(FieldKind::Base base, Json value) {
    Top().kind->base = base;
    if (Top().value) *Top().value = std::move(value);
  }

  bool dumping_;
  std::vector<std::vector<CatalogField>*> fieldLists_;
  std::vector<Target> kinds_;
  std::vector<Json*> records_;  // where each open plain record's default goes (null: nowhere)
  std::vector<std::unique_ptr<FieldKind>> scratch_;
};

// The fields of `object` (anything with Reflect(Visitor&)), given a fresh object each time `make` is called:
// designer data from a walk as for files, run-time state from a walk as for dumps, and designer data's
// defaults as a scene file would write them.
template <class Make>
std::vector<CatalogField> FieldsOf(Make make) {
  std::vector<CatalogField> fields;
  {
    auto object = make();
    DescribingVisitor describe(fields, false);
    object->Reflect(describe);
  }
  {
    auto object = make();
    Json written = Json::object();
    std::unique_ptr<Node> none = Node::CreateHolder();
    std::vector<std::shared_ptr<Asset>> noAssets;
    PathReferences references(*none, *none, noAssets);
    JsonWriter writer(written, references, JsonWriter::Purpose::File);
    object->Reflect(writer);
    for (CatalogField& field : fields) {
      if (auto it = written.find(field.name); it != written.end()) field.defaultValue = *it;
    }
  }
  std::vector<CatalogField> everything;
  {
    auto object = make();
    DescribingVisitor describe(everything, true);
    object->Reflect(describe);
  }
  for (CatalogField& field : everything) {
    bool designer = std::any_of(fields.begin(), fields.end(),
                                [&](const CatalogField& f) { return f.name == field.name; });
    if (designer) continue;
    field.runTime = true;
    field.defaultValue = nullptr;
    fields.push_back(std::move(field));
  }
  return fields;
}

}  // namespace

std::string FieldKind::Noun(bool plural) const {
  auto one = [&](const std::string& singular, const std::string& many) { return plural ? many : singular; };
  auto named = [&](const std::string& name, const char* what) {
    if (plural) return name + " " + what + "s";
    bool vowel = !name.empty() && std::string("AEIOUaeiou").find(name[0]) != std::string::npos;
    return std::string(vowel ? "an " : "a ") + name + " " + what;
  };
  switch (base) {
    case Base::Bool:
      return one("true or false", "true or false values");
    case Base::Int:
      return one("a whole number", "whole numbers");
    case Base::Float:
      return one("a number", "numbers");
    case Base::String:
      return one("a string", "strings");
    case Base::Vec2:
      return one("a 2-vector", "2-vectors");
    case Base::Vec3:
      return one("a 3-vector", "3-vectors");
    case Base::Vec4:
      return one("a 4-vector", "4-vectors");
    case Base::Rotation:
      return one("a rotation", "rotations");
    case Base::Color:
      return one("a colour", "colours");
    case Base::Curve:
      return one("a curve", "curves");
    case Base::LayerMask:
      return one("a layer mask (layer names or numbers)", "layer masks");
    case Base::Enum: {
      std::string names;
      for (const std::string& name : enumNames) names += (names.empty() ? "" : ", ") + name;
      return one("one of ", "each one of ") + names;
    }
    case Base::NodeReference:
      return one("a node reference", "node references");
    case Base::ComponentReference:
      return named(typeName, "reference");
    case Base::AssetReference:
      return named(typeName, "asset");
    case Base::List:
    case Base::FixedList: {
      std::string count =
          base == Base::FixedList ? "exactly " + std::to_string(fixedSize) + " " : std::string();
      return one("a list of ", "lists of ") + count + (element ? element->Noun(true) : std::string("values"));
    }
    case Base::Record:
      return one("a record", "records");
    case Base::TaggedRecord:
      return named(typeName, "record");
  }
  return one("a value", "values");
}

std::vector<std::string> RecordTypesOf(const RecordKind& kind) {
  const TypeRegistry& registry = TypeRegistry::Global();
  std::vector<std::string> types;
  for (const std::string& name : registry.RecordNames()) {
    std::unique_ptr<Record> record = registry.CreateRecord(name);
    if (record && kind.accepts(*record)) types.push_back(name);
  }
  return types;
}

std::vector<CatalogType> DescribeRegisteredTypes() {
  const TypeRegistry& registry = TypeRegistry::Global();
  std::vector<CatalogType> types;

  // Components are looked at on a node of a world of their own, which stays inactive so that no hook runs:
  // a dump's derived values (a canvas's scale, a rectangle on screen) ask the node and the world.
  World world;
  Node* probe = world.CreateNode("probe");
  probe->SetActive(false);
  for (const std::string& name : registry.ComponentNames()) {
    const ComponentType* type = registry.FindComponent(name);
    if (!type || !type->create) continue;  // abstract: only its concrete types appear in files
    types.push_back({name, CatalogType::Category::Component, FieldsOf([&] {
                       Component* component = probe->AddComponent(*type);
                       return component;
                     })});
  }
  for (const std::string& name : registry.AssetNames()) {
    types.push_back(
        {name, CatalogType::Category::Asset, FieldsOf([&] { return registry.CreateAsset(name); })});
  }
  for (const std::string& name : registry.RecordNames()) {
    types.push_back(
        {name, CatalogType::Category::Record, FieldsOf([&] { return registry.CreateRecord(name); })});
  }
  return types;
}

}  // namespace engine
