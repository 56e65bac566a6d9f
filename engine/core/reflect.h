// Reflection: every component, asset and record describes its fields once, in a `Reflect(Visitor&)` member,
//
//   void Reflect(engine::Visitor& v) override {
//     v("speed", speed);
//     v("levels", levels);
//   }
//
// and the scene loader, the scene writer, the template cloner and the state dump all walk that one
// description. A field may be any of the kinds below, and lists (std::vector) or fixed arrays (std::array) of
// them:
//   bool, int32_t, float, std::string, glm::vec2, glm::vec3, glm::vec4, glm::quat (Euler degrees in files),
//   Color, LayerMask (a list of layer names in files), enums with EnumNames, Ref<Node>, Ref<T> for component
//   types T, std::shared_ptr<T> for asset types T, ValueCurve, plain records (any struct with a
//   Reflect(Visitor&) member), and std::unique_ptr<T> for polymorphic records (T derived from Record; files
//   tag each entry with its record type).
//
// Concrete visitors implement the protocol below; game code only calls operator().
#pragma once

#include <array>
#include <concepts>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/asset.h"
#include "engine/core/color.h"
#include "engine/core/layers.h"
#include "engine/core/object.h"

namespace engine {

class Node;
class Component;
class ValueCurve;
class Visitor;

// Names for an enum's values, for files and dumps. Specialise with SNIP_ENUM_NAMES.
struct EnumEntry {
  std::string_view name;
  int32_t value;
};
template <class E>
struct EnumNames;

#define SNIP_ENUM_NAMES(Enum, ...)                                \
  template <>                                                     \
  struct engine::EnumNames<Enum> {                                \
    static constexpr engine::EnumEntry entries[] = {__VA_ARGS__}; \
  }

// The name files give `value` ("Cutting"), or its number for a value the enum does not name, for messages.
template <class E>
std::string EnumName(E value) {
  for (const EnumEntry& entry : EnumNames<E>::entries) {
    if (entry.value == static_cast<int32_t>(value)) return std::string(entry.name);
  }
  return std::to_string(static_cast<int32_t>(value));
}

// Records whose concrete type is chosen by the file ("DIYData", "CuttingData", ...). Register each concrete
// type.
class Record {
 public:
  virtual ~Record() = default;
  virtual std::string_view RecordType() const = 0;
  virtual void Reflect(Visitor& v) = 0;
};

// What a reference field accepts, for checks and messages.
struct ReferenceKind {
  std::string_view typeName;
  bool (*accepts)(const void* target);
};

// What a polymorphic record field accepts: records of `baseType` or of a type derived from it.
struct RecordKind {
  std::string_view baseType;
  bool (*accepts)(const Record& record);
};

class Visitor {
 public:
  virtual ~Visitor() = default;

  // One field, by name.
  template <class T>
  void operator()(std::string_view name, T& value);

  // Visits one field's value (`visit` applied to `value`), between BeginField and EndField. By default at
  // once; a reader that collects every error of a file catches a refusal here, so that the fields after a
  // bad one are still read.
  virtual void VisitField(void (*visit)(Visitor&, void*), void* value) { visit(*this, value); }

  // --- the protocol ----------------------------------------------------------------------------------------
  // True when values flow from the visitor into the object (loading, cloning).
  virtual bool Reading() const = 0;
  // True for the state dump, which also shows derived, read-only values (a UI rectangle's screen rect, say):
  //   if (v.Dumping()) { glm::vec4 rect = ScreenRect(); v("screenRect", rect); }
  virtual bool Dumping() const { return false; }
  // Enters a field; false skips it (a file that leaves the field out keeps its default).
  virtual bool BeginField(std::string_view name) = 0;
  virtual void EndField() = 0;

  virtual void Value(bool& value) = 0;
  virtual void Value(int32_t& value) = 0;
  virtual void Value(float& value) = 0;
  virtual void Value(std::string& value) = 0;
  virtual void Value(glm::vec2& value) = 0;
  virtual void Value(glm::vec3& value) = 0;
  virtual void Value(glm::vec4& value) = 0;
  virtual void Value(glm::quat& value) = 0;
  virtual void Value(Color& value) = 0;
  virtual void Value(ValueCurve& value) = 0;
  virtual void Value(LayerMask& value) = 0;
  virtual void Enum(int32_t& value, std::span<const EnumEntry> entries) = 0;
  virtual void NodeReference(Ref<Node>& value) = 0;
  virtual void ComponentReference(Ref<Component>& value, const ReferenceKind& kind) = 0;
  virtual void AssetReference(std::shared_ptr<Asset>& value, const ReferenceKind& kind) = 0;

  // Lists: the visitor says how many elements to visit (a reader resizes to that count first).
  virtual size_t BeginList(size_t currentSize, bool fixedSize) = 0;
  virtual void BeginElement(size_t index) = 0;
  virtual void EndElement() = 0;
  virtual void EndList() = 0;

  virtual void BeginRecord() = 0;
  virtual void EndRecord() = 0;
  // Polymorphic records: a writer records `current` (empty for none) and returns it; a reader returns the
  // file's tag (empty for null) and has made sure it names a registered record type.
  virtual std::string RecordTag(std::string_view current, const RecordKind& kind) = 0;
  // A reader's complaint about the value at hand (throws); writers never call it.
  [[noreturn]] virtual void Fail(std::string expected) = 0;
};

// Creates registered polymorphic records by type name (engine/core/type_registry.cc).
std::unique_ptr<Record> CreateRecord(std::string_view type);

namespace reflect_detail {

template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};

template <class T>
struct IsArray : std::false_type {};
template <class T, size_t N>
struct IsArray<std::array<T, N>> : std::true_type {};

template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {
  using Target = T;
};

template <class T>
struct IsShared : std::false_type {};
template <class T>
struct IsShared<std::shared_ptr<T>> : std::true_type {
  using Target = T;
};

template <class T>
struct IsUnique : std::false_type {};
template <class T>
struct IsUnique<std::unique_ptr<T>> : std::true_type {
  using Target = T;
};

template <class T>
concept Reflectable = requires(T& t, Visitor& v) {
  t.Reflect(v);
};

template <class T>
concept HasTypeName = requires {
  std::string_view{T::kTypeName};
};

template <class T>
constexpr bool kAlwaysFalse = false;

template <class T>
bool AcceptsRecord(const Record& record) {
  return dynamic_cast<const T*>(&record) != nullptr;
}

template <class T>
bool Accepts(const void* target) {
  return dynamic_cast<const T*>(
             static_cast<
                 const typename std::conditional_t<std::is_base_of_v<Component, T>, Component, Asset>*>(
                 target)) != nullptr;
}

}  // namespace reflect_detail

template <class T>
void VisitValue(Visitor& v, T& value) {
  using namespace reflect_detail;
  if constexpr (std::is_same_v<T, bool> || std::is_same_v<T, int32_t> || std::is_same_v<T, float> ||
                std::is_same_v<T, std::string> || std::is_same_v<T, glm::vec2> ||
                std::is_same_v<T, glm::vec3> || std::is_same_v<T, glm::vec4> ||
                std::is_same_v<T, glm::quat> || std::is_same_v<T, Color> || std::is_same_v<T, ValueCurve> ||
                std::is_same_v<T, LayerMask>) {
    v.Value(value);
  } else if constexpr (std::is_enum_v<T>) {
    int32_t raw = static_cast<int32_t>(value);
    v.Enum(raw, EnumNames<T>::entries);
    value = static_cast<T>(raw);
  } else if constexpr (IsRef<T>::value) {
    using Target = typename IsRef<T>::Target;
    if constexpr (std::is_same_v<Target, Node>) {
      v.NodeReference(value);
    } else {
      static_assert(std::is_base_of_v<Component, Target>, "Ref fields point at nodes or components");
      static constexpr ReferenceKind kind{
          HasTypeName<Target> ? std::string_view{Target::kTypeName} : "Component", &Accepts<Target>};
      Ref<Component> untyped(value);
      v.ComponentReference(untyped, kind);
      if (v.Reading()) value = Ref<Target>(static_cast<Target*>(untyped.Get()));
    }
  } else if constexpr (IsShared<T>::value) {
    using Target = typename IsShared<T>::Target;
    static_assert(std::is_base_of_v<Asset, Target>, "shared_ptr fields hold assets");
    static constexpr ReferenceKind kind{Target::kAssetType, &Accepts<Target>};
    std::shared_ptr<Asset> untyped = value;
    v.AssetReference(untyped, kind);
    if (v.Reading()) value = std::static_pointer_cast<Target>(untyped);
  } else if constexpr (IsUnique<T>::value) {
    using Target = typename IsUnique<T>::Target;
    static_assert(std::is_base_of_v<Record, Target>, "unique_ptr fields hold polymorphic records");
    static constexpr RecordKind kind{Target::kRecordType, &AcceptsRecord<Target>};
    std::string tag = v.RecordTag(value ? value->RecordType() : std::string_view{}, kind);
    if (v.Reading()) {
      value.reset();
      if (tag.empty()) return;
      std::unique_ptr<Record> made = CreateRecord(tag);
      if (!dynamic_cast<Target*>(made.get())) {
        v.Fail("a record of type " + std::string(Target::kRecordType) + " or one derived from it");
      }
      value.reset(static_cast<Target*>(made.release()));
    }
    if (value) {
      v.BeginRecord();
      value->Reflect(v);
      v.EndRecord();
    }
  } else if constexpr (IsVector<T>::value) {
    size_t count = v.BeginList(value.size(), false);
    // A reader sizes the list to the file's; a visitor that describes the field's kind asks for one element
    // of an empty list.
    if (v.Reading() || count > value.size()) value.resize(count);
    for (size_t i = 0; i < count; ++i) {
      v.BeginElement(i);
      if constexpr (std::is_same_v<typename T::value_type, bool>) {
        bool element = value[i];
        VisitValue(v, element);
        value[i] = element;
      } else {
        VisitValue(v, value[i]);
      }
      v.EndElement();
    }
    v.EndList();
  } else if constexpr (IsArray<T>::value) {
    size_t count = v.BeginList(value.size(), true);
    for (size_t i = 0; i < count && i < value.size(); ++i) {
      v.BeginElement(i);
      VisitValue(v, value[i]);
      v.EndElement();
    }
    v.EndList();
  } else if constexpr (Reflectable<T>) {
    v.BeginRecord();
    value.Reflect(v);
    v.EndRecord();
  } else {
    static_assert(kAlwaysFalse<T>, "this field type cannot be reflected: give it a Reflect(Visitor&) member");
  }
}

template <class T>
void Visitor::operator()(std::string_view name, T& value) {
  if (BeginField(name)) {
    VisitField([](Visitor& v, void* field) { VisitValue(v, *static_cast<T*>(field)); }, &value);
    EndField();
  }
}

// A field whose value read from a file must pass `valid`; a reader refuses any other at the field's own
// place, saying what was expected:
//   CheckedField(v, "radius", radius, [](float r) { return std::isfinite(r) && r >= 0.0f; },
//                "a radius of 0 or more");
template <class T, class Valid>
void CheckedField(Visitor& v, std::string_view name, T& value, Valid valid, std::string_view expected) {
  if (v.BeginField(name)) {
    VisitValue(v, value);
    if (v.Reading() && !valid(value)) v.Fail(std::string(expected));
    v.EndField();
  }
}

}  // namespace engine
