#include "engine/core/scene_loader.h"

#include <algorithm>
#include <array>
#include <map>
#include <memory>
#include <unordered_map>
#include <unordered_set>

#include "engine/core/field_io.h"
#include "engine/core/json_lines.h"
#include "engine/core/load_check.h"
#include "engine/core/node_layout.h"
#include "engine/core/scene_references.h"
#include "engine/core/type_registry.h"
#include "engine/json/json_text.h"
#include "engine/json/text_file.h"
#include "engine/log/log.h"
#include "engine/math/rotation.h"

namespace engine {
namespace {

// A component or asset whose fields wait for the second pass (references need the whole tree first).
struct PendingFields {
  const Json* fields;
  std::string path;
  Component* component = nullptr;
  Asset* asset = nullptr;
  bool refused = false;  // a field of it was refused
};

// A node's layout (node_layout.h), read and run between the assets' fields and the components'.
struct PendingLayout {
  const Json* layout;
  std::string path;
  Node* node = nullptr;
};

// The assets loads of each scene file share (Asset::SharedAcrossLoads), by their entry's type, name and
// fields.
using SharedAssetTable = std::unordered_map<std::string, std::shared_ptr<Asset>>;

// What each scene file's last successful load leaves for the next: the assets it used, and its text with
// the document read from it, so a file read again unchanged (every level of the game reloads its scene) is
// not parsed again. The document is only read from: every load still builds its own scene. One entry per
// file, so the table never outgrows the files.
struct KeptLoad {
  SharedAssetTable assets;
  std::string text;
  std::shared_ptr<const Json> document;
};

std::map<std::string, KeptLoad>& KeptLoads() {
  static std::map<std::string, KeptLoad> kept;
  return kept;
}

class SceneBuilder {
 public:
  SceneBuilder(StagedScene& scene, const SharedAssetTable* shared) : scene_(scene), shared_(shared) {}

  // The shared assets this load used or made, for the loads after it.
  SharedAssetTable& Shared() { return used_; }

  // Reads the whole file, going on past every refusal whose neighbours can still be read: a bad field, a bad
  // component, a bad node. Errors() lists them all; the scene is usable only when it is empty.
  void Build(const Json& root) {
    if (!Guard([&] {
          Expect(root.is_object(), "", "a scene object {\"layers\", \"assets\", \"templates\", \"nodes\"}",
                 root);
        }))
      return;
    for (const auto& [key, value] : root.items()) {
      Guard([&, &key = key, &value = value] {
        // An editor's schema may be named in the file; the loader has no use for it.
        if (key == "$schema")
          return Expect(value.is_string(), "/$schema", "the path or address of a JSON Schema", value);
        // A note for whoever opens the file (a generated scene says what it is generated from).
        if (key == "$comment") return Expect(value.is_string(), "/$comment", "a text", value);
        if (key != "layers" && key != "assets" && key != "templates" && key != "nodes") {
          throw FieldError("/" + key,
                           "not a scene key (expected \"layers\", \"assets\", \"templates\" or \"nodes\")");
        }
      });
    }
    if (root.contains("layers")) Guard([&] { ReadLayers(root["layers"]); });
    if (root.contains("assets")) Guard([&] { ReadAssets(root["assets"], "/assets"); });
    for (auto [key, holder] :
         {std::pair{"templates", scene_.templates.get()}, std::pair{"nodes", scene_.nodes.get()}}) {
      if (!root.contains(key)) continue;
      const Json& list = root[key];
      std::string path = std::string("/") + key;
      if (!Guard([&] { Expect(list.is_array(), path, "a list of nodes", list); })) continue;
      Node& parent = *holder;  // a structured binding cannot be captured
      for (size_t i = 0; i < list.size(); ++i) {
        Guard([&] { ReadNode(list[i], path + "/" + std::to_string(i), parent); });
      }
    }
    // Second pass: fields, now that every node, component and asset exists. The assets' come first, then
    // the layouts make their nodes, then the components read theirs (which may name those nodes).
    PathReferences references(*scene_.nodes, *scene_.templates, scene_.assets, &scene_.layers);
    auto readFields = [&](bool assets) {
      for (PendingFields& pending : pending_) {
        if ((pending.asset != nullptr) != assets) continue;
        size_t before = errors_.size();
        Guard([&] {
          JsonReader reader(*pending.fields, pending.path, references, &errors_);
          if (pending.asset) pending.asset->Reflect(reader);
          if (pending.component) pending.component->Reflect(reader);
          reader.FinishObject();
        });
        pending.refused = errors_.size() > before;
      }
    };
    readFields(true);
    for (const PendingLayout& pending : layouts_) Guard([&] { RunLayout(pending, references); });
    readFields(false);
    // Derived data is built only from fields that were read whole.
    for (const PendingFields& pending : pending_) {
      if (pending.asset && !pending.refused) pending.asset->OnLoaded();
    }
    // Last, what each component of the scene's nodes needs of its data to play (load_check.h), the first
    // want not met of each component (a later want may stand on an earlier one: a list's index on the list
    // not being empty). A component whose fields were refused is not asked: what it lacks is said already.
    for (const PendingFields& pending : pending_) {
      if (!pending.component || pending.refused || !InSceneNodes(*pending.component->GetNode())) continue;
      const std::string who = std::string(pending.component->TypeName()) + " on \"" +
                              references.PathOf(pending.component->GetNode()) + "\"";
      LoadCheck check(pending.path, who, warnings_);
      Guard([&] { pending.component->CheckLoaded(check); });
    }
    // Then what only the whole scene tells, once each component's own data stands.
    if (!errors_.empty()) return;
    std::unordered_map<const void*, std::string> places(nodePlaces_.begin(), nodePlaces_.end());
    for (const PendingFields& pending : pending_) {
      if (pending.component) places[pending.component] = pending.path;
    }
    SceneCheck scene(
        *scene_.nodes, places, [&](const Node* node) { return references.PathOf(node); }, warnings_);
    for (const auto& entry : TypeRegistry::Global().SceneChecks()) Guard([&] { entry.second(scene); });
  }

  const std::vector<FieldError>& Errors() const { return errors_; }
  // Warnings of the checks: "<JSON path>: <Type> on \"<node>\": expected ...".
  const std::vector<std::string>& Warnings() const { return warnings_; }

 private:
  // Runs `read`; a refusal is noted and reading goes on. False when it was refused.
  template <class Read>
  bool Guard(Read read) {
    try {
      read();
      return true;
    } catch (const FieldError& error) {
      errors_.push_back(error);
      return false;
    }
  }

  static void Expect(bool ok, const std::string& path, const std::string& expected, const Json& found) {
    if (!ok)
      throw FieldError(path.empty() ? "/" : path, "expected " + expected + ", found " + Describe(found));
  }

  // Notes every key of `object` that is not one of `keys`; the known ones can still be read. False when there
  // was one.
  bool OnlyKeys(const Json& object, const std::string& path, std::initializer_list<std::string_view> keys) {
    bool clean = true;
    for (const auto& [key, value] : object.items()) {
      bool known = false;
      for (std::string_view allowed : keys) known = known || key == allowed;
      if (!known) {
        std::string list;
        for (std::string_view allowed : keys) {
          if (!list.empty()) list += ", ";
          list += allowed;
        }
        errors_.emplace_back(path + "/" + key, "not a known key here (expected one of: " + list + ")");
        clean = false;
      }
    }
    return clean;
  }

  static const Json* FieldsOf(const Json& object, const std::string& path) {
    static const Json kNoFields = Json::object();
    auto it = object.find("fields");
    if (it == object.end()) return &kNoFields;
    Expect(it->is_object(), path + "/fields", "an object of fields", *it);
    return &*it;
  }

  static std::string RequiredName(const Json& object, const std::string& path, const char* what) {
    auto it = object.find("name");
    Expect(it != object.end() && it->is_string() && !it->get_ref<const std::string&>().empty(),
           path + "/name", std::string("the ") + what + "'s name, a non-empty string",
           it != object.end() ? *it : Json(nullptr));
    return it->get<std::string>();
  }

  // {"Quilt": 8, "Ground": 9}: names for layers 0 to 31, each number named once.
  void ReadLayers(const Json& table) {
    Expect(table.is_object(), "/layers", "a table of layer names and numbers, {\"Ground\": 8}", table);
    LayerTable layers;
    std::array<bool, LayerTable::kCount> named{};
    for (const auto& [name, number] : table.items()) {
      std::string at = "/layers/" + name;
      Expect(!name.empty(), at, "a layer name that is not empty", number);
      Expect(number.is_number_integer() && number.get<int64_t>() >= 0 &&
                 number.get<int64_t>() < LayerTable::kCount,
             at, "a layer number from 0 to 31", number);
      int layer = number.get<int>();
      Expect(!named[static_cast<size_t>(layer)], at, "a layer number no other name in the table has", number);
      named[static_cast<size_t>(layer)] = true;
      layers.SetName(layer, name);
    }
    scene_.layers = std::move(layers);
  }

  void ReadAssets(const Json& list, const std::string& path) {
    Expect(list.is_array(), path, "a list of assets", list);
    for (size_t i = 0; i < list.size(); ++i)
      Guard([&] { ReadAsset(list[i], path + "/" + std::to_string(i)); });
  }

  void ReadAsset(const Json& entry, const std::string& at) {
    Expect(entry.is_object(), at, "an asset {\"type\", \"name\", \"fields\"}", entry);
    OnlyKeys(entry, at, {"type", "name", "fields"});
    auto type = entry.find("type");
    Expect(type != entry.end() && type->is_string(), at + "/type", "the asset's type name", entry);
    std::shared_ptr<Asset> asset = TypeRegistry::Global().CreateAsset(type->get<std::string>());
    Expect(asset != nullptr, at + "/type", "a known asset type", *type);
    std::string name = RequiredName(entry, at, "asset");
    Expect(!assetNames_.contains(name), at + "/name", "a name no other asset of this scene has",
           entry["name"]);
    assetNames_.insert(name);
    asset->SetName(name);
    const Json* fields = FieldsOf(entry, at);
    if (asset->SharedAcrossLoads()) {
      std::string key = type->get<std::string>() + '\n' + name + '\n' + fields->dump();
      if (auto before = shared_ ? shared_->find(key) : SharedAssetTable::const_iterator{};
          shared_ && before != shared_->end()) {
        used_.emplace(std::move(key), before->second);
        scene_.assets.push_back(before->second);
        return;
      }
      used_.emplace(std::move(key), asset);
    }
    pending_.push_back({fields, at + "/fields", nullptr, asset.get()});
    scene_.assets.push_back(std::move(asset));
  }

  void ReadNode(const Json& json, const std::string& path, Node& parent) {
    Expect(json.is_object(), path, "a node {\"name\", ...}", json);
    bool clean = OnlyKeys(
        json, path,
        {"name", "active", "layer", "position", "rotation", "scale", "components", "children", "layout"});
    // A misspelt "name" is one fault, said once.
    if (!clean && !json.contains("name")) return;
    std::string name = RequiredName(json, path, "node");
    Expect(name.find('/') == std::string::npos && name.find(':') == std::string::npos && name[0] != '@',
           path + "/name", "a node name without '/' or ':' that does not start with '@'", json["name"]);
    Node* node = parent.CreateChild(name);
    nodePlaces_.emplace(node, path);

    // The node's own values go through the same reader as fields, for the same checks and messages.
    struct NodeValues {
      bool active = true;
      glm::vec3 position{0.0f};
      glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    } values;
    Json own = Json::object();
    for (const char* key : {"active", "position", "rotation"}) {
      if (json.contains(key)) own[key] = json[key];
    }
    PathReferences noReferences(*scene_.nodes, *scene_.templates, scene_.assets);
    JsonReader reader(own, path, noReferences, &errors_);
    reader("active", values.active);
    reader("position", values.position);
    reader("rotation", values.rotation);
    if (auto layer = json.find("layer"); layer != json.end()) {
      // A refused value is never applied: the node keeps its default and the scene is refused anyway.
      Guard([&] {
        std::string expected;
        std::optional<int> number = LayerFromJson(*layer, &scene_.layers, expected);
        if (!number) throw FieldError(path + "/layer", expected);
        node->SetLayer(*number);
      });
    }
    node->SetActive(values.active);
    node->SetLocalPosition(values.position);
    node->SetLocalRotation(values.rotation);
    if (auto scale = json.find("scale"); scale != json.end()) {
      Json holder{{"scale", *scale}};
      JsonReader scaleReader(holder, path, noReferences, &errors_);
      glm::vec3 value{1.0f};
      if (scale->is_number()) {
        scaleReader("scale", value.x);
        value = glm::vec3(value.x);
      } else {
        scaleReader("scale", value);
      }
      node->SetLocalScale(value);
    }

    if (auto components = json.find("components"); components != json.end()) {
      Expect(components->is_array(), path + "/components", "a list of components", *components);
      for (size_t i = 0; i < components->size(); ++i) {
        Guard([&] { ReadComponent((*components)[i], path + "/components/" + std::to_string(i), *node); });
      }
    }
    if (auto children = json.find("children"); children != json.end()) {
      Expect(children->is_array(), path + "/children", "a list of nodes", *children);
      for (size_t i = 0; i < children->size(); ++i) {
        Guard([&] { ReadNode((*children)[i], path + "/children/" + std::to_string(i), *node); });
      }
    }
    if (auto layout = json.find("layout"); layout != json.end()) layouts_.push_back({&*layout, path, node});
  }

  static void RunLayout(const PendingLayout& pending, PathReferences& references) {
    Json holder{{"layout", *pending.layout}};
    JsonReader reader(holder, pending.path, references);
    std::unique_ptr<NodeLayout> layout;
    reader("layout", layout);
    reader.FinishObject();
    if (!layout) throw FieldError(pending.path + "/layout", "a node layout {\"$type\": ...}");
    try {
      layout->Lay(*pending.node);
    } catch (const FieldError& error) {
      throw FieldError(pending.path + "/layout" + error.path, error.expected);
    }
  }

  void ReadComponent(const Json& json, const std::string& path, Node& node) {
    Expect(json.is_object(), path, "a component {\"type\", \"enabled\", \"fields\"}", json);
    OnlyKeys(json, path, {"type", "enabled", "fields"});
    auto type = json.find("type");
    Expect(type != json.end() && type->is_string(), path + "/type", "the component's type name",
           type != json.end() ? *type : Json(nullptr));
    const ComponentType* componentType = TypeRegistry::Global().FindComponent(type->get<std::string>());
    Expect(componentType && componentType->create, path + "/type", "a known component type", *type);
    Component* component = node.AddComponent(*componentType);
    if (auto enabled = json.find("enabled"); enabled != json.end()) {
      Expect(enabled->is_boolean(), path + "/enabled", "true or false", *enabled);
      component->SetEnabled(enabled->get<bool>());
    }
    pending_.push_back({FieldsOf(json, path), path + "/fields", component, nullptr});
  }

  bool InSceneNodes(const Node& node) const {
    const Node* top = &node;
    while (top->Parent()) top = top->Parent();
    for (size_t i = 0; i < scene_.nodes->ChildCount(); ++i) {
      if (scene_.nodes->Child(i) == top) return true;
    }
    return false;
  }

  StagedScene& scene_;
  const SharedAssetTable* shared_;
  SharedAssetTable used_;
  std::unordered_set<std::string> assetNames_;
  std::vector<PendingFields> pending_;
  std::vector<PendingLayout> layouts_;
  std::unordered_map<const void*, std::string> nodePlaces_;
  std::vector<std::string> warnings_;
  std::vector<FieldError> errors_;
};

// A load check's warning, "<JSON path>: <message>", as a problem on its line.
SceneProblem WarningProblem(const std::string& warning, const JsonLines& lines) {
  size_t colon = warning.find(": ");
  std::string place = warning.substr(0, colon);
  std::string message = colon == std::string::npos ? std::string() : warning.substr(colon + 2);
  return {lines.LineOf(place), place, message};
}

// The file's last successful load, or null.
const KeptLoad* KeptLoadOf(const std::string& fileLabel) {
  auto kept = KeptLoads().find(fileLabel);
  return kept == KeptLoads().end() ? nullptr : &kept->second;
}

// Builds the scene of `root`, the document of `text`; `before` is the file's last successful load.
SceneLoadResult BuildScene(std::shared_ptr<const Json> root, const std::string& text,
                           const std::string& fileLabel, const KeptLoad* before) {
  StagedScene scene;
  scene.file = fileLabel;
  scene.nodes = Node::CreateHolder();
  scene.templates = Node::CreateHolder();
  SceneBuilder builder(scene, before ? &before->assets : nullptr);
  builder.Build(*root);
  std::vector<SceneProblem> warnings;
  if (!builder.Warnings().empty() || !builder.Errors().empty()) {
    JsonLines lines(text);
    for (const std::string& warning : builder.Warnings()) warnings.push_back(WarningProblem(warning, lines));
    if (!builder.Errors().empty()) {
      SceneLoadResult result{std::nullopt, {}, {}, std::move(warnings)};
      for (const FieldError& error : builder.Errors()) {
        result.problems.push_back({lines.LineOf(error.path), error.path, error.expected});
      }
      std::stable_sort(result.problems.begin(), result.problems.end(),
                       [](const SceneProblem& a, const SceneProblem& b) { return a.line < b.line; });
      // The one message of a refused load is the file's first fault.
      const SceneProblem& first = result.problems.front();
      result.error = fileLabel + ": " + first.place + ": " + first.message;
      return result;
    }
  }
  for (const std::string& warning : builder.Warnings()) Log::Warning(fileLabel + ": " + warning);
  KeptLoad& keep = KeptLoads()[fileLabel];
  keep.assets = std::move(builder.Shared());
  if (keep.document != root) {
    keep.text = text;
    keep.document = std::move(root);
  }
  return {std::move(scene), {}, {}, std::move(warnings)};
}

// Builds the file's scene again from its last successful load, which `before` is, once `beforeSureBuild` has
// run: the same document and shared assets, so it cannot be refused.
SceneLoadResult BuildKept(const KeptLoad& before, const std::string& fileLabel,
                          const std::function<void()>& beforeSureBuild) {
  if (beforeSureBuild) beforeSureBuild();
  return BuildScene(before.document, before.text, fileLabel, &before);
}

}  // namespace

SceneLoadResult LoadSceneText(const std::string& text, const std::string& fileLabel,
                              const std::function<void()>& beforeSureBuild) {
  const KeptLoad* before = KeptLoadOf(fileLabel);
  if (before && before->text == text) return BuildKept(*before, fileLabel, beforeSureBuild);
  JsonTextError syntax;
  std::optional<Json> parsed = ParseJsonText(text, syntax);
  if (!parsed) {
    SceneLoadResult result{std::nullopt, fileLabel + ": " + syntax.place + ": " + syntax.message, {}, {}};
    TextPosition position = PositionInText(text, syntax.byte);
    result.problems.push_back({position.line, "column " + std::to_string(position.column), syntax.message});
    return result;
  }
  return BuildScene(std::make_shared<const Json>(std::move(*parsed)), text, fileLabel, before);
}

void ForgetSharedAssets() {
  KeptLoads().clear();
}

std::string SceneProblem::Text(const std::string& file) const {
  return file + ":" + std::to_string(line) + ": " + place + ": " + message;
}

SceneLoadResult LoadSceneFile(const std::filesystem::path& file,
                              const std::function<void()>& beforeSureBuild) {
  TextFileRead read = ReadTextFile(file, "a scene file", kMaxSceneFileBytes);
  if (!read.text) {
    const std::string expected = "expected a readable scene file (" + read.problem + ")";
    SceneLoadResult result{std::nullopt, file.string() + ": " + expected, {}, {}};
    result.problems.push_back({0, "/", expected});
    return result;
  }
  return LoadSceneText(*read.text, file.string(), beforeSureBuild);
}

SceneListResult LoadSceneList(const std::filesystem::path& file) {
  SceneListResult result;
  TextFileRead read = ReadTextFile(file, "a scene list", kMaxSceneListBytes);
  if (!read.text) {
    result.error = file.string() + ": expected a readable scene list (" + read.problem + ")";
    return result;
  }
  JsonTextError syntax;
  const std::optional<Json> root = ParseJsonText(*read.text, syntax);
  if (!root) {
    result.error = file.string() + ": " + syntax.place + ": " + syntax.message;
    return result;
  }
  if (!root->is_object() || !root->contains("scenes") || !(*root)["scenes"].is_array()) {
    result.error = file.string() + ": /: expected {\"scenes\": [\"name\", ...]}";
    return result;
  }
  const Json& scenes = (*root)["scenes"];
  for (size_t i = 0; i < scenes.size(); ++i) {
    if (!scenes[i].is_string() || scenes[i].get_ref<const std::string&>().empty()) {
      result.error = file.string() + ": /scenes/" + std::to_string(i) + ": expected a scene name";
      result.scenes.clear();
      return result;
    }
    std::string name = scenes[i].get<std::string>();
    result.scenes.push_back({name, file.parent_path() / (name + ".json")});
  }
  return result;
}

}  // namespace engine
