/*
 * Turns reflected fields into JSON and back, with shared helpers for floats, layers and curves.
 * Both visitors keep a stack: beginning a field or element pushes its JSON value, the value calls
 * work on the top, and ending it pops. JsonWriter fills the tree in place; JsonReader also carries
 * each value's path and the keys read so far, so that a refusal names its place and unknown keys
 * are found when a record ends. Refusals are thrown as FieldError, which VisitField can collect
 * instead. References go through the codec both are given.
 */
#include "engine/core/field_io.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include "engine/core/curve_asset.h"
#include "engine/core/float_text.h"
#include "engine/core/node.h"
#include "engine/core/type_registry.h"
#include "engine/math/rotation.h"
#include "engine/math/value_curve.h"

namespace engine {

Json Vec3Json(glm::vec3 v) {
  return {FloatJson(v.x), FloatJson(v.y), FloatJson(v.z)};
}
Json QuatJson(glm::quat q) {
  return {FloatJson(q.x), FloatJson(q.y), FloatJson(q.z), FloatJson(q.w)};
}

// A layer without a name, or any layer when there is no table, is written as its number, which
// LayerFromJson takes back.
Json LayerJson(int layer, const LayerTable* layers) {
  if (layers && !layers->Name(layer).empty()) return layers->Name(layer);
  return layer;
}

std::optional<int> LayerFromJson(const Json& value, const LayerTable* layers, std::string& expected) {
  // An unsigned number too big for int64_t turns negative in the conversion, so the first
  // comparison refuses it. A number such as 3.0 is not an integer to the JSON library and is
  // refused too.
  if (value.is_number_integer() && value.get<int64_t>() >= 0 && value.get<int64_t>() < LayerTable::kCount) {
    return static_cast<int>(value.get<int64_t>());
  }
  if (value.is_string()) {
    if (std::optional<int> layer = layers ? layers->Find(value.get<std::string>()) : std::nullopt)
      return layer;
  }
  std::string names;
  // Gathers the names the file could have used; without a table the loop does not run and the
  // message says "none".
  for (int layer = 0; layers && layer < LayerTable::kCount; ++layer) {
    if (!layers->Name(layer).empty()) names += (names.empty() ? "\"" : ", \"") + layers->Name(layer) + "\"";
  }
  expected = "expected a layer named in the scene's \"layers\" table (" + (names.empty() ? "none" : names) +
             ") or a layer number from 0 to 31, found " + Describe(value);
  return std::nullopt;
}

std::string Describe(const Json& value) {
  std::string text = value.dump();
  // 57 bytes and the three dots make 60, the longest text let through whole.
  if (text.size() > 60) text = text.substr(0, 57) + "...";
  return text;
}

// JSON numbers are doubles, and 0.1f widened directly would be written as 0.10000000149011612.
// Going through the float's short text gives the double nearest to 0.1 instead, which keeps files
// readable. Infinities and NaN become null.
Json FloatJson(float value) {
  if (!std::isfinite(value)) return nullptr;
  return std::strtod(ShortestFloatText(value).c_str(), nullptr);
}

namespace {

// How far from 1 the length of a quaternion a file gives may be: a written-out unit quaternion of six
// significant digits is within 1e-5 of it.
constexpr double kUnitQuaternionTolerance = 1e-3;

// A stepped key has infinite tangents, which JSON numbers cannot hold, so they are written as the
// strings that the curve reader accepts.
Json TangentToJson(float tangent) {
  if (std::isinf(tangent)) return tangent > 0 ? "inf" : "-inf";
  return FloatJson(tangent);
}

std::string JoinNames(std::span<const EnumEntry> entries) {
  std::string names;
  for (const EnumEntry& entry : entries)
    names += (names.empty() ? "\"" : ", \"") + std::string(entry.name) + "\"";
  return names;
}

}  // namespace

Json CurveToJson(const ValueCurve& curve) {
  Json keys = Json::array();
  for (const ValueCurve::Keyframe& key : curve.Keys()) {
    keys.push_back({FloatJson(key.time), FloatJson(key.value), TangentToJson(key.inTangent),
                    TangentToJson(key.outTangent)});
  }
  return Json{{"keys", std::move(keys)}};
}

// --- JsonWriter --------------------------------------------------------------------------------------------

JsonWriter::JsonWriter(Json& target, ReferenceCodec& references, Purpose purpose)
    : stack_{&target}, references_(references), purpose_(purpose) {
  // An object that is already there keeps its keys: fields are then added to it or overwrite their
  // namesakes.
  if (!target.is_object()) target = Json::object();
}

bool JsonWriter::BeginField(std::string_view name) {
  // Indexing creates a missing key as null, so the pushed pointer has a slot to fill. Each push
  // needs its EndField, or later fields would land inside this one.
  stack_.push_back(&Top()[std::string(name)]);
  return true;
}

void JsonWriter::EndField() {
  stack_.pop_back();
}

void JsonWriter::Value(float& value) {
  // JSON has no infinities or NaN (they are written as null); a designer never needs them in a field.
  Put(FloatJson(value));
}

void JsonWriter::Value(glm::vec2& value) {
  Put({FloatJson(value.x), FloatJson(value.y)});
}
void JsonWriter::Value(glm::vec3& value) {
  Put(Vec3Json(value));
}
void JsonWriter::Value(glm::vec4& value) {
  Put({FloatJson(value.x), FloatJson(value.y), FloatJson(value.z), FloatJson(value.w)});
}
void JsonWriter::Value(Color& value) {
  Put({FloatJson(value.r), FloatJson(value.g), FloatJson(value.b), FloatJson(value.a)});
}

// Three Euler numbers, the shape JsonReader tells apart from a quaternion by its length.
void JsonWriter::Value(glm::quat& value) {
  Put(Vec3Json(ToEuler(value)));
}

void JsonWriter::Value(ValueCurve& value) {
  Put(CurveToJson(value));
}

// Layers come out in ascending order. With layer 0 named "Ground" and layer 2 unnamed, the bits
// 101 are written as ["Ground", 2].
void JsonWriter::Value(LayerMask& value) {
  Json names = Json::array();
  for (int layer = 0; layer < LayerTable::kCount; ++layer) {
    if (value.Contains(layer)) names.push_back(LayerJson(layer, references_.Layers()));
  }
  Put(std::move(names));
}

// The first entry with the value gives the name, so of two names for one value the earlier is
// written. A value with no entry is written as its number.
void JsonWriter::Enum(int32_t& value, std::span<const EnumEntry> entries) {
  for (const EnumEntry& entry : entries) {
    if (entry.value == value) return Put(std::string(entry.name));
  }
  Put(value);
}

void JsonWriter::NodeReference(Ref<Node>& value) {
  Put(references_.WriteNode(value.Get()));
}

void JsonWriter::ComponentReference(Ref<Component>& value, const ReferenceKind&) {
  Put(references_.WriteComponent(value.Get()));
}

void JsonWriter::AssetReference(std::shared_ptr<Asset>& value, const ReferenceKind&) {
  Put(references_.WriteAsset(value));
}

// Starts from an empty array, so elements from an earlier write do not linger.
size_t JsonWriter::BeginList(size_t currentSize, bool) {
  Put(Json::array());
  return currentSize;
}

void JsonWriter::BeginElement(size_t) {
  // Growing the array may move its elements, so the pointer is taken after the push; the previous
  // element's pointer has been popped by then.
  Top().push_back(nullptr);
  stack_.push_back(&Top().back());
}

void JsonWriter::EndElement() {
  stack_.pop_back();
}
void JsonWriter::EndList() {}

void JsonWriter::BeginRecord() {
  // RecordTag may already have put an object holding "$type" here, and replacing it would lose the
  // tag.
  if (!Top().is_object()) Put(Json::object());
}

void JsonWriter::EndRecord() {}

// An empty tag stands for no record and is written as null. The writer has no say in the type, so
// it returns the tag it was given.
std::string JsonWriter::RecordTag(std::string_view current, const RecordKind&) {
  if (current.empty()) {
    Put(nullptr);
  } else {
    Put(Json{{"$type", std::string(current)}});
  }
  return std::string(current);
}

// The writer's stack holds no paths, so the error carries a fixed place name.
void JsonWriter::Fail(std::string expected) {
  throw FieldError("(writing)", std::move(expected));
}

// --- JsonReader --------------------------------------------------------------------------------------------

JsonReader::JsonReader(const Json& source, std::string path, ReferenceCodec& references,
                       std::vector<FieldError>* collect)
    : references_(references), collect_(collect) {
  // The root frame goes in before the check because Fail reads the path and value of the last
  // frame. A root that is not an object throws from here even when errors are collected. The frame
  // points into the source, which must outlive the reader.
  frames_.push_back({&source, std::move(path), {}});
  if (!source.is_object()) Fail("an object of fields");
}

void JsonReader::Fail(std::string expected) {
  throw FieldError(frames_.back().path, "expected " + expected + ", found " + Describe(Top()));
}

bool JsonReader::BeginField(std::string_view name) {
  Frame& frame = frames_.back();
  auto it = frame.value->find(name);
  // No frame is pushed for a missing key, so the caller must not call EndField after false; that
  // would pop the parent.
  if (it == frame.value->end()) return false;
  // The key counts as used before its value is read, so a refused value is not reported again as
  // an unknown key.
  frame.usedKeys.emplace_back(name);
  frames_.push_back({&*it, frame.path + "/" + std::string(name), {}});
  return true;
}

void JsonReader::EndField() {
  frames_.pop_back();
}

// Without a list to collect into, the first FieldError ends the whole read. With one, the error is
// noted and the visit returns normally, so the fields after it are still read. Other exceptions
// pass through.
void JsonReader::VisitField(void (*visit)(Visitor&, void*), void* value) {
  if (!collect_) return visit(*this, value);
  const size_t depth = frames_.size();
  try {
    visit(*this, value);
  } catch (const FieldError& error) {
    collect_->push_back(error);
    // Back to this field, whatever the refusal left open inside it.
    frames_.resize(depth);
  }
}

// Throws at the first key that no BeginField or RecordTag asked for. The names it offers are those
// found in this object and read, so a known field the file leaves out is not among them.
void JsonReader::CheckAllKeysUsed(const Frame& frame) {
  if (!frame.value->is_object()) return;
  for (const auto& [key, unused] : frame.value->items()) {
    if (std::find(frame.usedKeys.begin(), frame.usedKeys.end(), key) == frame.usedKeys.end()) {
      std::string known;
      for (const std::string& used : frame.usedKeys) known += (known.empty() ? "" : ", ") + used;
      throw FieldError(
          frame.path + "/" + key,
          "not a known field here" + (known.empty() ? std::string() : " (read here: " + known + ")"));
    }
  }
}

// The value may be one entry of the list on top of the stack, but the message shows the whole top
// value: a bad entry in [0, "a", 1] is reported along with its neighbours.
float JsonReader::Number(const Json& value, const std::string& what) {
  if (!value.is_number()) {
    throw FieldError(frames_.back().path, "expected " + what + ", found " + Describe(Top()));
  }
  // A double past the float range has no float value (the conversion is undefined), so it is refused.
  const double wide = value.get<double>();
  // Written as a negated "<=" so that a NaN, which fails every comparison, is refused as well.
  // 1e39 is refused, the largest float being about 3.4e38.
  if (!(std::fabs(wide) <= double{std::numeric_limits<float>::max()})) {
    throw FieldError(frames_.back().path,
                     "expected " + what + " within the range of a float, found " + Describe(Top()));
  }
  return static_cast<float>(wide);
}

// The array's bound sets the exact length the file must give. Callers pass a local array and
// assign it afterwards, so a bad entry halfway leaves the field as it was.
template <size_t N>
void JsonReader::Floats(float (&out)[N], const char* what) {
  const Json& value = Top();
  if (!value.is_array() || value.size() != N) Fail(what);
  for (size_t i = 0; i < N; ++i) out[i] = Number(value[i], what);
}

void JsonReader::Value(bool& value) {
  if (!Top().is_boolean()) Fail("true or false");
  value = Top().get<bool>();
}

void JsonReader::Value(int32_t& value) {
  const Json& json = Top();
  if (!json.is_number_integer()) Fail("a whole number");
  int64_t wide = json.get<int64_t>();
  // Unsigned numbers are compared as unsigned first: 18446744073709551615 turns into -1 as an
  // int64_t and would pass the range test below.
  if (json.is_number_unsigned() && json.get<uint64_t>() > uint64_t{std::numeric_limits<int32_t>::max()}) {
    Fail("a whole number that fits in 32 bits");
  }
  if (wide < std::numeric_limits<int32_t>::min() || wide > std::numeric_limits<int32_t>::max()) {
    Fail("a whole number that fits in 32 bits");
  }
  value = static_cast<int32_t>(wide);
}

void JsonReader::Value(float& value) {
  value = Number(Top(), "a number");
}

void JsonReader::Value(std::string& value) {
  if (!Top().is_string()) Fail("a string");
  value = Top().get<std::string>();
}

void JsonReader::Value(glm::vec2& value) {
  float v[2];
  Floats(v, "a 2-vector [x, y]");
  value = {v[0], v[1]};
}

void JsonReader::Value(glm::vec3& value) {
  float v[3];
  Floats(v, "a 3-vector [x, y, z]");
  value = {v[0], v[1], v[2]};
}

void JsonReader::Value(glm::vec4& value) {
  float v[4];
  Floats(v, "a 4-vector [x, y, z, w]");
  value = {v[0], v[1], v[2], v[3]};
}

void JsonReader::Value(glm::quat& value) {
  const Json& json = Top();
  const char* what = "a rotation: Euler degrees [x, y, z] or a quaternion [x, y, z, w]";
  if (!json.is_array() || (json.size() != 3 && json.size() != 4)) Fail(what);
  if (json.size() == 3) {
    value = Euler(Number(json[0], what), Number(json[1], what), Number(json[2], what));
  } else {
    // Files put w last, while the glm constructor takes it first.
    const glm::dquat q(Number(json[3], what), Number(json[0], what), Number(json[1], what),
                       Number(json[2], what));
    // Four numbers that are not a unit quaternion are most often Euler angles given one number too many
    // ([0, 90, 0, 0]): taken as a rotation, they would turn the node some other way without a word.
    const double length = glm::length(q);
    if (!(std::abs(length - 1.0) <= kUnitQuaternionTolerance)) {
      char found[64];
      std::snprintf(found, sizeof(found), "%.6g", length);
      Fail(std::string("a unit quaternion [x, y, z, w] (of length 1, found length ") + found +
           ") or Euler degrees [x, y, z]");
    }
    // Takes out what rounding left: [0, 0.7071, 0, 0.7071] has a length of about 0.99999, well
    // inside the tolerance.
    value = NormalizeRotation(glm::quat(q));
  }
}

void JsonReader::Value(Color& value) {
  const Json& json = Top();
  const char* what = "a colour: [r, g, b], [r, g, b, a] (0 to 1) or \"#rrggbb\" / \"#rrggbbaa\"";
  if (json.is_string()) {
    std::string text = json.get<std::string>();
    // The length and digit checks ensure that every pair cut out below is two hex digits, so
    // std::stoi cannot throw.
    bool hex = (text.size() == 7 || text.size() == 9) && text[0] == '#' &&
               std::all_of(text.begin() + 1, text.end(), [](char c) { return std::isxdigit(c) != 0; });
    if (!hex) Fail(what);
    auto channel = [&](size_t at) {
      return static_cast<float>(std::stoi(text.substr(at, 2), nullptr, 16)) / 255.0f;
    };
    // "#ff8000" gives 255, 128 and 0, so about [1, 0.502, 0], with alpha 1 because the text has
    // only seven characters.
    value = {channel(1), channel(3), channel(5), text.size() == 9 ? channel(7) : 1.0f};
    return;
  }
  if (!json.is_array() || (json.size() != 3 && json.size() != 4)) Fail(what);
  value = {Number(json[0], what), Number(json[1], what), Number(json[2], what),
           json.size() == 4 ? Number(json[3], what) : 1.0f};
}

void JsonReader::Value(ValueCurve& value) {
  const Json& json = Top();
  const std::string what =
      "a curve: a preset name, the name of a Curve asset, or {\"keys\": [[time, value, "
      "inTangent, outTangent], ...]}";
  if (json.is_string()) {
    std::string name = json.get<std::string>();
    std::string unused;
    // The test receives an untyped pointer, so it goes back to Asset before the dynamic_cast. The
    // static_cast below relies on ReadAsset returning only assets that pass this test.
    static constexpr ReferenceKind kCurveKind{
        CurveAsset::kAssetType, [](const void* asset) {
          return dynamic_cast<const CurveAsset*>(static_cast<const Asset*>(asset)) != nullptr;
        }};
    // Assets are tried before presets, so a scene's own curve wins over a preset of the same name.
    // A miss is no error yet, which is why the codec's message is dropped. The field gets a copy
    // of the asset's curve, not a link to it.
    if (auto asset = references_.ReadAsset(json, kCurveKind, unused)) {
      value = static_cast<const CurveAsset&>(*asset).curve;
      return;
    }
    if (auto preset = ValueCurve::Preset(name)) {
      value = *preset;
      return;
    }
    std::string presets;
    for (std::string_view preset : ValueCurve::PresetNames())
      presets += (presets.empty() ? "" : ", ") + std::string(preset);
    Fail(what + " (presets: " + presets + ")");
  }
  const Json* keys = &json;
  if (json.is_object()) {
    // Any key beside "keys" is refused here, because a curve is not read as a record and
    // EndRecord's check never sees it.
    if (json.size() != 1 || !json.contains("keys")) Fail(what);
    keys = &json["keys"];
  }
  if (!keys->is_array()) Fail(what);
  std::vector<ValueCurve::Keyframe> frames;
  // Accepts the two strings TangentToJson writes for infinities; anything else must be a number.
  auto tangent = [&](const Json& t) {
    if (t.is_string() && (t == "inf" || t == "-inf")) {
      return t == "inf" ? std::numeric_limits<float>::infinity() : -std::numeric_limits<float>::infinity();
    }
    return Number(t, what);
  };
  for (const Json& key : *keys) {
    // A key of two numbers gets flat tangents: [0.5, 1] is read as time 0.5, value 1 and both
    // tangents 0.
    if (!key.is_array() || (key.size() != 2 && key.size() != 4)) Fail(what);
    frames.push_back({Number(key[0], what), Number(key[1], what), key.size() == 4 ? tangent(key[2]) : 0.0f,
                      key.size() == 4 ? tangent(key[3]) : 0.0f});
  }
  value = ValueCurve(std::move(frames));
}

void JsonReader::Value(LayerMask& value) {
  const Json& json = Top();
  if (!json.is_array()) Fail("a layer mask: a list of layer names, [\"Quilt\", \"Ground\"]");
  LayerMask mask;
  for (size_t i = 0; i < json.size(); ++i) {
    std::string expected;
    std::optional<int> layer = LayerFromJson(json[i], references_.Layers(), expected);
    // No frame is pushed for the entries, so the index is added to the path by hand.
    if (!layer) throw FieldError(frames_.back().path + "/" + std::to_string(i), expected);
    // Layer 3 sets the bit worth 8. A layer listed twice sets the same bit again, without effect.
    mask.bits |= 1u << *layer;
  }
  value = mask;
}

// Names must match exactly, and a number is refused even if an entry has that value.
void JsonReader::Enum(int32_t& value, std::span<const EnumEntry> entries) {
  if (Top().is_string()) {
    std::string name = Top().get<std::string>();
    for (const EnumEntry& entry : entries) {
      if (entry.name == name) {
        value = entry.value;
        return;
      }
    }
  }
  Fail("one of " + JoinNames(entries));
}

void JsonReader::NodeReference(Ref<Node>& value) {
  std::string expected;
  Node* node = references_.ReadNode(Top(), expected);
  // A null pointer has two meanings: the file says null, which clears the reference, or the codec
  // found nothing, which is an error with the codec's own wording. Components and assets below
  // follow the same rule.
  if (!node && !Top().is_null()) Fail(expected);
  value = node;
}

void JsonReader::ComponentReference(Ref<Component>& value, const ReferenceKind& kind) {
  std::string expected;
  Component* component = references_.ReadComponent(Top(), kind, expected);
  if (!component && !Top().is_null()) Fail(expected);
  value = component;
}

void JsonReader::AssetReference(std::shared_ptr<Asset>& value, const ReferenceKind& kind) {
  std::string expected;
  std::shared_ptr<Asset> asset = references_.ReadAsset(Top(), kind, expected);
  if (!asset && !Top().is_null()) Fail(expected);
  value = std::move(asset);
}

// Returns the file's length rather than the current one, unless the list is fixed, in which case
// the two must agree.
size_t JsonReader::BeginList(size_t currentSize, bool fixedSize) {
  if (!Top().is_array()) Fail("a list");
  if (fixedSize && Top().size() != currentSize) Fail("a list of exactly " + std::to_string(currentSize));
  return Top().size();
}

void JsonReader::BeginElement(size_t index) {
  const Frame& list = frames_.back();
  // The index must be below the size BeginList returned, since indexing a const JSON array is
  // unchecked. The new path is built before the push, which may move the frame that "list" refers
  // to.
  frames_.push_back({&(*list.value)[index], list.path + "/" + std::to_string(index), {}});
}

void JsonReader::EndElement() {
  frames_.pop_back();
}
void JsonReader::EndList() {}

void JsonReader::BeginRecord() {
  if (!Top().is_object()) Fail("an object of fields");
}

void JsonReader::EndRecord() {
  // Runs once the record's fields have been visited, as a key can only be called unknown then. The
  // frame stays for EndField or EndElement to pop.
  CheckAllKeysUsed(frames_.back());
}

// Gives the "$type" the file names, or an empty tag when it says null, meaning no record.
std::string JsonReader::RecordTag(std::string_view, const RecordKind& kind) {
  const Json& json = Top();
  if (json.is_null()) return {};
  std::string what =
      "a record {\"$type\": \"" + std::string(kind.baseType) + "\" (or a type derived from it), ...}";
  if (!json.is_object()) Fail(what);
  auto tag = json.find("$type");
  if (tag == json.end() || !tag->is_string()) Fail(what);
  std::string type = tag->get<std::string>();
  if (!TypeRegistry::Global().HasRecord(type)) {
    throw FieldError(frames_.back().path + "/$type", "expected a known record type, found \"" + type + "\"");
  }
  // Without this, EndRecord would refuse "$type" as an unknown field.
  frames_.back().usedKeys.push_back("$type");
  return type;
}

}  // namespace engine
