// A zoo of test types that between them use every kind of field reflection knows, so that one scene file
// exercises the loader, the scene writer, the state dump and the template copier on all of them, and a few
// probes that note when their hooks run and what they saw at that moment.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/curve_asset.h"
#include "engine/core/load_check.h"
#include "engine/core/node.h"
#include "engine/core/reflect.h"
#include "engine/math/value_curve.h"

namespace engine::scene_test {

// Values out of declaration order, so a file that stores the index instead of the name is caught.
enum class Fabric { Cotton = 0, Denim = 1, Silk = 7 };

}  // namespace engine::scene_test

SNIP_ENUM_NAMES(engine::scene_test::Fabric, {"Cotton", 0}, {"Denim", 1}, {"Silk", 7});

namespace engine::scene_test {

// A plain record: a struct with a Reflect member and no type tag.
struct Stitch {
  int32_t count = 0;
  float spacing = 0.0f;
  Color thread = Color::White();
  Ref<Node> pin;

  void Reflect(Visitor& v) {
    v("count", count);
    v("spacing", spacing);
    v("thread", thread);
    v("pin", pin);
  }
};

// Polymorphic records: a list of patterns holds any of them, each tagged with "$type" in files.
class Pattern : public Record {
 public:
  static constexpr std::string_view kRecordType = "Pattern";
  std::string_view RecordType() const override { return kRecordType; }
  void Reflect(Visitor& v) override { v("label", label); }

  std::string label;
};

class CutPattern final : public Pattern {
 public:
  static constexpr std::string_view kRecordType = "CutPattern";
  std::string_view RecordType() const override { return kRecordType; }
  void Reflect(Visitor& v) override {
    Pattern::Reflect(v);
    v("depth", depth);
    v("outline", outline);
  }

  float depth = 0.0f;
  std::vector<glm::vec2> outline;
};

class TuftPattern final : public Pattern {
 public:
  static constexpr std::string_view kRecordType = "TuftPattern";
  std::string_view RecordType() const override { return kRecordType; }
  void Reflect(Visitor& v) override {
    Pattern::Reflect(v);
    v("yarn", yarn);
    v("anchor", anchor);
    v("fade", fade);
    v("edge", edge);
  }

  Fabric yarn = Fabric::Cotton;
  Ref<Node> anchor;
  ValueCurve fade;
  Stitch edge;
};

// Registered, but not a Pattern: a list of patterns must refuse it.
class Unrelated final : public Record {
 public:
  static constexpr std::string_view kRecordType = "Unrelated";
  std::string_view RecordType() const override { return kRecordType; }
  void Reflect(Visitor& v) override { v("value", value); }

  int32_t value = 0;
};

// An asset type of the test's own, beside the engine's Curve.
class SwatchAsset final : public Asset {
 public:
  static constexpr std::string_view kAssetType = "Swatch";
  std::string_view AssetType() const override { return kAssetType; }
  void Reflect(Visitor& v) override {
    v("color", color);
    v("sheen", sheen);
  }
  void OnLoaded() override { ++loadedCalls; }

  Color color = Color::White();
  float sheen = 0.0f;
  int loadedCalls = 0;
};

// The target of typed component references; several may share a node.
class ZooPeer final : public Component {
 public:
  static constexpr std::string_view kTypeName = "ZooPeer";
  void Reflect(Visitor& v) override { v("tag", tag); }

  int32_t tag = 0;
};

// A component of another type, placed before peers on a node to show that typed references skip it.
class ZooOther final : public Component {
 public:
  static constexpr std::string_view kTypeName = "ZooOther";
};

// One field of every kind, alone and in lists.
class FieldZoo final : public Component {
 public:
  static constexpr std::string_view kTypeName = "FieldZoo";

  void Reflect(Visitor& v) override {
    v("flag", flag);
    v("count", count);
    v("speed", speed);
    v("label", label);
    v("offset", offset);
    v("target", target);
    v("weights", weights);
    v("tilt", tilt);
    v("tint", tint);
    v("fabric", fabric);
    v("ease", ease);
    v("anchor", anchor);
    v("peer", peer);
    v("anyComponent", anyComponent);
    v("swatch", swatch);
    v("curveAsset", curveAsset);
    v("counts", counts);
    v("toggles", toggles);
    v("names", names);
    v("fabrics", fabrics);
    v("corners", corners);
    v("palette", palette);
    v("turns", turns);
    v("curves", curves);
    v("anchors", anchors);
    v("peers", peers);
    v("swatches", swatches);
    v("stitch", stitch);
    v("stitches", stitches);
    v("mainPattern", mainPattern);
    v("patterns", patterns);
    v("mask", mask);
    v("ticks", ticks);
  }

  bool flag = false;
  int32_t count = 0;
  float speed = 0.0f;
  std::string label;
  glm::vec2 offset{0.0f};
  glm::vec3 target{0.0f};
  glm::vec4 weights{0.0f};
  glm::quat tilt{1.0f, 0.0f, 0.0f, 0.0f};
  Color tint = Color::White();
  Fabric fabric = Fabric::Cotton;
  ValueCurve ease;
  Ref<Node> anchor;
  Ref<ZooPeer> peer;
  Ref<Component> anyComponent;
  std::shared_ptr<SwatchAsset> swatch;
  std::shared_ptr<CurveAsset> curveAsset;
  std::vector<int32_t> counts;
  std::vector<bool> toggles;
  std::vector<std::string> names;
  std::vector<Fabric> fabrics;
  std::array<glm::vec3, 2> corners{};
  std::vector<Color> palette;
  std::vector<glm::quat> turns;
  std::vector<ValueCurve> curves;
  std::vector<Ref<Node>> anchors;
  std::vector<Ref<ZooPeer>> peers;
  std::vector<std::shared_ptr<SwatchAsset>> swatches;
  Stitch stitch;
  std::vector<Stitch> stitches;
  std::unique_ptr<Pattern> mainPattern;
  std::vector<std::unique_ptr<Pattern>> patterns;
  LayerMask mask;
  // Run-time state: reflected like the rest, so dumps and copies carry it.
  int32_t ticks = 0;

 protected:
  void OnTick(float /*dt*/) override { ++ticks; }
};

// What a probe saw when one of its hooks ran.
struct HookEvent {
  std::string hook;   // "create", "start" or "tick"
  std::string label;  // the probe's label field
  int64_t frame = 0;  // the world's frame at the time
  std::string parentName;
  glm::vec3 position{0.0f};
  bool targetInOwnTree = false;  // its target reference points into its own node's subtree
  std::string targetName;
  std::string partnerLabel;  // the label of the probe its partner reference points at
  std::string scene;
};

// Notes its hooks in HookProbe::events (cleared by each test fixture).
class HookProbe final : public Component {
 public:
  static constexpr std::string_view kTypeName = "HookProbe";
  void Reflect(Visitor& v) override {
    v("label", label);
    v("target", target);
    v("partner", partner);
  }

  std::string label;
  Ref<Node> target;
  Ref<HookProbe> partner;

  static std::vector<HookEvent>& Events();
  static std::vector<std::string> Labels(std::string_view hook);

 protected:
  void OnCreate() override { Note("create"); }
  void OnStart() override { Note("start"); }
  void OnTick(float /*dt*/) override { Note("tick"); }

 private:
  void Note(std::string hook);
};

// Asks the world for another scene from its tick, on one chosen frame.
class SceneSwitcher final : public Component {
 public:
  static constexpr std::string_view kTypeName = "SceneSwitcher";
  void Reflect(Visitor& v) override {
    v("onFrame", onFrame);
    v("buildIndex", buildIndex);
  }

  int32_t onFrame = 0;
  int32_t buildIndex = 0;

 protected:
  void OnTick(float dt) override;
};

// Says what it needs to play: a peer it cannot do without, an index into its list, and a spare it can.
class NeedyProbe final : public Component {
 public:
  static constexpr std::string_view kTypeName = "NeedyProbe";
  void Reflect(Visitor& v) override {
    v("peer", peer);
    v("spare", spare);
    v("tags", tags);
    v("current", current);
  }
  void CheckLoaded(LoadCheck& check) const override;

  Ref<ZooPeer> peer;
  Ref<ZooPeer> spare;
  std::vector<int32_t> tags;
  int32_t current = 0;
};

// Registers the zoo (and the engine's own types); safe to call from every test.
void RegisterZooTypes();

}  // namespace engine::scene_test
