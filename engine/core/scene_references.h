// Reference codecs by path and name, for scene files and dumps (see scene_loader.h for the forms).
#pragma once

#include "engine/core/field_io.h"
#include "engine/core/world.h"

namespace engine {

// Resolves and writes references within one scene: `nodes` and `templates` are the holders of the top-level
// nodes and of the templates (the world's roots, or a staged scene's holders).
class PathReferences final : public ReferenceCodec {
 public:
  PathReferences(const Node& nodes, const Node& templates, const std::vector<std::shared_ptr<Asset>>& assets,
                 const LayerTable* layers = nullptr)
      : nodes_(nodes), templates_(templates), assets_(assets), layers_(layers) {}

  Json WriteNode(const Node* node) override;
  Json WriteComponent(const Component* component) override;
  Json WriteAsset(const std::shared_ptr<Asset>& asset) override;
  Node* ReadNode(const Json& value, std::string& expected) override;
  Component* ReadComponent(const Json& value, const ReferenceKind& kind, std::string& expected) override;
  std::shared_ptr<Asset> ReadAsset(const Json& value, const ReferenceKind& kind,
                                   std::string& expected) override;
  const LayerTable* Layers() const override { return layers_; }

  // "Path/To/Node", "@Template/Child", or empty for a node outside both holders.
  std::string PathOf(const Node* node) const;
  Node* FindNode(std::string_view path) const;

 private:
  const Node& nodes_;
  const Node& templates_;
  const std::vector<std::shared_ptr<Asset>>& assets_;
  const LayerTable* layers_;
};

}  // namespace engine
