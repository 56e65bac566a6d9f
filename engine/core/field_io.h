// Field values to and from JSON: the two visitors every scene file, dump and template copy goes through.
//
// How references are written depends on the job, so it is left to a ReferenceCodec: files and dumps name
// nodes by path ("Canvas/Panel", "@Template/Child"), components by path and type ("Canvas/Panel:Button") and
// assets by name; template copies write object ids and map those inside the copied subtree onto the copy.
#pragma once

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/reflect.h"
#include "engine/json/json_text.h"

namespace engine {

// A refusal while reading a file: where (a JSON pointer into the file) and what was expected there.
struct FieldError : std::runtime_error {
  FieldError(std::string where, std::string what)
      : std::runtime_error(where + ": " + what), path(std::move(where)), expected(std::move(what)) {}
  std::string path;
  std::string expected;
};

class ReferenceCodec {
 public:
  virtual ~ReferenceCodec() = default;
  virtual Json WriteNode(const Node* node) = 0;
  virtual Json WriteComponent(const Component* component) = 0;
  virtual Json WriteAsset(const std::shared_ptr<Asset>& asset) = 0;
  // Resolve a written reference; on failure return nullptr and set `expected` to what the value should have
  // been.
  virtual Node* ReadNode(const Json& value, std::string& expected) = 0;
  virtual Component* ReadComponent(const Json& value, const ReferenceKind& kind, std::string& expected) = 0;
  virtual std::shared_ptr<Asset> ReadAsset(const Json& value, const ReferenceKind& kind,
                                           std::string& expected) = 0;
  // The scene's layer names, for masks written by name; null where only numbers are known (copies).
  virtual const LayerTable* Layers() const { return nullptr; }
};

// Writes fields into a JSON object.
class JsonWriter final : public Visitor {
 public:
  enum class Purpose {
    File,  // scene files: rotations as Euler degrees
    Dump,  // state dumps: as files, plus the derived values fields show only in dumps
  };
  JsonWriter(Json& target, ReferenceCodec& references, Purpose purpose = Purpose::File);

  bool Reading() const override { return false; }
  bool Dumping() const override { return purpose_ == Purpose::Dump; }
  bool BeginField(std::string_view name) override;
  void EndField() override;
  void Value(bool& value) override { Put(value); }
  void Value(int32_t& value) override { Put(value); }
  void Value(float& value) override;
  void Value(std::string& value) override { Put(value); }
  void Value(glm::vec2& value) override;
  void Value(glm::vec3& value) override;
  void Value(glm::vec4& value) override;
  void Value(glm::quat& value) override;
  void Value(Color& value) override;
  void Value(ValueCurve& value) override;
  void Value(LayerMask& value) override;
  void Enum(int32_t& value, std::span<const EnumEntry> entries) override;
  void NodeReference(Ref<Node>& value) override;
  void ComponentReference(Ref<Component>& value, const ReferenceKind& kind) override;
  void AssetReference(std::shared_ptr<Asset>& value, const ReferenceKind& kind) override;
  size_t BeginList(size_t currentSize, bool fixedSize) override;
  void BeginElement(size_t index) override;
  void EndElement() override;
  void EndList() override;
  void BeginRecord() override;
  void EndRecord() override;
  std::string RecordTag(std::string_view current, const RecordKind& kind) override;
  [[noreturn]] void Fail(std::string expected) override;

 private:
  void Put(Json value) { *stack_.back() = std::move(value); }
  Json& Top() { return *stack_.back(); }

  std::vector<Json*> stack_;
  ReferenceCodec& references_;
  Purpose purpose_;
};

// Reads fields from a JSON object; refuses unknown keys and wrong kinds of value with a FieldError. Given
// `collect`, a refused field is noted there instead and the fields after it are still read (the refused
// field keeps what it was given so far; the caller then refuses the whole object).
class JsonReader final : public Visitor {
 public:
  JsonReader(const Json& source, std::string path, ReferenceCodec& references,
             std::vector<FieldError>* collect = nullptr);

  bool Reading() const override { return true; }
  bool BeginField(std::string_view name) override;
  void EndField() override;
  void VisitField(void (*visit)(Visitor&, void*), void* value) override;
  void Value(bool& value) override;
  void Value(int32_t& value) override;
  void Value(float& value) override;
  void Value(std::string& value) override;
  void Value(glm::vec2& value) override;
  void Value(glm::vec3& value) override;
  void Value(glm::vec4& value) override;
  void Value(glm::quat& value) override;
  void Value(Color& value) override;
  void Value(ValueCurve& value) override;
  void Value(LayerMask& value) override;
  void Enum(int32_t& value, std::span<const EnumEntry> entries) override;
  void NodeReference(Ref<Node>& value) override;
  void ComponentReference(Ref<Component>& value, const ReferenceKind& kind) override;
  void AssetReference(std::shared_ptr<Asset>& value, const ReferenceKind& kind) override;
  size_t BeginList(size_t currentSize, bool fixedSize) override;
  void BeginElement(size_t index) override;
  void EndElement() override;
  void EndList() override;
  void BeginRecord() override;
  void EndRecord() override;
  std::string RecordTag(std::string_view current, const RecordKind& kind) override;
  [[noreturn]] void Fail(std::string expected) override;

  // Checks that every key of the outermost object was a known field (call after Reflect).
  void FinishObject() { CheckAllKeysUsed(frames_.front()); }

 private:
  struct Frame {
    const Json* value;
    std::string path;
    std::vector<std::string> usedKeys;  // for objects: the keys read so far
  };
  const Json& Top() const { return *frames_.back().value; }
  void CheckAllKeysUsed(const Frame& frame);
  float Number(const Json& value, const std::string& what);
  template <size_t N>
  void Floats(float (&out)[N], const char* what);

  std::vector<Frame> frames_;
  ReferenceCodec& references_;
  std::vector<FieldError>* collect_;
};

// Curves are written as {"keys": [[time, value, inTangent, outTangent], ...]}; a reader also takes a preset
// name or the name of a "Curve" asset.
Json CurveToJson(const ValueCurve& curve);

// A float as the shortest decimal that reads back as the same float (1.3f is written 1.3, not 1.2999999523).
Json FloatJson(float value);

Json Vec3Json(glm::vec3 v);
Json QuatJson(glm::quat q);  // [x, y, z, w]

// A layer by name from the table, else its number (for layers the table leaves unnamed).
Json LayerJson(int layer, const LayerTable* layers);
// A layer given by name or number: the layer, or nullopt with `expected` saying what was wanted.
std::optional<int> LayerFromJson(const Json& value, const LayerTable* layers, std::string& expected);

// A JSON value shortened for messages.
std::string Describe(const Json& value);

}  // namespace engine
