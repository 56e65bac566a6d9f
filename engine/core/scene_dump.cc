/*
 * Turns a live world into JSON text in two shapes. The state dump flattens the scene into one list
 * of nodes with world poses, next to the clock, prefs, log and service sections. The scene file
 * keeps the tree nested with local poses and leaves out several values that equal their defaults.
 * Both write components through ComponentJson, whose purpose argument tells the writer which shape
 * is wanted, and both resolve references against the scene root, the template root and the world's
 * assets.
 */
#include "engine/core/scene_dump.h"

#include "engine/core/dump_section.h"
#include "engine/core/field_io.h"
#include "engine/core/scene_references.h"
#include "engine/core/world.h"
#include "engine/log/log.h"
#include "engine/storage/key_value_store.h"

namespace engine {
namespace {

// Reflect fills `fields` through the writer, so it has to run before the return statement copies
// them into the result.
Json ComponentJson(Component& component, ReferenceCodec& references, JsonWriter::Purpose purpose) {
  Json fields = Json::object();
  JsonWriter writer(fields, references, purpose);
  component.Reflect(writer);
  return {{"type", std::string(component.TypeName())}, {"enabled", component.Enabled()}, {"fields", fields}};
}

// Every level of the recursion appends to the same `out`, so a node's place in the tree shows only
// in its path. Inactive nodes are listed too.
void DumpNode(World& world, const Node& node, ReferenceCodec& references, Json& out) {
  Json components = Json::array();
  for (const auto& component : node.Components()) {
    components.push_back(ComponentJson(*component, references, JsonWriter::Purpose::Dump));
  }
  glm::quat rotation = node.Rotation();
  out.push_back({{"path", world.PathOf(&node)},
                 {"name", node.Name()},
                 {"active", node.ActiveSelf()},
                 {"activeInHierarchy", node.ActiveInHierarchy()},
                 {"layer", node.Layer()},
                 {"layerName", world.Layers().Name(node.Layer())},
                 {"position", Vec3Json(node.Position())},
                 {"rotation", QuatJson(rotation)},
                 {"localScale", Vec3Json(node.LocalScale())},
                 {"components", std::move(components)}});
  for (size_t i = 0; i < node.ChildCount(); ++i) DumpNode(world, *node.Child(i), references, out);
}

// Builds one node with its children nested inside it. An active node on layer 0 gets neither an
// "active" nor a "layer" key.
Json SceneNode(const Node& node, ReferenceCodec& references) {
  Json json{{"name", node.Name()}};
  if (!node.ActiveSelf()) json["active"] = false;
  if (node.Layer() != 0) json["layer"] = LayerJson(node.Layer(), references.Layers());
  // The pose goes through a JsonWriter so that it takes the same form as reflected fields. The
  // visitor needs variables it can refer to, hence the local copies, and the finished keys are
  // then merged into the node's object.
  Json own = Json::object();
  JsonWriter writer(own, references);
  glm::vec3 position = node.LocalPosition();
  glm::quat rotation = node.LocalRotation();
  glm::vec3 scale = node.LocalScale();
  writer("position", position);
  writer("rotation", rotation);
  writer("scale", scale);
  json.update(own);
  Json components = Json::array();
  for (const auto& component : node.Components()) {
    components.push_back(ComponentJson(*component, references, JsonWriter::Purpose::File));
  }
  if (!components.empty()) json["components"] = std::move(components);
  Json children = Json::array();
  for (size_t i = 0; i < node.ChildCount(); ++i) children.push_back(SceneNode(*node.Child(i), references));
  if (!children.empty()) json["children"] = std::move(children);
  return json;
}

// {"Default": 0, "Quilt": 8, ...}: every named layer, by number.
Json LayerTableJson(const LayerTable& layers) {
  Json table = Json::object();
  for (int layer = 0; layer < LayerTable::kCount; ++layer) {
    if (!layers.Name(layer).empty()) table[layers.Name(layer)] = layer;
  }
  return table;
}

}  // namespace

std::string DumpWorld(World& world) {
  PathReferences references(world.SceneRoot(), world.TemplateRoot(), world.Assets(), &world.Layers());
  Json prefs = Json::object();
  for (const auto& [key, value] : world.Prefs().All()) prefs[key] = value;
  Json log = Json::array();
  for (const LogLine& line : Log::Lines()) {
    log.push_back(line.level == LogLevel::Info ? line.text
                                               : std::string(ToString(line.level)) + ": " + line.text);
  }
  Json nodes = Json::array();
  // Starts at the root's children, so the scene root itself is never listed.
  for (size_t i = 0; i < world.SceneRoot().ChildCount(); ++i) {
    DumpNode(world, *world.SceneRoot().Child(i), references, nodes);
  }
  Json dump = Json::object();
  dump["frame"] = world.Clock().frame;
  dump["time"] = world.Time();
  dump["scene"] = world.SceneName();
  dump["prefs"] = std::move(prefs);
  dump["layers"] = LayerTableJson(world.Layers());
  dump["log"] = std::move(log);
  for (WorldService* service : world.Services()) {
    // Services without a section are passed over. A section's key shares the object with the fixed
    // keys: one named "log" would replace the log stored above, while "nodes" is assigned
    // afterwards and would replace the section.
    if (const auto* section = dynamic_cast<const DumpSection*>(service)) {
      dump[std::string(section->DumpKey())] = section->DumpJson(world);
    }
  }
  dump["nodes"] = std::move(nodes);
  return dump.dump(2);
}

std::string WriteSceneFile(World& world) {
  PathReferences references(world.SceneRoot(), world.TemplateRoot(), world.Assets(), &world.Layers());
  Json assets = Json::array();
  for (const auto& asset : world.Assets()) {
    Json fields = Json::object();
    JsonWriter writer(fields, references);
    asset->Reflect(writer);
    assets.push_back(
        {{"type", std::string(asset->AssetType())}, {"name", asset->Name()}, {"fields", fields}});
  }
  Json scene = Json::object();
  // The table is written only when it differs from the lone "Default" at 0. Naming layer 8 "Quilt"
  // makes it differ, and then both entries are written.
  if (Json layers = LayerTableJson(world.Layers()); layers != Json{{"Default", 0}}) {
    scene["layers"] = std::move(layers);
  }
  if (!assets.empty()) scene["assets"] = std::move(assets);
  // Templates and scene nodes take the same path. Unlike layers and assets, both keys are written
  // even when their lists are empty.
  for (auto [key, root] :
       {std::pair{"templates", &world.TemplateRoot()}, std::pair{"nodes", &world.SceneRoot()}}) {
    Json list = Json::array();
    for (size_t i = 0; i < root->ChildCount(); ++i) list.push_back(SceneNode(*root->Child(i), references));
    scene[key] = std::move(list);
  }
  return scene.dump(2);
}

}  // namespace engine
