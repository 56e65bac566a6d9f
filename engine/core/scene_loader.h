// Scene files: reading them into a staged scene, and the scene list that numbers them.
//
// A scene file is one JSON object:
//   {
//     "layers":    {"Quilt": 8, "Ground": 9},   // names for node layers and masks (layers.h)
//     "assets":    [ {"type": "Curve", "name": "pop", "fields": {...}}, ... ],
//     "templates": [ node, ... ],      // subtrees that are not in the scene, made to be instantiated
//     "nodes":     [ node, ... ]       // the scene's top-level nodes
//   }
//   node = {"name": "Knife", "active": true, "layer": "Quilt" (a name from the table, or 0 to 31),
//           "position": [x, y, z], "rotation": [x, y, z] (Euler degrees) or [x, y, z, w],
//           "scale": [x, y, z] or s,
//           "components": [ {"type": "Cutting", "enabled": true, "fields": {...}}, ... ],
//           "children": [ node, ... ]}
// Only "name" is required. References: nodes by path from the scene root ("Tools/Knife", "Row/Item[2]" for
// the third of several siblings named Item), templates with a leading "@" ("@Stitch"), components by node
// path and type ("Tools/Knife:Cutting", or just the path for the first component of the field's type), assets
// by name.
//
// A file that is not valid JSON (engine/json/json_text.h: no repeated keys, numbers a double holds, nesting
// at most kMaxJsonDepth deep), names an unknown type or field, holds a value of the wrong kind or a reference
// that resolves to nothing is refused as a whole, with the file, the JSON path (or line and column) and what
// was expected. So is data a component of the scene's nodes cannot play, by its own CheckLoaded
// (engine/core/load_check.h); what it merely recommends is a warning in the log.
// A top-level "$schema" (the JSON Schema an editor checks the file against) and "$comment" (a note, such as
// what a generated file is generated from) are allowed and ignored.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/world.h"

namespace engine {

// One error of a refused file.
struct SceneProblem {
  int line = 0;         // from 1; 0 when there is no line to point at (the file cannot be opened)
  std::string place;    // the JSON path ("/nodes/0/components/1/fields/speed"), or a syntax error's column
  std::string message;  // "expected ..., found ..."
  // "<file>:<line>: <place>: <message>", the form editors and CI annotations read.
  std::string Text(const std::string& file) const;
};

struct SceneLoadResult {
  std::optional<StagedScene> scene;
  std::string error;  // the first error found: "<file>: <JSON path>: expected ..., found ..."
  // Every error found, by line: reading goes on past a refused field, component or node wherever the rest
  // can still be read.
  std::vector<SceneProblem> problems;
  // What the components' load checks recommend (load_check.h), listed whether or not the file loads; a file
  // that loads also logs them.
  std::vector<SceneProblem> warnings;
  bool ok() const { return scene.has_value(); }
};

// Reads a scene without touching the world; World::Adopt puts it in place.
//
// Every load builds a fresh scene: new nodes, components and assets, except the assets that say they are
// never changed once loaded (Asset::SharedAcrossLoads: recipe meshes and textures). Those a load of the same
// file (the same label) made before, from an entry of the same type, name and fields, are handed out again
// instead of being built anew; the file's set is what its last load that succeeded used. A file whose text
// is the same as at its last successful load is built from the document read then, without parsing again.
//
// Such a build is the one that succeeded before, from the same document and the same shared assets, so it
// cannot be refused. `beforeSureBuild`, when given, runs just before it (and only then): the world frees the
// scene being replaced there, so a level that reloads its scene never holds the old scene and the new one at
// once. A text that changed is built first and refused whole, with the old scene still in place.
SceneLoadResult LoadSceneFile(const std::filesystem::path& file,
                              const std::function<void()>& beforeSureBuild = {});
SceneLoadResult LoadSceneText(const std::string& text, const std::string& fileLabel,
                              const std::function<void()>& beforeSureBuild = {});
// Drops every shared asset and document kept for later loads (the assets stay alive while scenes hold them).
void ForgetSharedAssets();

// The scene list: {"scenes": ["game", "demo"]}, naming files beside it (game.json, ...) by build index.
struct SceneListResult {
  std::vector<SceneEntry> scenes;
  std::string error;
  bool ok() const { return error.empty(); }
};
SceneListResult LoadSceneList(const std::filesystem::path& file);

}  // namespace engine
