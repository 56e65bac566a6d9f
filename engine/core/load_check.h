// What a component needs of its scene-file data before the scene may play. Designer data is otherwise
// trusted, but data the game cannot play (an empty required reference, an empty required list, an index out
// of range) must be refused at load like any other bad file, never found by a crash mid-level.
//
// The loader calls Component::CheckLoaded once every field of the scene is read, for each component of the
// scene's nodes (templates are checked as their copies are made by code, which fills in what they lack):
//
//   void UIManager::CheckLoaded(engine::LoadCheck& check) const {
//     check.Require(successGroup, "successGroup", "the success panel's PanelGroup");
//     check.Recommend(confetti, "confetti", "a ParticleEffect (without one the success shows none)");
//   }
//
// Require refuses the whole scene: "<file>: <JSON path of the field>: <Type> on "<node path>": expected
// ...". Recommend accepts it with a warning of the same form in the log: for a piece only a path that may
// never run needs, which the game then skips soundly when it comes.
//
// What only the scene as a whole can tell (a step's station among the nodes its level shows, patches that
// pair with places by id, the one camera the rays go through) is a scene check: a function registered with
// TypeRegistry::AddSceneCheck that the loader runs once every component's own check has passed. It finds
// the components it needs with SceneCheck::All and refuses through the LoadCheck of the component or node
// at fault, so its messages have the same form, file, line and place:
//
//   void CheckOneStationPerStep(const engine::SceneCheck& scene) {
//     for (const GameManager* game : scene.All<GameManager>()) ...
//         scene.At(*level).Require(count == 1, "dIYDatas/0/thriftTypes", "one active Cutting station ...");
//   }
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine {

class Component;
class Node;

class LoadCheck {
 public:
  // `fieldsPath`: the JSON path of the component's "fields"; `who`: "<Type> on \"<node path>\"".
  LoadCheck(std::string fieldsPath, std::string who, std::vector<std::string>& warnings)
      : fieldsPath_(std::move(fieldsPath)), who_(std::move(who)), warnings_(warnings) {}

  // Refuses the scene (throws the loader's FieldError) unless `ok`. An empty `field` names the component (or
  // node) as a whole.
  void Require(bool ok, std::string_view field, std::string_view expected) const;
  // Logs a warning once the scene has loaded unless `ok`.
  void Recommend(bool ok, std::string_view field, std::string_view expected) const;

 private:
  std::string Place(std::string_view field) const;

  std::string fieldsPath_;
  std::string who_;
  std::vector<std::string>& warnings_;
};

class SceneCheck {
 public:
  // `nodes`: the holder of the scene's top-level nodes; `places`: the JSON path of every node and of every
  // component's "fields"; `paths`: a node's path from the scene root ("Levels/Level0").
  SceneCheck(const Node& nodes, const std::unordered_map<const void*, std::string>& places,
             std::function<std::string(const Node*)> paths, std::vector<std::string>& warnings)
      : nodes_(nodes), places_(places), paths_(std::move(paths)), warnings_(warnings) {}

  // Every component of type T on the scene's nodes (the templates are not the scene's), in file order.
  template <class T>
  std::vector<const T*> All() const {
    std::vector<const T*> found;
    ForEachComponent([&](const Component& component) {
      if (const T* typed = dynamic_cast<const T*>(&component)) found.push_back(typed);
    });
    return found;
  }
  // The check at `component`'s fields: "<fields path>/<field>: <Type> on \"<node>\": expected ...".
  LoadCheck At(const Component& component) const;
  // The check at `node`'s own keys ("active", "rotation"): "<node path>/<key>: node \"<node>\": expected
  // ...".
  LoadCheck AtNode(const Node& node) const;
  // "Levels/Level0/Stations/Cutting".
  std::string PathOf(const Node& node) const { return paths_(&node); }
  // Whether the node and every node above it are active as the file leaves them.
  static bool ActiveInFile(const Node& node);
  // The node nearest `node` (itself first, then up) that the file leaves inactive, or null.
  static const Node* InactiveInFile(const Node& node);

 private:
  void ForEachComponent(const std::function<void(const Component&)>& visit) const;
  std::string FieldsPlaceOf(const Component* component) const;
  // The node's place, or its nearest ancestor's that the file holds.
  std::string NodePlaceOf(const Node* node) const;

  const Node& nodes_;
  const std::unordered_map<const void*, std::string>& places_;
  std::function<std::string(const Node*)> paths_;
  std::vector<std::string>& warnings_;
};

}  // namespace engine
