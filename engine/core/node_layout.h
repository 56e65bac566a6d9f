// Node layouts: recipes for where a node sits and which children it has, worked out from other data when the
// scene loads, so a scene file need not carry numbers that follow from a formula (the anchors of a cut line
// on a dress, hooks on a figure, places on a quilt). A node names its layout in the file like a record:
//
//   {"name": "Midi", "layout": {"$type": "CutLineAnchors", "garment": "Dress", "line": "Midi", "count": 5}}
//
// Each layout type derives from NodeLayout and is registered as a record (TypeRegistry::AddRecord). The
// loader reads it once every node of the file exists and every asset has its fields, and before any component
// reads its fields, so a layout may read assets and the poses of other nodes through references, and
// references in components may name the nodes it makes. Layouts run in file order. The node's own values
// (name, pose, components, children written in the file) are read as usual first; a layout may move the node
// and add children after the written ones.
#pragma once

#include <string_view>

#include "engine/core/reflect.h"

namespace engine {

class Node;

class NodeLayout : public Record {
 public:
  static constexpr std::string_view kRecordType = "NodeLayout";

  // Places `node` or adds its children. Bad data throws FieldError with the field's name as its path (the
  // loader puts the node's place in the file before it).
  virtual void Lay(Node& node) const = 0;
};

}  // namespace engine
