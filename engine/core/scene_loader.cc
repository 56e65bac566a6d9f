#include "engine/core/scene_loader.h"

#include <array>
#include <fstream>
#include <sstream>

#include "engine/core/field_io.h"
#include "engine/core/load_check.h"
#include "engine/core/node_layout.h"
#include "engine/core/scene_references.h"
#include "engine/core/type_registry.h"
#include "engine/json/json_text.h"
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
};

// A node's layout (node_layout.h), read and run between the assets' fields and the components'.
struct PendingLayout {
  const Json* layout;
  std::string path;
  Node* node = nullptr;
};

class SceneBuilder {
 public:
  explicit SceneBuilder(StagedScene& scene) : scene_(scene) {}

  void Build(const Json& root) {
    Expect(root.is_object(), "", "a scene object {\"layers\", \"assets\", \"templates\", \"nodes\"}", root);
    for (const auto& [key, value] : root.items()) {
      if (key != "layers" && key != "assets" && key != "templates" && key != "nodes") {
        throw FieldError("/" + key,
                         "not a scene key (expected \"layers\", \"assets\", \"templates\" or \"nodes\")");
      }
    }
    if (root.contains("layers")) ReadLayers(root["layers"]);
    if (root.contains("assets")) ReadAssets(root["assets"], "/assets");
    for (auto [key, holder] :
         {std::pair{"templates", scene_.templates.get()}, std::pair{"nodes", scene_.nodes.get()}}) {
      if (!root.contains(key)) continue;
      const Json& list = root[key];
      std::string path = std::string("/") + key;
      Expect(list.is_array(), path, "a list of nodes", list);
      for (size_t i = 0; i < list.size(); ++i) ReadNode(list[i], path + "/" + std::to_string(i), *holder);
    }
    // Second pass: fields, now that every node, component and asset exists. The assets' come first, then
    // the layouts make their nodes, then the components read theirs (which may name those nodes).
    PathReferences references(*scene_.nodes, *scene_.templates, scene_.assets, &scene_.layers);
    auto readFields = [&](bool assets) {
      for (const PendingFields& pending : pending_) {
        if ((pending.asset != nullptr) != assets) continue;
        JsonReader reader(*pending.fields, pending.path, references);
        if (pending.asset) pending.asset->Reflect(reader);
        if (pending.component) pending.component->Reflect(reader);
        reader.FinishObject();
      }
    };
    readFields(true);
    for (const PendingLayout& pending : layouts_) RunLayout(pending, references);
    readFields(false);
    for (const auto& asset : scene_.assets) asset->OnLoaded();
    // Last, what each component of the scene's nodes needs of its data to play.
    for (const PendingFields& pending : pending_) {
      if (!pending.component || !InSceneNodes(*pending.component->GetNode())) continue;
      const std::string who = std::string(pending.component->TypeName()) + " on \"" +
                              references.PathOf(pending.component->GetNode()) + "\"";
      LoadCheck check(pending.path, who, warnings_);
      pending.component->CheckLoaded(check);
    }
  }

  // Warnings of the checks, for the log once the scene is accepted.
  const std::vector<std::string>& Warnings() const { return warnings_; }

 private:
  static void Expect(bool ok, const std::string& path, const std::string& expected, const Json& found) {
    if (!ok)
      throw FieldError(path.empty() ? "/" : path, "expected " + expected + ", found " + Describe(found));
  }

  static void OnlyKeys(const Json& object, const std::string& path,
                       std::initializer_list<std::string_view> keys) {
    for (const auto& [key, value] : object.items()) {
      bool known = false;
      for (std::string_view allowed : keys) known = known || key == allowed;
      if (!known) {
        std::string list;
        for (std::string_view allowed : keys) {
          if (!list.empty()) list += ", ";
          list += allowed;
        }
        throw FieldError(path + "/" + key, "not a known key here (expected one of: " + list + ")");
      }
    }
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
    for (size_t i = 0; i < list.size(); ++i) {
      const Json& entry = list[i];
      std::string at = path + "/" + std::to_string(i);
      Expect(entry.is_object(), at, "an asset {\"type\", \"name\", \"fields\"}", entry);
      OnlyKeys(entry, at, {"type", "name", "fields"});
      auto type = entry.find("type");
      Expect(type != entry.end() && type->is_string(), at + "/type", "the asset's type name", entry);
      std::shared_ptr<Asset> asset = TypeRegistry::Global().CreateAsset(type->get<std::string>());
      Expect(asset != nullptr, at + "/type", "a known asset type", *type);
      std::string name = RequiredName(entry, at, "asset");
      for (const auto& other : scene_.assets) {
        Expect(other->Name() != name, at + "/name", "a name no other asset of this scene has", entry["name"]);
      }
      asset->SetName(name);
      pending_.push_back({FieldsOf(entry, at), at + "/fields", nullptr, asset.get()});
      scene_.assets.push_back(std::move(asset));
    }
  }

  void ReadNode(const Json& json, const std::string& path, Node& parent) {
    Expect(json.is_object(), path, "a node {\"name\", ...}", json);
    OnlyKeys(
        json, path,
        {"name", "active", "layer", "position", "rotation", "scale", "components", "children", "layout"});
    std::string name = RequiredName(json, path, "node");
    Expect(name.find('/') == std::string::npos && name.find(':') == std::string::npos && name[0] != '@',
           path + "/name", "a node name without '/' or ':' that does not start with '@'", json["name"]);
    Node* node = parent.CreateChild(name);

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
    JsonReader reader(own, path, noReferences);
    reader("active", values.active);
    reader("position", values.position);
    reader("rotation", values.rotation);
    if (auto layer = json.find("layer"); layer != json.end()) {
      std::string expected;
      std::optional<int> number = LayerFromJson(*layer, &scene_.layers, expected);
      if (!number) throw FieldError(path + "/layer", expected);
      node->SetLayer(*number);
    }
    node->SetActive(values.active);
    node->SetLocalPosition(values.position);
    node->SetLocalRotation(values.rotation);
    if (auto scale = json.find("scale"); scale != json.end()) {
      Json holder{{"scale", *scale}};
      JsonReader scaleReader(holder, path, noReferences);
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
        ReadComponent((*components)[i], path + "/components/" + std::to_string(i), *node);
      }
    }
    if (auto children = json.find("children"); children != json.end()) {
      Expect(children->is_array(), path + "/children", "a list of nodes", *children);
      for (size_t i = 0; i < children->size(); ++i) {
        ReadNode((*children)[i], path + "/children/" + std::to_string(i), *node);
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
  std::vector<PendingFields> pending_;
  std::vector<PendingLayout> layouts_;
  std::vector<std::string> warnings_;
};

}  // namespace

SceneLoadResult LoadSceneText(const std::string& text, const std::string& fileLabel) {
  JsonTextError syntax;
  std::optional<Json> root = ParseJsonText(text, syntax);
  if (!root) return {std::nullopt, fileLabel + ": " + syntax.place + ": " + syntax.message};
  StagedScene scene;
  scene.file = fileLabel;
  scene.nodes = Node::CreateHolder();
  scene.templates = Node::CreateHolder();
  SceneBuilder builder(scene);
  try {
    builder.Build(*root);
  } catch (const FieldError& e) {
    return {std::nullopt, fileLabel + ": " + e.path + ": " + e.expected};
  }
  for (const std::string& warning : builder.Warnings()) Log::Warning(fileLabel + ": " + warning);
  return {std::move(scene), {}};
}

SceneLoadResult LoadSceneFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return {std::nullopt, file.string() + ": expected a readable scene file (cannot open it)"};
  std::stringstream text;
  text << in.rdbuf();
  return LoadSceneText(text.str(), file.string());
}

SceneListResult LoadSceneList(const std::filesystem::path& file) {
  SceneListResult result;
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    result.error = file.string() + ": expected a readable scene list (cannot open it)";
    return result;
  }
  std::stringstream text;
  text << in.rdbuf();
  JsonTextError syntax;
  const std::optional<Json> root = ParseJsonText(text.str(), syntax);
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
